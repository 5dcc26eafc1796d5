// TimeDisplaySetupView: the time display device's page in the studio's device set-up: its digit
// colour, background colour and time format, stored when the set-up is applied.
#pragma once

#include "frame/gui/core/uview.h"

class TimeDisplayDevice;
class UOptionMenu;

// Made by the device (editor kind 101) for the studio's set-up dialog, which owns it. Main thread.
// A dependent of its device: it forgets the device when the device goes.
class TimeDisplaySetupView : public UView {
    OX_CLASS(TimeDisplaySetupView, UView)
public:
    TimeDisplaySetupView() = default;
    explicit TimeDisplaySetupView(TimeDisplayDevice* device);
    TimeDisplaySetupView(const TimeDisplaySetupView& other);
    ~TimeDisplaySetupView() override;

    UOptionMenu* getTextColorMenu() const { return textColor_; }
    UOptionMenu* getBackColorMenu() const { return backColor_; }
    UOptionMenu* getFormatMenu() const { return format_; }
    // "Apply" stores the three choices in the device's settings.
    int32_t handleMessage(FMessage& message) override;
    void update(CmObject* sender, int32_t code) override;

private:
    void apply();

    TimeDisplayDevice* device_ = nullptr; // not owned
    UOptionMenu* textColor_ = nullptr;    // children of the frame
    UOptionMenu* backColor_ = nullptr;
    UOptionMenu* format_ = nullptr;
};
