// Alerts: the text and buttons, the modal run, queued answers and the record of shown texts.
#include "frame/gui/core/ualert.h"

#include <algorithm>
#include <deque>

#include "frame/base/fclass.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/ukeycode.h"

OX_UNREGISTERED_CLASS(UAlertWindow)

namespace {
std::deque<int32_t>& answers()
{
    static std::deque<int32_t> queue;
    return queue;
}
std::vector<std::string>& shown()
{
    static std::vector<std::string> texts;
    return texts;
}

constexpr int32_t kWidth = 360, kHeight = 120;
constexpr int32_t kButtonWidth = 80, kButtonHeight = 22, kGap = 8;
constexpr uint8_t kReturn = 4, kEscape = 6, kEnter = 19;
} // namespace

int32_t UAlert::show(const char* text, const char* const* buttons, int32_t count)
{
    std::vector<std::string> labels;
    for (int32_t i = 0; buttons && i < std::min(count, kMaxButtons); ++i)
        labels.emplace_back(buttons[i] ? buttons[i] : "");
    if (labels.empty())
        labels.emplace_back("OK");
    const std::string message = text ? text : "";
    shown().push_back(message);

    if (!answers().empty()) {
        const int32_t answer = answers().front();
        answers().pop_front();
        return std::clamp(answer, 1, static_cast<int32_t>(labels.size()));
    }
    UController* controller = UController::get();
    if (!controller || !controller->getMessageSource())
        return 1; // nobody to ask: the first (default) button
    auto* window = new UAlertWindow(message, labels);
    controller->runModal(window);
    const int32_t answer = window->getAnswer() > 0 ? window->getAnswer() : 1;
    window->close(); // releases the reference made here
    return answer;
}

void UAlert::queueAnswer(int32_t button) { answers().push_back(button); }
void UAlert::clearAnswers() { answers().clear(); }
const std::vector<std::string>& UAlert::getShownTexts() { return shown(); }
void UAlert::clearShownTexts() { shown().clear(); }

UAlertWindow::UAlertWindow(const std::string& text, std::vector<std::string> buttons)
    : UDialogWindow(URect(0, 0, kWidth, kHeight), "Alert"), text_(text), buttons_(std::move(buttons))
{
    center();
    updateSize();
    updateClientRect();
}

void UAlertWindow::press(int32_t button)
{
    if (button < 1 || button > static_cast<int32_t>(buttons_.size()))
        return;
    answer_ = button;
    if (UController* controller = UController::get())
        controller->endModal(this);
}

URect UAlertWindow::getButtonRect(int32_t button) const
{
    // Right-aligned in one row at the bottom, the first button left-most.
    const int32_t count = static_cast<int32_t>(buttons_.size());
    const int32_t left = kWidth - count * (kButtonWidth + kGap) + (button - 1) * (kButtonWidth + kGap);
    return URect(left, kHeight - kButtonHeight - kGap, left + kButtonWidth, kHeight - kGap);
}

bool UAlertWindow::onKeyDown(const UKeyCode& key)
{
    if (key.code == kReturn || key.code == kEnter)
        press(1);
    else if (key.code == kEscape)
        press(static_cast<int32_t>(buttons_.size()));
    else
        return false;
    return true;
}

void UAlertWindow::onDialogMouseDown(const UPoint& where)
{
    for (int32_t i = 1; i <= static_cast<int32_t>(buttons_.size()); ++i)
        if (getButtonRect(i).pointInside(where))
            press(i);
}

bool UAlertWindow::drawWindow(const URect& update)
{
    UDialogWindow::drawWindow(update);
    UDrawPort port(this);
    port.setPen(0);
    port.drawText(text_.c_str(), URect(kGap, kGap, kWidth - kGap, kHeight - kButtonHeight - 2 * kGap), 0x11, 0);
    for (int32_t i = 1; i <= static_cast<int32_t>(buttons_.size()); ++i)
        drawButton(port, getButtonRect(i), buttons_[static_cast<size_t>(i - 1)].c_str());
    return true;
}
