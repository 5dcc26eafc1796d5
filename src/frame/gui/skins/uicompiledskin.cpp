// The compiled skin cache: where a skin's cache lives, writing a description as nodes and reading
// it back with every staleness, language and bound check.
#include "frame/gui/skins/uicompiledskin.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/base/flog.h"
#include "frame/base/utranslator.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/gui/skins/uielement.h"
#include "frame/gui/skins/uiskinfiles.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fsafesave.h"
#include "frame/storage/fspecialfolders.h"

namespace fs = std::filesystem;

namespace {

// Four-character codes as the 32-bit values whose little-endian bytes spell them.
constexpr int32_t kMagic = 0x43444955;     // "UIDC"
constexpr int32_t kVersion = 0x1004;
constexpr int32_t kHeaderCode = 0x52444853;    // "SHDR"
constexpr int32_t kResourcesCode = 0x43525352; // "RSRC"
constexpr int32_t kSchemeCode = 0x4d484353;    // "SCHM"
constexpr int32_t kTemplatesCode = 0x4c504d54; // "TMPL"
constexpr int32_t kNodeMarker = 0x45444f4e;    // "NODE"
constexpr int32_t kSectionSlots = 4;
// A cache larger than this is not read into memory: no skin comes near it.
constexpr std::uintmax_t kMaxCacheSize = std::uintmax_t(512) << 20;

struct Section {
    int32_t type;
    int32_t code;
    bool asNode; // header and scheme are one node; resources and templates a count of nodes
};
constexpr Section kSections[kSectionSlots] = {{UIElement::kHeader, kHeaderCode, true},
                                              {UIElement::kResources, kResourcesCode, false},
                                              {UIElement::kScheme, kSchemeCode, true},
                                              {UIElement::kTemplates, kTemplatesCode, false}};

const Section* sectionOfType(int32_t type)
{
    for (const Section& section : kSections)
        if (section.type == type)
            return &section;
    return nullptr;
}

const Section* sectionOfCode(int32_t code)
{
    for (const Section& section : kSections)
        if (section.code == code)
            return &section;
    return nullptr;
}

// Templates made by code have no stored form, as they have no text form.
bool isStored(const UIElement* element)
{
    return !element->isView() || !static_cast<const UIViewTemplate*>(element)->getMaker();
}

int32_t countStored(const UIElement& element)
{
    int32_t count = 0;
    for (const UIElement* child : element.getChildren())
        count += isStored(child) ? 1 : 0;
    return count;
}

} // namespace

std::string getCompiledSkinPath(const char* skinPath)
{
    std::error_code error;
    const fs::path file = fs::absolute(skinPath ? skinPath : "", error);
    const std::string folder = file.parent_path().string();
    uint32_t hash = 0;
    for (char c : folder)
        hash = uint32_t(int32_t(static_cast<signed char>(c))) + 4 * hash + 5000;
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%08X_", hash);
    const fs::path cacheFolder = fs::path(getSpecialFolder(FNPath::kUserFolder).getText()) / "Compiled Skins";
    return (cacheFolder / (prefix + file.filename().string() + ".compiled")).string();
}

UIElement* createSkinElement(int32_t type)
{
    // The skin root and the templates section are never nodes; unread tags have no class.
    if (type == UIElement::kSkin || type == UIElement::kTemplates || type < 0 || type >= UIElement::kTypeCount)
        return nullptr;
    return UIElement::createForTag(UIElement::getTagName(type));
}

// ---- writing

bool UICompiledSkinWriter::write(UIDescription& description)
{
    if (!stream_.writeInt32(kMagic) || !stream_.writeInt32(kVersion) || !CmCString(getLanguage()).write(stream_))
        return false;
    description.loadResources();
    // The sections go in the order the skin holds them, so that the description reads back as it was.
    int32_t written = 0;
    for (const UIElement* element : description.getRoot()->getChildren()) {
        const Section* section = sectionOfType(element->getType());
        if (!section)
            continue;
        if (!stream_.writeInt32(section->code))
            return false;
        if (section->asNode) {
            if (!writeNode(*element))
                return false;
        } else {
            if (!stream_.writeInt32(countStored(*element)))
                return false;
            for (const UIElement* child : element->getChildren())
                if (isStored(child) && !writeNode(*child))
                    return false;
        }
        ++written;
    }
    for (; written < kSectionSlots; ++written)
        if (!stream_.writeInt32(0))
            return false;
    return true;
}

bool UICompiledSkinWriter::writeNode(const UIElement& element)
{
    if (!stream_.writeInt32(kNodeMarker) || !stream_.writeInt32(element.getType()) || !element.writeBinary(stream_) ||
        !stream_.writeInt32(countStored(element)))
        return false;
    for (const UIElement* child : element.getChildren())
        if (isStored(child) && !writeNode(*child))
            return false;
    return true;
}

