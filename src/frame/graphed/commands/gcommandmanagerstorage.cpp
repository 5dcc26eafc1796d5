// GCommandManager: the key bindings and macros as an attribute tree ("Key Commands" settings file),
// the older binary file "Key Commands.bin", and the settings store's start-up and exit hooks.
#include "frame/graphed/commands/gcommandmanager.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "frame/base/fdefaultpool.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/commands/gcommand.h"
#include "frame/graphed/commands/gkeycommand.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/fsettingsfiles.h"
#include "frame/storage/fstream.h"
#include "frame/base/flog.h"
#include "frame/base/fref.h"

namespace {
constexpr const char* kLegacyFileName = "Key Commands.bin";
// The smallest binding record: two empty texts (their lengths) and the three key bytes.
constexpr int64_t kSmallestRecord = 4 + 4 + 3;
UTranslatableString gCouldNotRead("Could not read keycommands");

void defaultAlert(const char* text) { fLog(FLog::kCommands, "%s", text); }
GCommandManager::AlertFunction gAlert = &defaultAlert;

void saveHook() { GCommandManager::saveKeyCommands(); }

void registerHooks()
{
    FDefaultPool::addLoadHook(&GCommandManager::loadKeyCommands);
    FDefaultPool::addSaveHook(&saveHook);
}
[[maybe_unused]] const bool gHooksRegistered = (registerHooks(), true);

// Reads the "Key" entry: one string, or each string of a list.
std::vector<CmCString> readKeyTexts(FAttributes& set)
{
    std::vector<CmCString> texts;
    CmCString text;
    if (set.getString("Key", text)) {
        texts.push_back(text);
        return texts;
    }
    while (set.getNextString("Key", text))
        texts.push_back(text);
    return texts;
}

// Bytes left between the stream's position and its end.
int64_t remainingBytes(FStream& stream)
{
    const int64_t position = stream.getPosition();
    const int64_t end = stream.seek(0, FSeekMode::kEnd);
    stream.seek(position, FSeekMode::kSet);
    return end > position ? end - position : 0;
}

struct Releaser {
    void operator()(CmObject* object) const { object->release(); }
};
template <class T>
using Held = std::unique_ptr<T, Releaser>;

bool isMacro(GCommand* command) { return command && command->isKindOf<GMacroCommand>(); }
} // namespace

void GCommandManager::setAlertFunction(AlertFunction function) { gAlert = function ? function : &defaultAlert; }

// --- Attribute tree ---

bool GCommandManager::store(FAttributes& attributes)
{
    storeKeyCommands(attributes);
    storeMacros(attributes);
    return true;
}

bool GCommandManager::storeKeyCommands(FAttributes& attributes)
{
    for (GCommandCategory* category : categories_) {
        auto* categorySet = new FAttributes;
        categorySet->setString("Name", category->getName());
        for (GCommand* command : category->getCommands()) {
            auto* commandSet = new FAttributes;
            commandSet->setString("Name", command->getName());
            std::vector<GKeyCommand*> keys;
            findKeyCommands(category->getName().getText(), command->getName().getText(), keys);
            for (GKeyCommand* binding : keys) {
                const std::string text = binding->getKey().toText();
                if (keys.size() < 2)
                    commandSet->setString("Key", CmCString(text.c_str()));
                else
                    commandSet->appendString("Key", text.c_str(), true);
            }
            categorySet->appendAttributes("Commands", commandSet);
        }
        attributes.appendAttributes("Categories", categorySet);
    }
    return true;
}

bool GCommandManager::storeMacros(FAttributes& attributes)
{
    GCommandCategory* macros = findCategory(GMacroCommand::kCategory);
    if (!macros)
        return true;
    for (GCommand* command : macros->getCommands()) {
        if (command->getName().getLength() == 0)
            continue;
        auto* macroSet = new FAttributes;
        macroSet->setString("Name", command->getName());
        if (isMacro(command)) {
            auto* macro = static_cast<GMacroCommand*>(command);
            for (int32_t i = 0; i < macro->countCommands(); ++i) {
                auto* stepSet = new FAttributes;
                stepSet->setString("Category", macro->getCommandAt(i)->getCategory());
                stepSet->setString("Name", macro->getCommandAt(i)->getName());
                macroSet->appendAttributes("Commands", stepSet);
            }
        }
        attributes.appendAttributes("Macros", macroSet);
    }
    return true;
}

