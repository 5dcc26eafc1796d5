// The worker's progress: recorded on the worker, handed to the value and back on the main thread.
#include "frame/gui/skinned/uworkerprogress.h"

#include <mutex>

void UWorkerProgress::setText(const char* text)
{
    std::lock_guard<FLock> hold(textLock_);
    text_ = text ? text : "";
    textChanged_ = true;
}

bool UWorkerProgress::deliver(std::string* textOut)
{
    if (bool* flag = getAbortFlag())
        abortRequested_.store(*flag);
    if (changed_.exchange(false))
        if (UValue* value = getValueObject()) {
            value->setMin(min_.load());
            value->setMax(max_.load());
            value->setValue(progress_.load());
        }
    std::lock_guard<FLock> hold(textLock_);
    if (!textChanged_)
        return false;
    textChanged_ = false;
    if (textOut)
        *textOut = text_;
    return true;
}
