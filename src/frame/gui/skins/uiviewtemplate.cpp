// View elements: reading their rectangle and evaluating size expressions with saturating
// arithmetic, strictly left to right.
#include "frame/gui/skins/uiviewtemplate.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "frame/gui/core/uscheme.h"
#include "frame/gui/skins/uiwizard.h"

namespace {

int32_t saturate(int64_t value)
{
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int32_t readDecimal(const std::string& text)
{
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return saturate(value);
}

std::string trim(const std::string& text)
{
    size_t first = 0, last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first])))
        ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])))
        --last;
    return text.substr(first, last - first);
}

bool isOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }

} // namespace

UIViewTemplate::UIViewTemplate(const char* name, Maker maker) : UIElement(kTemplate), maker_(std::move(maker))
{
    setName(name);
}

int32_t UIViewTemplate::clampPosition(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, -kMaxCoordinate, kMaxCoordinate));
}

int32_t UIViewTemplate::clampExtent(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, kMaxCoordinate));
}

void UIViewTemplate::clampRect()
{
    left_ = clampPosition(left_);
    top_ = clampPosition(top_);
    width_ = clampExtent(width_);
    height_ = clampExtent(height_);
}

void UIViewTemplate::readAttributes(const UIAttributeList& list)
{
    UIElement::readAttributes(list);
    int32_t n[4];
    URect rect;
    bool complete = false;
    if (UIAttributeList::readNumbers(getAttribute("size"), n, &complete) == 4 && complete) {
        left_ = n[0], top_ = n[1], width_ = n[2], height_ = n[3];
        sizeExpression_.clear();
    } else if (attributes_.getRect("rect", rect)) {
        left_ = rect.left, top_ = rect.top;
        width_ = saturate(int64_t(rect.right) - rect.left), height_ = saturate(int64_t(rect.bottom) - rect.top);
        sizeExpression_.clear();
    } else {
        sizeExpression_ = getText("size");
    }
    clampRect();
    if (const char* attach = getAttribute("attach"))
        attach_ = uiReadAttach(attach);
}

void UIViewTemplate::writeAttributes(UIAttributeList& list) const
{
    // The rectangle goes out resolved as "size", so that a reader needs no other element to place it.
    for (int32_t i = 0; i < attributes_.count(); ++i)
        if (std::strcmp(attributes_.nameAt(i), "rect") != 0 && std::strcmp(attributes_.nameAt(i), "size") != 0)
            list.set(attributes_.nameAt(i), attributes_.valueAt(i));
    if (!sizeExpression_.empty()) {
        list.set("size", sizeExpression_.c_str());
    } else if (left_ || top_ || width_ || height_) {
        char text[64];
        std::snprintf(text, sizeof text, "%d,%d,%d,%d", left_, top_, width_, height_);
        list.set("size", text);
    }
}

bool UIViewTemplate::isValid() const
{
    switch (getType()) {
    case kView: case kHelpButton: case kRadioGroup: case kTitleBar: case kLabel: case kExpandable: case kRack:
    case kDecor: case kProgressBar:
        return true;
    case kTemplate:
        return *getName() != 0;
    case kControl:
        return *getName() && *getText("class");
    case kImage:
        return *getText("bitmap");
    case kRowCol:
        return std::strstr(getText("style"), "vertical") || std::strstr(getText("style"), "horizontal");
    case kBitmapScale:
        return *getName() && *getText("bitmap") && *getText("background");
    case kBitmapDisplay:
        return *getName() && *getText("bitmap");
    default:
        return *getName() != 0;
    }
}

void UIViewTemplate::prepare()
{
    // A size that cannot be resolved keeps its expression; the loader reports it with the file.
    (void)resolveSize(0);
    UIElement::prepare();
}

URect UIViewTemplate::getRect() const
{
    return URect(left_, top_, saturate(int64_t(left_) + width_), saturate(int64_t(top_) + height_));
}

int32_t UIViewTemplate::getMeasure(const char* word) const
{
    if (!word)
        return 0;
    if (!std::strcmp(word, "left"))
        return left_;
    if (!std::strcmp(word, "top"))
        return top_;
    if (!std::strcmp(word, "right"))
        return saturate(int64_t(left_) + width_);
    if (!std::strcmp(word, "bottom"))
        return saturate(int64_t(top_) + height_);
    if (!std::strcmp(word, "width"))
        return width_;
    if (!std::strcmp(word, "height"))
        return height_;
    return 0;
}

