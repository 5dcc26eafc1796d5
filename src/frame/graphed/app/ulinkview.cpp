// Link views: a label in the link colour, underlined, that opens its address when clicked.
#include "frame/graphed/app/ulinkview.h"

#include "frame/base/fclass.h"
#include "frame/graphed/app/ghtmlbrowser.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ucursor.h"
#include "frame/gui/core/ufont.h"
#include "frame/gui/core/uscheme.h"

OX_REGISTER_CLASS(ULinkView, 0)

namespace {
constexpr const char* kLinkViewMailScheme = "mailto:";
constexpr int32_t kMailSchemeLength = 7;
constexpr int32_t kLabelAttachment = 0xF00;

// A label showing the text in the link colour, underlined, sized to the text.
ULabel* makeLinkLabel(const URect& rect, const char* text, const UFont* model)
{
    auto* label = new ULabel(URect(0, 0, rect.getWidth(), rect.getHeight()), text, ULabel::kAlignLeft, ULabel::kAutoSize);
    UFont font(model ? *model : label->getFont());
    if (!model) {
        font.setColor(UScheme::getDefaultScheme()->getColor(ULinkView::kLinkColor));
        font.setStyle(UFont::kUnderline);
    }
    label->setFont(font);
    label->autoSize(0, 0);
    return label;
}
} // namespace

ULinkView::ULinkView(const URect& rect, const char* address) : UView(rect, nullptr), address_(address ? address : "") {}

ULinkView::ULinkView(const ULinkView& other) : UView(other), address_(other.address_)
{
    if (other.label_) {
        label_ = makeLinkLabel(other.label_->getSize(), other.label_->getName(), &other.label_->getFont());
        addView(label_);
        label_->setAttachment(kLabelAttachment);
    }
}

ULinkView* ULinkView::create(const URect& rect, const char* text, const char* address)
{
    ULabel* label = makeLinkLabel(rect, text, nullptr);
    auto* link = new ULinkView(rect, address);
    link->addView(label);
    link->label_ = label;
    link->autoSize(0, 0);
    label->setAttachment(kLabelAttachment);
    return link;
}

bool ULinkView::onMouseDown(const UPoint& where)
{
    GHTMLBrowser* browser = GHTMLBrowser::getGlobal();
    if (browser && !address_.isEmpty()) {
        if (address_.compareN(kLinkViewMailScheme, kMailSchemeLength) == 0)
            browser->sendMail(address_.getText() + kMailSchemeLength, nullptr, nullptr);
        else
            browser->openURL(address_.getText());
    }
    return UView::onMouseDown(where);
}

bool ULinkView::onMouseEnter(const UPoint& where)
{
    if (UController* controller = UController::get())
        controller->setCursor(UCursor::get(kLinkCursor), this);
    return UView::onMouseEnter(where);
}

void ULinkView::setName(const char* name)
{
    if (label_)
        label_->setName(name);
}