bool GCommandManager::restore(FAttributes& attributes)
{
    restoreMacros(attributes);
    restoreKeyCommands(attributes);
    macrosChanged();
    updateMenuShortcuts();
    changed(1);
    return true;
}

bool GCommandManager::restoreMacros(FAttributes& attributes)
{
    if (!macrosEnabled_)
        return false;
    // The new macros (added to the category below) with their entries.
    std::vector<std::pair<GMacroCommand*, Held<FAttributes>>> loaded;
    while (FAttributes* entry = attributes.getNextAttributes("Macros")) {
        Held<FAttributes> held(entry);
        CmCString name;
        if (entry->getString("Name", name))
            loaded.emplace_back(new GMacroCommand(name.getText(), static_cast<const char*>(nullptr)),
                                std::move(held));
    }
    if (loaded.empty())
        return true;

    GCommandCategory* macros = findCategory(GMacroCommand::kCategory);
    if (!macros) {
        addCategory(GMacroCommand::kCategory);
        macros = findCategory(GMacroCommand::kCategory);
    }
    // Macros of the same names are replaced; remember which new one stands for each old one.
    std::vector<std::pair<GCommand*, GMacroCommand*>> replaced;
    for (auto& [macro, entry] : loaded)
        while (GCommand* old = macros->findCommand(macro->getName().getText())) {
            macros->takeCommand(old);
            replaced.emplace_back(old, macro);
        }
    // Every new macro is in place before any step is looked up, so that a macro may name one
    // that comes later in the file.
    for (auto& [macro, entry] : loaded)
        macros->addCommand(macro);
    for (auto& [macro, entry] : loaded)
        while (FAttributes* step = entry->getNextAttributes("Commands")) {
            FRef<FAttributes> held = FRef<FAttributes>::adopt(step);
            CmCString category;
            CmCString name;
            step->getString("Category", category);
            step->getString("Name", name);
            if (GCommand* command = findCommand(category.getText(), name.getText()))
                macro->appendCommand(command); // refused when it would run the macro again
        }
    // Macros that stay from before run the new macro where they ran the old one, unless that
    // would make a macro run itself; then the step goes.
    for (auto& [old, macro] : replaced) {
        for (GCommand* each : macros->getCommands()) {
            if (!isMacro(each))
                continue;
            auto* other = static_cast<GMacroCommand*>(each);
            for (int32_t i = 0; i < other->countCommands(); ++i)
                if (other->getCommandAt(i) == old) {
                    other->removeCommandAt(i);
                    if (other->insertCommand(i, macro))
                        continue;
                    --i;
                }
        }
        old->release();
    }
    // No macro menu may keep an item of a released macro.
    if (!replaced.empty())
        macrosChanged();
    return true;
}

bool GCommandManager::restoreKeyCommands(FAttributes& attributes)
{
    const bool pendingAllowed = pending_.empty();
    while (FAttributes* categorySet = attributes.getNextAttributes("Categories")) {
        FRef<FAttributes> heldCategory = FRef<FAttributes>::adopt(categorySet);
        CmCString categoryName;
        if (!categorySet->getString("Name", categoryName))
            return false;
        while (FAttributes* commandSet = categorySet->getNextAttributes("Commands")) {
            FRef<FAttributes> heldCommand = FRef<FAttributes>::adopt(commandSet);
            CmCString name;
            if (!commandSet->getString("Name", name))
                return false;
            const bool exists = findCommand(categoryName.getText(), name.getText()) != nullptr;
            if (exists)
                releaseBindingsOf(categoryName.getText(), name.getText());
            for (const CmCString& text : readKeyTexts(*commandSet)) {
                const UKeyCode key = UKeyCode::fromText(text.getText());
                removeKeyCommand(key);
                auto* binding = new GKeyCommand(categoryName.getText(), name.getText(), key);
                if (exists)
                    bindings_.push_back(binding);
                else if (pendingAllowed)
                    pending_.push_back(binding);
                else
                    binding->release();
            }
        }
    }
    return true;
}

