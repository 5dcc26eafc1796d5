// UMenuValue, an integer value over the entries of a menu (by index or by tag) whose text is the
// chosen entry's; and the menus of any value's texts: building one and popping it up.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/gui/core/upoint.h"
#include "frame/values/uvalue.h"

class UMenu;

// Shared like every value; holds one reference to its menu. Main thread.
class UMenuValue : public UIntValue {
    OX_CLASS(UMenuValue, UIntValue)
public:
    // No menu, by index, range 0..1 (creation by class name).
    UMenuValue() = default;
    // Range 0..1 and value 0, then the range of the menu; the menu shows plain texts.
    UMenuValue(UMenu* menu, bool byTag);
    UMenuValue(const UMenuValue& other);
    ~UMenuValue() override;

    // The maximum follows the menu: its largest tag (by tag) or its entry count - 1.
    void updateRange();
    // 0 for no menu; otherwise the largest tag of all entries and submenus, at least 0.
    static int32_t getMaxTag(const UMenu* menu);
    // The entry's text (" - " for "~"); left as it was when there is no such entry.
    void getText(CmCString& out) const override;
    // Called before every popup of the menu: subclasses rebuild it here.
    virtual void menuChanged() {}

    UMenu* getMenu() const { return menu_.get(); }
    bool isByTag() const { return byTag_; }

private:
    FRef<UMenu> menu_;
    bool byTag_ = false;
};

// A new menu (one reference for the caller) of all texts of the value from its minimum to its
// maximum, tagged with the numbers, the current one ticked; the value ends as it was and is not heard
// changing. With `columns` the menu breaks into columns when taller than the screen.
UMenu* buildValueMenu(UValue* value, CmObject* receiver, bool columns);
// Pops the value's menu up at a screen point; a choice becomes the value as a user change. The
// index chosen, or -1.
int32_t popupValueMenu(const UPoint& screen, UValue* value, bool columns);
