// The form layouter: lines, alignments and the elements it creates.
#include "frame/gui/skinned/uformlayouter.h"

#include <algorithm>

#include "collect/cmcontainer.h"
#include "frame/base/fclass.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/udialogcontrol.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uview.h"
#include "frame/gui/skinned/useparator.h"
#include "frame/gui/skinned/ustringlist.h"

OX_REGISTER_CLASS(UFormLayouter, 0)

UFormLayouter::UFormLayouter(UView* view) : area_(0, 0, view->getWidth(), view->getHeight()), view_(view) { reset(); }

int32_t UFormLayouter::metric(int32_t index) const
{
    UScheme* scheme = view_ ? view_->getScheme() : UScheme::getDialogScheme();
    return scheme->getMetric(index);
}

void UFormLayouter::reset()
{
    spacing_ = metric(0);
    x_ = area_.left + spacing_;
    y_ = area_.top + spacing_;
    lineHeight_ = metric(3);
    alignment_ = kLeftToRight;
    atTop_ = 1;
}

void UFormLayouter::setAlignment(int32_t alignment)
{
    switch (alignment) {
    case kCentred:
    case kDistributed: x_ = area_.left + area_.getWidth() / 2; break;
    case kLeftToRight: x_ = area_.left + spacing_; break;
    case kRightToLeft: x_ = area_.right - spacing_; break;
    default: return;
    }
    alignment_ = static_cast<int16_t>(alignment);
}

void UFormLayouter::moveDown(int32_t d)
{
    y_ += d;
    setAlignment(alignment_);
}

void UFormLayouter::moveUp(int32_t d)
{
    y_ -= d;
    setAlignment(alignment_);
}

void UFormLayouter::moveToBottom(int32_t height)
{
    savedY_ = y_;
    y_ = area_.bottom - spacing_ - (height == -1 ? lineHeight_ : height);
    atTop_ = 0;
    setAlignment(alignment_);
}

void UFormLayouter::moveToTop()
{
    y_ = area_.top + spacing_;
    atTop_ = 1;
    setAlignment(alignment_);
}

void UFormLayouter::nextRect(int32_t width, URect& out)
{
    switch (alignment_) {
    case kLeftToRight:
        out = URect(x_, y_, x_ + width, y_ + lineHeight_);
        x_ += width + spacing_;
        break;
    case kRightToLeft:
        out = URect(x_ - width, y_, x_, y_ + lineHeight_);
        x_ -= width + spacing_;
        break;
    case kCentred:
    case kDistributed: out = URect(x_ - width / 2, y_, x_ + width / 2, y_ + lineHeight_); break;
    default: break;
    }
}

void UFormLayouter::restOfLine(URect& out)
{
    if (alignment_ == kLeftToRight) {
        out = URect(x_, y_, area_.right - spacing_, y_ + lineHeight_);
        x_ = area_.right - spacing_;
    } else if (alignment_ == kRightToLeft) {
        out = URect(area_.left + spacing_, y_, x_, y_ + lineHeight_);
        x_ = area_.left + spacing_;
    }
}

void UFormLayouter::placeRow(int32_t width, std::vector<URect>& rects)
{
    const int32_t n = static_cast<int32_t>(rects.size());
    if (n == 0)
        return;
    int32_t left = 0, advance = width + spacing_;
    switch (alignment_) {
    case kCentred: left = x_ - width * n / 2 - (n - 1) * spacing_ / 2; break;
    case kLeftToRight: left = x_; x_ += n * advance; break;
    case kRightToLeft: left = x_ - width; advance = -advance; x_ -= n * (width + spacing_); break;
    case kDistributed: {
        const int32_t gap = (area_.getWidth() - width * n) / (n + 1);
        left = area_.left + gap;
        advance = width + gap;
        break;
    }
    default: return;
    }
    for (URect& r : rects) {
        r = URect(left, y_, left + width, y_ + lineHeight_);
        left += advance;
    }
}

void UFormLayouter::reserveRect(int32_t height, URect& out)
{
    const int32_t saved = lineHeight_;
    lineHeight_ = height;
    nextRect(innerWidth(), out);
    lineHeight_ = saved;
    moveDown(height + spacing_);
}

void UFormLayouter::getRemainingRect(URect& out) const
{
    if (savedY_ == -1)
        out = URect(area_.left + spacing_, y_, area_.right - spacing_, area_.bottom - spacing_);
    else
        out = URect(area_.left + spacing_, savedY_, area_.right - spacing_, y_ - spacing_);
}