bool writeCompiledSkin(UIDescription& description, const char* skinPath)
{
    FMemoryStream stream;
    UICompiledSkinWriter writer(stream);
    if (!writer.write(description))
        return false;
    const std::string path = getCompiledSkinPath(skinPath);
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    if (!FSafeSave::write(path.c_str(), stream.getBuffer(), stream.getSize())) {
        fLog(FLog::kGeneral, "skin: the compiled skin %s cannot be written", path.c_str());
        return false;
    }
    return true;
}

// ---- reading

void UICompiledSkinReader::setIncludeCheck(fs::file_time_type cacheTime, const char* skinPath)
{
    includeCheck_ = true;
    cacheTime_ = cacheTime;
    skinFolder_ = fs::path(skinPath ? skinPath : "").parent_path();
}

bool UICompiledSkinReader::isIncludeNewer(const char* fileName) const
{
    std::string relative;
    if (!USkinFiles::normalize(fileName, relative))
        return false;
    std::error_code error;
    const fs::file_time_type time = fs::last_write_time(skinFolder_ / relative, error);
    return !error && time > cacheTime_;
}

UIElement* UICompiledSkinReader::readNode(int32_t depth)
{
    int32_t marker = 0, type = 0, count = 0;
    if (depth > kMaxDepth || ++nodes_ > kMaxNodes || !stream_.readInt32(&marker) || marker != kNodeMarker ||
        !stream_.readInt32(&type))
        return nullptr;
    std::unique_ptr<UIElement> element(createSkinElement(type));
    if (!element || !element->readBinary(stream_) || !stream_.readInt32(&count) || count < 0)
        return nullptr;
    for (int32_t i = 0; i < count; ++i) {
        UIElement* child = readNode(depth + 1);
        if (!child)
            return nullptr;
        element->addChild(child);
    }
    return element.release();
}

bool UICompiledSkinReader::readChildren(UIElement& section)
{
    int32_t count = 0;
    if (!stream_.readInt32(&count) || count < 0)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        UIElement* child = readNode(1);
        if (!child)
            return false;
        section.addChild(child);
    }
    return true;
}

bool UICompiledSkinReader::readSection(UIDescription& description, int32_t code)
{
    const Section* section = sectionOfCode(code);
    UIElement* root = description.getRoot();
    // An unknown code or a section twice is damage.
    if (!section)
        return false;
    for (const UIElement* child : root->getChildren())
        if (child->getType() == section->type)
            return false;
    if (!section->asNode) {
        auto* element = new UIElement(section->type);
        root->addChild(element);
        return readChildren(*element);
    }
    UIElement* element = readNode(0);
    if (!element)
        return false;
    root->addChild(element);
    if (element->getType() != section->type)
        return false;
    if (section->type == UIElement::kHeader && includeCheck_)
        for (const UIElement* child : element->getChildren())
            if (child->getType() == UIElement::kInclude && isIncludeNewer(child->getName()))
                return false;
    return true;
}

UIDescription* UICompiledSkinReader::read(bool headerOnly)
{
    int32_t magic = 0, version = 0;
    CmCString language;
    if (!stream_.readInt32(&magic) || magic != kMagic || !stream_.readInt32(&version) || version != kVersion ||
        !language.read(stream_) || std::strcmp(language.getText(), getLanguage()) != 0)
        return nullptr;
    auto description = std::make_unique<UIDescription>();
    nodes_ = 0;
    for (int32_t slot = 0; slot < kSectionSlots; ++slot) {
        int32_t code = 0;
        if (!stream_.readInt32(&code))
            return nullptr;
        if (code == 0)
            continue;
        if (!readSection(*description, code))
            return nullptr;
        if (headerOnly && code == kHeaderCode)
            break;
    }
    return description.release();
}

UIDescription* readCompiledSkin(const char* skinPath, bool headerOnly)
{
    std::error_code error;
    const std::string cachePath = getCompiledSkinPath(skinPath);
    if (!skinPath || !fs::is_regular_file(skinPath, error) || !fs::is_regular_file(cachePath, error))
        return nullptr;
    const fs::file_time_type skinTime = fs::last_write_time(skinPath, error);
    const fs::file_time_type cacheTime = fs::last_write_time(cachePath, error);
    const std::uintmax_t size = fs::file_size(cachePath, error);
    if (error || cacheTime < skinTime || size > kMaxCacheSize)
        return nullptr;
    std::string bytes(size, '\0');
    std::ifstream file(cachePath, std::ios::binary);
    if (!file.read(bytes.data(), static_cast<std::streamsize>(size)))
        return nullptr;
    FMemoryStream stream(bytes.data(), static_cast<int64_t>(bytes.size()));
    UICompiledSkinReader reader(stream);
    // Includes are files beside a skin.xml; an archive changes as a whole.
    if (fs::path(skinPath).extension() != ".qrf")
        reader.setIncludeCheck(cacheTime, skinPath);
    UIDescription* description = reader.read(headerOnly);
    if (!description)
        return nullptr;
    std::string filesPath;
    if (std::shared_ptr<USkinFiles> files = USkinFiles::openSkin(skinPath, filesPath))
        description->setFiles(files, filesPath.c_str());
    return description;
}
