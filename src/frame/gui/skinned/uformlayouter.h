// UFormLayouter: places the labels, buttons, fields, separators, frames and lists of a form built in
// code, line by line with the scheme's spacing; equalizeViewWidths gives views one common width.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmobject.h"
#include "frame/gui/core/urect.h"

class CmIterator;
class UFrame;
class ULabel;
class UStringList;
class UTextButton;
class UTextEdit;
class USeparator;
class UView;

// A plain object held by whoever builds the form, for the building only; the view (not retained)
// receives every element as a child. Main thread.
class UFormLayouter : public CmObject {
    OX_CLASS(UFormLayouter, CmObject)
public:
    enum Alignment : int16_t { kCentred = 0, kLeftToRight = 1, kRightToLeft = 2, kDistributed = 3 };

    // No area and no view: places nothing until it has one.
    UFormLayouter() = default;
    explicit UFormLayouter(UView* view);
    UFormLayouter(const UFormLayouter& other) = default;

    void reset();
    void setLineHeight(int32_t height) { lineHeight_ = height; }
    void setAlignment(int32_t alignment);

    void moveDown(int32_t d);
    void newLine() { moveDown(lineHeight_ + spacing_); }
    void newHalfLine() { moveDown((lineHeight_ + spacing_) / 2); }
    void moveUp(int32_t d);
    void previousLine() { moveUp(lineHeight_ + spacing_); }
    void previousHalfLine() { moveUp((lineHeight_ + spacing_) / 2); }
    // -1 stands for the line height.
    void moveToBottom(int32_t height);
    void moveToTop();

    void nextRect(int32_t width, URect& out);
    void restOfLine(URect& out);
    void placeRow(int32_t width, std::vector<URect>& rects);
    void reserveRect(int32_t height, URect& out);
    void getRemainingRect(URect& out) const;

    ULabel* addLabel(const char* text, int16_t attachment);
    ULabel* addLabelOfWidth(int32_t width, const char* text, int16_t attachment);
    UTextButton* addButton(const char* title, int16_t attachment, int32_t id);
    UTextButton* addButtonOfWidth(int32_t width, const char* title, int16_t attachment, int32_t id);
    UTextEdit* addEditField(int32_t margin, const char* name, const char* text, int16_t attachment);
    UTextEdit* addEditFieldOfWidth(int32_t width, int32_t margin, const char* name, const char* text, int16_t attachment);
    USeparator* addSeparator();
    UFrame* addFrame(int32_t height, int32_t frameStyle, const char* name);
    UFrame* addFrameOfWidth(int32_t width, int32_t height, int32_t frameStyle, const char* name);
    UStringList* addList(int32_t height);
    UStringList* addListOfWidth(int32_t width, int32_t height);

    int32_t getX() const { return x_; }
    int32_t getY() const { return y_; }
    int32_t getLineHeight() const { return lineHeight_; }
    int32_t getSpacing() const { return spacing_; }
    int32_t getAlignment() const { return alignment_; }
    const URect& getArea() const { return area_; }

private:
    int32_t metric(int32_t index) const;
    int32_t innerWidth() const { return area_.getWidth() - 2 * spacing_; }
    void place(UView* element, int16_t attachment);

    URect area_;
    int32_t x_ = 0;
    int32_t y_ = 0;
    int32_t lineHeight_ = 0;
    int32_t spacing_ = 0;
    int32_t savedY_ = -1;
    int16_t alignment_ = kLeftToRight;
    int16_t atTop_ = 1;
    UView* view_ = nullptr;
};

// Gives every view the largest of the minimum and their widths (left edges kept), adds each to the
// container when one is given, deletes the iterator and answers the largest right edge.
int32_t equalizeViewWidths(CmIterator* views, UView* container, int32_t minimumWidth);