void UFormLayouter::place(UView* element, int16_t attachment)
{
    view_->addView(element);
    if (attachment != 0)
        element->setAttachment(attachment);
}

ULabel* UFormLayouter::addLabel(const char* text, int16_t attachment)
{
    UScheme* scheme = view_ ? view_->getScheme() : UScheme::getDialogScheme();
    return addLabelOfWidth(UOffscreen::getTextWidthForFont(scheme->getFont(1), text ? text : ""), text, attachment);
}

ULabel* UFormLayouter::addLabelOfWidth(int32_t width, const char* text, int16_t attachment)
{
    if (!view_)
        return nullptr;
    lineHeight_ = metric(3);
    URect r;
    nextRect(width, r);
    const int32_t labelAlignment = alignment_ == kLeftToRight || alignment_ == kRightToLeft ? 1 : 0;
    auto* label = new ULabel(r, text, labelAlignment, 1);
    place(label, attachment);
    return label;
}

UTextButton* UFormLayouter::addButton(const char* title, int16_t attachment, int32_t id)
{
    return addButtonOfWidth(metric(2), title, attachment, id);
}

UTextButton* UFormLayouter::addButtonOfWidth(int32_t width, const char* title, int16_t attachment, int32_t id)
{
    if (!view_)
        return nullptr;
    lineHeight_ = metric(1);
    URect r;
    nextRect(width, r);
    auto* button = new UTextButton(r, id, nullptr, title);
    place(button, attachment);
    return button;
}

UTextEdit* UFormLayouter::addEditField(int32_t margin, const char* name, const char* text, int16_t attachment)
{
    return addEditFieldOfWidth(innerWidth(), margin, name, text, attachment);
}

UTextEdit* UFormLayouter::addEditFieldOfWidth(int32_t width, int32_t margin, const char* name, const char* text,
                                              int16_t attachment)
{
    if (!view_)
        return nullptr;
    lineHeight_ = metric(3);
    URect r;
    nextRect(width, r);
    auto* edit = new UTextEdit(r, 1, text, name, margin);
    place(edit, attachment);
    newLine();
    return edit;
}

USeparator* UFormLayouter::addSeparator()
{
    if (!view_)
        return nullptr;
    y_ += spacing_ / 2;
    auto* separator = new USeparator(URect(area_.left, y_, area_.right, y_ + spacing_ / 2));
    view_->addView(separator);
    moveDown(spacing_ / 2 + spacing_);
    return separator;
}

UFrame* UFormLayouter::addFrame(int32_t height, int32_t frameStyle, const char* name)
{
    return addFrameOfWidth(innerWidth(), height, frameStyle, name);
}

UFrame* UFormLayouter::addFrameOfWidth(int32_t width, int32_t height, int32_t frameStyle, const char* name)
{
    if (!view_)
        return nullptr;
    const int32_t saved = lineHeight_;
    lineHeight_ = height;
    URect r;
    nextRect(width, r);
    lineHeight_ = saved;
    auto* frame = new UFrame(r, frameStyle, name);
    view_->addView(frame);
    moveDown(height + spacing_);
    return frame;
}

UStringList* UFormLayouter::addList(int32_t height) { return addListOfWidth(innerWidth(), height); }

UStringList* UFormLayouter::addListOfWidth(int32_t width, int32_t height)
{
    if (!view_)
        return nullptr;
    const int32_t saved = lineHeight_;
    lineHeight_ = height;
    URect r;
    nextRect(width, r);
    lineHeight_ = saved;
    auto* list = new UStringList(r, 0x1010, nullptr);
    view_->addView(list);
    moveDown(height + spacing_);
    return list;
}

int32_t equalizeViewWidths(CmIterator* views, UView* container, int32_t minimumWidth)
{
    if (!views)
        return 0;
    std::vector<UView*> all;
    for (views->first(); !views->isDone();)
        if (CmObject* o = views->next(); o && o->isKindOf<UView>())
            all.push_back(static_cast<UView*>(o));
    delete views;
    int32_t width = minimumWidth;
    for (UView* v : all)
        width = std::max(width, v->getSize().getWidth());
    int32_t right = 0;
    for (UView* v : all) {
        if (v->getSize().getWidth() != width) {
            URect r = v->getSize();
            r.right = r.left + width;
            v->setSize(r, true);
        }
        if (container)
            container->addView(v);
        right = std::max(right, v->getSize().right);
    }
    return right;
}
