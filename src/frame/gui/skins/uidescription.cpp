// The skin description: sections, look-ups by name, merging includes, resolving pictures and
// writing the tree back as text.
#include "frame/gui/skins/uidescription.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/flog.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/ubitmapcollection.h"
#include "frame/gui/controls/ubitmapfilehandler.h"
#include "frame/gui/controls/ujpegfilehandler.h"
#include "frame/gui/controls/upngfilehandler.h"
#include "frame/gui/controls/upsdfilehandler.h"
#include "frame/gui/core/uanimatedbitmap.h"
#include "frame/gui/core/uanimation.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/ucursor.h"
#include "frame/gui/core/ufilmstrip.h"
#include "frame/gui/core/uwindowshape.h"
#include "frame/gui/skins/uibitmapelement.h"
#include "frame/gui/skins/uielement.h"
#include "frame/gui/skins/uielementfont.h"
#include "frame/gui/skins/uiskinfiles.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/storage/fmemorystream.h"

OX_REGISTER_CLASS(UIDescription, 0)

UIDescription::UIDescription() : root_(new UIElement(UIElement::kSkin)) {}

UIDescription::UIDescription(const UIDescription& other)
    : CmObject(other), root_(new UIElement(UIElement::kSkin)), bitmaps_(other.bitmaps_), collections_(other.collections_)
{
    for (auto& entry : bitmaps_)
        entry.second->retain();
    for (auto& entry : collections_)
        entry.second->retain();
}

UIDescription::~UIDescription()
{
    delete root_;
    for (auto& entry : bitmaps_)
        entry.second->release();
    for (auto& entry : collections_)
        entry.second->release();
    for (auto& entry : cursors_)
        entry.second->release();
    for (auto& entry : shapes_)
        entry.second->release();
}

UIElement* UIDescription::getSection(int32_t type)
{
    for (UIElement* child : root_->getChildren())
        if (child->getType() == type)
            return child;
    auto* section = new UIElement(type);
    root_->addChild(section);
    return section;
}

namespace {

const UIElement* findSection(const UIElement* root, int32_t type)
{
    for (const UIElement* child : root->getChildren())
        if (child->getType() == type)
            return child;
    return nullptr;
}

} // namespace

void UIDescription::setFiles(std::shared_ptr<USkinFiles> files, const char* skinPath)
{
    files_ = std::move(files);
    skinPath_ = skinPath ? skinPath : "";
}

void UIDescription::prepareTemplates()
{
    for (UIElement* child : getSection(UIElement::kTemplates)->getChildren())
        if (child->getType() == UIElement::kTemplate)
            child->prepare();
}

std::vector<UIViewTemplate*> UIDescription::findUnresolvedSizes() const
{
    std::vector<UIViewTemplate*> found;
    std::vector<const UIElement*> stack{root_};
    while (!stack.empty()) {
        const UIElement* element = stack.back();
        stack.pop_back();
        for (auto child = element->getChildren().rbegin(); child != element->getChildren().rend(); ++child) {
            if ((*child)->isView() && !static_cast<UIViewTemplate*>(*child)->getSizeExpression().empty())
                found.push_back(static_cast<UIViewTemplate*>(*child));
            stack.push_back(*child);
        }
    }
    return found;
}

void UIDescription::merge(UIDescription* other)
{
    if (!other)
        return;
    for (int32_t type : {int32_t(UIElement::kTemplates), int32_t(UIElement::kResources)}) {
        UIElement* from = other->getSection(type);
        UIElement* to = getSection(type);
        for (UIElement* child : from->getChildren())
            to->addChild(child);
        from->releaseChildren();
    }
    delete other;
}

// ---- header

