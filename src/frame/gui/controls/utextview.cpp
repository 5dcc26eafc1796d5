// The wrapped text view and its copy command.
#include "frame/gui/controls/utextview.h"

#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/uclipboard.h"
#include "frame/gui/controls/utextlayout.h"
#include "frame/gui/core/ucontextmenu.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uscheme.h"

OX_REGISTER_CLASS(UTextView, 0)

namespace {
UTranslatableString copyText("Copy");
} // namespace

UTextView::UTextView(const URect& rect, const char* text, int32_t alignment)
    : UDecor(rect, text), font_(getScheme()->getFont(1)), alignment_(static_cast<int16_t>(alignment))
{
    font_.setColor(UColor(0));
}

void UTextView::invalidateWhole() { invalidate(URect(0, 0, getWidth(), getHeight())); }

bool UTextView::drawFrame(const URect&)
{
    UDrawPort port(this);
    port.enterFrame();
    UFont font(font_);
    font.setMode(0);
    port.setFont(font);
    const int32_t width = getSize().getWidth(), height = getSize().getHeight();
    URect line;
    UOffscreen::getTextBoundsForFont(font_, "Mg", line);
    int32_t top = 0;
    for (const std::string& text : UTextLayout::wrap(font_, getName() ? getName() : "", width)) {
        if (top >= height)
            break;
        port.drawText(text.c_str(), URect(0, top, width, top + line.getHeight()), alignment_ & 0x0F, 0);
        top += line.getHeight();
    }
    return true;
}

void UTextView::setName(const char* name)
{
    UDecor::setName(name);
    invalidateWhole();
}

void UTextView::sizeChanged(const URect& oldClientRect)
{
    UDecor::sizeChanged(oldClientRect);
    if (getName() && *getName() && oldClientRect.getWidth() != getClientRect().getWidth())
        invalidateWhole();
}

int32_t UTextView::handleMessage(FMessage& message)
{
    if (message.getId() == UContextMenu::kContextMenuRequest) {
        if (auto* menu = dynamic_cast<UContextMenu*>(message.getObject("ContextMenu")))
            menu->addItem(copyText.getText(), kCopyTag, this);
        return 2;
    }
    if (message.getId() == FMessageId::kMenuItem) {
        if (message.getInt("Tag") == kCopyTag) {
            auto* text = new CmString(getName() ? getName() : "");
            UClipboard::putObject(text);
            text->release();
        }
        return 1;
    }
    return 0;
}
