// The window factories of the project window and of its pool, marker, master track and notepad
// windows, the layout a project carries applied at its window's first activation, and the project
// window's default settings.
#include <cstring>

#include "engine/mproject.h"
#include "engine/mroot.h"
#include "engine/mtempotrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/finitializer.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/base/uskindelegate.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uview.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/core/uwindowfactory.h"
#include "frame/gui/core/uwindowmanager.h"
#include "frame/gui/skinned/utexteditorwindow.h"
#include "marker/pmarkerdevice.h"
#include "media/ppool.h"
#include "media/ui/ppoolwindow.h"
#include "project/parrange.h"
#include "project/parrwind.h"
#include "project/parrwindow.h"
#include "project/pprojectlayout.h"
#include "timeedit/editors/mtimeeditcontroller.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/rows/ptracklist.h"
#include "transport/tempoeditor/pmastereditor.h"

namespace {

// The root's attribute that holds the notepad text.
constexpr uint32_t kArrWindFactoriesNotepadId = ('N' << 24) | ('P' << 16) | ('a' << 8) | 'd';

// A null model stands for the active project; anything but a project root for none.
MRoot* resolveRoot(CmObject* model)
{
    if (model)
        return fCast<MRoot>(model);
    MProject* project = MProject::getInstance();
    return project ? project->getActiveRoot() : nullptr;
}

// Asks the window whether it shows the model.
bool showsModel(UWindow* window, CmObject* model)
{
    if (!window || !model)
        return false;
    FRef<FMessage> compare = FRef<FMessage>::adopt(new FMessage("ModelCompare"));
    compare->setObject("Model", model, false);
    return window->handleMessage(*compare) == 1;
}

UWindow* findShowing(const char* className, CmObject* model)
{
    UDesktop* desktop = UDesktop::get();
    return desktop && model ? desktop->findWindow(className, model) : nullptr;
}

CmObject* notepadOf(MRoot* root)
{
    const FIntIDAttribute* entry = root ? root->getAttributes().find(kArrWindFactoriesNotepadId) : nullptr;
    return entry ? entry->getObject() : nullptr;
}

bool hasClassName(CmObject* object, const char* name)
{
    return object && std::strcmp(object->getClassName(), name) == 0;
}

// The project window itself. It is made with its project, so restoring a layout only finds it;
// and since it is never one of the windows a layout closes, it answers no project as its own.
class MArrangeWindowFactory : public UWindowFactory {
public:
    const char* getFactoryID() const override { return PArrangeController::kSettingsKey; }
    bool ownsWindow(UWindow* window) override { return findArrangeController(window) != nullptr; }
    bool belongsTo(UWindow*, CmObject*) override { return false; }
    UWindow* createWindow(CmObject* model) override
    {
        MRoot* root = resolveRoot(model);
        return root ? findShowing("UWindow", root->getDocument()) : nullptr;
    }
    // A layout made for one project keeps that project's window only: another project's state
    // would otherwise be restored into this project's window.
    bool storeWindow(UWindow* window, FAttributes& attributes, CmObject* model) override
    {
        if (model) {
            MRoot* root = resolveRoot(model);
            if (!root || !showsModel(window, root->getDocument()))
                return false;
        }
        return UWindowFactory::storeWindow(window, attributes, model);
    }
};

// A window opened by the project window for one object of its root.
class CompanionWindowFactory : public UWindowFactory {
public:
    CompanionWindowFactory(const char* id, const char* windowClass, int32_t kind)
        : id_(id), windowClass_(windowClass), kind_(kind)
    {
    }
    const char* getFactoryID() const override { return id_; }
    bool belongsTo(UWindow* window, CmObject* model) override
    {
        MRoot* root = resolveRoot(model);
        return root && showsModel(window, modelOf(root));
    }
    UWindow* createWindow(CmObject* model) override
    {
        MRoot* root = resolveRoot(model);
        if (!root)
            return nullptr;
        if (UWindow* open = findShowing(windowClass_, modelOf(root)))
            return open;
        PArrangeController* arrange = findArrangeControllerForRoot(model);
        // The layout shows the window once it has restored its state.
        return arrange ? fCast<UWindow>(arrange->openWindow(kind_, false)) : nullptr;
    }
    bool storeWindow(UWindow* window, FAttributes& attributes, CmObject* model) override
    {
        return belongsTo(window, model) && UWindowFactory::storeWindow(window, attributes, model);
    }

protected:
    virtual CmObject* modelOf(MRoot* root) = 0;

private:
    const char* id_;
    const char* windowClass_;
    int32_t kind_;
};

class PPoolWindowFactory : public CompanionWindowFactory {
public:
    PPoolWindowFactory() : CompanionWindowFactory("PPoolWindow", "PPoolWindow", PArrangeController::kPoolWindow) {}
    bool ownsWindow(UWindow* window) override { return hasClassName(window, "PPoolWindow"); }
    bool belongsTo(UWindow* window, CmObject* model) override
    {
        auto* poolWindow = fCast<PPoolWindow>(window);
        MRoot* root = resolveRoot(model);
        return poolWindow && root && root->getPool() && poolWindow->getPool() == root->getPool();
    }

protected:
    CmObject* modelOf(MRoot* root) override { return root->getPool(); }
};

class PMarkerWindowFactory : public CompanionWindowFactory {
public:
    PMarkerWindowFactory() : CompanionWindowFactory("PMarkerWindow", "UWindow", PArrangeController::kMarkerWindow) {}
    // The marker view may sit as the first view inside a window of another class.
    bool ownsWindow(UWindow* window) override
    {
        return window && (hasClassName(window, "PMarkerWindow") || hasClassName(window->getFirstView(), "PMarkerWindow"));
    }

protected:
    CmObject* modelOf(MRoot* root) override { return root->getMarkerDevice(); }
};

class PMasterTrackEditorFactory : public CompanionWindowFactory {
public:
    PMasterTrackEditorFactory()
        : CompanionWindowFactory("PMasterTrackEditor", "UWindow", PArrangeController::kMasterTrackWindow)
    {
    }
    bool ownsWindow(UWindow* window) override
    {
        USkinDelegate* delegate = window ? window->getController() : nullptr;
        auto* editor = delegate ? fCast<MTimeEditController>(delegate->getOwner()) : nullptr;
        return editor && hasClassName(editor->getActiveUnit(), "PMasterTrackEditController");
    }

protected:
    CmObject* modelOf(MRoot* root) override { return root->getTempoTrack(); }
};

class PNotepadWindowFactory : public CompanionWindowFactory {
public:
    PNotepadWindowFactory()
        : CompanionWindowFactory("Notepad", "UTextEditorWindow", PArrangeController::kNotepadWindow)
    {
    }
    bool ownsWindow(UWindow* window) override { return fCast<UTextEditorWindow>(window) != nullptr; }
    bool belongsTo(UWindow* window, CmObject* model) override
    {
        return fCast<UTextEditorWindow>(window) && CompanionWindowFactory::belongsTo(window, model);
    }

protected:
    // Without a notepad there is nothing to find; opening it through the project window makes one.
    CmObject* modelOf(MRoot* root) override { return notepadOf(root); }
};

// Static objects: constructing them registers them with the window manager.
MArrangeWindowFactory arrangeWindowFactory;
PPoolWindowFactory poolWindowFactory;
PMarkerWindowFactory markerWindowFactory;
PMasterTrackEditorFactory masterTrackEditorFactory;
PNotepadWindowFactory notepadWindowFactory;

bool registerArrangeWindowDefaults()
{
    FDefaultPool* pool = FDefaultPool::get();
    FDefaults* settings = pool ? pool->getSection(PArrangeController::kSettingsKey, 0, true) : nullptr;
    if (!settings)
        return true;
    settings->setDefaultInt("Show Info", 1);
    settings->setDefaultInt("Show Inspector", 1);
    settings->setDefaultInt("Snap State", 1);
    settings->setDefaultInt("Auto Scroll OnOff", 1);
    settings->setDefaultInt("Snap Mode", 0);
    settings->setDefaultDouble("Window Zoom Factor", 1.0 / 15.0);
    PTimeScale::registerSnapModeDefaults(settings);
    return true;
}

FInitializer arrangeWindowDefaults(registerArrangeWindowDefaults, "PArrangeController", "PTimeEditController");

} // namespace

