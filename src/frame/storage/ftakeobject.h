// Object attributes taken with a reference of the caller's own, whether the set lends them (kept in
// memory) or hands them out (read from a file).
#pragma once

class CmObject;
class FAttributes;

// The object of the attribute, of that kind, with one new reference for the caller; null when missing.
CmObject* fTakeObject(FAttributes& attributes, const char* name, const char* className);
// The next object of the attribute's object list, of that kind, with one new reference; null at the end.
CmObject* fTakeNextObject(FAttributes& attributes, const char* name, const char* className);
// What fTakeObject or fTakeNextObject gave, unless it encloses the object restoring itself from the
// same file (it is still being made): that would keep the object alive and be kept by it, so it is
// released and null given instead.
CmObject* fRefuseEnclosing(CmObject* object);