// --- The older binary file ---

bool GCommandManager::writeTo(FArchive& archive)
{
    if (!archive.stream)
        return false;
    std::vector<GKeyCommand*> bound;
    for (GKeyCommand* binding : bindings_)
        if (findCommand(binding->getCategory().getText(), binding->getName().getText()))
            bound.push_back(binding);
    std::vector<Held<GKeyCommand>> unbound;
    for (GCommandCategory* category : categories_)
        for (GCommand* command : category->getCommands()) {
            std::vector<GKeyCommand*> keys;
            if (!findKeyCommands(category->getName().getText(), command->getName().getText(), keys))
                unbound.emplace_back(new GKeyCommand(category->getName().getText(),
                                                     command->getName().getText(), UKeyCode{}));
        }
    if (!archive.stream->writeInt32(static_cast<int32_t>(bound.size() + unbound.size())))
        return false;
    for (GKeyCommand* binding : bound)
        if (!binding->writeTo(archive))
            return false;
    for (auto& binding : unbound)
        if (!binding->writeTo(archive))
            return false;
    return archive.error == 0;
}

bool GCommandManager::readFrom(FArchive& archive)
{
    if (!archive.stream)
        return false;
    int32_t count = 0;
    if (!archive.stream->readInt32(&count) || count < 1)
        return true;
    // Every record is read before any is applied, so that a damaged file changes nothing; a count
    // that the remaining bytes cannot hold is damage as well.
    std::vector<Held<GKeyCommand>> records;
    bool readable = count <= remainingBytes(*archive.stream) / kSmallestRecord;
    for (int32_t i = 0; readable && i < count; ++i) {
        records.emplace_back(new GKeyCommand);
        readable = records.back()->readFrom(archive);
    }
    if (!readable) {
        gAlert(gCouldNotRead.getText());
        return false;
    }
    for (auto& held : records) {
        GKeyCommand* record = held.get();
        const char* category = record->getCategory().getText();
        const char* name = record->getName().getText();
        if (findCommand(category, name)) {
            if (record->getCode() == 0) {
                releaseBindingsOf(category, name);
                continue;
            }
            const auto same = std::find_if(bindings_.begin(), bindings_.end(),
                                           [record](GKeyCommand* b) { return b->getCode() == record->getCode(); });
            if (same != bindings_.end()) {
                GKeyCommand* old = *same;
                bindings_.erase(same);
                old->release();
            }
            bindings_.push_back(held.release());
        } else if (record->getCode() != 0) {
            pending_.push_back(held.release());
        }
    }
    for (size_t i = 0; i < bindings_.size(); ++i) {
        GKeyCommand* binding = bindings_[i];
        std::vector<GKeyCommand*> keys;
        findKeyCommands(binding->getCategory().getText(), binding->getName().getText(), keys);
        if (keys.back() == binding)
            showShortcut(binding->getCategory().getText(), binding->getName().getText());
    }
    return archive.error == 0;
}

// --- Settings store hooks ---

void GCommandManager::loadKeyCommands()
{
    GCommandManager& manager = get();
    if (loadXmlSettings(kKeyCommandsSettings.fileName, kKeyCommandsSettings.documentName, manager))
        return;
    FRef<FNPath> path = FRef<FNPath>::adopt(new FNPath(kLegacyFileName, FNPath::kWorkFolder, FNPath::kFile, nullptr, false));
    FStream* stream = gNativeFileSystem ? gNativeFileSystem->openStream(path.get(), FFileSystem::kRead) : nullptr;
    if (!stream)
        return;
    bool read = false;
    {
        FObjectArchive archive(stream, false);
        read = manager.readFrom(archive);
    }
    gNativeFileSystem->closeStream(stream);
    if (!read)
        gNativeFileSystem->deleteFile(path.get());
}

bool GCommandManager::saveKeyCommands()
{
    return saveXmlSettings(kKeyCommandsSettings.fileName, kKeyCommandsSettings.documentName, get());
}
