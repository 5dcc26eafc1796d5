// UObjectFilter: makes a new object of one class from an object of another; subclasses registered
// with the converter do the work.
#pragma once

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

// Reference counted; owned by the converter once registered. Main thread.
class UObjectFilter : public FShared {
    OX_CLASS(UObjectFilter, FShared)
public:
    UObjectFilter() = default;
    UObjectFilter(const char* sourceClass, const char* targetClass);
    UObjectFilter(const UObjectFilter& other) = default;
    UObjectFilter& operator=(const UObjectFilter&) = delete;

    // The source class name.
    virtual const char* getName() const { return sourceClass_.getText(); }
    // The target class name.
    virtual const char* getDescription() const { return targetClass_.getText(); }
    virtual bool canConvert(CmObject* object);
    // A new object of the target class for the caller, or null.
    virtual CmObject* convert(CmObject* object);

private:
    CmCString sourceClass_;
    CmCString targetClass_;
};
