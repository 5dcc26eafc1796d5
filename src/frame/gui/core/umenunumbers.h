// UMenuNumbers: the command numbers of menu items, handed out in a cycle and never while the item
// that holds a number is still alive.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "frame/base/fidset.h"

// The process-wide set (global) numbers every menu item; tests make small ones of their own. Main
// thread only, as the menus are.
class UMenuNumbers {
public:
    UMenuNumbers(int32_t first, int32_t limit) : ids_(first, limit) {}

    // 10001, 10002, ... 65534, then from 10000 again.
    static UMenuNumbers& global();

    // The next number of the cycle that no live item holds; 0 when every number is taken.
    int32_t acquire();
    // The number is free again; unknown numbers are ignored.
    void release(int32_t number) { live_.erase(number); }
    bool isInUse(int32_t number) const { return live_.count(number) != 0; }

private:
    FIDSet ids_;
    std::unordered_set<int32_t> live_;
};
