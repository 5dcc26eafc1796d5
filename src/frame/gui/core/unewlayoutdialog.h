// UNewLayoutDialog: the small modal dialog that names a new window layout (or renames the one being
// recaptured): a "Layout Name" field with OK and Cancel.
#pragma once

#include <string>

#include "frame/gui/core/udialogwindow.h"

// Made and run by the window manager on the main thread; it closes itself when run ends. While no
// program loop can ask the user (tests, a headless start), queued answers stand for the user's.
class UNewLayoutDialog : public UDialogWindow {
    OX_CLASS(UNewLayoutDialog, UDialogWindow)
public:
    UNewLayoutDialog() = default;
    UNewLayoutDialog(const char* title, const std::string& name);
    UNewLayoutDialog(const UNewLayoutDialog& other) : UDialogWindow(other) {}

    // Runs the dialog modally (the next queued answer when there is one); true when accepted, with
    // the name typed in `name`. Without a queued answer and without a program loop: false.
    static bool ask(const char* title, std::string& name);
    // The answer of the next ask: accepted or cancelled, with the name typed (null keeps the name).
    static void queueAnswer(bool accepted, const char* name = nullptr);
    static void clearAnswers();

    const std::string& getText() const { return text_; }
    bool isAccepted() const { return accepted_; }
    // Ends the dialog with result 1 (accepted) or -1 (cancelled).
    void finish(int32_t result);

    // Typing edits the name; return or keypad enter accepts, escape cancels.
    bool onKeyDown(const UKeyCode& key) override;
    bool drawWindow(const URect& update) override;

    // Button rectangles in the dialog's local coordinates.
    static URect okButton();
    static URect cancelButton();

protected:
    void onDialogMouseDown(const UPoint& where) override;

private:
    std::string text_;
    bool accepted_ = false;
};
