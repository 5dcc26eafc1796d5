// Two tools that find a tempo: the tap tempo dialog (TapTempoModalDialog), which measures taps on
// the space bar or mouse, and the beat calculator panel (MBeatCalculator), which computes a tempo
// from an editor's time selection and inserts it into the project's tempo track.
#pragma once

#include <cstdint>

#include "frame/gui/controls/upanel.h"
#include "frame/gui/core/umodaldialog.h"

class MTimeEditController;
class UFloatValue;
class UTextButton;
class UValueBox;

// Made by the beat calculator, run once with runModal and released by it. Main thread.
class TapTempoModalDialog : public UModalDialog {
    OX_CLASS(TapTempoModalDialog, UModalDialog)
public:
    // A pause of more than this after more than `minIntervals` intervals starts a new measurement.
    static constexpr int32_t kResetPause = 2000;
    // The system's millisecond tick count; tests put a clock of their own.
    using Clock = int32_t (*)();
    static void setClock(Clock clock);
    static int32_t now();

    TapTempoModalDialog() = default;
    explicit TapTempoModalDialog(float tempo);
    TapTempoModalDialog(const TapTempoModalDialog& other) = default;

    // 60 without a tempo value; otherwise the tempo after recomputing it from the taps.
    float getTempo();
    // The average tempo of all intervals since the reset, cut to one decimal, put into the value
    // (which clamps it); 0 before two taps. The answer is unclamped.
    float computeTempo();
    void tap();

    bool onMouseDown(const UPoint& where) override;
    bool onKeyDown(const UKeyCode& key) override;
    bool onIdle() override;

    UFloatValue* getTempoValue() const { return tempoValue_; }

private:
    UFloatValue* tempoValue_ = nullptr; // held by its display
    int32_t lastTapTime_ = -1;
    int32_t minIntervals_ = 4;
    int32_t intervalCount_ = 0;
    float intervalSum_ = 0.0f;
};

// A non-modal panel on the desktop until the user closes it. It keeps no reference to its editor:
// it checks that the editor's window is still open before each use. Main thread.
class MBeatCalculator : public UPanel {
    OX_CLASS(MBeatCalculator, UPanel)
public:
    enum Tag : int32_t { kBeats = 1000, kTapTempo = 1001, kRefresh = 1002, kAtTrackStart = 1003, kAtSelection = 1004 };

    MBeatCalculator() = default;
    // Without a controller the front editor is taken.
    explicit MBeatCalculator(MTimeEditController* controller);
    MBeatCalculator(const MBeatCalculator& other) = default;

    void update(CmObject* sender, int32_t code) override;
    // 60 / (selection length / beats); false without a selection or outside 1..300.
    bool computeTempo(double& bpm);
    void attachFrontController();
    bool isControllerAlive();
    void enableInsert(bool enable);
    // Inserts the shown tempo at the tempo track's start or the selection's start.
    void insertTempo(bool atSelection);

    MTimeEditController* getController() const { return controller_; }
    UFloatValue* getBpmValue() const { return bpmValue_; }
    UValueBox* getBeatsBox() const { return beatsBox_; }
    UTextButton* getButton(int32_t tag) const;

private:
    void recompute();

    MTimeEditController* controller_ = nullptr; // not counted
    UValueBox* beatsBox_ = nullptr;             // a child view
    UFloatValue* bpmValue_ = nullptr;           // held by its display
    UTextButton* atTrackStartButton_ = nullptr; // a child view
    UTextButton* atSelectionButton_ = nullptr;  // a child view
};
