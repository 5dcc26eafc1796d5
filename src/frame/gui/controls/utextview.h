// UTextView: the passive multi-line text of dialogs, word-wrapped to its width, whose context menu
// copies it to the clipboard.
#pragma once

#include <cstdint>

#include "frame/gui/controls/udecor.h"
#include "frame/gui/core/ufont.h"

// Reference counted like every view; main thread. The text is the view's name.
class UTextView : public UDecor {
    OX_CLASS(UTextView, UDecor)
public:
    static constexpr int32_t kCopyTag = 1;

    UTextView() = default;
    UTextView(const URect& rect, const char* text, int32_t alignment);
    UTextView(const UTextView& other) = default;

    // Offers "Copy" in the context menu and copies the text when it is chosen.
    int32_t handleMessage(FMessage& message) override;
    bool drawFrame(const URect& update) override;
    // A new text is drawn at once.
    void setName(const char* name) override;
    // A new width wraps the text anew.
    void sizeChanged(const URect& oldClientRect) override;
    // No redraw: the next paint shows it.
    virtual void setFont(const UFont& font) { font_ = font; }

    const UFont& getFont() const { return font_; }

private:
    void invalidateWhole();

    UFont font_;
    int16_t alignment_ = 1;
};
