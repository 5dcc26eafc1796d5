// Objects taken out of attribute sets with one reference for the taker, whether the set handed
// out a reference of its own (resolved placeholders, owning lists) or only lent the object.
#pragma once

class CmObject;
class FAttributes;

// The object under the name when it is of the class; one reference for the caller, or null.
CmObject* mTakeObject(FAttributes& attributes, const char* name, const char* className);
// The next object of the named list that is of the class; one reference for the caller, or null
// at the end of the list.
CmObject* mTakeNextObject(FAttributes& attributes, const char* name, const char* className);
