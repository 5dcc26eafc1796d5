// UPathSelectorView: chooses one file or folder path: an optional label, a text field with the full
// path and an optional "Browse ..." button that opens a file or folder dialog.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/gui/core/uview.h"

class FNPath;
class UControl;
class UStringValue;

// A view (reference counted, main thread) that owns the path it edits and announces every change
// of it to its dependents with change 1.
class UPathSelectorView : public UView {
    OX_CLASS(UPathSelectorView, UView)
public:
    static constexpr int32_t kLabelAbove = 0x1;
    static constexpr int32_t kShowTextWhileDisabled = 0x2;
    static constexpr int32_t kMustExist = 0x4;
    static constexpr int32_t kKindMask = 0xF0;
    static constexpr int32_t kFilePath = 0x10;

    UPathSelectorView();
    // Retains the path (null: a new empty path of the flags' kind).
    UPathSelectorView(const URect& rect, int32_t flags, FNPath* path, const char* label, const char* buttonTitle);
    // Shares the path and the text value; has no button.
    UPathSelectorView(const UPathSelectorView& other);
    ~UPathSelectorView() override;

    FNPath* getPath() const { return path_.get(); }
    // Null is ignored; the text is refreshed also for the path already held.
    void setPath(FNPath* path);
    // The text becomes the path's full path; the dependents hear change 1.
    void updateText();
    // The text becomes the path, unless the path must exist and does not: then the text goes back.
    void applyText();
    void setEnabled(bool enabled);
    virtual bool isEnabled() const;
    void update(CmObject* sender, int32_t code) override;
    void autoSize(int32_t rightMargin, int32_t bottomMargin) override;

    UStringValue* getTextValue() const { return text_.get(); }
    UControl* getButton() const { return button_; }

private:
    bool isFileKind() const { return (flags_ & kKindMask) == kFilePath; }
    void browse();

    int32_t flags_ = 0;
    FRef<FNPath> path_;       // one reference
    FRef<UStringValue> text_; // one reference; this view is its dependent
    UControl* button_ = nullptr;   // a child, or null
};
