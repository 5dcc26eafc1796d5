// Preferences: their place in the settings store and the program's tree of preference pages.
#include "frame/graphed/app/gpreference.h"

#include <cstring>

#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/app/gpreferenceeditor.h"
#include "frame/storage/fattributes.h"

OX_REGISTER_CLASS(GPreference, 0)

namespace {
// Texts of the translation table that no control shows yet.
[[maybe_unused]] UTranslatableString gConfigurations("Configurations");
[[maybe_unused]] UTranslatableString gStore("Store");
[[maybe_unused]] UTranslatableString gRename("Rename");
[[maybe_unused]] UTranslatableString gDelete("Delete");

GPreferenceManager* gManager = nullptr;

void runEditor(GPreferenceManager& manager, int32_t index)
{
    auto* editor = new GPreferenceEditor(manager, index);
    editor->runModal();
    editor->release();
}
GPreferenceManager::EditorRunner gRunner = runEditor;

struct Hooks {
    Hooks()
    {
        FDefaultPool::addLoadHook([] {
            if (gManager)
                gManager->loadAll();
        });
        FDefaultPool::addSaveHook([] {
            if (gManager)
                gManager->saveAll();
        });
    }
} gHooks;
} // namespace

// --- GPreference ---

void GPreference::setStorageKey(const char* section, const char* key)
{
    section_ = section ? section : "";
    key_ = key ? key : "";
    load();
}

const char* GPreference::getTitle() const
{
    if (name_.getLength() > 0)
        return name_.getText();
    return title_ ? title_->getText() : "";
}

void GPreference::load() {}
void GPreference::save() {}
UView* GPreference::createView(const URect&) { return nullptr; }

void GPreference::setDefaultsKey(const char* section, const char* key)
{
    section_ = section ? section : "";
    key_ = key ? key : "";
}

bool GPreference::getStateName(CmCString& out) const
{
    if (key_.getLength() == 0)
        return false;
    std::string name = std::string(section_.getText()) + key_.getText();
    out.assign(name.c_str());
    return true;
}

void GPreference::setStateName(const char* name)
{
    section_ = "";
    key_ = name ? name : "";
}

// --- GPreferenceManager ---

GPreferenceManager::Entry::~Entry()
{
    children.clear();
    if (preference)
        preference->release();
}

int32_t GPreferenceManager::Entry::countObjects() const
{
    int32_t count = 0;
    for (const auto& child : children)
        count += child->preference ? 1 : 0;
    return count;
}

bool GPreferenceManager::Entry::isCountable() const
{
    return parent && (preference || countObjects() > 0);
}

GPreferenceManager::GPreferenceManager() { root_.name = "Preferences"; }
GPreferenceManager::~GPreferenceManager() = default;

void GPreferenceManager::create()
{
    if (!gManager)
        gManager = new GPreferenceManager;
}

void GPreferenceManager::destroy()
{
    delete gManager;
    gManager = nullptr;
}

GPreferenceManager* GPreferenceManager::get() { return gManager; }

GPreferenceManager& GPreferenceManager::getInstance()
{
    create();
    return *gManager;
}

GPreferenceManager::Entry* GPreferenceManager::findPage(const PagePath& path, bool create)
{
    Entry* current = &root_;
    for (const std::string& name : path) {
        Entry* next = nullptr;
        for (const auto& child : current->children) {
            const std::string childName = child->preference ? child->preference->getTitle() : child->name;
            if (childName == name) {
                next = child.get();
                break;
            }
        }
        if (!next) {
            if (!create)
                return nullptr;
            auto page = std::make_unique<Entry>();
            page->name = name;
            page->parent = current;
            next = page.get();
            current->children.push_back(std::move(page));
        }
        current = next;
    }
    return current;
}

bool GPreferenceManager::addPreference(GPreference* preference, const PagePath& path, const char* sortKey)
{
    if (!preference)
        return false;
    Entry* page = findPage(path, true);
    if (!page || page->preference) {
        preference->release();
        return false;
    }
    auto entry = std::make_unique<Entry>();
    entry->name = preference->getTitle();
    entry->preference = preference;
    entry->parent = page;
    entry->visible = !preference->isInline();
    if (sortKey)
        preference->setSortKey(sortKey);
    page->children.push_back(std::move(entry));
    return true;
}

