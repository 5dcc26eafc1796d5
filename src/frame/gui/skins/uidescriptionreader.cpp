// The skin reader: the element factory by tag and the placement rules of the skin's sections.
#include "frame/gui/skins/uidescriptionreader.h"

#include "collect/cmarray.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/gui/skins/uielement.h"
#include "frame/gui/skins/uiviewtemplate.h"

UIDescriptionReader::UIDescriptionReader(FStream* stream) : FXmlParser(stream, true), description_(new UIDescription) {}

UIDescriptionReader::~UIDescriptionReader() { delete description_; }

bool UIDescriptionReader::read()
{
    const bool ok = parse(nullptr) && getError() == 0;
    if (ok && !frames_.empty())
        setError(kUnexpectedEnd);
    return getError() == 0 && ok;
}

UIDescription* UIDescriptionReader::takeDescription()
{
    if (getError() != 0)
        return nullptr;
    UIDescription* taken = description_;
    description_ = nullptr;
    if (taken)
        taken->prepareTemplates();
    return taken;
}

bool UIDescriptionReader::fail(int32_t code)
{
    setError(code);
    return false;
}

bool UIDescriptionReader::startElement(const char* name, CmArray& attributes, bool isEmpty, void*)
{
    // An empty-element tag has no end tag: whatever it opens closes at once.
    const bool ok = openElement(name, attributes);
    if (ok && isEmpty) {
        if (skipDepth_ > 0)
            --skipDepth_;
        else if (!frames_.empty())
            frames_.pop_back();
    }
    return ok;
}

bool UIDescriptionReader::openElement(const char* name, CmArray& attributes)
{
    if (skipDepth_ > 0) {
        ++skipDepth_;
        return true;
    }
    const int32_t type = UIElement::findType(name);
    const Frame top = frames_.empty() ? Frame{kOuter, nullptr} : frames_.back();
    auto section = [&](int32_t bit, int32_t sectionType) {
        if (!(wanted_ & bit)) {
            skipDepth_ = 1;
            return true;
        }
        description_->getSection(sectionType);
        frames_.push_back({bit, nullptr});
        return true;
    };
    if (top.context == kOuter) {
        switch (type) {
        case UIElement::kSkin:
        case UIElement::kTemplates:
            frames_.push_back({kOuter, nullptr});
            return true;
        case UIElement::kHeader:
            return section(kHeader, UIElement::kHeader);
        case UIElement::kResources:
            return section(kResources, UIElement::kResources);
        case UIElement::kScheme:
            return section(kScheme, UIElement::kScheme);
        case UIElement::kTemplate:
            if (!(wanted_ & kTemplates)) {
                skipDepth_ = 1;
                return true;
            }
            break;
        default:
            break;
        }
    }
    UIElement* element = UIElement::createForTag(name);
    if (!element) {
        // Unknown and unread tags go with all they hold.
        skipDepth_ = 1;
        return true;
    }
    UIAttributeList list;
    for (int32_t i = 0; i < attributes.getCount(); ++i) {
        const auto* attribute = static_cast<const FXmlAttribute*>(attributes.at(i));
        list.set(attribute->name.getText(), attribute->value.getText());
    }
    element->readAttributes(list);
    if (element->isView())
        static_cast<UIViewTemplate*>(element)->setLine(getLineCount() + 1);
    if (!element->isValid()) {
        delete element;
        return fail(kMissingAttributes);
    }
    if (!place(element, top))
        return fail(kUnexpectedTag);
    return true;
}

bool UIDescriptionReader::place(UIElement* element, const Frame& top)
{
    const int32_t type = element->getType();
    switch (top.context) {
    case kOuter:
        if (type != UIElement::kTemplate)
            break;
        description_->getSection(UIElement::kTemplates)->addChild(element);
        frames_.push_back({kTemplates, element});
        return true;
    case kHeader:
        if (type != UIElement::kInfo && type != UIElement::kInclude && type != UIElement::kTranslations &&
            type != UIElement::kBitmap)
            break;
        description_->getSection(UIElement::kHeader)->addChild(element);
        frames_.push_back({kHeader, element});
        return true;
    case kResources: {
        UIElement* resources = description_->getSection(UIElement::kResources);
        UIElement* target = nullptr;
        switch (type) {
        case UIElement::kBitmap: case UIElement::kFilmStrip: case UIElement::kSection:
            target = top.element ? top.element : resources;
            break;
        case UIElement::kCollection: case UIElement::kCursor: case UIElement::kAnimation: case UIElement::kShape:
            target = resources;
            break;
        case UIElement::kArea:
            target = top.element;
            break;
        default:
            delete element;
            return false;
        }
        if (target)
            target->addChild(element);
        else
            // An area directly in the resources belongs to no picture: dropped.
            delete element;
        frames_.push_back({kResources, target ? element : nullptr});
        return true;
    }
    case kScheme:
        if (type != UIElement::kCursor && type != UIElement::kColor && type != UIElement::kSize && type != UIElement::kFont)
            break;
        description_->getSection(UIElement::kScheme)->addChild(element);
        frames_.push_back({kScheme, element});
        return true;
    case kTemplates:
        if (type != UIElement::kRow && type != UIElement::kCol && type != UIElement::kFont && type != UIElement::kGroup &&
            type != UIElement::kVariant && type < UIElement::kView)
            break;
        top.element->addChild(element);
        frames_.push_back({kTemplates, element});
        return true;
    default:
        break;
    }
    delete element;
    return false;
}

bool UIDescriptionReader::endElement(const char*, void*)
{
    if (skipDepth_ > 0) {
        --skipDepth_;
        return true;
    }
    if (!frames_.empty())
        frames_.pop_back();
    return true;
}
