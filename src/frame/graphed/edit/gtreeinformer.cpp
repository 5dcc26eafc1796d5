// GTreeInformer's answers for the views, its view list and change announcements, and GTreeStyle.
#include "frame/graphed/edit/gtreeinformer.h"

#include "frame/base/fclass.h"
#include "frame/base/gmodel.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/graphed/edit/gview.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindow.h"
#include "frame/trees/gtree.h"

OX_REGISTER_CLASS(GTreeInformer, 0)

namespace {

bool gDrawingSelected = false;

const UScheme* scheme()
{
    return UScheme::getDefaultScheme();
}

} // namespace

// ---- GTreeStyle ----

GTreeStyle::~GTreeStyle()
{
    delete brushOverride_;
    delete fontOverride_;
}

void GTreeStyle::reset()
{
    delete brushOverride_;
    brushOverride_ = nullptr;
    delete fontOverride_;
    fontOverride_ = nullptr;
    const UScheme* s = scheme();
    const UColor frameColor = s ? s->getColor(20) : UColor(12);
    const UColor selected = s ? s->getColor(26) : UColor(9);
    colors_[0] = s && frameColor.isEqual(selected) ? UColor(12) : frameColor;
    colors_[1] = selected;
    colors_[2] = UColor(1);
    colors_[3] = UColor(9);
    colors_[4] = UColor(24);
    colors_[5] = UColor(9);
    colors_[6] = UColor(1);
    colors_[7] = UColor(0);
    colors_[8] = s ? s->getColor(27) : UColor(1);
    closedIcon_ = nullptr;
    openIcon_ = nullptr;
}

const UBrush& GTreeStyle::getBrush() const
{
    static const UBrush fallback(1);
    if (brushOverride_)
        return *brushOverride_;
    const UScheme* s = scheme();
    return s ? s->getBrush(24) : fallback;
}

void GTreeStyle::setBrush(const UBrush& brush)
{
    delete brushOverride_;
    brushOverride_ = new UBrush(brush);
}

void GTreeStyle::setBrushColor(int32_t standardColor)
{
    delete brushOverride_;
    brushOverride_ = new UBrush(static_cast<int>(standardColor));
}

const UFont& GTreeStyle::getFont() const
{
    static UFont shared;
    const UScheme* s = scheme();
    if (fontOverride_)
        shared = *fontOverride_;
    else if (s)
        shared = s->getFont(9);
    if (gDrawingSelected)
        shared.setColor(colors_[8]);
    return shared;
}

void GTreeStyle::setFont(const UFont& font)
{
    delete fontOverride_;
    fontOverride_ = new UFont(font);
}

void GTreeStyle::setDrawingSelected(bool on)
{
    gDrawingSelected = on;
}

bool GTreeStyle::isDrawingSelected()
{
    return gDrawingSelected;
}

// ---- GTreeInformer ----

int32_t GTreeInformer::getIcon(CmObject* object, bool, UBitmap*& icon)
{
    icon = object && object->isKindOf<GModel>() ? static_cast<GModel*>(object)->getIcon() : nullptr;
    return icon ? 1 : 0;
}

bool GTreeInformer::getEntryIcon(GTreeEntry*, bool, UBitmap*& icon)
{
    icon = nullptr;
    return false;
}

bool GTreeInformer::drawCell(GTreeEntry*, UDrawPort&, const URect&, int32_t, int32_t) { return false; }
bool GTreeInformer::getColumns(CmObject*, UColumnList&, bool) { return false; }
bool GTreeInformer::onEntryClick(GTreeEntry*, const URect&, int32_t, UView*, int32_t) { return false; }
bool GTreeInformer::setCellValue(GTreeEntry*, int32_t, UValue*, const URect&) { return false; }

bool GTreeInformer::convertDropObjects(CmContainer& dropped, CmContainer& out)
{
    for (int32_t i = 0; i < dropped.getCount(); ++i)
        out.add(dropped.at(i));
    return true;
}

void GTreeInformer::saveSelection(GSelection*, CmContainer&) {}
intptr_t GTreeInformer::getEntryKey(GTreeEntry*) { return 0; }
GTreeEntry* GTreeInformer::findEntryByKey(GTreeEntry*, intptr_t) { return nullptr; }
void GTreeInformer::restoreSelection(GTreeEntry*, GSelection*, CmContainer&) {}
void GTreeInformer::selectionChanged(UView*) {}

UView* GTreeInformer::getView(int32_t index) const
{
    return index >= 0 && index < views_.getCount() ? static_cast<UView*>(views_.at(index)) : nullptr;
}

bool GTreeInformer::collectSelection(CmContainer& out, bool objects, UView* view)
{
    const int32_t before = out.getCount();
    for (int32_t i = 0; i < views_.getCount(); ++i) {
        auto* shown = static_cast<UView*>(views_.at(i));
        if (view && shown != view)
            continue;
        GSelection* selection = shown->isKindOf<GViewer>() ? static_cast<GViewer*>(shown)->getSelection() : nullptr;
        if (!selection || selection->getCount() == 0)
            continue;
        if (!objects) {
            for (GTreeIterator it(getTree(), GTreeIterator::kRecursive | 1); !it.isDone();) {
                GTreeEntry* entry = it.next();
                if (selection->contains(entry) && !out.contains(entry))
                    out.add(entry);
            }
        } else {
            for (int32_t k = 0; k < selection->getCount(); ++k) {
                CmObject* element = selection->at(k);
                if (element && !element->isKindOf<GTreeEntry>() && !out.contains(element))
                    out.add(element);
            }
        }
    }
    return out.getCount() > before;
}

void GTreeInformer::announce(GTreeEntry* entry, int32_t message)
{
    UWindow* window = nullptr;
    bool wasDeferred = false;
    const bool repaint = (message & kRepaint) != 0;
    for (int32_t i = 0; i < views_.getCount(); ++i) {
        auto* view = static_cast<UView*>(views_.at(i));
        if (repaint && !window) {
            UView* top = view->getWindow();
            if (top && top->isKindOf<UWindow>()) {
                window = static_cast<UWindow*>(top);
                wasDeferred = window->isDrawingDeferred();
                window->setDeferDrawing(true);
            }
        }
        view->update(entry, message);
    }
    if (repaint && window && !wasDeferred) {
        window->setDeferDrawing(false);
        window->paint(false);
    }
}
