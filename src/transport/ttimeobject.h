// TTimeObject: a time as a shared object, so that a time can travel on the clipboard and in drags.
#pragma once

#include "frame/base/cmobject.h"
#include "transport/ttime.h"

// Reference counted like every shared object; main thread.
class TTimeObject : public FShared {
    OX_CLASS(TTimeObject, FShared)
public:
    TTimeObject() = default;
    explicit TTimeObject(const TTime& time) : time_(time) {}
    TTimeObject(const TTimeObject& other) = default;

    const TTime& getTime() const { return time_; }
    void setTime(const TTime& time) { time_ = time; }

private:
    TTime time_;
};
