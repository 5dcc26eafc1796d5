// ZRTMixerDevice: the program's one mixer device, as far as the engine model asks about it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "devices/pmixerdevice.h"

// Reference-counted; made once at start-up and registered with the studio, which holds it. The
// first one made is the program's mixer until it dies. Main thread.
class ZRTMixerDevice : public PMixerDevice {
    OX_CLASS(ZRTMixerDevice, PMixerDevice)
public:
    explicit ZRTMixerDevice(const char* name = "Mixer");
    ZRTMixerDevice(const ZRTMixerDevice& other);
    ~ZRTMixerDevice() override;

    // The program's mixer device; none before it is made.
    static ZRTMixerDevice* getInstance();

    // How panning shares a channel's level between the sides (0, 1 or 2; the project's pan law
    // chooses it), and whether the centre position uses the alternative level.
    void setPanLaw(int32_t mode) { panLaw_ = mode; }
    int32_t getPanLaw() const { return panLaw_; }
    void setAlternativeCentre(bool on) { alternativeCentre_ = on; }
    bool isAlternativeCentre() const { return alternativeCentre_; }

    // What went wrong while a project's mixer state was loaded (a missing plug-in, say), one line
    // each; taking them empties the list.
    void addLoadWarning(const char* text) { loadWarnings_.emplace_back(text ? text : ""); }
    std::vector<std::string> takeLoadWarnings() { return std::exchange(loadWarnings_, {}); }

    // ---- Mixer windows (zrtmixerwindows.cpp) ----
    // Shown master strips are counted; their meters are refreshed while the count is above 0.
    void setMasterMetersShown(bool shown);
    int32_t countMasterMetersShown() const { return masterMetersShown_; }
    // The mixer settings commands of the mixer windows' context menus (5072 to 5079).
    virtual void runSettingsCommand(int32_t tag);
    // A chosen "VU-Meter Fast" or "VU-Meter Hold" item (1002 with "Tag" 8200 or 8201) switches it.
    int32_t handleMessage(FMessage& message) override;

private:
    int32_t masterMetersShown_ = 0;
    std::vector<std::string> loadWarnings_;
    int32_t panLaw_ = 1;
    bool alternativeCentre_ = false;
};
