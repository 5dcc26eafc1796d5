// UNewLayoutDialog: the small modal dialog that names a new window layout (or renames the one being
// recaptured): a "Layout Name" field with OK and Cancel.
#pragma once

#include <string>

#include "frame/gui/uwindow.h"
#include "frame/gui/uwindowframe.h"

// Made and run by the window manager on the main thread; it closes itself when run ends. While no
// program loop can ask the user (tests, a headless start), queued answers stand for the user's.
class UNewLayoutDialog : public UWindow {
    OX_CLASS(UNewLayoutDialog, UWindow)
public:
    UNewLayoutDialog() = default;
    UNewLayoutDialog(const char* title, const std::string& name);
    UNewLayoutDialog(const UNewLayoutDialog& other) : UWindow(other) {}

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
    // Presses on the caption or the border move the dialog.
    bool onMouseDown(const UPoint& where) override;
    bool onMouseMove(const UPoint& where) override;
    bool onMouseUp(const UPoint& where) override;
    bool drawWindow(const URect& update) override;
    // Border and caption with the title, without buttons.
    void drawLayerFrame(platform::DrawSurface& surface) override { frame_.draw(surface); }

    // Button rectangles in the dialog's local coordinates.
    static URect okButton();
    static URect cancelButton();

private:
    UWindowFrame frame_{*this, false};
    std::string text_;
    bool accepted_ = false;
};
