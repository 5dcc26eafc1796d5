// UMenu: a popup menu of items that each send a command number to a receiver when chosen (the part
// that component and module lists need; drawing and tracking come with the menu system).
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

// Reference-counted; made by whoever builds the menu, released by its last holder. Receivers are not
// retained. Main thread only.
class UMenu : public FShared {
    OX_CLASS(UMenu, FShared)
public:
    struct Item {
        CmCString text;
        int32_t command = 0;
        CmObject* receiver = nullptr;
        void* data = nullptr;
        int32_t flags = 0;
    };

    explicit UMenu(const char* title = nullptr, int32_t flags = 0) : title_(title), flags_(flags) {}

    void addItem(const char* text, int32_t command, CmObject* receiver, void* data, int32_t flags);
    int32_t countItems() const { return static_cast<int32_t>(items_.size()); }
    // Null outside the menu.
    const Item* getItem(int32_t index) const;
    const CmCString& getTitle() const { return title_; }
    int32_t getFlags() const { return flags_; }

private:
    CmCString title_;
    int32_t flags_ = 0;
    std::vector<Item> items_;
};