bool UIDescription::getInfo(const char* name, std::string& out) const
{
    const UIElement* header = findSection(root_, UIElement::kHeader);
    if (const UIElement* info = UIElement::findChild(header, name, UIElement::kInfo, false)) {
        out = info->getText("value");
        return true;
    }
    if (const UIElement* bitmap = UIElement::findChild(header, name, UIElement::kBitmap, false)) {
        out = bitmap->getText("path");
        return true;
    }
    return false;
}

bool UIDescription::setInfo(const char* name, const char* value, bool create)
{
    UIElement* header = getSection(UIElement::kHeader);
    if (UIElement* info = UIElement::findChild(header, name, UIElement::kInfo, false)) {
        info->setAttribute("value", value);
        return true;
    }
    if (create) {
        auto* info = new UIElement(UIElement::kInfo);
        UIAttributeList list;
        list.set("name", name);
        list.set("value", value);
        info->readAttributes(list);
        header->addChild(info);
    }
    return create;
}

std::vector<std::string> UIDescription::getIncludes() const
{
    std::vector<std::string> files;
    if (const UIElement* header = findSection(root_, UIElement::kHeader))
        for (const UIElement* child : header->getChildren()) {
            if (child->getType() != UIElement::kInclude || !*child->getName())
                continue;
            const char* condition = child->getText("condition");
            if (!*condition || UIWizard::getInstance()->evaluateCondition(condition, nullptr))
                files.emplace_back(child->getName());
        }
    return files;
}

std::vector<std::string> UIDescription::getTranslationFiles() const
{
    std::vector<std::string> files;
    if (const UIElement* header = findSection(root_, UIElement::kHeader))
        for (const UIElement* child : header->getChildren())
            if (child->getType() == UIElement::kTranslations && *child->getName())
                files.emplace_back(child->getName());
    return files;
}

// ---- templates

UIViewTemplate* UIDescription::findTemplate(const char* name) const
{
    if (!name || !*name)
        return nullptr;
    const UIElement* templates = findSection(root_, UIElement::kTemplates);
    return static_cast<UIViewTemplate*>(UIElement::findChild(templates, name, UIElement::kTemplate, false));
}

std::vector<UIViewTemplate*> UIDescription::findTemplates(const char* family) const
{
    std::vector<UIViewTemplate*> found;
    const UIElement* templates = findSection(root_, UIElement::kTemplates);
    if (!family || !*family || !templates)
        return found;
    for (UIElement* child : templates->getChildren())
        if (child->getType() == UIElement::kTemplate && child->getBaseName() == family)
            found.push_back(static_cast<UIViewTemplate*>(child));
    return found;
}

UIElement* UIDescription::findGroup(const char* name) const
{
    const UIElement* templates = findSection(root_, UIElement::kTemplates);
    if (!templates)
        return nullptr;
    for (const UIElement* child : templates->getChildren())
        if (UIElement* group = UIElement::findChild(child, name, UIElement::kGroup, true))
            return group;
    return nullptr;
}

void UIDescription::addTemplate(UIViewTemplate* viewTemplate)
{
    if (!viewTemplate || !*viewTemplate->getName())
        return;
    UIElement* templates = getSection(UIElement::kTemplates);
    if (UIViewTemplate* old = findTemplate(viewTemplate->getName()); old && old != viewTemplate) {
        templates->removeChild(old);
        delete old;
    }
    if (viewTemplate->getParent() != templates)
        templates->addChild(viewTemplate);
}

// ---- scheme

bool UIDescription::hasScheme() const
{
    const UIElement* scheme = findSection(root_, UIElement::kScheme);
    return scheme && !scheme->getChildren().empty();
}

bool UIDescription::getColor(const char* name, UColor& color) const
{
    const UIElement* element = UIElement::findChild(findSection(root_, UIElement::kScheme), name, UIElement::kColor, false);
    return element && element->getAttributes().getColor("value", color);
}

