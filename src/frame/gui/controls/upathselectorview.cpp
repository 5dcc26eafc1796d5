// The path selector's layout, its typed text turned into the path and its "Browse ..." button.
#include "frame/gui/controls/upathselectorview.h"

#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/upathchooser.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/uscheme.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnpath.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(UPathSelectorView, 0)

namespace {
CmCString pathSelectorViewFullPathOf(const FNPath* path)
{
    CmCString text;
    if (path && !path->getFullPath(text))
        text.assign("");
    return text;
}
} // namespace

UPathSelectorView::UPathSelectorView() : text_(FRef<UStringValue>::adopt(new UStringValue))
{
    text_->addDependent(this);
}

UPathSelectorView::UPathSelectorView(const URect& rect, int32_t flags, FNPath* path, const char* label,
                                     const char* buttonTitle)
    : UView(rect, nullptr), flags_(flags), text_(FRef<UStringValue>::adopt(new UStringValue))
{
    text_->addDependent(this);
    auto held = path ? FRef<FNPath>::retain(path)
                     : FRef<FNPath>::adopt(new FNPath((flags_ & kKindMask) == kFilePath ? FPath::kFile : FPath::kFolder));
    setPath(held.get());

    UScheme* scheme = UScheme::getDialogScheme();
    const int32_t m0 = scheme->getMetric(0);
    const int32_t m3 = scheme->getMetric(3);
    int32_t x = 0;
    int32_t y = 0;
    int32_t fieldRight = getWidth();
    if (label) {
        auto* caption = new ULabel(URect(0, 0, 10, m3), label, ULabel::kAlignLeft, ULabel::kAutoSize);
        caption->autoSize(0, 0);
        addView(caption);
        if (flags_ & kLabelAbove)
            y = m0 / 2 + caption->getSize().bottom;
        else
            x = caption->getSize().right + m0;
    }
    if (buttonTitle) {
        if (UControl* button = scheme->createControl(UScheme::kPushButton, URect(0, 0, 0, m3), 0, nullptr, buttonTitle)) {
            button->autoSize(0, 0);
            const int32_t width = button->getSize().getWidth();
            button->setSize(URect(getWidth() - width, y, getWidth(), y + m3), true);
            button->setTarget(this, 0);
            addView(button);
            button->setAttachment(0x400);
            fieldRight = button->getSize().left - m0;
            button_ = button;
        }
    }
    const int32_t style = (flags_ & kShowTextWhileDisabled) ? 0x11 : 1;
    auto* field = new UTextEdit(URect(x, y, fieldRight, y + m3), style, text_.get(), nullptr, 0);
    field->setAlignment(UTextDisplay::kLeft);
    field->setAttachment(0x500);
    addView(field);
}

UPathSelectorView::UPathSelectorView(const UPathSelectorView& other)
    : UView(other), flags_(other.flags_), path_(other.path_), text_(other.text_)
{
    text_->addDependent(this);
}

UPathSelectorView::~UPathSelectorView()
{
    text_->removeDependent(this);
}

void UPathSelectorView::setPath(FNPath* path)
{
    if (!path)
        return;
    if (path != path_.get())
        path_ = FRef<FNPath>::retain(path);
    updateText();
}

void UPathSelectorView::updateText()
{
    text_->setString(pathSelectorViewFullPathOf(path_.get()).getText());
    changed(1);
}

void UPathSelectorView::applyText()
{
    FNPath typed(text_->getString().getText(), isFileKind() ? FPath::kFile : FPath::kFolder);
    bool acceptable = true;
    if ((flags_ & kMustExist) && gNativeFileSystem)
        acceptable = isFileKind() ? gNativeFileSystem->exists(&typed) : gNativeFileSystem->folderExists(&typed);
    if (acceptable)
        path_->assign(typed);
    else
        text_->setString(pathSelectorViewFullPathOf(path_.get()).getText());
}

void UPathSelectorView::setEnabled(bool enabled)
{
    text_->setEnabled(enabled);
    if (button_)
        button_->setEnabled(enabled);
}

bool UPathSelectorView::isEnabled() const { return text_->isEnabled(); }

void UPathSelectorView::update(CmObject* sender, int32_t code)
{
    if (sender == text_.get()) {
        // The text set back to the path's own is no edit (it would announce itself again).
        if (code == 1 && text_->getString().compare(pathSelectorViewFullPathOf(path_.get()).getText()) != 0) {
            applyText();
            changed(1);
        }
        return;
    }
    auto* value = dynamic_cast<UValue*>(sender);
    if (value && code == 1 && value->getTag() == 0 && value->getValue() != 0)
        browse();
}

void UPathSelectorView::browse()
{
    applyText();
    auto chosen = FRef<FNPath>::adopt(isFileKind() ? UPathChooser::chooseFile(false, nullptr, nullptr, path_.get())
                                                   : UPathChooser::chooseFolder(nullptr, path_.get()));
    if (!chosen || !gNativeFileSystem)
        return;
    const bool exists = isFileKind() ? gNativeFileSystem->exists(chosen.get())
                                     : gNativeFileSystem->folderExists(chosen.get());
    if (!exists)
        return;
    path_->assign(*chosen);
    updateText();
}

void UPathSelectorView::autoSize(int32_t rightMargin, int32_t bottomMargin)
{
    setFixedChildren(true);
    UView::autoSize(rightMargin, bottomMargin);
    setFixedChildren(false);
}
