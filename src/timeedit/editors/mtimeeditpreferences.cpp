// MTimeEditController's start-up: the editors' preferences "Delete Overlaps" and "Link Editors",
// the "Open/Close Editor" key (Return), the settings section of multi-part editors and the info
// line factory that the info line's class installs.
#include "engine/meventeditmethods.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/finitializer.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/app/gprefboolvalue.h"
#include "frame/graphed/app/gpreference.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/gui/core/ukeytable.h"
#include "timeedit/editors/mtimeeditcontroller.h"

namespace {

bool deleteOverlaps = false;
bool linkEditors = false;
MTimeEditController::InfoViewFactory infoViewFactory = nullptr;

UTranslatableString deleteOverlapsTitle("Delete Overlaps");
UTranslatableString linkEditorsTitle("Link Editors");
UTranslatableString editingPage("Editing");

constexpr const char* kSection = "PEventEdit";
constexpr int32_t kGeneralGroup = 0;

bool startEditorController() { return MTimeEditController::registerEditorCommands(); }

FInitializer editorControllerStartup(startEditorController, "MTimeEditController");

} // namespace

bool MTimeEditController::isDeleteOverlaps() { return deleteOverlaps; }
bool MTimeEditController::isLinkEditors() { return linkEditors; }
void MTimeEditController::setDeleteOverlaps(bool on) { deleteOverlaps = on; }
void MTimeEditController::setLinkEditors(bool on) { linkEditors = on; }

void MTimeEditController::setInfoViewFactory(InfoViewFactory factory) { infoViewFactory = factory; }

UView* MTimeEditController::createInfoView(const URect& rect)
{
    return infoViewFactory ? infoViewFactory(rect, *this) : PTimeEditController::createInfoView(rect);
}

bool MTimeEditController::registerEditorCommands()
{
    static const GCommandTableRow kRows[] = {
        {"Edit", "Open/Close Editor", {0, UKeys::kReturn, 0}},
    };
    GCommandManager::get().registerCommands(kRows, int32_t(sizeof kRows / sizeof kRows[0]));
    // The engine's edit methods read the flag as it changes.
    MEventEditMethods::attachDeleteOverlaps(&deleteOverlaps);
    FDefaultPool* pool = FDefaultPool::get();
    if (FDefaults* settings = pool ? pool->getSection("MTimeEditController", 0, true) : nullptr)
        PTimeEditController::registerDefaults(settings, 0);
    GPreferenceManager* manager = GPreferenceManager::get();
    if (!manager)
        return true;
    struct Entry {
        UTranslatableString* title;
        const char* key;
        bool* flag;
    };
    const Entry entries[] = {
        {&deleteOverlapsTitle, "Delete Overlaps", &deleteOverlaps},
        {&linkEditorsTitle, "Link Editors", &linkEditors},
    };
    for (const Entry& entry : entries) {
        if (manager->find(kSection, entry.key))
            continue;
        auto* preference = new GPrefBoolValue(entry.title, entry.flag);
        preference->setGroup(kGeneralGroup);
        preference->setStorageKey(kSection, entry.key);
        manager->addPreference(preference, editingPage.getText(), 0);
    }
    return true;
}
