// UAlert: the modal alert with a text and up to three buttons, and the window that shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/gui/core/udialogwindow.h"

// Static entry points; main thread. While no program loop can ask the user (tests, a headless
// start), queued answers stand for the user's, and without one the first button counts as pressed.
class UAlert {
public:
    UAlert() = delete;

    static constexpr int32_t kMaxButtons = 3;

    // Shows the text with the buttons (null or none: a single "OK"; more than three: the first
    // three) and waits for one; the 1-based number of the button pressed.
    static int32_t show(const char* text, const char* const* buttons = nullptr, int32_t count = 0);
    // The answer of the next show (clamped to the buttons it has).
    static void queueAnswer(int32_t button);
    static void clearAnswers();
    // Every text shown, oldest first (the program's record of what it told the user).
    static const std::vector<std::string>& getShownTexts();
    static void clearShownTexts();
};

// The alert's window in the modal plane, made and closed by UAlert::show. Main thread.
class UAlertWindow : public UDialogWindow {
    OX_CLASS(UAlertWindow, UDialogWindow)
public:
    UAlertWindow() = default;
    UAlertWindow(const std::string& text, std::vector<std::string> buttons);
    UAlertWindow(const UAlertWindow& other) : UDialogWindow(other) {}

    int32_t getAnswer() const { return answer_; }
    // Ends the alert with that button (1-based); others are ignored.
    void press(int32_t button);
    URect getButtonRect(int32_t button) const;

    // Return presses the first button, escape the last.
    bool onKeyDown(const UKeyCode& key) override;
    bool drawWindow(const URect& update) override;

protected:
    void onDialogMouseDown(const UPoint& where) override;

private:
    std::string text_;
    std::vector<std::string> buttons_;
    int32_t answer_ = 0;
};
