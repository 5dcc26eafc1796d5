// CmObjectPredicate: the one-test interface that filters objects (the event filter of accessors).
#pragma once

class CmObject;

// Not a CmObject: whoever sets it keeps it alive while it is in use; used on the user's thread.
class CmObjectPredicate {
public:
    CmObjectPredicate() = default;
    CmObjectPredicate(const CmObjectPredicate&) = default;
    CmObjectPredicate& operator=(const CmObjectPredicate&) = default;
    virtual ~CmObjectPredicate() = default;
    virtual bool accept(CmObject* object) = 0;
};
