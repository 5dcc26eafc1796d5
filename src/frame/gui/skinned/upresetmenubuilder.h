// UPresetMenuBuilder: the hierarchical popup menu of a preset list, sub-lists as submenus before
// the presets, each preset's item tagged with its flat index.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"

class FPresetList;
class UMenu;
class UPoint;

// Made on the stack by whoever shows the menu; holds its list (retainList). Main thread.
class UPresetMenuBuilder : public CmObject {
    OX_ABSTRACT_CLASS(UPresetMenuBuilder, CmObject)
public:
    UPresetMenuBuilder() = default;
    // The pool's list of that name (a file list with the flag).
    UPresetMenuBuilder(const char* listName, bool fileList, int32_t selection);
    UPresetMenuBuilder(FPresetList* list, int32_t selection);
    UPresetMenuBuilder(const UPresetMenuBuilder&) = delete;
    UPresetMenuBuilder& operator=(const UPresetMenuBuilder&) = delete;
    ~UPresetMenuBuilder() override;

    // Fills the menu (a new one when null) with items sending their choice to the receiver; the
    // selected preset's item is checked. Null without a list.
    UMenu* buildMenu(UMenu* menu, CmObject* receiver);
    // Pops the menu up and answers the chosen preset's data object (a file list's with a reference
    // for the caller, a memory list's lent), or null.
    CmObject* popupAndPick(const UPoint& where);
    // A chosen item's message: its tag becomes the selection.
    int32_t handleMessage(FMessage& message) override;

    int32_t getSelection() const { return selection_; }

private:
    FPresetList* list_ = nullptr;
    int32_t selection_ = -1;
};
