// UAlert: the program's message box: an icon, a framed wrapped message, up to three buttons and,
// on request, a "do not show this message again" check box; it answers the button pressed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/gui/core/umodaldialog.h"

class UControl;
class UTextView;

// Made, run and released by show and showWithOption; the texts and the two out-locations belong to
// the caller and outlive the alert. Main thread.
class UAlert : public UModalDialog {
    OX_CLASS(UAlert, UModalDialog)
public:
    static constexpr int32_t kCheckBoxTag = 4;

    UAlert() = default;
    // Builds the whole dialog. `*result` chooses the icon (0 the exclamation mark, else the
    // question mark) and is then set to 0; it receives the number of the button pressed.
    UAlert(int32_t* result, const char* message, const char* button1, const char* button2, const char* button3,
           bool* doNotShow);
    UAlert(const UAlert& other) = default;

    // 1, 2 or 3 for the button pressed, 0 when the alert was closed otherwise. A null label 1 is
    // "OK"; a null label 2 or 3 leaves that button out.
    static int32_t show(const char* message, const char* button1 = nullptr, const char* button2 = nullptr,
                        const char* button3 = nullptr);
    // With the question mark; with a place for it, the check box, whose state is left there.
    static int32_t showWithOption(const char* message, const char* button1, const char* button2,
                                  const char* button3, bool* doNotShow);
    static void setAlertsTopmost(bool topmost);
    static bool areAlertsTopmost();

    // While no program loop can ask the user (tests, a start without a display), queued answers
    // stand for the user's; without one the first button counts as pressed.
    static void queueAnswer(int32_t button);
    static void clearAnswers();
    // Every message shown, oldest first (the program's record of what it told the user).
    static const std::vector<std::string>& getShownTexts();
    static void clearShownTexts();

    // A button or the check box changed: the check box state goes to its place, a pressed button
    // becomes the result and closes the alert.
    void update(CmObject* sender, int32_t code) override;

    int32_t getButtonWidth(int32_t button) const;
    UControl* getButton(int32_t button) const;
    UControl* getCheckBox() const { return checkBox_; }
    UTextView* getTextView() const { return textView_; }

private:
    static int32_t run(const char* message, const char* b1, const char* b2, const char* b3, bool* doNotShow,
                       int32_t resultStart);
    int32_t measureButtons();
    void createIcon(const URect& rect, bool question);

    int32_t* result_ = nullptr;
    const char* message_ = nullptr;
    const char* buttonText_[3] = {nullptr, nullptr, nullptr};
    int32_t buttonWidth_[3] = {0, 0, 0};
    bool* doNotShow_ = nullptr;
    UControl* buttons_[3] = {nullptr, nullptr, nullptr};
    UControl* checkBox_ = nullptr;
    UTextView* textView_ = nullptr;
};
