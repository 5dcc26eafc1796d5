// The layout organizer's face: the list of layouts with its two columns, the check box and the
// buttons, and the clicks on them.
#include <algorithm>
#include <cstdio>

#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uwindowmanager.h"
#include "frame/gui/core/uwindowmanagerpanel.h"

namespace {
constexpr int32_t kMargin = 4;
constexpr int32_t kScrollBar = 16;
constexpr int32_t kPanelButtonWidth = 64, kPanelButtonHeight = 22, kPanelButtonGap = 6;
constexpr int32_t kCheckSize = 12;

constexpr uint32_t kListBack = 0xFFFFFF;
constexpr uint32_t kHeaderBack = 0xD4D0C8;
constexpr uint32_t kSelectedBack = 0x99B4D1;

struct Button {
    int32_t tag;
    const char* title;
};
constexpr Button kButtons[] = {{UWindowManagerPanel::kOk, "OK"},
                               {UWindowManagerPanel::kRemove, "Remove"},
                               {UWindowManagerPanel::kActivate, "Activate"},
                               {UWindowManagerPanel::kNew, "New"}};
} // namespace

URect UWindowManagerPanel::getListRect() const
{
    // The columns, the scroll bar and 4 pixels wide; down to the check box.
    const int32_t width = kNumberWidth + kNameWidth + kScrollBar + 4;
    const int32_t bottom = getClientRect().getHeight() - kMargin - kPanelButtonHeight - kMargin - kCheckSize - kMargin;
    return URect(kMargin, kMargin, kMargin + width, std::max(kMargin + 2 * kRowHeight, bottom));
}

URect UWindowManagerPanel::getRowRect(int32_t row) const
{
    const URect list = getListRect();
    const int32_t top = list.top + kRowHeight * (row + 1); // under the header
    return URect(list.left, top, list.left + kNumberWidth + kNameWidth, top + kRowHeight);
}

URect UWindowManagerPanel::getCheckBoxRect() const
{
    const URect list = getListRect();
    return URect(list.left, list.bottom + kMargin, list.left + kCheckSize, list.bottom + kMargin + kCheckSize);
}

URect UWindowManagerPanel::getButtonRect(int32_t tag) const
{
    const int32_t top = getCheckBoxRect().bottom + kMargin;
    int32_t left = kMargin;
    for (const Button& button : kButtons) {
        if (button.tag == tag)
            return URect(left, top, left + kPanelButtonWidth, top + kPanelButtonHeight);
        left += kPanelButtonWidth + kPanelButtonGap;
    }
    return URect();
}

bool UWindowManagerPanel::drawWindow(const URect& update)
{
    UWindow::drawWindow(update);
    UWindowManager& manager = UWindowManager::getInstance();
    UDrawPort port(this);
    const URect list = getListRect();
    port.setBrush(UBrush(UColor(kListBack)));
    port.fillRect(list);
    port.setPen(0);
    port.frameRect(list);

    URect header(list.left, list.top, list.left + kNumberWidth + kNameWidth, list.top + kRowHeight);
    port.setBrush(UBrush(UColor(kHeaderBack)));
    port.fillRect(header);
    port.drawText("#", URect(header.left, header.top, header.left + kNumberWidth - 3, header.bottom), 0x2, 0);
    port.drawText("Layout Name", URect(header.left + kNumberWidth + 3, header.top, header.right, header.bottom), 0x1, 0);

    for (int32_t row = 0; row < rowCount_; ++row) {
        const URect r = getRowRect(row);
        if (r.bottom > list.bottom)
            break; // the rest lies below the visible part
        if (selection_.count(row)) {
            port.setBrush(UBrush(UColor(kSelectedBack)));
            port.fillRect(r);
        }
        char number[16];
        std::snprintf(number, sizeof number, "%ld", static_cast<long>(row + 1));
        port.drawText(number, URect(r.left, r.top, r.left + kNumberWidth - 3, r.bottom), 0x2, 0);
        port.drawText(manager.getLayoutName(row), URect(r.left + kNumberWidth + 3, r.top, r.right, r.bottom), 0x1, 0);
    }

    const URect box = getCheckBoxRect();
    port.setBrush(UBrush(UColor(kListBack)));
    port.fillRect(box);
    port.frameRect(box);
    if (keepOpen_) {
        port.setBrush(UBrush(UColor(0u)));
        port.fillRect(URect(box.left + 3, box.top + 3, box.right - 3, box.bottom - 3));
    }
    port.drawText("Keep window open", URect(box.right + 4, box.top - 2, box.right + 200, box.bottom + 2), 0x1, 0);

    for (const Button& button : kButtons) {
        const URect r = getButtonRect(button.tag);
        port.setBrush(UBrush(UColor(kHeaderBack)));
        port.fillRect(r);
        port.frameRect(r);
        port.drawText(button.title, r, 0, 0);
    }
    return true;
}

bool UWindowManagerPanel::onMouseDown(const UPoint& where)
{
    for (const Button& button : kButtons)
        if (getButtonRect(button.tag).pointInside(where)) {
            onButton(button.tag);
            return true;
        }
    if (getCheckBoxRect().pointInside(where)) {
        keepOpen_ = !keepOpen_;
    } else {
        for (int32_t row = 0; row < rowCount_; ++row)
            if (getRowRect(row).pointInside(where)) {
                const int32_t modifiers = UController::get() ? UController::get()->getModifiers() : 0;
                select(row, (modifiers & (1 | 4)) != 0);
                break;
            }
    }
    URect all;
    invalidate(getBounds(all));
    return true;
}
