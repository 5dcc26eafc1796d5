// PVelocitySetupDialog: the Velocity function's settings: add or subtract, compress or expand by a
// ratio, or limit between an upper and a lower velocity.
#pragma once

#include "frame/base/fref.h"
#include "midi/ui/pmidifunctiondialog.h"

class UIntValue;
class UStringListValue;
class UValueBox;

// Made, run and released by askSettings; main thread. OK writes the settings back.
class PVelocitySetupDialog : public PMidiFunctionDialog {
    OX_CLASS(PVelocitySetupDialog, PMidiFunctionDialog)
public:
    enum Tag : int32_t { kType = 1002, kValue1 = 1003, kValue2 = 1004 };

    // The complete dialog, loaded from "MidiVelocityDefaults".
    PVelocitySetupDialog();
    PVelocitySetupDialog(const PVelocitySetupDialog& other);

    static bool askSettings();
    static bool initDefaults();

    // The ranges and enabled state of the two values for the type.
    void setRanges(int32_t type);

    UStringListValue* getType() const { return type_.get(); }
    UIntValue* getValue1() const { return value1_.get(); }
    UIntValue* getValue2() const { return value2_.get(); }
    UValueBox* getBox1() const { return box1_; }
    UValueBox* getBox2() const { return box2_; }

protected:
    void accept() override;
    void valueChanged(UValue& value) override;

private:
    FRef<UStringListValue> type_;
    FRef<UIntValue> value1_;
    FRef<UIntValue> value2_;
    UValueBox* box1_ = nullptr; // held by the frame
    UValueBox* box2_ = nullptr;
};