void GPreferenceManager::addPreference(GPreference* preference, const char* pagePath, int32_t)
{
    PagePath path;
    if (pagePath && *pagePath)
        path.emplace_back(pagePath);
    addPreference(preference, path, nullptr);
}

GPreference* GPreferenceManager::getPreference(const PagePath& path)
{
    Entry* entry = findPage(path, false);
    return entry ? entry->preference : nullptr;
}

bool GPreferenceManager::collectPreferences(const PagePath& path, std::vector<GPreference*>& into)
{
    if (Entry* page = findPage(path, false))
        for (const auto& child : page->children)
            if (child->preference)
                into.push_back(child->preference);
    return !into.empty();
}

void GPreferenceManager::walk(Entry& entry, std::vector<Entry*>& into)
{
    into.push_back(&entry);
    for (const auto& child : entry.children)
        walk(*child, into);
}

GPreference* GPreferenceManager::find(const char* section, const char* key) const
{
    std::vector<Entry*> all;
    walk(const_cast<Entry&>(root_), all);
    for (Entry* entry : all)
        if (entry->preference && std::strcmp(entry->preference->getSection().getText(), section) == 0 &&
            std::strcmp(entry->preference->getKey().getText(), key) == 0)
            return entry->preference;
    return nullptr;
}

int32_t GPreferenceManager::countPreferences() const
{
    std::vector<Entry*> all;
    walk(const_cast<Entry&>(root_), all);
    int32_t count = 0;
    for (Entry* entry : all)
        count += entry->preference ? 1 : 0;
    return count;
}

GPreference* GPreferenceManager::getPreference(int32_t index) const
{
    std::vector<Entry*> all;
    walk(const_cast<Entry&>(root_), all);
    for (Entry* entry : all)
        if (entry->preference && index-- == 0)
            return entry->preference;
    return nullptr;
}

const char* GPreferenceManager::getPagePath(int32_t index) const
{
    std::vector<Entry*> all;
    walk(const_cast<Entry&>(root_), all);
    for (Entry* entry : all) {
        if (!entry->preference || index-- > 0)
            continue;
        const Entry* top = entry->parent;
        while (top && top->parent && top->parent->parent)
            top = top->parent;
        return top && top->parent ? top->name.c_str() : "";
    }
    return "";
}

void GPreferenceManager::loadAll()
{
    std::vector<Entry*> all;
    walk(root_, all);
    for (Entry* entry : all)
        if (entry->preference)
            entry->preference->loadDefaults();
}

void GPreferenceManager::saveAll()
{
    std::vector<Entry*> all;
    walk(root_, all);
    for (Entry* entry : all)
        if (entry->preference)
            entry->preference->saveDefaults();
}

bool GPreferenceManager::store(FAttributes& attributes)
{
    std::vector<Entry*> all;
    walk(root_, all);
    CmCString name;
    for (Entry* entry : all)
        if (entry->preference && entry->preference->getStateName(name))
            attributes.setObjectState(name.getText(), *entry->preference);
    return true;
}

bool GPreferenceManager::restore(FAttributes& attributes)
{
    std::vector<Entry*> all;
    walk(root_, all);
    CmCString name;
    for (Entry* entry : all)
        if (entry->preference && entry->preference->getStateName(name))
            attributes.getObjectState(name.getText(), *entry->preference);
    return true;
}

std::vector<GPreferenceManager::Entry*> GPreferenceManager::countableEntries()
{
    std::vector<Entry*> all, countable;
    walk(root_, all);
    for (Entry* entry : all)
        if (entry->isCountable())
            countable.push_back(entry);
    return countable;
}

std::string GPreferenceManager::pathText(const Entry* entry)
{
    std::string text;
    for (; entry && entry->parent; entry = entry->parent)
        text = text.empty() ? entry->name : entry->name + "-" + text;
    return text;
}

void GPreferenceManager::setEditorRunner(EditorRunner runner) { gRunner = runner ? runner : runEditor; }

void GPreferenceManager::showEditor(const char* pathText)
{
    GPreferenceManager* manager = get();
    if (!manager)
        return;
    int32_t index = -1;
    if (pathText && *pathText) {
        const std::vector<Entry*> countable = manager->countableEntries();
        for (size_t i = 0; i < countable.size(); ++i)
            if (CmCString(GPreferenceManager::pathText(countable[i]).c_str()).compare(pathText) == 0) {
                index = int32_t(i);
                break;
            }
    }
    gRunner(*manager, index);
}
