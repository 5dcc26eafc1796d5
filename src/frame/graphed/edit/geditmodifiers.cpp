// The categories of edit modifiers, the global pool, and their storage as attribute sets.
#include "frame/graphed/edit/geditmodifiers.h"

#include <algorithm>
#include <cstring>

#include "frame/base/fclass.h"
#include "frame/gui/core/uctrler.h"
#include "frame/storage/fattributes.h"

OX_REGISTER_CLASS(GEditModifiers, 0)
OX_REGISTER_CLASS(GEditModifierPool, 0)

namespace {

// Installed by the application framework to register the preference page; null until then.
void (*firstCategoryHook)() = nullptr;

// The storage text of a combination: "Shift+Ctrl+Alt+Meta" for the bits present, "none" for 0.
const char* storageText(int64_t combination)
{
    const int32_t bits = static_cast<int32_t>(combination);
    return bits == 0 ? "none" : UController::getModifierText(bits);
}

} // namespace

void GEditModifierPool::setFirstCategoryHook(void (*hook)()) { firstCategoryHook = hook; }

bool GEditModifiers::setModifier(const char* action, int32_t combination)
{
    const char* name = action ? action : "";
    auto at = std::lower_bound(actions_.begin(), actions_.end(), name,
                               [](const Action& a, const char* n) { return std::strcmp(a.name.getText(), n) < 0; });
    if (at != actions_.end() && std::strcmp(at->name.getText(), name) == 0)
        at->combination = combination;
    else
        actions_.insert(at, Action{CmCString(name), combination});
    return true;
}

int32_t GEditModifiers::getModifier(const char* action) const
{
    for (const Action& a : actions_)
        if (action && std::strcmp(a.name.getText(), action) == 0)
            return static_cast<int32_t>(a.combination);
    return 0;
}

const char* GEditModifiers::getActionName(int32_t index) const
{
    if (index < 0 || index >= countActions())
        return nullptr;
    const char* name = actions_[static_cast<size_t>(index)].name.getText();
    return name ? name : "";
}

int32_t GEditModifiers::getModifierAt(int32_t index) const
{
    return index < 0 || index >= countActions() ? 0 : static_cast<int32_t>(actions_[static_cast<size_t>(index)].combination);
}

bool GEditModifiers::setModifierAt(int32_t index, int32_t combination)
{
    if (index < 0 || index >= countActions())
        return false;
    actions_[static_cast<size_t>(index)].combination = combination;
    return true;
}

bool GEditModifiers::store(FAttributes& attributes)
{
    for (const Action& a : actions_)
        attributes.setCString(a.name.getText(), storageText(a.combination));
    return true;
}

bool GEditModifiers::restore(FAttributes& attributes)
{
    for (Action& a : actions_)
        if (const char* text = attributes.getCString(a.name.getText()))
            a.combination = UController::parseModifierText(text);
    return true;
}

GEditModifierPool::GEditModifierPool(const GEditModifierPool& other) : FShared(other)
{
    for (GEditModifiers* category : other.categories_)
        categories_.push_back(static_cast<GEditModifiers*>(category->clone()));
}

GEditModifierPool::~GEditModifierPool() { removeAll(); }

GEditModifierPool& GEditModifierPool::getGlobal()
{
    // Made on first use and kept to the end of the process, so that start-up registrations made
    // during static initialisation find it.
    static GEditModifierPool* global = new GEditModifierPool;
    return *global;
}

GEditModifiers* GEditModifierPool::findModifiers(const char* name) const
{
    for (GEditModifiers* category : categories_)
        if (name && std::strcmp(category->getName() ? category->getName() : "", name) == 0)
            return category;
    return nullptr;
}

GEditModifiers* GEditModifierPool::getModifiersAt(int32_t index) const
{
    return index < 0 || index >= getCount() ? nullptr : categories_[static_cast<size_t>(index)];
}

void GEditModifierPool::addModifiers(GEditModifiers* category)
{
    if (!category)
        return;
    if (this == &getGlobal() && categories_.empty() && firstCategoryHook)
        firstCategoryHook();
    categories_.push_back(category);
}

void GEditModifierPool::removeAll()
{
    for (GEditModifiers* category : categories_)
        category->release();
    categories_.clear();
}

bool GEditModifierPool::store(FAttributes& attributes)
{
    for (GEditModifiers* category : categories_)
        attributes.setObjectState(category->getName(), *category);
    return true;
}

bool GEditModifierPool::restore(FAttributes& attributes)
{
    for (GEditModifiers* category : categories_)
        if (!attributes.getObjectState(category->getName(), *category)) {
            // A category missing from the file keeps its values.
        }
    return true;
}
