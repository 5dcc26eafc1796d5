// The skin packs below the program's "Skins" folder: finding them, reading their headers, the
// current pack, the list and menu the user chooses from, and loading a chosen pack.
#include "frame/gui/skins/fskinmanager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <system_error>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fmessenger.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/skins/uicompiledskin.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/gui/skins/uidescriptionreader.h"
#include "frame/gui/skins/uiskinfiles.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fspecialfolders.h"
#include "frame/values/ustringvalue.h"

OX_REGISTER_CLASS(FSkinPack, 0)
OX_REGISTER_CLASS(FSkinManager, 0)

namespace fs = std::filesystem;

namespace {
UTranslatableString gSkins("Skins");
FSkinManager* gManager = nullptr;

std::string lowerExtension(const char* path)
{
    std::string extension = fs::path(path ? path : "").extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

// The header section alone: from the compiled skin when it is current, else parsed from the text.
UIDescription* readHeader(const char* path)
{
    if (UIDescription* compiled = readCompiledSkin(path, true))
        return compiled;
    std::string skinPath, text;
    std::shared_ptr<USkinFiles> files = USkinFiles::openSkin(path, skinPath);
    if (!files || !files->read(skinPath.c_str(), text))
        return nullptr;
    FMemoryStream stream(text.data(), static_cast<int64_t>(text.size()));
    UIDescriptionReader reader(&stream);
    reader.setWantedSections(UIDescriptionReader::kHeader);
    UIDescription* description = reader.read() ? reader.takeDescription() : nullptr;
    if (description)
        description->setFiles(files, skinPath.c_str());
    return description;
}

} // namespace

// ---- FSkinPack

FSkinPack::FSkinPack(const char* path) : path_(path ? path : "", FPath::kFile) {}

FSkinPack::FSkinPack(const FSkinPack& other)
    : CmObject(other), path_(other.path_), skinName_(other.skinName_), author_(other.author_), contact_(other.contact_),
      preview_(other.preview_)
{
}

FSkinPack::~FSkinPack() = default;

void FSkinPack::readInfo(UIDescription& description)
{
    std::string text;
    if (description.getInfo("Skin-Name", text))
        skinName_ = text.c_str();
    if (description.getInfo("Author", text))
        author_ = text.c_str();
    if (description.getInfo("Contact", text))
        contact_ = text.c_str();
    preview_ = FRef<UBitmap>::retain(description.getBitmap("Preview-Bitmap"));
}

void FSkinPack::getDisplayName(CmCString& out) const
{
    out = skinName_;
    out.append(" - ");
    out.append(path_.getName());
}

bool FSkinPack::isEqual(const CmObject* other) const
{
    if (const auto* pack = fCast<FSkinPack>(other))
        return path_.equalsPath(pack->path_);
    return CmObject::isEqual(other);
}

// ---- FSkinManager

FSkinManager::FSkinManager(const char* applicationName, const char* folder)
    : applicationName_(applicationName ? applicationName : ""), folder_(folder ? folder : "")
{
    if (folder_.empty()) {
        std::error_code error;
        folder_ = (fs::path(getSpecialFolder(FNPath::kProgramFolder).getText()) / "Skins").string();
        fs::create_directories(folder_, error);
    }
}

FSkinManager::FSkinManager(const FSkinManager& other)
    : CmObject(other), applicationName_(other.applicationName_), folder_(other.folder_), loader_(other.loader_)
{
    for (const std::unique_ptr<FSkinPack>& pack : other.packs_) {
        packs_.push_back(std::make_unique<FSkinPack>(*pack));
        if (pack.get() == other.current_)
            current_ = packs_.back().get();
    }
}

FSkinManager::~FSkinManager()
{
    FMessenger::cancelMessages(this);
    if (gManager == this)
        gManager = nullptr;
}

FSkinManager* FSkinManager::get() { return gManager; }

void FSkinManager::setGlobal(FSkinManager* manager) { gManager = manager; }

int32_t FSkinManager::scan()
{
    std::error_code error;
    std::vector<std::string> candidates;
    for (fs::recursive_directory_iterator entry(folder_, fs::directory_options::skip_permission_denied, error), end;
         !error && entry != end; entry.increment(error))
        if (entry->is_regular_file(error) && isSkinFile(entry->path().c_str()))
            candidates.push_back(entry->path().string());
    // In name order, so that the list does not depend on the order of the folder's entries.
    std::sort(candidates.begin(), candidates.end());
    for (const std::string& path : candidates)
        (void)addSkin(path.c_str());
    return countPacks();
}

bool FSkinManager::isSkinFile(const char* path)
{
    const std::string extension = lowerExtension(path);
    return extension == ".xml" || extension == ".qrf";
}

int32_t FSkinManager::indexOf(const FSkinPack& pack) const
{
    for (size_t i = 0; i < packs_.size(); ++i)
        if (packs_[i]->isEqual(&pack))
            return static_cast<int32_t>(i);
    return -1;
}

bool FSkinManager::addSkin(const char* path)
{
    auto pack = std::make_unique<FSkinPack>(path);
    if (indexOf(*pack) >= 0)
        return true;
    if (!readPack(*pack))
        return false;
    packs_.push_back(std::move(pack));
    return true;
}

bool FSkinManager::hasSkin(const char* path) const
{
    FSkinPack pack(path);
    return indexOf(pack) >= 0;
}

bool FSkinManager::isValidSkin(const char* path) const
{
    FSkinPack pack(path);
    return readPack(pack);
}

bool FSkinManager::readPack(FSkinPack& pack) const
{
    const CmCString path = pack.getPath().fullPath();
    std::unique_ptr<UIDescription> description(readHeader(path.getText()));
    if (!description)
        return false;
    std::string application;
    const bool ours = description->getInfo("Application", application) && application == applicationName_;
    pack.readInfo(*description);
    return ours;
}

void FSkinManager::setCurrentSkin(const char* path, UIDescription& description)
{
    auto pack = std::make_unique<FSkinPack>(path);
    pack->readInfo(description);
    const int32_t index = indexOf(*pack);
    if (index >= 0) {
        current_ = packs_[static_cast<size_t>(index)].get();
        return;
    }
    current_ = pack.get();
    packs_.push_back(std::move(pack));
}

FSkinPack* FSkinManager::getPack(int32_t index) const
{
    return index >= 0 && index < countPacks() ? packs_[static_cast<size_t>(index)].get() : nullptr;
}

UStringListValue* FSkinManager::createSkinList() const
{
    auto* list = new UStringListValue;
    for (const std::unique_ptr<FSkinPack>& pack : packs_) {
        CmCString name;
        pack->getDisplayName(name);
        list->addString(name.getText());
    }
    if (current_)
        list->setValue(indexOf(*current_));
    return list;
}

UMenu* FSkinManager::createSkinMenu()
{
    auto* menu = new UMenu(gSkins.getText());
    for (int32_t i = 0; i < countPacks(); ++i) {
        CmCString name;
        packs_[static_cast<size_t>(i)]->getDisplayName(name);
        menu->addItem(name.getText(), i, this);
    }
    return menu;
}

int32_t FSkinManager::handleMessage(FMessage& message)
{
    if (message.isId(FMessageId::kMenuItem)) {
        if (FSkinPack* pack = getPack(message.getInt("Tag"))) {
            auto* load = new FMessage("loadSkin");
            (void)load->setObject("path", new FNPath(pack->getPath()), true);
            FMessenger::postMessage(this, load);
        }
        return 1;
    }
    if (message.isName("loadSkin")) {
        if (const auto* path = fCast<FNPath>(message.getObject("path")); path && loader_)
            (void)loader_(path->fullPath().getText());
        return 0;
    }
    return CmObject::handleMessage(message);
}
