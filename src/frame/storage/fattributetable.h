// Tables of keyed attribute entries held in one owning array created on first use: by name in
// insertion order (FAttributeTable), by name sorted (FSortedAttributeTable), by id sorted
// (FIntIDAttributeTable).
#pragma once

#include <cstdint>

#include "collect/cmarray.h"
#include "collect/cmorderedarray.h"
#include "frame/storage/fattributevalue.h"

// A member of its owner (not an object), used on the owner's thread. The array (capacity 0, grow
// step 10, owning its entries) is reference counted: two owners may share it, and each releases it
// when it ends, never deletes it.
template <class Entry, class Array, class Key>
class FAttributeTableOf {
public:
    // Object modes of setObject.
    static constexpr int32_t kBorrowed = 0;
    static constexpr int32_t kOwned = 1;
    static constexpr int32_t kShared = 2;

    FAttributeTableOf() = default;
    FAttributeTableOf(const FAttributeTableOf&) = delete;
    FAttributeTableOf& operator=(const FAttributeTableOf&) = delete;
    ~FAttributeTableOf()
    {
        if (items)
            items->release();
    }

    // The array, created on first use.
    Array* getItems()
    {
        if (!items) {
            items = new Array(0, 10);
            items->ownership = CmOwnership::kOwns;
        }
        return items;
    }
    // Makes this table hold the given array (retained), releasing its own.
    void share(Array* array)
    {
        if (array == items)
            return;
        if (array)
            array->retain();
        if (items)
            items->release();
        items = array;
    }

    Entry* find(Key key) const
    {
        const int32_t index = indexOf(key);
        return index >= 0 ? static_cast<Entry*>(items->at(index)) : nullptr;
    }
    int32_t indexOf(Key key) const
    {
        if (!items)
            return -1;
        const Entry probe(key);
        return items->findIndex(&probe);
    }

    bool setInt64(Key key, int64_t value, bool transient = false)
    {
        if (Entry* entry = findOrAdd(key, transient))
            entry->setInt64(value);
        return true;
    }
    bool setFloat(Key key, double value, bool transient = false)
    {
        if (Entry* entry = findOrAdd(key, transient))
            entry->setFloat(value);
        return true;
    }
    bool setString(Key key, const char* text, bool borrow, bool transient = false)
    {
        if (Entry* entry = findOrAdd(key, transient))
            entry->setString(text, borrow);
        return true;
    }
    // mode kBorrowed, kOwned or kShared; a null object removes the entry (the array deletes it).
    bool setObject(Key key, CmObject* object, int32_t mode, bool transient = false)
    {
        const uint16_t ownFlags = mode == kOwned    ? FAttributeValue::kOwned
                                  : mode == kShared ? FAttributeValue::kShared
                                                    : uint16_t(0);
        getItems();
        const int32_t found = indexOf(key);
        if (found >= 0) {
            if (object)
                static_cast<Entry*>(items->at(found))->setObject(object, ownFlags);
            else
                items->removeAt(found);
        } else if (object) {
            auto* entry = new Entry(key, transient);
            entry->setObject(object, ownFlags);
            if (!items->add(entry))
                delete entry; // without room the entry goes; an owned object goes with it
        }
        return true;
    }
    Array* items = nullptr;

private:
    Entry* findOrAdd(Key key, bool transient)
    {
        if (Entry* entry = find(key))
            return entry;
        auto* entry = new Entry(key, transient);
        if (!getItems()->add(entry)) {
            delete entry;
            return nullptr;
        }
        return entry;
    }
};

class FAttributeTable : public FAttributeTableOf<FStringIDAttribute, CmArray, const char*> {};
class FSortedAttributeTable : public FAttributeTableOf<FStringIDAttribute, CmOrderedArray, const char*> {};
class FIntIDAttributeTable : public FAttributeTableOf<FIntIDAttribute, CmOrderedArray, uint32_t> {};
