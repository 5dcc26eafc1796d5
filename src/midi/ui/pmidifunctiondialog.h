// PMidiFunctionDialog: the base of the modal dialogs the MIDI functions ask their settings with:
// OK and Cancel, the answer, the dialog scheme's layout metrics, and a stand-in for the modal loop
// that tests and screenshots install.
#pragma once

#include <cstdint>

#include "frame/gui/core/umodaldialog.h"

class UFrame;
class UValue;

// Made, run and released by the function that asks; main thread.
class PMidiFunctionDialog : public UModalDialog {
    OX_CLASS(PMidiFunctionDialog, UModalDialog)
public:
    static constexpr int32_t kOk = 1;
    static constexpr int32_t kCancel = -1;
    // Style of the setup dialogs: closing keeps the dialog's place.
    static constexpr int32_t kSetupStyle = 0x420F2;
    // Framed value boxes that keep showing their value while greyed.
    static constexpr int32_t kBoxStyle = 0x01 | 0x10;

    PMidiFunctionDialog() = default;
    PMidiFunctionDialog(int32_t width, int32_t height, int32_t style, const char* title);

    // Runs the dialog modally (or the installed runner); true after OK.
    bool run();
    bool isConfirmed() const { return confirmed_; }
    // Presses OK (kOk) or Cancel (kCancel) as a click would.
    void answer(int32_t button);

    // OK confirms (accept first), Cancel closes; other values of the dialog go to valueChanged.
    void update(CmObject* sender, int32_t code) override;

    // Installed by tests: runs the built dialog in place of the modal loop.
    using Runner = void (*)(PMidiFunctionDialog& dialog);
    static void setRunner(Runner runner);

protected:
    struct Metrics {
        int32_t margin, buttonRow, row, label, switchRow;
    };
    Metrics metrics();
    // The framed area above the button row.
    UFrame* addFrame(int32_t style);
    // A value of the dialog, told to it under the tag.
    void bind(UValue* value, int32_t tag);
    // The help button, OK and Cancel; without a default button unless keepDefault.
    void addButtons(const char* helpTopic, bool keepDefault);

    virtual void accept() {}
    virtual void valueChanged(UValue& value) { (void)value; }

private:
    bool confirmed_ = false;
};
