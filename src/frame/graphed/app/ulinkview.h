// ULinkView: a clickable link, an underlined text in the scheme's link colour that opens its web
// or mail address through the global browser.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/gui/core/uview.h"

class ULabel;

// Reference-counted like every view; its parent holds it. Main thread. Owns its address and, as a
// view, the label that shows it.
class ULinkView : public UView {
    OX_CLASS(ULinkView, UView)
public:
    // The standard cursor shown over a link: the pointing hand.
    static constexpr int32_t kLinkCursor = 4;
    // The scheme colour of link texts.
    static constexpr int32_t kLinkColor = 31;

    ULinkView() = default;
    ULinkView(const URect& rect, const char* address);
    // A copy gets the address and a label of its own, never the original's.
    ULinkView(const ULinkView& other);

    // A new link view (one reference, for the caller) showing the text as a link; it and its label
    // grow to the text.
    static ULinkView* create(const URect& rect, const char* text, const char* address);

    void setUrl(const char* address) { address_.assign(address); }
    const char* getUrl() const { return address_.getText(); }
    ULabel* getLabel() const { return label_; }

    bool onMouseDown(const UPoint& where) override;
    bool onMouseEnter(const UPoint& where) override;
    // Shown by the label; the link view keeps no name of its own.
    void setName(const char* name) override;

private:
    ULabel* label_ = nullptr; // a child, held by the view tree
    CmCString address_;
};
