// TMidiSetupView: the settings view of a sync device with MIDI inputs (the timecode reader): for
// each input, the studio's MIDI output that feeds it.
#pragma once

#include <vector>

#include "frame/base/fref.h"
#include "frame/gui/core/uview.h"

class PMidiOutput;
class TSyncDevice;
class UValue;

// The device must outlive the view. Choices take effect on the message "Apply" (the set-up
// dialog's OK); until then nothing changes. Main thread.
class TMidiSetupView : public UView {
    OX_CLASS(TMidiSetupView, UView)
public:
    static constexpr int32_t kRow = 20, kGap = 6;

    TMidiSetupView() = default;
    TMidiSetupView(const URect& rect, TSyncDevice* device);
    TMidiSetupView(const TMidiSetupView& other) : TMidiSetupView(other.getSize(), other.device_) {}
    ~TMidiSetupView() override;

    // "Apply" stores and connects the choices; 0 for every message it takes.
    int32_t handleMessage(FMessage& message) override;
    void apply();

    // The menu value of an input: 0 "Not Connected", n the n-th output.
    UValue* getSourceValue(int32_t input) const;
    int32_t countSources() const { return int32_t(sources_.size()); }

private:
    TSyncDevice* device_ = nullptr;  // not owned
    std::vector<PMidiOutput*> sources_; // the studio's MIDI outputs but the device's own; not owned
    std::vector<FRef<UValue>> values_;
};
