// The command numbers of menu items.
#include "frame/gui/core/umenunumbers.h"

UMenuNumbers& UMenuNumbers::global()
{
    static UMenuNumbers numbers(10000, 0xFFFF);
    return numbers;
}

int32_t UMenuNumbers::acquire()
{
    // A number still held by a live item is passed over, so that a chosen entry can never reach
    // another item that got the same number after the cycle wrapped.
    const int64_t range = static_cast<int64_t>(ids_.getLimit()) - ids_.getFirst();
    for (int64_t tries = 0; tries < range; ++tries) {
        const int32_t number = ids_.next();
        if (number != 0 && live_.insert(number).second)
            return number;
    }
    return 0;
}
