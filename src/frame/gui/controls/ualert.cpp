// The alert: its layout from the message and labels, its run, and the answers it gives.
#include "frame/gui/controls/ualert.h"

#include <algorithm>
#include <cstring>
#include <deque>

#include "frame/base/fclass.h"
#include "frame/base/fhostenvironment.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/utextlayout.h"
#include "frame/gui/controls/utextview.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/ukeytable.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/upen.h"
#include "frame/gui/core/uscheme.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(UAlert, 0)

namespace {
UTranslatableString okText("OK");
UTranslatableString doNotShowText("Do not show this message again");

constexpr int32_t kIconSize = 48;
constexpr int32_t kMaxTextWidth = 450;
constexpr int32_t kMeasuredCharacters = 1023;
bool gTopmost = false;

std::deque<int32_t>& alertAnswers()
{
    static std::deque<int32_t> queue;
    return queue;
}
std::vector<std::string>& shown()
{
    static std::vector<std::string> texts;
    return texts;
}

// The alert's icon: a round sign with a question or exclamation mark, drawn in the scheme's
// colours (the desktop's own icons are not ours to show).
class UAlertIcon : public UDecor {
public:
    UAlertIcon(const URect& rect, bool question) : UDecor(rect, question ? "?" : "!"), question_(question) {}
    bool drawFrame(const URect&) override
    {
        UDrawPort port(this);
        port.enterFrame();
        const URect r(0, 0, getSize().getWidth(), getSize().getHeight());
        port.setPen(UPen(UColor(question_ ? 0x1E4C8Cu : 0xC08000u)));
        port.setBrush(UBrush(UColor(question_ ? 0x1E4C8Cu : 0xE0A000u)));
        port.fillEllipse(r);
        UFont font(getScheme()->getFont(0));
        font.setSize(r.getHeight() * 2 / 3);
        font.addStyle(1); // bold
        font.setColor(UColor(0xFFFFFFu));
        font.setMode(0);
        port.setFont(font);
        port.drawText(getName(), r, 0, 0);
        return true;
    }

private:
    bool question_;
};

// The check box of the alert: its own 0..1 value, toggled by a click or the space bar as a user
// change, which tells the alert.
class UAlertCheckBox : public UControl {
public:
    UAlertCheckBox(const URect& rect, const char* title) : UControl(rect, title, 0, 0, 1) { setWantsFocus(true); }
    bool onMouseDown(const UPoint&) override
    {
        toggle();
        return true;
    }
    bool onKeyDown(const UKeyCode& key) override
    {
        if (key.code != UKeys::kSpace && key.character != ' ')
            return false;
        toggle();
        return true;
    }
    void onFocusGained() override { invalidate(URect(0, 0, getWidth(), getHeight())); }
    void onFocusLost() override { invalidate(URect(0, 0, getWidth(), getHeight())); }
    bool drawFrame(const URect&) override
    {
        UScheme* scheme = getScheme();
        UDrawPort port(this);
        port.enterFrame();
        const int32_t h = getSize().getHeight();
        const int32_t side = std::min(13, h);
        const URect box(0, (h - side) / 2, side, (h - side) / 2 + side);
        port.setBrush(UBrush(UColor(0xFFFFFFu)));
        port.fillRect(box);
        scheme->drawFrame(port, box, 6, nullptr);
        if (getValue()) {
            port.setPen(UPen(scheme->getColor(16)));
            port.moveTo(UPoint(box.left + 3, box.top + 6));
            port.lineTo(UPoint(box.left + 5, box.top + 9));
            port.lineTo(UPoint(box.left + 10, box.top + 3));
        }
        UFont font(scheme->getFont(1));
        font.setColor(scheme->getColor(16));
        font.setMode(0);
        port.setFont(font);
        const URect text(side + 6, 0, getSize().getWidth(), h);
        port.drawText(getName(), text, 1, 0);
        if (UController::get()->getFocusView() == this) {
            UPen dotted(scheme->getPen(6));
            dotted.style = 1;
            port.setPen(dotted);
            port.frameRect(URect(text.left - 2, 1, text.left + port.getTextWidth(getName()) + 2, h - 1));
        }
        return true;
    }

private:
    void toggle()
    {
        getValueObject()->setUserValue(getValue() ? 0 : 1);
        invalidate(URect(0, 0, getWidth(), getHeight()));
    }
};

// The controller's notifications show in an alert.
void showNotification(const char* text) { UAlert::show(text); }
const bool gNotificationsShown = (UController::setAlertShower(&showNotification), true);
} // namespace

