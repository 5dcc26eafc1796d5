// UPresetView: a framed group of a preset option menu with the buttons "Store" and "Remove", laid out
// horizontally or vertically, for owners that place it in their own windows.
#pragma once

#include <cstdint>

#include "frame/gui/core/uview.h"

class FPresetList;
class UPresetListValue;
class UPresetOptionMenu;

// A view in its owner's window tree; its option menu (a child of its frame) holds the value. Main
// thread.
class UPresetView : public UView {
    OX_CLASS(UPresetView, UView)
public:
    static constexpr int32_t kStoreTag = 1000;
    static constexpr int32_t kRemoveTag = 1001;

    UPresetView() = default;
    // Over the pool's memory list of that name, its value sharing the preset object (mode 0).
    UPresetView(const UPoint& origin, CmObject* preset, const char* listName, bool horizontal);
    // Around the given value (retained).
    UPresetView(const UPoint& origin, UPresetListValue* value, bool horizontal);
    UPresetView(const UPresetView& other) = default;

    // The size from the scheme's metrics.
    static URect sizeFor(const UPoint& origin, bool horizontal);

    // The "Store" and "Remove" buttons.
    void update(CmObject* sender, int32_t code) override;

    UPresetOptionMenu* getOptionMenu() const { return optionMenu_; }

private:
    // Takes over the caller's reference to the value.
    void build(UPresetListValue* value, bool horizontal);

    UPresetOptionMenu* optionMenu_ = nullptr; // owned through the view tree
};
