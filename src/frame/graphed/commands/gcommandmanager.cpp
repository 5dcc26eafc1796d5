// GCommandManager: categories, commands, bindings, handlers and macros.
#include "frame/graphed/commands/gcommandmanager.h"

#include <algorithm>
#include <string_view>

#include "frame/base/fclass.h"
#include "frame/graphed/actions/gcommandhandlers.h"
#include "frame/graphed/commands/gcommand.h"
#include "frame/graphed/commands/gcommandeditor.h"
#include "frame/graphed/commands/gkeycommand.h"

OX_REGISTER_CLASS(GCommandManager, 0)

namespace {
GCommandManager* gGlobal = nullptr;

// The program's own manager: made at static initialisation and kept to the end of the process, so
// that commands outlive every object that may still point to them while statics are destroyed.
GCommandManager& programManager()
{
    static GCommandManager* manager = new GCommandManager;
    return *manager;
}
[[maybe_unused]] const bool gProgramManagerMade = (programManager(), true);

void releaseAll(std::vector<GKeyCommand*>& list)
{
    for (GKeyCommand* binding : list)
        binding->release();
    list.clear();
}
} // namespace

GCommandManager::GCommandManager() { gGlobal = this; }

GCommandManager::GCommandManager(const GCommandManager& other)
    : GModel(other), macrosEnabled_(other.macrosEnabled_)
{
    for (GCommandCategory* category : other.categories_)
        categories_.push_back(static_cast<GCommandCategory*>(category->clone()));
    macroMenus_ = other.macroMenus_;
    for (GKeyCommand* binding : other.bindings_)
        bindings_.push_back(static_cast<GKeyCommand*>(binding->clone()));
    for (GKeyCommand* binding : other.pending_)
        pending_.push_back(static_cast<GKeyCommand*>(binding->clone()));
}

GCommandManager::~GCommandManager()
{
    // A dead manager is never handed out: the program's own takes over again.
    if (gGlobal == this)
        gGlobal = nullptr;
    for (GCommandCategory* category : categories_)
        category->release();
    releaseAll(bindings_);
    releaseAll(pending_);
}

GCommandManager& GCommandManager::get() { return gGlobal ? *gGlobal : programManager(); }

// --- Categories and commands ---

bool GCommandManager::addCategory(const char* name)
{
    categories_.push_back(new GCommandCategory(name));
    return true;
}

GCommandCategory* GCommandManager::findCategory(const char* name) const
{
    for (GCommandCategory* category : categories_)
        if (category->getName().compare(name) == 0)
            return category;
    return nullptr;
}

GCommandCategory* GCommandManager::getCategoryAt(int32_t index) const
{
    if (index < 0 || index >= countCategories())
        return nullptr;
    return categories_[static_cast<size_t>(index)];
}

void GCommandManager::removeCategory(const char* name)
{
    GCommandCategory* category = findCategory(name);
    if (!category)
        return;
    categories_.erase(std::find(categories_.begin(), categories_.end(), category));
    // Commands about to go must not stay behind as steps of macros elsewhere.
    for (GCommand* command : category->getCommands()) {
        forgetStep(command);
        releaseBindingsOf(command->getCategory().getText(), command->getName().getText());
    }
    const bool macros = std::string_view(category->getName().getText()) == GMacroCommand::kCategory;
    category->release();
    if (macros)
        macrosChanged();
}

GCommand* GCommandManager::addCommand(GCommand* command)
{
    if (!command)
        return nullptr;
    const char* categoryName = command->getCategory().getText();
    GCommandCategory* category = findCategory(categoryName);
    if (!category) {
        addCategory(categoryName);
        category = findCategory(categoryName);
    }
    if (!category) {
        command->release();
        return nullptr;
    }
    category->addCommand(command);
    std::vector<GKeyCommand*> waiting;
    findPendingKeyCommands(categoryName, command->getName().getText(), waiting);
    for (GKeyCommand* binding : waiting)
        addKeyCommand(categoryName, command->getName().getText(), binding->getKey());
    return command;
}

GCommand* GCommandManager::createCommand(const char* category, const char* name, const UKeyCode* key,
                                         const char* title)
{
    if (key)
        return addCommand(new GCommand(category, name, *key));
    return addCommand(new GCommand(category, name, title));
}

GCommand* GCommandManager::findCommand(const char* category, const char* name) const
{
    GCommandCategory* found = findCategory(category);
    return found ? found->findCommand(name) : nullptr;
}

GCommand* GCommandManager::newCommand(const char* category, const char* name, const char* title)
{
    if (GCommand* command = findCommand(category, name))
        return command;
    return createCommand(category, name, nullptr, title);
}

GCommand* GCommandManager::registerCommand(const char* category, const char* name, const UKeyCode& key)
{
    GCommand* command = findCommand(category, name);
    if (command)
        command->addDefaultKey(key);
    else if (!(command = createCommand(category, name, &key, nullptr)))
        return nullptr;
    addKeyCommand(category, name, key);
    return command;
}

int32_t GCommandManager::registerCommands(const GCommandTableRow* table, int32_t count)
{
    for (int32_t i = 0; table && i < count; ++i)
        registerCommand(table[i].category, table[i].name, table[i].key);
    return count;
}

void GCommandManager::removeCommand(const char* category, const char* name)
{
    GCommandCategory* found = findCategory(category);
    GCommand* command = found ? found->findCommand(name) : nullptr;
    if (!command)
        return;
    releaseBindingsOf(category, name);
    forgetStep(command);
    found->takeCommand(command);
    command->release();
    if (category && std::string_view(category) == GMacroCommand::kCategory)
        macrosChanged();
}

