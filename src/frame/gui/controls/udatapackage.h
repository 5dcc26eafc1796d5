// UDataPackage: the objects carried by drag and drop and the clipboard, handed out as they are or
// converted on request through the converter's object filters (conversions are kept).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "frame/base/cmobject.h"

class FFileType;

// Reference counted: made by the code that starts a drag or a copy, read by the receiver, destroyed
// with the last reference. Retains each object added. Main thread.
class UDataPackage : public FShared {
    OX_CLASS(UDataPackage, FShared)
public:
    // Request kinds.
    static constexpr int16_t kPath = 0;
    static constexpr int16_t kFile = 1;
    static constexpr int16_t kObject = 2;

    UDataPackage();
    UDataPackage(const UDataPackage& other);
    UDataPackage& operator=(const UDataPackage&) = delete;
    ~UDataPackage() override;

    virtual int32_t countObjects() const;
    // Appends the object and retains it.
    virtual bool addObject(CmObject* object);
    // The object at the index when it is of the class (any, without one); kind 1 has none here.
    // Not retained for the caller.
    virtual CmObject* getObject(int16_t kind, int32_t index, const FFileType* type, const char* className);
    // The object at the index as an object of the class, converted when needed; a conversion stays
    // in the package. Not retained for the caller; null when none can be made.
    virtual CmObject* getObjectAs(int32_t index, const char* className);
    virtual bool canProvide(int32_t index, const char* className);
    virtual bool hasFile(int32_t index, const FFileType* type);
    virtual void removeAll();
    // A negative index asks whether any object qualifies.
    virtual bool hasObject(int16_t kind, int32_t index, const FFileType* type, const char* className);

protected:
    // Keeps a conversion for the index, taking over the caller's reference.
    void cacheObject(int32_t index, CmObject* object);

private:
    void releaseCache();

    CmLinkedList objects_; // shared: one reference each
    std::vector<std::pair<int32_t, CmObject*>> cache_; // key index + 1; one reference each
};
