// How both tree viewers draw one entry: icon cell, text with its highlight and focus frame, the
// built-in folder glyph and the column separator lines.
#include "frame/graphed/edit/gtreeinformer.h"
#include "frame/graphed/edit/gtreeselection.h"
#include "frame/graphed/edit/gtreeviewer.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/upen.h"
#include "frame/gui/core/upolygon.h"
#include "frame/trees/gtree.h"

namespace {

constexpr int32_t kIconWidth = 20;

bool iconIsOpen(GTreeInformer* informer, GTreeEntry* entry)
{
    if (entry->hasFlag(GTreeEntry::kOpened))
        return true;
    return informer && informer->countViews() == 1 && entry->hasFlag(GTreeEntry::kExpanded);
}

// 1 an icon, 0 the folder glyph or icon of the style, -1 nothing at all.
int32_t findIcon(GTreeInformer* informer, GTreeEntry* entry, UBitmap*& icon)
{
    icon = nullptr;
    if (!informer)
        return entry->getDataObject() ? -1 : 0;
    const bool open = iconIsOpen(informer, entry);
    if (entry->getDataObject()) {
        int32_t answer = informer->getIcon(entry->getDataObject(), open, icon);
        if (answer == 0)
            answer = informer->getEntryIcon(entry, open, icon) && icon ? 1 : -1;
        return answer;
    }
    if (informer->getEntryIcon(entry, open, icon) && icon)
        return 1;
    icon = open ? informer->getStyle().getOpenIcon() : informer->getStyle().getClosedIcon();
    return icon ? 1 : 0;
}

} // namespace

int32_t GTreeViewerBase::getIconWidth(GTreeEntry* entry)
{
    if ((treeFlags_ & kNoIcons) || !entry)
        return 0;
    UBitmap* icon = nullptr;
    return findIcon(informer_.get(), entry, icon) < 0 ? 0 : kIconWidth;
}

int32_t GTreeViewerBase::getTextWidth(GTreeEntry* entry)
{
    const char* text = getTree() ? getTree()->getEntryText(entry) : nullptr;
    if (!text || !informer_)
        return 0;
    return UOffscreen::getTextWidthForFont(informer_->getStyle().getFont(), text) + 8;
}

bool GTreeViewerBase::drawEntryIcon(UDrawPort& port, const UPoint& topLeft, GTreeEntry* entry)
{
    if (treeFlags_ & kNoIcons)
        return false;
    UBitmap* icon = nullptr;
    const int32_t found = findIcon(informer_.get(), entry, icon);
    if (found < 0)
        return false;
    if (found > 0 && icon) {
        port.drawBitmapAt(icon, topLeft, 3);
        return true;
    }
    drawFolderGlyph(port, topLeft, iconIsOpen(informer_.get(), entry));
    return true;
}

void GTreeViewerBase::drawFolderGlyph(UDrawPort& port, const UPoint& topLeft, bool open)
{
    const int32_t x0 = topLeft.x + 3;
    const int32_t y0 = topLeft.y + 2;
    UPolygon outline;
    outline.moveTo(UPoint(x0, y0 + 12));
    outline.lineTo(UPoint(x0 + 14, y0 + 12));
    outline.lineTo(UPoint(x0 + 14, y0 + 3));
    outline.lineTo(UPoint(x0 + 5, y0 + 3));
    outline.lineTo(UPoint(x0 + 5, y0));
    outline.lineTo(UPoint(x0, y0));
    outline.lineTo(UPoint(x0, y0 + 12));
    port.setBrush(UBrush(informer_ ? informer_->getStyle().getColor(4) : UColor(24)));
    port.fillPolygon(outline);
    port.setPen(10);
    port.framePolygon(outline);
    if (open) {
        // The flap of an open folder reaches three pixels further left.
        UPolygon flap;
        flap.moveTo(UPoint(x0 - 3, y0 + 12));
        flap.lineTo(UPoint(x0 + 2, y0 + 6));
        flap.lineTo(UPoint(x0 + 16, y0 + 6));
        flap.lineTo(UPoint(x0 + 14, y0 + 12));
        flap.lineTo(UPoint(x0 - 3, y0 + 12));
        port.fillPolygon(flap);
        port.framePolygon(flap);
    } else {
        port.setPen(1);
        port.moveTo(UPoint(x0 + 14, y0 + 4));
        port.lineTo(UPoint(x0 + 1, y0 + 4));
        port.lineTo(UPoint(x0 + 1, y0 + 10));
    }
}

int32_t GTreeViewerBase::drawEntryText(UDrawPort& port, const URect& rect, GTreeEntry* entry, bool noHighlight,
                                       bool withFocus)
{
    GTree* tree = getTree();
    if (!tree || !entry || !informer_)
        return 0;
    GTreeStyle& style = informer_->getStyle();
    const char* text = tree->getEntryText(entry);
    const int32_t iconWidth = getIconWidth(entry);
    int32_t textWidth = 0;
    if (text) {
        GTreeSelection* selection = getTreeSelection();
        const bool dropTarget = informer_->getHighlightEntry() == entry;
        const bool renaming = editControl_ && editState_ == kRenameState && editEntry_ == entry;
        const bool highlighted =
            !noHighlight && !renaming && (dropTarget || (selection && selection->containsEntry(entry)));
        // A row that the folder viewer highlighted as a whole is already marked selected.
        const bool rowSelected = GTreeStyle::isDrawingSelected();
        GTreeStyle::setDrawingSelected(highlighted || rowSelected);
        const UFont& font = style.getFont();
        port.setFont(font);
        textWidth = port.getTextWidth(text) + 8;
        if (highlighted) {
            port.setBrush(UBrush(style.getColor(dropTarget ? 3 : 1)));
            port.fillRect(URect(rect.left + iconWidth, rect.top, rect.left + iconWidth + textWidth + 1, rect.bottom));
        }
        port.setFont(style.getFont());
        port.drawText(text, URect(rect.left + iconWidth, rect.top, rect.left + iconWidth + textWidth, rect.bottom), 1, 5);
        GTreeStyle::setDrawingSelected(rowSelected);
    }
    if (iconWidth > 0)
        drawEntryIcon(port, UPoint(rect.left, rect.top), entry);
    const int32_t width = iconWidth + textWidth;
    if (withFocus && entry == currentEntry_ && width > 0 && hasFocus()) {
        port.setPen(UPen(style.getColor(0)));
        port.frameRect(URect(rect.left + iconWidth, rect.top, rect.left + iconWidth + textWidth + 1, rect.bottom));
    }
    return width;
}

void GTreeViewerBase::drawColumnLines(UDrawPort& port, const URect& rect)
{
    if (!(treeFlags_ & kColumnLines) || !columnList_ || columnList_->countVisible() < 2 || !informer_)
        return;
    port.setPen(UPen(informer_->getStyle().getColor(7)));
    int32_t x = 0;
    const int32_t visible = columnList_->countVisible();
    for (int32_t i = 0; i < visible - 1; ++i) {
        x += columnList_->getVisibleColumn(i)->width;
        if (x > rect.right)
            break;
        if (x >= rect.left) {
            port.moveTo(UPoint(x, rect.top));
            port.lineTo(UPoint(x, rect.bottom));
        }
    }
}
