// An item that hashes by its value, so that equal items share a bucket.
#pragma once

#include "collectsupport.h"

class KeyedItem : public Item {
    OX_CLASS(KeyedItem, Item)
public:
    explicit KeyedItem(int value = 0, int tag = 0) : Item(value, tag) {}
    KeyedItem(const KeyedItem& other) = default;
    int32_t hash(int32_t tableSize) const override { return tableSize > 0 ? value % tableSize : 0; }
};