USchemeDescription UIDescription::makeSchemeDescription()
{
    USchemeDescription node;
    const UIElement* scheme = findSection(root_, UIElement::kScheme);
    if (!scheme)
        return node;
    for (const UIElement* child : scheme->getChildren()) {
        const UIAttributeList& list = child->getAttributes();
        switch (child->getType()) {
        case UIElement::kColor: {
            USchemeElement element(USchemeElement::kColor, child->getName());
            if (list.getColor("value", element.color))
                node.elements.push_back(element);
            break;
        }
        case UIElement::kSize: {
            USchemeElement element(USchemeElement::kMetric, child->getName());
            const int32_t index = UScheme::findMetricIndex(child->getName());
            UScheme* current = UScheme::getDefaultScheme();
            // A metric is a size like those of views: kept within the screen's order of magnitude.
            element.metric = UIViewTemplate::clampPosition(
                list.getInt("value", index >= 0 && current ? current->getMetric(index) : 0));
            node.elements.push_back(element);
            break;
        }
        case UIElement::kCursor:
            if (UCursor* cursor = getCursor(child->getName())) {
                USchemeElement element(USchemeElement::kCursor, child->getName());
                element.setCursor(cursor);
                node.elements.push_back(element);
            }
            break;
        case UIElement::kFont: {
            USchemeElement element(USchemeElement::kFont, child->getName());
            if (uiCreateFont(child, element.font))
                node.elements.push_back(element);
            break;
        }
        default:
            break;
        }
    }
    return node;
}

// ---- pictures

