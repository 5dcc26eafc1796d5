// The small views of the transport panel, drawn in code: a button bound to a switch value, a text
// showing any value, and an activity meter.
#pragma once

#include <string>

#include "frame/base/fref.h"
#include "frame/gui/core/uview.h"

class TValue;

// The common part: retains its value and redraws when it changes. Owned by its parent; main thread.
class TValueView : public UView {
    OX_CLASS(TValueView, UView)
public:
    TValueView() = default;
    TValueView(const URect& size, TValue* value, const char* name);
    TValueView(const TValueView& other);
    ~TValueView() override;
    TValue* getValue() const { return value_.get(); }
    void update(CmObject* sender, int32_t code) override;

private:
    FRef<TValue> value_;
};

// A labelled button: a press turns the value on as a user's change (or, toggling, flips it); it
// shows lit while the value is on.
class TTransportButton : public TValueView {
    OX_CLASS(TTransportButton, TValueView)
public:
    TTransportButton() = default;
    TTransportButton(const URect& size, TValue* value, const char* label, bool toggles, uint32_t litColor);
    bool draw(const URect& update) override;
    bool onMouseDown(const UPoint& where) override;

private:
    std::string label_;
    bool toggles_ = false;
    uint32_t litColor_ = 0x40c040;
};

// A caption over the value's text.
class TValueText : public TValueView {
    OX_CLASS(TValueText, TValueView)
public:
    TValueText() = default;
    TValueText(const URect& size, TValue* value, const char* caption);
    bool draw(const URect& update) override;

private:
    std::string caption_;
};

// A bar as long as the value's share of its range.
class TActivityMeter : public TValueView {
    OX_CLASS(TActivityMeter, TValueView)
public:
    TActivityMeter() = default;
    TActivityMeter(const URect& size, TValue* value, const char* caption);
    bool draw(const URect& update) override;

private:
    std::string caption_;
};

// A part of the panel: a background with a caption strip, holding the part's controls.
class TPanelPart : public UView {
    OX_CLASS(TPanelPart, UView)
public:
    TPanelPart() = default;
    TPanelPart(const URect& size, const char* name, uint32_t color);
    bool draw(const URect& update) override;

private:
    uint32_t color_ = 0x30343a;
};
