// PMidiTrackController: the controller of a MIDI track's row: its name, and its solo and mute
// switches, which go through the studio's solo handling and show the mute in force.
#pragma once

#include "engine/meventcontroller.h"
#include "frame/base/fref.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"

class MMidiTrackEvent;

// Reference-counted; held by the track's "Ctrl" attribute while views bind it. Main thread.
class PMidiTrackController : public MEventController {
    OX_CLASS(PMidiTrackController, MEventController)
public:
    static constexpr int32_t kNameTag = 1024;
    static constexpr int32_t kMuteTag = 1027;
    static constexpr int32_t kSoloTag = 1028;

    explicit PMidiTrackController(MMidiTrackEvent* track = nullptr);
    // A fresh controller of the same event, without values and following nothing.
    PMidiTrackController(const PMidiTrackController& other) : MEventController(other) {}
    PMidiTrackController& operator=(const PMidiTrackController&) = delete;
    ~PMidiTrackController() override;

    // The "EventController" and the row's "Track Control View" of MIDI tracks.
    static bool registerComponents();
    static CmObject* createTrackControls(CmObject* track, void* context);

    // "name", "solo" and "mute".
    UValue* getValue(const char* name) override;
    // The track's changes show in the switches; the switches' user changes go to the studio.
    void update(CmObject* sender, int32_t code) override;
    // Message 2000 with an "Action": "Solo" and "Mute" toggle their switch.
    int32_t handleMessage(FMessage& message) override;

private:
    MMidiTrackEvent* track() const;
    void showState();

    FRef<UStringValue> name_;
    FRef<UValue> solo_;
    FRef<UValue> mute_;
};