PArrangeController* findArrangeControllerForRoot(CmObject* model)
{
    MRoot* root = resolveRoot(model);
    return root ? findArrangeController(findShowing("UWindow", root->getDocument())) : nullptr;
}

bool applyProjectLayoutToWindow(PArrangement& document)
{
    MRoot* root = document.getRoot();
    const FIntIDAttribute* entry = root ? root->getAttributes().find(PProjectLayout::kAttributeId) : nullptr;
    auto* stored = entry ? fCast<PProjectLayout>(entry->getObject()) : nullptr;
    auto* window = fCast<UWindow>(document.getWindow());
    if (!stored || !stored->getLayout() || !window)
        return false;
    return UWindowManager::getInstance().applyLayout(window, root, stored->getLayout());
}

bool PArrangeController::getPreferredSize(int32_t& minHeight, int32_t& minWidth)
{
    minHeight = 293;
    minWidth = 500;
    return true;
}

void PArrangeController::applyProjectLayout()
{
    MRoot* root = trackList_ ? trackList_->getRoot() : nullptr;
    const FIntIDAttribute* entry = root ? root->getAttributes().find(PProjectLayout::kAttributeId) : nullptr;
    auto* stored = entry ? fCast<PProjectLayout>(entry->getObject()) : nullptr;
    if (!stored || !stored->getLayout())
        return;
    UController* controller = UController::get();
    if (controller)
        controller->setWaitCursor(true);
    // Taken off the root first: applying activates windows again, and the layout is applied once.
    FRef<PProjectLayout> layout = FRef<PProjectLayout>::retain(stored);
    (void)root->getAttributes().setObject(PProjectLayout::kAttributeId, nullptr, FIntIDAttributeTable::kOwned);
    (void)UWindowManager::getInstance().restoreLayout(layout->getLayout(), root);
    if (controller)
        controller->setWaitCursor(false);
}
