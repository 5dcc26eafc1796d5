// PTimeSnapper, the base of the snappers that time editors install: it snaps through the time scale.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"

class GEditUnitController;
class PTimeEditController;
class TTime;
class UValue;

// Reference counted; held by the time edit controller it is installed in. Its owner (the edit unit
// controller) is not counted: the unit outlives the controller's snapper. Main thread.
class PTimeSnapper : public FShared {
    OX_CLASS(PTimeSnapper, FShared)
public:
    PTimeSnapper() = default;
    explicit PTimeSnapper(GEditUnitController* owner) : owner_(owner) {}

    // Direction 1 down, 2 up, anything else nearest. The base snaps to the time scale's snap entry,
    // whatever the snap switch says; true when it was asked to snap.
    virtual bool snap(TTime& time, CmObject* drag, int32_t direction);
    // Snaps a pixel position through snap while the snap switch is on; false in shuffle mode.
    virtual bool snapX(double& x, int32_t direction);
    virtual bool isShuffle() const { return false; }
    virtual bool isZeroCrossing() const { return false; }
    // The value that chooses among the snapper's modes, for a tool bar menu; none in the base.
    virtual UValue* getModeValue() const { return nullptr; }

    GEditUnitController* getOwner() const { return owner_; }
    // The owner's controller when it is a time edit controller, else null.
    PTimeEditController* getTimeController() const;

private:
    GEditUnitController* owner_ = nullptr; // not counted
};
