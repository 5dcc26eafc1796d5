// PTimeEditController, the controller of a time-based editor window: its time scale (ruler model),
// snap switch, position cursor, option flags and the snapper its tools snap through.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/graphed/edit/geditctrler.h"
#include "transport/ttime.h"

class PTimeScale;
class PTimeSnapper;
class UValue;

// Reference counted like every edit controller; owns its time scale, snap value and snapper (one
// reference each). Main thread.
class PTimeEditController : public GEditController {
    OX_ABSTRACT_CLASS(PTimeEditController, GEditController)
public:
    // With a modifier (Alt, Ctrl or the next bit) held, the selection stays among snap candidates.
    static constexpr uint32_t kSnapToSelectionWithModifier = 0x8;
    // The tag of the "Snap State" value.
    static constexpr int32_t kSnapStateTag = 1004;

    PTimeEditController();
    ~PTimeEditController() override;

    PTimeScale* getTimeScale() const { return timeScale_.get(); }
    // Retains the scale.
    void setTimeScale(PTimeScale* scale);
    UValue* getSnapState() const { return snapState_.get(); }
    bool isSnapOn() const;
    // Retains the snapper; the previous one is released.
    void setSnapper(PTimeSnapper* snapper);
    PTimeSnapper* getSnapper() const { return snapper_.get(); }
    uint32_t getOptions() const { return options_; }
    void setOptions(uint32_t options) { options_ = options; }
    const TTime& getCursorTime() const { return cursor_; }
    void setCursorTime(const TTime& time) { cursor_ = time; }
    // The global transport is playing (its state is "started"); false without one.
    virtual bool isTransportRunning() const;
    // The keyboard modifiers held now.
    virtual int32_t getModifiersNow() const;
    // "Colorize Event Background": events are filled in their colours (else their content is).
    static bool isColorizeEventBackground();
    static void setColorizeEventBackground(bool on);

private:
    FRef<PTimeScale> timeScale_;
    FRef<UValue> snapState_;
    FRef<PTimeSnapper> snapper_;
    uint32_t options_ = 0;
    TTime cursor_;
};
