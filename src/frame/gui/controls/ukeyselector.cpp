// UKeySelector: the typed prefix, the search from the selected item with wrap-around, and the end
// of the prefix after a second without a match.
#include "frame/gui/controls/ukeyselector.h"

#include <cctype>
#include <cstring>

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/gui/core/uctrler.h"

OX_REGISTER_CLASS(UKeySelector, 0)

namespace {
UKeySelector::Clock gClock = nullptr;

int32_t now() { return gClock ? gClock() : UController::getTicks(); }

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
} // namespace

void UKeySelector::setClock(Clock clock) { gClock = clock; }

UKeySelector::UKeySelector(const UKeySelector& other)
    : FShared(other), target_(other.target_), prefix_(other.prefix_), lastMatch_(other.lastMatch_)
{
    if (lastMatch_ >= 0)
        if (UController* controller = UController::get())
            controller->addIdleListener(this);
}

UKeySelector::~UKeySelector()
{
    if (lastMatch_ >= 0)
        stop();
}

void UKeySelector::stop()
{
    if (lastMatch_ >= 0)
        if (UController* controller = UController::get())
            controller->removeIdleListener(this);
    lastMatch_ = -1;
    prefix_.assign("");
}

bool UKeySelector::matches(const char* text, char c) const
{
    const size_t n = static_cast<size_t>(prefix_.getLength());
    if (std::strlen(text) <= n || lower(text[n]) != c)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (lower(text[i]) != prefix_.getText()[i])
            return false;
    return true;
}

bool UKeySelector::handleKey(const UKeyCode& key)
{
    if (key.modifiers != 0 || !target_ || key.character == 0) {
        stop();
        return false;
    }
    const char c = lower(static_cast<char>(key.character));
    const int32_t current = target_->getCurrentIndex();
    int32_t index = current < 0 ? 0 : (prefix_.getLength() == 0 ? current + 1 : current);
    bool wrapped = false;
    const char* text = target_->getItemText(index);
    if (!text && index != 0) {
        index = 0;
        wrapped = true;
        text = target_->getItemText(index);
    }
    while (text) {
        if (matches(text, c)) {
            if (lastMatch_ < 0)
                if (UController* controller = UController::get())
                    controller->addIdleListener(this);
            lastMatch_ = now();
            const char append[2] = {c, 0};
            prefix_.append(append);
            if (index != current)
                target_->selectIndex(index);
            return true;
        }
        if (wrapped && index + 1 == current) {
            if (lastMatch_ >= 0)
                lastMatch_ = now();
            return false;
        }
        ++index;
        text = target_->getItemText(index);
        if (!text && !wrapped && current >= 1) {
            index = 0;
            wrapped = true;
            text = target_->getItemText(index);
        }
    }
    return false;
}

int32_t UKeySelector::handleMessage(FMessage& message)
{
    if (!message.isId(UController::kIdleMessage))
        return 0;
    if (lastMatch_ >= 0 && now() - lastMatch_ <= kPrefixTimeout)
        return 1;
    stop();
    return 1;
}
