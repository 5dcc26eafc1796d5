// Progress dialogs: a modal window without a loop of its own showing a text line, a bar, the
// estimated remaining time and an Abort button; the two-level form for work in steps; and the mapper
// of progress within a step onto the whole.
#pragma once

#include <cstdint>
#include <string>

#include "frame/base/cmcstring.h"
#include "frame/base/fref.h"
#include "frame/gui/core/umodaldialog.h"
#include "frame/gui/skinned/uprogress.h"

class UProgressBar;
class UTextView;
class UValue;

// Made by the long operation's caller, shown, fed while the work runs on the main thread, and
// closed (which releases it); the caller keeps no reference after closing. The abort flag belongs to
// the caller, who polls it: the dialog only ever sets it. Main thread.
class UProgressDialog : public UModalDialog {
    OX_CLASS(UProgressDialog, UModalDialog)
public:
    static constexpr int32_t kNoPercent = 2;
    static constexpr int32_t kShowRemainingTime = 0x10;
    static constexpr int32_t kAbortTag = 100;
    static constexpr uint32_t kNoEstimate = 0xffffffffu;

    // Creation by class name: no title, no abort flag, flags 0.
    UProgressDialog() : UProgressDialog(nullptr, nullptr, 0) {}
    // 400 x 140 with the text line and the bar, the remaining-time line with flag 0x10 and the Abort
    // button with a flag (which is reset to false); centred.
    UProgressDialog(const char* title, bool* abortFlag, int32_t flags);
    // A copy is a dialog without views or flag (clone of the class registry).
    UProgressDialog(const UProgressDialog& other) : UModalDialog(other) {}

    void setText(const char* text);
    void setMin(int32_t n);
    void setMax(int32_t n);
    void setBarStyle(int32_t flags);
    // The bar's value; with the remaining-time line, the estimate follows.
    void setProgress(int32_t n);
    int32_t getProgress() const;
    // Adds the Abort button the first time a flag comes; null forgets the flag (the button stays).
    void setAbortFlag(bool* flag);
    bool isAborted() const { return aborted_; }

    UProgressBar* getBar() const { return bar_; }
    UTextView* getTextLine() const { return textLine_; }
    UTextView* getRemainingTimeLine() const { return timeLine_; }

    // Shown modal without a loop, and painted at once.
    bool show() override;
    // Ends the modal state, then closes and releases the window.
    bool close() override;
    bool canClose() override { return false; }
    // The Abort button (tag 100) sets the caller's flag.
    void update(CmObject* sender, int32_t code) override;
    // Escape aborts (with a flag); every key is consumed.
    bool onKeyDown(const UKeyCode& key) override;

    // The remaining seconds for the progress p (0..1) after `elapsed` milliseconds: false while
    // there is nothing to show (no progress yet, less than half a second, or an estimate that rose
    // too little above the one shown last).
    static bool estimateRemaining(float p, int32_t elapsed, uint32_t lastShown, uint32_t& seconds);
    // "Estimated Time Remaining: 6minutes 30sec" and the like.
    static void formatRemaining(uint32_t seconds, CmCString& out);

protected:
    // The base for subclasses: the dialog with that client rectangle and no children.
    UProgressDialog(const URect& rect, const char* title, bool* abortFlag);
    // The text line, bar and remaining-time line of the first level.
    void buildFirstLevel(int32_t flags);

    void onDialogMouseDown(const UPoint& where) override { UView::onMouseDown(where); }

    // The flag given to the base constructor, taken once the subclass's views stand.
    bool* pendingAbortFlag_ = nullptr;

private:
    void updateEstimate();
    UControl* findAbortButton() const;

    UProgressBar* bar_ = nullptr;
    UTextView* textLine_ = nullptr;
    UTextView* timeLine_ = nullptr;
    int32_t startTime_ = 0;
    uint32_t lastEstimate_ = kNoEstimate;
    bool* abortFlag_ = nullptr;
    bool aborted_ = false;
};

