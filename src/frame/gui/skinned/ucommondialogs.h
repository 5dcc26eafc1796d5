// UCommonDialog: the ready-made question boxes: a number, a line of text, a password, a choice from
// a list with free typing, and a name with a password.
#pragma once

#include <cstdint>

#include "frame/gui/core/umodaldialog.h"

class CmCString;
class UStringListValue;

// Each box is made, run modally and released by one static operation. Cancelling (the button, Esc
// or the close box) leaves the caller's strings untouched. Main thread.
class UCommonDialog : public UModalDialog {
    OX_CLASS(UCommonDialog, UModalDialog)
public:
    static constexpr int32_t kStyle = static_cast<int32_t>(0x800420F2);
    static constexpr int32_t kOkTag = 1;
    static constexpr int32_t kCancelTag = -1;

    UCommonDialog();
    UCommonDialog(const URect& rect, const char* title);
    UCommonDialog(const UCommonDialog& other) = default;

    // "OK" (tag 1) accepts and closes, "Cancel" (tag -1) closes.
    void update(CmObject* sender, int32_t code) override;
    bool isAccepted() const { return accepted_; }

    // The number typed when "OK" ended the box, else 0.
    static int32_t askNumber(const char* title, const char* prompt, int32_t value, int32_t min, int32_t max);
    // True when "OK" ended the box; then the text is in `out`. `masked` shows stars.
    static bool askText(const char* title, const char* prompt, const char* initial, CmCString& out, bool masked);
    static bool askPassword(const char* title, const char* prompt, const char* initial, CmCString& out);
    // A combo box offering the texts of `choices` (null: none); any typed text is accepted too.
    static bool askChoice(const char* title, const char* prompt, const char* initial, CmCString& out,
                          UStringListValue* choices);
    // A null or empty message leaves out the message row; the fields keep their places.
    static bool askNameAndPassword(const char* title, const char* message, const char* initialName,
                                   const char* initialPassword, CmCString& outName, CmCString& outPassword);
    // The text box for callers that have only a window of their own: placed at the window's top-left
    // corner plus (20, 40). `text` holds the initial text and receives the answer when accepted.
    static bool askTextNative(UView* parent, const char* title, const char* prompt, CmCString& text);

    // The box while one runs (tests answer it), else null.
    static UCommonDialog* getRunning();

private:
    static void runBox(UCommonDialog* dialog, UView* focus);

    bool accepted_ = false;
};
