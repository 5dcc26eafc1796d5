// The select-all overlay: its two context-menu entries, enabled by the state of the rows, and
// carrying them out.
#include "frame/gui/controls/uselectallnoneview.h"

#include "collect/cmbitset.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/umatrixview.h"
#include "frame/gui/core/ucontextmenu.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenuitem.h"

OX_UNREGISTERED_CLASS(USelectAllNoneView)

namespace {
UTranslatableString kSelectAllText("Select All");
UTranslatableString kSelectNoneText("Select None");
} // namespace

USelectAllNoneView::USelectAllNoneView(UMatrixView* target, CmBitSet* bits)
    : UView(URect(), nullptr), target_(target), bits_(bits)
{
    if (target_) {
        URect bounds;
        setSize(target_->getFrameBounds(bounds), true);
        setAttachment(static_cast<int32_t>(target_->getAttachment()));
    }
}

int32_t USelectAllNoneView::handleMessage(FMessage& message)
{
    if (message.isId(FMessageId::kContextMenuRequest)) {
        CmObject* object = message.getObject("ContextMenu");
        if (!object || !object->isKindOf<UContextMenu>() || !message.getObject("Where") || !target_)
            return -1;
        auto* menu = static_cast<UContextMenu*>(object);
        const CmBitSet& set = bits_ ? *bits_ : target_->getSelection();
        const bool all = set.countSet(-1) == set.getSize();
        const bool none = set.countSet(-1) == 0;
        if (menu->countItems() > 0)
            menu->addItem("~-~");
        if (UMenuItem* item = menu->addItem(kSelectAllText.getText(), kSelectAll, this))
            item->setEnabled(!all);
        if (UMenuItem* item = menu->addItem(kSelectNoneText.getText(), kSelectNone, this))
            item->setEnabled(!none);
        return 1;
    }
    if (message.isId(FMessageId::kMenuItem)) {
        const int32_t tag = message.getInt("Tag");
        if ((tag == kSelectAll || tag == kSelectNone) && target_) {
            if (bits_) {
                if (tag == kSelectAll)
                    bits_->setAll();
                else
                    bits_->clearAll();
            } else if (tag == kSelectAll) {
                target_->selectAll();
            } else {
                target_->selectNone();
            }
            target_->invalidate();
        }
        return 1;
    }
    return 0;
}