// A second text line and bar for the progress within the current step (not in the estimate).
class UMultiStepProgressDialog : public UProgressDialog {
    OX_CLASS(UMultiStepProgressDialog, UProgressDialog)
public:
    UMultiStepProgressDialog() : UMultiStepProgressDialog(nullptr, nullptr, 0) {}
    // 400 x 210; centred.
    UMultiStepProgressDialog(const char* title, bool* abortFlag, int32_t flags);
    UMultiStepProgressDialog(const UMultiStepProgressDialog& other) : UProgressDialog(other) {}

    void setStepText(const char* text);
    void setStepMin(int32_t n);
    void setStepMax(int32_t n);
    void setStepProgress(int32_t n);
    int32_t getStepProgress() const;
    UProgressBar* getStepBar() const { return stepBar_; }
    UTextView* getStepTextLine() const { return stepTextLine_; }

private:
    UProgressBar* stepBar_ = nullptr;
    UTextView* stepTextLine_ = nullptr;
};

// A reporter that drives a progress dialog its creator opened and owns: texts go to the dialog's
// text line, and every position update copies the dialog's cancel state into the caller's abort
// flag, so an operation that polls its flag stops once the user cancelled. The creator lets the
// reporter drive one of the dialog's values (setValueObject) and closes the dialog itself. Main
// thread.
class UDialogProgressReporter : public UProgressReporter {
public:
    explicit UDialogProgressReporter(UProgressDialog* dialog) : dialog_(dialog) {}

    void setText(const char* text) override;
    void setProgress(int32_t n) override;
    void advance(int32_t n) override { setProgress(getProgress() + n); }

    UProgressDialog* getDialog() const { return dialog_; }

private:
    UProgressDialog* dialog_; // not owned
};

// A reporter that shows its own progress dialog for the outermost step: opened when the depth goes
// from 0 to 1 (or a dialog attached before is shown), fed with the reporter's texts and values,
// closed when the depth returns to 0. Texts and positions given while no dialog is open are
// dropped. The cancel state of the last dialog is kept after it closed. The abort flag belongs to
// the caller. Main thread.
class UAutoProgressReporter : public UProgressReporter {
public:
    UAutoProgressReporter(const char* title, int32_t flags) : title_(title ? title : ""), flags_(flags) {}
    ~UAutoProgressReporter() override;

    void beginStep() override;
    void endStep() override;
    void setText(const char* text) override;
    void setAbortFlag(bool* flag) override;
    void setProgress(int32_t n) override;
    void advance(int32_t n) override { setProgress(getProgress() + n); }

    // A dialog made by the creator before the first step (the reporter takes the dialog's own
    // reference and closes it at the end); the reporter drives its bar from now on.
    void attachDialog(UProgressDialog* dialog);
    UProgressDialog* getDialog() const { return dialog_; }
    // Whether the user cancelled in the dialog of the last outermost step.
    bool wasAborted() const { return aborted_; }

private:
    void closeDialog();

    std::string title_;
    int32_t flags_;
    UProgressDialog* dialog_ = nullptr; // the dialog's own reference, given up by its close
    bool shown_ = false;
    bool aborted_ = false;
};

// Maps the progress within one of n steps onto a total value. Retains both values and follows the
// step value; main thread.
class UProgressStepMapper : public FShared {
    OX_CLASS(UProgressStepMapper, FShared)
public:
    UProgressStepMapper() = default;
    UProgressStepMapper(UValue* stepValue, UValue* totalValue);
    // A copy maps the same values from the same step.
    UProgressStepMapper(const UProgressStepMapper& other);
    ~UProgressStepMapper() override;

    // n below 1 is 1; the total's maximum becomes n x 10000 and the current step 0.
    void setStepCount(int32_t n);
    // The next step, at most the last; answers it.
    int32_t nextStep();
    int32_t getCurrentStep() const { return currentStep_; }
    void update(CmObject* sender, int32_t code) override;

private:
    int32_t stepCount_ = 1;
    int32_t currentStep_ = 0;
    FRef<UValue> stepValue_;
    FRef<UValue> totalValue_;
};