namespace {

UIElement* findPictureElement(UIElement* element, const char* name)
{
    if (!element)
        return nullptr;
    for (UIElement* child : element->getChildren()) {
        const int32_t type = child->getType();
        if ((type == UIElement::kBitmap || type == UIElement::kFilmStrip || type == UIElement::kSection) &&
            std::strcmp(child->getName(), name) == 0)
            return child;
        if (UIElement* found = findPictureElement(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

UBitmap* UIDescription::getBitmap(const char* name, bool applyTransparent) const
{
    return const_cast<UIDescription*>(this)->getBitmap(name, applyTransparent);
}

UBitmap* UIDescription::getBitmap(const char* name, bool)
{
    if (!name || !*name)
        return nullptr;
    if (const auto found = bitmaps_.find(name); found != bitmaps_.end())
        return found->second;
    if (failed_.count(name))
        return nullptr;
    // Pictures of the resources, and the header's (the preview).
    UIElement* element = findPictureElement(const_cast<UIElement*>(findSection(root_, UIElement::kResources)), name);
    if (!element)
        element = findPictureElement(const_cast<UIElement*>(findSection(root_, UIElement::kHeader)), name);
    UBitmap* bitmap = element ? resolveBitmap(element) : nullptr;
    // A failed request caches nothing but the failure, so that a broken skin is not read again
    // for every view.
    if (!bitmap) {
        failed_[name] = true;
        return nullptr;
    }
    bitmaps_[name] = bitmap;
    return bitmap;
}

UBitmap* UIDescription::loadPicture(const char* skinPath)
{
    std::string bytes;
    if (!files_ || !files_->read(skinPath, bytes)) {
        fLog(FLog::kGeneral, "skin: the picture \"%s\" cannot be read", skinPath);
        return nullptr;
    }
    // The format is told by the first bytes: PNG, JPEG, BMP or a layered picture file.
    const auto head = static_cast<int32_t>(std::min<size_t>(bytes.size(), 1024));
    PngFileHandler png;
    JpegFileHandler jpeg;
    UBitmapFileHandler bmp;
    PsdFileHandler psd;
    UGraphicFileHandler* handler = nullptr;
    if (PngFileHandler::detect(bytes.data(), head))
        handler = &png;
    else if (JpegFileHandler::detect(bytes.data(), head) || (bytes.size() > 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xD8))
        handler = &jpeg;
    else if (UBitmapFileHandler::detect(bytes.data(), head))
        handler = &bmp;
    else if (PsdFileHandler::detect(bytes.data(), head))
        handler = &psd;
    if (!handler) {
        fLog(FLog::kGeneral, "skin: \"%s\" is not a picture this program reads", skinPath);
        return nullptr;
    }
    FMemoryStream stream(bytes.data(), static_cast<int64_t>(bytes.size()));
    auto* bitmap = new UDIBitmap;
    if (!handler->readBitmap(bitmap, &stream, 32)) {
        fLog(FLog::kGeneral, "skin: the picture \"%s\" is damaged", skinPath);
        bitmap->release();
        return nullptr;
    }
    return bitmap;
}

UBitmap* UIDescription::loadElementPicture(const UIElement* element)
{
    const auto* pictureElement = dynamic_cast<const UIBitmapElement*>(element);
    // A copy: the description applies masks and frame layouts to what it gets.
    if (pictureElement && pictureElement->getDecoded())
        return new UDIBitmap(*pictureElement->getDecoded());
    return loadPicture(element->getText("path"));
}

void UIDescription::loadResources()
{
    std::vector<UIElement*> stack;
    for (UIElement* section : root_->getChildren())
        if (section->getType() == UIElement::kResources || section->getType() == UIElement::kHeader)
            stack.push_back(section);
    while (!stack.empty()) {
        UIElement* element = stack.back();
        stack.pop_back();
        for (UIElement* child : element->getChildren())
            stack.push_back(child);
        auto* pictureElement = dynamic_cast<UIBitmapElement*>(element);
        if (!pictureElement || pictureElement->getDecoded() || !*element->getText("path"))
            continue;
        UBitmap* picture = loadPicture(element->getText("path"));
        if (auto* pixels = fCast<UDIBitmap>(picture))
            pictureElement->setDecoded(pixels);
        else if (picture)
            picture->release();
    }
}

UBitmap* UIDescription::resolveBitmap(UIElement* element)
{
    const UIAttributeList& list = element->getAttributes();
    UBitmap* bitmap = nullptr;
    if (element->getType() == UIElement::kSection && !*element->getText("path")) {
        // A section cuts its part out of the bitmap it stands in.
        UIElement* parent = element->getParent();
        UBitmap* source = parent && parent->getType() != UIElement::kResources ? getBitmap(parent->getName()) : nullptr;
        URect rect;
        if (!list.getRect("rect", rect) && !list.getSizeAsRect("size", rect))
            return nullptr;
        if (!source || rect.left < 0 || rect.top < 0 || rect.right > source->getWidth() || rect.bottom > source->getHeight())
            return nullptr;
        bitmap = source->createSubBitmap(rect);
    } else {
        bitmap = loadElementPicture(element);
    }
    if (!bitmap)
        return nullptr;
    UColor mask;
    if (list.getColor("mask", mask))
        bitmap->setTransparentColor(mask);
    if (element->getType() == UIElement::kFilmStrip) {
        static constexpr UIWord kAlign[] = {{"vertical", 0}, {"horizontal", 1}};
        int32_t interval = list.getInt("interval", 0);
        auto* strip = new UFilmStrip(bitmap, list.getInt("framecount", 0), uiReadFirstWord(list.get("framealign"), kAlign, 2, 0),
                                     interval <= 0 ? 100 : interval, list.getInt("defaultframe", 0));
        bitmap->release();
        bitmap = strip;
    }
    return bitmap;
}

UBitmapCollection* UIDescription::getBitmapCollection(const char* name) const
{
    return const_cast<UIDescription*>(this)->getBitmapCollection(name);
}

UBitmapCollection* UIDescription::getBitmapCollection(const char* name)
{
    if (!name || !*name)
        return nullptr;
    if (const auto found = collections_.find(name); found != collections_.end())
        return found->second;
    const UIElement* resources = findSection(root_, UIElement::kResources);
    UIElement* element = UIElement::findChild(resources, name, UIElement::kCollection, false);
    if (!element)
        return nullptr;
    auto* collection = new UBitmapCollection;
    for (UIElement* child : element->getChildren())
        if (UBitmap* bitmap = getBitmap(child->getName())) {
            // The collection keeps a reference of its own; the description keeps its one.
            bitmap->retain();
            collection->addBitmap(bitmap);
        }
    collections_[name] = collection;
    return collection;
}

UCursor* UIDescription::getCursor(const char* name)
{
    if (!name || !*name)
        return nullptr;
    if (const auto found = cursors_.find(name); found != cursors_.end())
        return found->second;
    UCursor* cursor = nullptr;
    UIElement* element = UIElement::findChild(findSection(root_, UIElement::kResources), name, UIElement::kCursor, false);
    if (!element)
        element = UIElement::findChild(findSection(root_, UIElement::kScheme), name, UIElement::kCursor, false);
    std::string bytes;
    if (element && files_ && files_->read(element->getText("path"), bytes)) {
        FMemoryStream stream(bytes.data(), static_cast<int64_t>(bytes.size()));
        cursor = UCursor::loadStream(stream);
    }
    if (!cursor && UCursor::findCursorIndex(name) >= 0)
        cursor = UCursor::get(UCursor::findCursorIndex(name));
    if (cursor)
        cursors_[name] = cursor;
    return cursor;
}

void UIDescription::addBitmap(const char* name, UBitmap* bitmap)
{
    if (!name || !*name || !bitmap)
        return;
    UBitmap*& slot = bitmaps_[name];
    if (slot)
        slot->release();
    slot = bitmap;
    failed_.erase(name);
}

void UIDescription::addBitmapCollection(const char* name, UBitmapCollection* collection)
{
    if (!name || !*name || !collection)
        return;
    UBitmapCollection*& slot = collections_[name];
    if (slot)
        slot->release();
    slot = collection;
}

// ---- writing

namespace {

void appendEscaped(std::string& out, const char* text)
{
    for (const char* c = text; *c; ++c) {
        switch (*c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default:
            // Other control characters have no place in XML 1.0 text at all.
            if (static_cast<unsigned char>(*c) >= 0x20)
                out += *c;
        }
    }
}

void writeElement(std::string& out, const UIElement* element, int32_t depth)
{
    // Code-built templates have no text form.
    if (element->isView() && static_cast<const UIViewTemplate*>(element)->getMaker())
        return;
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += '<';
    out += UIElement::getTagName(element->getType());
    UIAttributeList list;
    element->writeAttributes(list);
    for (int32_t i = 0; i < list.count(); ++i) {
        out += ' ';
        out += list.nameAt(i);
        out += "=\"";
        appendEscaped(out, list.valueAt(i));
        out += '"';
    }
    if (element->getChildren().empty()) {
        out += "/>\r\n";
        return;
    }
    out += ">\r\n";
    for (const UIElement* child : element->getChildren())
        writeElement(out, child, depth + 1);
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += "</";
    out += UIElement::getTagName(element->getType());
    out += ">\r\n";
}

} // namespace

std::string UIDescription::writeXml() const
{
    std::string out = "<skin>\r\n";
    for (const UIElement* section : root_->getChildren())
        writeElement(out, section, 1);
    out += "</skin>\r\n";
    return out;
}

bool UIDescription::saveXml(const char* path) const
{
    if (!path || !*path)
        return false;
    const std::string text = writeXml();
    const std::string temporary = std::string(path) + ".writing";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        file.flush();
        if (!file) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error)
        std::remove(temporary.c_str());
    return !error;
}

// ---- shapes and animations

UWindowShape* UIDescription::getShape(const char* name)
{
    if (!name || !*name)
        return nullptr;
    if (const auto found = shapes_.find(name); found != shapes_.end())
        return found->second;
    const UIElement* element = UIElement::findChild(findSection(root_, UIElement::kResources), name, UIElement::kShape, false);
    if (!element || element->getChildren().empty())
        return nullptr;
    auto* shape = new UWindowShapeComposer;
    for (const UIElement* area : element->getChildren()) {
        if (area->getType() != UIElement::kArea)
            continue;
        // Only a bitmap with a mask colour has an outline: the pixels not of that colour.
        const char* bitmapName = area->getText("bitmap");
        const UIElement* picture = findPictureElement(const_cast<UIElement*>(findSection(root_, UIElement::kResources)), bitmapName);
        UColor mask;
        if (!picture || !picture->getAttributes().getColor("mask", mask))
            continue;
        // The outline is read from the picture as drawn, before its mask colour was made transparent.
        FRef<UBitmap> bitmap = picture->getType() == UIElement::kBitmap ? FRef<UBitmap>::adopt(loadElementPicture(picture))
                                                                         : FRef<UBitmap>::retain(getBitmap(bitmapName));
        if (!bitmap)
            continue;
        UPoint offset(0, 0);
        if (!area->getAttributes().getPoint("offset", offset))
            offset = UPoint(0, 0);
        shape->addRegion(new URegion(bitmap.get(), mask), uiReadAttach(area->getAttribute("attach")), &offset);
    }
    shapes_[name] = shape;
    return shape;
}

UAnimation* UIDescription::createAnimation(const char* name, CmObject* target, UAnimatedBitmap* animatedBitmap)
{
    if (!name || !*name)
        return nullptr;
    const UIElement* element = UIElement::findChild(findSection(root_, UIElement::kResources), name, UIElement::kAnimation, false);
    if (element) {
        if (auto* strip = fCast<UFilmStrip>(getBitmap(element->getText("bitmap")))) {
            static constexpr UIWord kMode[] = {{"once", 0}, {"repeat", 1}, {"forward", 16}, {"backward", 32}, {"interrupt", 64}};
            const int32_t mode = uiReadFlags(element->getAttribute("mode"), kMode, 5);
            auto* animation = new UFilmStripAnimation(target, strip);
            animation->setFlags(static_cast<uint16_t>((animation->getFlags() & 0xFF00) | (mode & 0xFF)));
            return animation;
        }
    }
    return createBuiltInAnimation(name, target, animatedBitmap);
}

void UIDescription::exportScheme(const UScheme* scheme)
{
    if (!scheme)
        scheme = UScheme::getDefaultScheme();
    if (!scheme)
        return;
    USchemeDescription node;
    scheme->exportColors(node, true);
    scheme->exportMetrics(node, true);
    scheme->exportFonts(node, true);
    UIElement* section = getSection(UIElement::kScheme);
    for (UIElement* child : std::vector<UIElement*>(section->getChildren())) {
        const int32_t type = child->getType();
        if (type == UIElement::kColor || type == UIElement::kSize || type == UIElement::kFont) {
            section->removeChild(child);
            delete child;
        }
    }
    for (const USchemeElement& entry : node.elements) {
        UIAttributeList list;
        list.set("name", entry.name.c_str());
        const char* tag = "color";
        if (entry.kind == USchemeElement::kColor) {
            list.setColor("value", entry.color);
        } else if (entry.kind == USchemeElement::kMetric) {
            tag = "size";
            list.setInt("value", entry.metric);
        } else if (entry.kind == USchemeElement::kFont) {
            tag = "font";
            list.set("face", entry.font.getFaceName() ? entry.font.getFaceName() : "");
            list.setInt("size", entry.font.size);
            list.set("style", uiFontStyleWords(entry.font.style).c_str());
            list.set("mode", entry.font.getMode() == 1 ? "opaque" : "");
            list.setColor("color", entry.font.getColor());
        } else {
            continue;
        }
        UIElement* element = UIElement::createForTag(tag);
        if (!element)
            continue;
        element->readAttributes(list);
        section->addChild(element);
    }
}
