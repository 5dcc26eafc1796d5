// UIViewTemplate: a view element of a skin template (type 30 and above, "template" itself among
// them): its rectangle, size expression and the look-ups the view builder makes.
#pragma once

#include <functional>
#include <string>

#include "frame/gui/core/urect.h"
#include "frame/gui/skins/uielement.h"

class USkinDelegate;
class UView;

// Owned by its parent element (a template by the description). Main thread.
class UIViewTemplate : public UIElement {
public:
    // Makes a view tree (one reference for the caller) for a template built by code instead of the
    // skin text; null when it cannot.
    using Maker = std::function<UView*(USkinDelegate* delegate)>;

    static constexpr int32_t kMaxDepth = 10;
    // Sizes and positions that a skin gives stay within the screen's order of magnitude, so that the
    // layout sums over many views stay far from the 32-bit limits.
    static constexpr int32_t kMaxCoordinate = 32767;

    // A position from the skin kept within -kMaxCoordinate..kMaxCoordinate; a width, height or
    // margin within 0..kMaxCoordinate.
    static int32_t clampPosition(int64_t value);
    static int32_t clampExtent(int64_t value);

    explicit UIViewTemplate(int32_t type = kView) : UIElement(type) {}
    // A code-built template of that name.
    UIViewTemplate(const char* name, Maker maker);

    void readAttributes(const UIAttributeList& list) override;
    void writeAttributes(UIAttributeList& list) const override;
    bool isValid() const override;
    void prepare() override;
    // The attributes and the resolved rectangle, attachment and any unresolved size expression.
    [[nodiscard]] bool writeBinary(FStream& stream) const override;
    [[nodiscard]] bool readBinary(FStream& stream) override;

    // Left, top, left + width, top + height.
    URect getRect() const;
    bool isRectEmpty() const { return width_ <= 0 || height_ <= 0; }
    // "left", "top", "right", "bottom", "width" or "height"; 0 for another word.
    int32_t getMeasure(const char* word) const;
    int32_t getAttach() const { return attach_; }
    const std::string& getSizeExpression() const { return sizeExpression_; }
    // Evaluates the size expression; false (expression kept) at a cycle or too deep a chain.
    bool resolveSize(int32_t depth);
    // The nearest enclosing template (this one for a template).
    UIViewTemplate* getTemplate();
    // A view element of that name below this one; with variants honoured, only inside variants whose
    // condition holds.
    UIViewTemplate* findNamedView(const char* name, bool honourVariants);

    // The reader's line of the tag, for messages.
    int32_t getLine() const { return line_; }
    void setLine(int32_t line) { line_ = line; }

    const Maker& getMaker() const { return maker_; }

private:
    // Keeps the rectangle within the limits above.
    void clampRect();
    int32_t evaluatePart(const std::string& part, int32_t depth, bool& failed);
    int32_t evaluateReference(const std::string& operand, int32_t depth, bool& failed);

    int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    int32_t attach_ = 0;
    std::string sizeExpression_;
    int32_t line_ = 0;
    bool resolving_ = false;
    Maker maker_;
};
