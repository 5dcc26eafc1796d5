// Skin elements: the tag table, reading attributes, validity and the tree operations.
#include "frame/gui/skins/uielement.h"

#include <algorithm>
#include <cstring>

#include "frame/base/utranslator.h"
#include "frame/gui/skins/uibitmapelement.h"
#include "frame/gui/skins/uiviewtemplate.h"

namespace {

constexpr const char* kTags[UIElement::kTypeCount] = {
    "unknown", "comment", "skin", "header", "info", "include", "resources", "res", "bitmap", "filmstrip",
    "collection", "section", "cursor", "animation", "fontresource", "shape", "area", "scheme", "color", "size",
    "brush", "pen", "translations", "templates", "frame", "row", "col", "font", "group", "variant", "view",
    "template", "control", "groupview", "button", "helpbutton", "switch", "checkbox", "radiobutton", "radiogroup",
    "scrollbar", "titlebar", "slider", "knob", "text", "edit", "valuebox", "rationalbox", "updownbox", "optmenu",
    "opttoggle", "image", "label", "expandable", "rowcol", "rack", "bitmapscale", "bitmapdisplay", "decor",
    "listbox", "progressbar", "bitmapradiobutton"};

// Tags that name a type but are not read: skipped with their content.
bool isUnread(int32_t type)
{
    switch (type) {
    case UIElement::kUnknown: case UIElement::kComment: case UIElement::kRes: case UIElement::kFontResource:
    case UIElement::kBrush: case UIElement::kPen: case UIElement::kFrame:
        return true;
    default:
        return false;
    }
}

bool isFilled(const char* text) { return text && *text; }

constexpr UIWord kAttachWords[] = {{"left", 256}, {"top", 512}, {"right", 1024}, {"bottom", 2048}};
constexpr int32_t kAttachAll = 3840;

} // namespace

int32_t uiReadFlags(const char* text, const UIWord* table, int32_t count)
{
    int32_t flags = 0;
    for (int32_t i = 0; text && i < count; ++i)
        if (std::strstr(text, table[i].word))
            flags |= table[i].value;
    return flags;
}

int32_t uiReadFirstWord(const char* text, const UIWord* table, int32_t count, int32_t defaultValue)
{
    for (int32_t i = 0; text && i < count; ++i)
        if (std::strstr(text, table[i].word))
            return table[i].value;
    return defaultValue;
}

int32_t uiReadAttach(const char* text)
{
    if (text && std::strcmp(text, "all") == 0)
        return kAttachAll;
    return uiReadFlags(text, kAttachWords, 4);
}

std::string uiAttachWords(int32_t attach)
{
    if (attach == kAttachAll)
        return "all";
    std::string words;
    for (const UIWord& entry : kAttachWords)
        if (attach & entry.value)
            words += (words.empty() ? "" : "|") + std::string(entry.word);
    return words;
}

UIElement::UIElement(int32_t type) : type_(type) {}

UIElement::~UIElement()
{
    for (UIElement* child : children_)
        delete child;
}

const char* UIElement::getTagName(int32_t type) { return type >= 0 && type < kTypeCount ? kTags[type] : "unknown"; }

int32_t UIElement::findType(const char* tag)
{
    for (int32_t i = 0; tag && i < kTypeCount; ++i)
        if (std::strcmp(kTags[i], tag) == 0)
            return i;
    return -1;
}

UIElement* UIElement::createForTag(const char* tag)
{
    const int32_t type = findType(tag);
    if (type < 0 || isUnread(type))
        return nullptr;
    if (type >= kView)
        return new UIViewTemplate(type);
    if (type == kBitmap || type == kFilmStrip || type == kSection)
        return new UIBitmapElement(type);
    return new UIElement(type);
}

std::string UIElement::getBaseName() const { return name_.substr(0, name_.find(':')); }

const char* UIElement::getText(const char* name) const
{
    const char* text = attributes_.get(name);
    return text ? text : "";
}

void UIElement::readAttributes(const UIAttributeList& list)
{
    attributes_.copyFrom(list);
    // Paths inside a skin are written with '\'; '/' is accepted and turned round.
    for (const char* key : {"path", "file"})
        if (const char* path = attributes_.get(key)) {
            std::string text = path;
            std::replace(text.begin(), text.end(), '/', '\\');
            attributes_.set(key, text.c_str());
        }
    for (const char* key : {"title", "tip"})
        if (const char* text = attributes_.get(key); isFilled(text))
            attributes_.set(key, UTranslator::get().translate(text));
    // Includes keep their file and variants their condition where other elements keep the name.
    const char* key = type_ == kInclude || type_ == kTranslations ? "file" : type_ == kVariant ? "condition" : "name";
    setName(getText(key));
}

void UIElement::writeAttributes(UIAttributeList& list) const { list.copyFrom(attributes_); }

bool UIElement::isValid() const
{
    switch (type_) {
    case kComment: case kSkin: case kHeader: case kInclude: case kResources: case kShape: case kScheme:
    case kTranslations: case kTemplates: case kRow: case kCol:
        return true;
    case kBitmap: case kCursor: case kRes:
        return !name_.empty() && isFilled(getAttribute("path"));
    case kFilmStrip:
        return !name_.empty() && isFilled(getAttribute("path")) && attributes_.getInt("framecount", 0) > 0;
    case kSection: {
        URect rect;
        if (!attributes_.getRect("rect", rect) && !attributes_.getSizeAsRect("size", rect))
            return false;
        // A section cuts its part out of its parent bitmap, so the bitmap's path is not needed.
        return !name_.empty() && rect.left < rect.right && rect.top < rect.bottom;
    }
    case kArea:
        return isFilled(getAttribute("bitmap"));
    case kFont:
        return isFilled(getAttribute("face")) || !name_.empty();
    case kVariant:
        return !name_.empty();
    default:
        return !name_.empty();
    }
}

void UIElement::prepare()
{
    for (UIElement* child : children_)
        child->prepare();
}

void UIElement::addChild(UIElement* child)
{
    if (!child)
        return;
    child->parent_ = this;
    children_.push_back(child);
}

void UIElement::removeChild(UIElement* child)
{
    const auto found = std::find(children_.begin(), children_.end(), child);
    if (found != children_.end()) {
        children_.erase(found);
        child->parent_ = nullptr;
    }
}

UIElement* UIElement::findAncestorOfType(int32_t type) const
{
    for (UIElement* up = parent_; up; up = up->parent_)
        if (up->type_ == type)
            return up;
    return nullptr;
}

UIElement* UIElement::findChild(const UIElement* element, const char* name, int32_t type, bool recursive)
{
    if (!element || !name)
        return nullptr;
    for (UIElement* child : element->children_) {
        if (child->name_ == name && child->fitsType(type))
            return child;
        if (recursive)
            if (UIElement* found = findChild(child, name, type, true))
                return found;
    }
    return nullptr;
}