UIViewTemplate* UIViewTemplate::getTemplate()
{
    if (getType() == kTemplate)
        return this;
    return static_cast<UIViewTemplate*>(findAncestorOfType(kTemplate));
}

UIViewTemplate* UIViewTemplate::findNamedView(const char* name, bool honourVariants)
{
    if (!name)
        return nullptr;
    if (!honourVariants)
        return static_cast<UIViewTemplate*>(findChild(this, name, kView, true));
    // Depth first through plain elements and through variants whose condition holds.
    std::function<UIViewTemplate*(const UIElement*)> search = [&](const UIElement* element) -> UIViewTemplate* {
        for (UIElement* child : element->getChildren()) {
            if (child->isView() && std::strcmp(child->getName(), name) == 0)
                return static_cast<UIViewTemplate*>(child);
            if (child->getChildren().empty())
                continue;
            if (child->getType() == kVariant && !UIWizard::getInstance()->evaluateCondition(child->getName(), nullptr))
                continue;
            if (UIViewTemplate* found = search(child))
                return found;
        }
        return nullptr;
    };
    return search(this);
}

bool UIViewTemplate::resolveSize(int32_t depth)
{
    if (sizeExpression_.empty())
        return true;
    // A chain that comes back to an element being resolved is a cycle: stop it here.
    if (depth > kMaxDepth || resolving_)
        return false;
    resolving_ = true;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= sizeExpression_.size() && parts.size() < 4) {
        const size_t comma = sizeExpression_.find(',', start);
        const std::string part = trim(sizeExpression_.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!part.empty())
            parts.push_back(part);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    int32_t* fields[4] = {&left_, &top_, &width_, &height_};
    const int32_t saved[4] = {left_, top_, width_, height_};
    bool failed = false;
    for (size_t i = 0; i < parts.size() && !failed; ++i) {
        const int32_t value = evaluatePart(parts[i], depth, failed);
        if (!failed)
            *fields[i] = value;
    }
    resolving_ = false;
    if (failed) {
        left_ = saved[0], top_ = saved[1], width_ = saved[2], height_ = saved[3];
        return false;
    }
    clampRect();
    sizeExpression_.clear();
    return true;
}

int32_t UIViewTemplate::evaluatePart(const std::string& part, int32_t depth, bool& failed)
{
    if (part[0] == '-' && part.find_first_of("+*/", 1) == std::string::npos && part.find('-', 1) == std::string::npos)
        return readDecimal(part);
    int64_t value = 0;
    char pending = '+';
    size_t i = 0;
    if (part[0] == '-') {
        // A leading minus: the value starts at 0 and the first operand is subtracted.
        pending = '-';
        i = 1;
    }
    while (i < part.size()) {
        size_t end = i;
        while (end < part.size() && !isOperator(part[end]))
            ++end;
        const std::string operand = trim(part.substr(i, end - i));
        char next = end < part.size() ? part[end] : '+';
        // Consecutive operators act as one: the first applies.
        size_t after = end;
        while (after < part.size() && isOperator(part[after]))
            ++after;
        if (!operand.empty()) {
            const int32_t number = std::isalpha(static_cast<unsigned char>(operand[0]))
                                       ? evaluateReference(operand, depth, failed)
                                       : readDecimal(operand);
            if (failed)
                return 0;
            switch (pending) {
            case '+': value += number; break;
            case '-': value -= number; break;
            case '*': value *= number; break;
            case '/':
                if (number != 0)
                    value /= number;
                break;
            }
            value = saturate(value);
            pending = next;
        }
        i = after;
    }
    return saturate(value);
}

int32_t UIViewTemplate::evaluateReference(const std::string& operand, int32_t depth, bool& failed)
{
    const size_t dot = operand.find('.');
    if (dot == std::string::npos)
        return getMeasure(operand.c_str());
    const std::string name = operand.substr(0, dot), word = operand.substr(dot + 1);
    if (name == "scheme") {
        const int32_t index = UScheme::findMetricIndex(word.c_str());
        UScheme* scheme = UScheme::getDefaultScheme();
        return index >= 0 && scheme ? scheme->getMetric(index) : 0;
    }
    UIViewTemplate* owner = getTemplate();
    UIViewTemplate* other = owner ? owner->findNamedView(name.c_str(), true) : nullptr;
    if (!other)
        return 0;
    if (other != this && !other->resolveSize(depth + 1)) {
        failed = true;
        return 0;
    }
    return other->getMeasure(word.c_str());
}