UAlert::UAlert(int32_t* result, const char* message, const char* button1, const char* button2, const char* button3,
               bool* doNotShow)
    : UModalDialog(URect(150, 150, 450, 300), 0x20F2, nullptr), result_(result), message_(message ? message : ""),
      buttonText_{button1 ? button1 : okText.getText(), button2, button3}, doNotShow_(doNotShow)
{
    UScheme* scheme = getScheme();
    const int32_t m = scheme->getMetric(0);
    const int32_t buttonHeight = scheme->getMetric(1);
    const int32_t checkHeight = scheme->getMetric(9);
    const char* appName = FHostEnvironment::get().getApplicationName();
    setName(appName ? appName : "");

    createIcon(URect(m, m, m + kIconSize, m + kIconSize), *result_ != 0);
    *result_ = 0;

    // The width follows the longest line of the message's start.
    const UFont& font = scheme->getFont(0);
    const std::string measured = UTextLayout::firstCharacters(message_, kMeasuredCharacters);
    int32_t longest = 0;
    size_t start = 0;
    while (start < measured.size()) {
        size_t end = measured.find('\n', start);
        if (end == std::string::npos)
            end = measured.size();
        if (end > start)
            longest = std::max(longest,
                               UOffscreen::getTextWidthForFont(font, measured.substr(start, end - start).c_str()));
        start = end + 1;
    }
    int32_t width = std::min(longest + 3 * m, kMaxTextWidth);
    width = std::max(width, measureButtons());
    // The check box's label is read whole: the text area is at least as wide as it.
    if (doNotShow_)
        width = std::max(width, UOffscreen::getTextWidthForFont(scheme->getFont(1), doNotShowText.getText()) + 20);
    const int32_t height = std::max(UTextLayout::wrappedHeight(font, message_, width - 10) + 3 * m, kIconSize);

    const URect frameRect(2 * m + kIconSize, m, 2 * m + kIconSize + width, m + height);
    int32_t clientHeight = height + 3 * m + buttonHeight;
    if (doNotShow_)
        clientHeight += checkHeight + m / 2;
    setClientSize(UPoint(width + 3 * m + kIconSize, clientHeight));
    URect place(getSize());
    UDesktop::get()->centerRect(place);
    setPosition(UPoint(place.left, place.top));

    auto* frame = new UFrame(frameRect, 3, nullptr);
    addView(frame);
    const URect inner = frame->getClientRect();
    textView_ = new UTextView(URect(m, m, inner.getWidth(), inner.getHeight() - m), message_, 1);
    textView_->setFont(font);
    frame->addView(textView_);

    if (doNotShow_) {
        const int32_t top = frameRect.bottom + m / 2;
        checkBox_ = new UAlertCheckBox(URect(frameRect.left, top, getWidth() - m, top + checkHeight),
                                       doNotShowText.getText());
        checkBox_->setTarget(this, kCheckBoxTag);
        addView(checkBox_);
    }

    int32_t x = getWidth() - (buttonWidth_[0] + m);
    for (int32_t i = 1; i < 3; ++i)
        if (buttonText_[i])
            x -= m + buttonWidth_[i];
    const int32_t top = getHeight() - m - buttonHeight;
    for (int32_t i = 0; i < 3; ++i) {
        if (!buttonText_[i])
            continue;
        UControl* button = scheme->createControl(UScheme::kPushButton, URect(x, top, x + buttonWidth_[i], top + buttonHeight),
                                                 1, nullptr, buttonText_[i]);
        if (!button)
            continue;
        button->setTarget(this, i + 1);
        addView(button);
        buttons_[i] = button;
        x += buttonWidth_[i] + m;
    }
    if (buttons_[0]) {
        setDefaultButton(buttons_[0]);
        UController::get()->setFocusView(buttons_[0]);
        setFocusView(buttons_[0]);
    }
}