void GCommandManager::forgetStep(GCommand* command)
{
    GCommandCategory* macros = findCategory(GMacroCommand::kCategory);
    if (!macros)
        return;
    for (GCommand* each : macros->getCommands())
        if (each->isKindOf<GMacroCommand>())
            static_cast<GMacroCommand*>(each)->removeAll(command);
}

// --- Bindings ---

void GCommandManager::releaseBindingsOf(const char* category, const char* name)
{
    auto kept = bindings_.begin();
    for (GKeyCommand* binding : bindings_) {
        if (binding->isCommand(category, name))
            binding->release();
        else
            *kept++ = binding;
    }
    bindings_.erase(kept, bindings_.end());
}

bool GCommandManager::addKeyCommand(const char* category, const char* name, const UKeyCode& key)
{
    if (key.hasNoKey())
        return true;
    const int32_t code = key.lowered().getPackedCode();
    for (GKeyCommand* binding : bindings_)
        if (binding->getCode() == code)
            return true;
    bindings_.push_back(new GKeyCommand(category, name, key));
    return false;
}

bool GCommandManager::findKeyCommands(const char* category, const char* name,
                                      std::vector<GKeyCommand*>& into) const
{
    bool found = false;
    for (GKeyCommand* binding : bindings_)
        if (binding->isCommand(category, name)) {
            into.push_back(binding);
            found = true;
        }
    return found;
}

bool GCommandManager::findPendingKeyCommands(const char* category, const char* name,
                                             std::vector<GKeyCommand*>& into) const
{
    bool found = false;
    for (GKeyCommand* binding : pending_)
        if (binding->isCommand(category, name)) {
            into.push_back(binding);
            found = true;
        }
    return found;
}

bool GCommandManager::findKeyCommandsByKey(const UKeyCode& key, std::vector<GKeyCommand*>& into) const
{
    const int32_t code = key.lowered().getPackedCode();
    for (GKeyCommand* binding : bindings_)
        if (binding->getCode() == code) {
            into.push_back(binding);
            return true;
        }
    return false;
}

bool GCommandManager::removeKeyCommand(const UKeyCode& key)
{
    const int32_t code = key.lowered().getPackedCode();
    for (auto it = bindings_.begin(); it != bindings_.end(); ++it)
        if ((*it)->getCode() == code) {
            GKeyCommand* binding = *it;
            bindings_.erase(it);
            binding->release();
            return true;
        }
    return false;
}

bool GCommandManager::removeAllKeyCommands()
{
    releaseAll(bindings_);
    releaseAll(pending_);
    return true;
}

bool GCommandManager::handleKey(const UKeyCode& key)
{
    const int32_t code = key.lowered().getPackedCode();
    for (GKeyCommand* binding : bindings_)
        if (binding->getCode() == code) {
            if (GCommand* command = findCommand(binding->getCategory().getText(), binding->getName().getText()))
                command->execute(code);
            return true;
        }
    return false;
}

UKeyCode GCommandManager::getShortcut(const char* category, const char* name) const
{
    UKeyCode key;
    for (GKeyCommand* binding : bindings_)
        if (binding->isCommand(category, name))
            key = binding->getKey();
    if (key.character >= 'a' && key.character <= 'z')
        key.character = static_cast<uint8_t>(key.character - 'a' + 'A');
    return key;
}

// --- Handlers ---

void GCommandManager::addHandler(CmObject* handler) { GCommandHandlers::addHandler(handler); }

void GCommandManager::removeHandler(CmObject* handler) { GCommandHandlers::removeHandler(handler); }

// --- Macros ---

GMacroCommand* GCommandManager::newMacro(const char* name, const char* title)
{
    if (GCommand* existing = findCommand(GMacroCommand::kCategory, name))
        return existing->isKindOf<GMacroCommand>() ? static_cast<GMacroCommand*>(existing) : nullptr;
    auto* macro = static_cast<GMacroCommand*>(addCommand(new GMacroCommand(name, title)));
    if (macro)
        macrosChanged();
    return macro;
}

GMacroCommand* GCommandManager::addMacro(const char* name, const UKeyCode& key)
{
    if (GCommand* existing = findCommand(GMacroCommand::kCategory, name)) {
        existing->addDefaultKey(key);
        addKeyCommand(GMacroCommand::kCategory, name, key);
        return existing->isKindOf<GMacroCommand>() ? static_cast<GMacroCommand*>(existing) : nullptr;
    }
    auto* macro = static_cast<GMacroCommand*>(addCommand(new GMacroCommand(name, key)));
    if (macro)
        addKeyCommand(GMacroCommand::kCategory, name, key);
    macrosChanged();
    return macro;
}

bool GCommandManager::renameMacro(GMacroCommand* macro, const char* name, const char* title)
{
    GCommandCategory* macros = findCategory(GMacroCommand::kCategory);
    const auto& list = macros ? macros->getCommands() : std::vector<GCommand*>();
    if (!macro || !name || !*name || std::find(list.begin(), list.end(), macro) == list.end())
        return false;
    const CmCString oldName = macro->getName();
    for (GKeyCommand* binding : bindings_)
        if (binding->isCommand(GMacroCommand::kCategory, oldName.getText()))
            binding->setName(name);
    macro->setName(name);
    macro->setTitle(title);
    macrosChanged();
    return true;
}

CmObject* GCommandManager::createEditor(int32_t kind) { return openEditor(kind); }

CmObject* GCommandManager::openEditor(int32_t kind)
{
    if (kind != 0)
        return nullptr;
    auto* editor = new GCommandEditor(this);
    editor->runModal();
    editor->release();
    return nullptr;
}
