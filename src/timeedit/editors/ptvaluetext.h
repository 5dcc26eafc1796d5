// PTValueText, a text value that lets a text field show and edit a time-related value: its text is
// the time value's text, typed text goes to the time value, and the value's changes are passed on.
#pragma once

#include "frame/base/fref.h"
#include "frame/values/uvalue.h"
#include "transport/tvalue.h"

// Shared like every value; retains its time value and depends on it. Main thread.
class PTValueText : public UValue {
    OX_CLASS(PTValueText, UValue)
public:
    PTValueText() = default;
    explicit PTValueText(TValue* value);
    ~PTValueText() override;

    void getText(CmCString& out) const override;
    // The time value parses the text and tells its own target.
    void setText(const char* text) override;
    // A change of the time value is a change of this text.
    void update(CmObject* sender, int32_t code) override;

    TValue* getTimeValue() const { return value_.get(); }

private:
    FRef<TValue> value_;
};