void UAlert::createIcon(const URect& rect, bool question)
{
    URect icon(0, 0, 32, 32);
    icon.offset(rect.left + (rect.getWidth() - 32) / 2, rect.top + (rect.getHeight() - 32) / 2);
    addView(new UAlertIcon(icon, question));
}

int32_t UAlert::measureButtons()
{
    UScheme* scheme = getScheme();
    const int32_t m = std::max(1, scheme->getMetric(0));
    const int32_t minimum = scheme->getMetric(2);
    int32_t sum = 0;
    for (int32_t i = 0; i < 3; ++i) {
        buttonWidth_[i] = 0;
        if (!buttonText_[i])
            continue;
        URect bounds;
        UOffscreen::getTextBoundsForFont(scheme->getFont(1), buttonText_[i], bounds);
        const int32_t width = (bounds.getWidth() + 20 + m - 1) / m * m;
        buttonWidth_[i] = std::max(width, minimum);
        sum += buttonWidth_[i];
    }
    return sum;
}

int32_t UAlert::getButtonWidth(int32_t button) const
{
    return button >= 1 && button <= 3 ? buttonWidth_[button - 1] : 0;
}

UControl* UAlert::getButton(int32_t button) const { return button >= 1 && button <= 3 ? buttons_[button - 1] : nullptr; }

void UAlert::update(CmObject* sender, int32_t)
{
    if (!sender || !sender->isKindOf<UValue>())
        return;
    auto* value = static_cast<UValue*>(sender);
    if (value->getTag() == kCheckBoxTag) {
        if (doNotShow_)
            *doNotShow_ = value->getValue() != 0;
        return;
    }
    if (value->getValue() != 0 && result_) {
        *result_ = value->getTag();
        close();
    }
}

int32_t UAlert::run(const char* message, const char* b1, const char* b2, const char* b3, bool* doNotShow,
                    int32_t resultStart)
{
    if (doNotShow)
        *doNotShow = false;
    shown().emplace_back(message ? message : "");
    const int32_t buttons = 1 + (b2 ? 1 : 0) + (b3 ? 1 : 0);
    if (!alertAnswers().empty()) {
        const int32_t answer = alertAnswers().front();
        alertAnswers().pop_front();
        // A queued answer names a button that exists, or 0 for closing.
        if (answer <= 0)
            return 0;
        if (answer == 1 || (answer == 2 && b2) || (answer == 3 && b3))
            return answer;
        return buttons == 1 ? 1 : (b3 ? 3 : 2);
    }
    UController* controller = UController::get();
    if (!controller || !controller->getMessageSource())
        return 1; // nobody to ask: the first (default) button
    int32_t result = resultStart;
    auto* alert = new UAlert(&result, message, b1, b2, b3, doNotShow);
    const bool wasSuspended = controller->setIdleSuspended(true);
    alert->runModal();
    controller->setIdleSuspended(wasSuspended);
    alert->release();
    return result;
}

int32_t UAlert::show(const char* message, const char* button1, const char* button2, const char* button3)
{
    return run(message, button1, button2, button3, nullptr, 0);
}

int32_t UAlert::showWithOption(const char* message, const char* button1, const char* button2, const char* button3,
                               bool* doNotShow)
{
    return run(message, button1, button2, button3, doNotShow, 1);
}

void UAlert::setAlertsTopmost(bool topmost) { gTopmost = topmost; }
bool UAlert::areAlertsTopmost() { return gTopmost; }
void UAlert::queueAnswer(int32_t button) { alertAnswers().push_back(button); }
void UAlert::clearAnswers() { alertAnswers().clear(); }
const std::vector<std::string>& UAlert::getShownTexts() { return shown(); }
void UAlert::clearShownTexts() { shown().clear(); }
