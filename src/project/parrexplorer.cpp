// The project browser window and its controller.
#include "project/parrexplorer.h"

#include <cstdio>
#include <string>

#include "collect/cmarray.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/edit/geditctrler.h"
#include "frame/graphed/edit/gtreeselection.h"
#include "frame/graphed/edit/gtreeview.h"
#include "frame/graphed/edit/gtreeviewer.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/trees/gtree.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"
#include "project/parrbrowselink.h"
#include "project/parrinformer.h"
#include "timeedit/editors/ptimescale.h"
#include "transport/ttimedomainvalue.h"

OX_REGISTER_CLASS(PArrExplorerController, 0)
OX_REGISTER_CLASS(PArrExplorer, 0)

namespace {

UTranslatableString gProjectStructure("Project Structure"), gBrowseTitle("Browse Project - %s");

FDefaults* settings()
{
    FDefaultPool* pool = FDefaultPool::get();
    return pool ? pool->getSection(PArrInformer::kSection, PArrInformer::kSectionVersion, true) : nullptr;
}

} // namespace

// ---- The controller ----

PArrExplorerController::PArrExplorerController(MRoot* root, PTimeScale* timeScale)
    : root_(FRef<MRoot>::retain(root)), timeScale_(timeScale)
{
}

PArrExplorerController::~PArrExplorerController()
{
    listen(false);
    if (FDefaults* section = settings())
        section->setInt("Sync Selection", syncSelection_ ? 1 : 0);
    for (UValue* value : {expandAllValue_.get(), collapseAllValue_.get(), addValue_.get(), syncValue_.get()})
        if (value)
            value->setTarget(nullptr, value->getTag());
}

bool PArrExplorerController::getTitle(CmCString& out)
{
    std::string title = gBrowseTitle.getText();
    const size_t at = title.find("%s");
    if (at != std::string::npos)
        title.replace(at, 2, root_ && root_->getName() ? root_->getName() : "");
    out.assign(title.c_str());
    return true;
}

GTreeViewer* PArrExplorerController::getTreeViewer() const
{
    for (int32_t i = 0; getFrame() && i < countViews(); ++i)
        if (auto* viewer = fCast<GTreeViewer>(getView(i)); viewer && !viewer->isKindOf<GFolderViewer>())
            return viewer;
    return nullptr;
}

GFolderViewer* PArrExplorerController::getFolderViewer() const
{
    for (int32_t i = 0; getFrame() && i < countViews(); ++i)
        if (auto* viewer = fCast<GFolderViewer>(getView(i)))
            return viewer;
    return nullptr;
}

UView* PArrExplorerController::createView(const URect& rect)
{
    if (!root_)
        return nullptr;
    auto* frame = new GEditFrame(rect, this);
    setFrame(frame);
    auto* tree = new GTree(nullptr, new PArrBrowseLink(nullptr, root_.get(), 0), GTree::kAdoptsObjects | GTree::kSorting);
    informer_ = new PArrInformer(tree, root_.get(), false);

    UIWizard* wizard = UIWizard::getInstance();
    UView* left = wizard->createView("BrowserToolbarLeft", this, nullptr);
    UView* right = wizard->createView("BrowserToolbarRight", this, nullptr);
    const int32_t margin = UScheme::getDefaultScheme() ? UScheme::getDefaultScheme()->getMetric(0) : 4;
    URect inner(0, 0, rect.getWidth(), rect.getHeight());
    inner.inset(margin, margin);
    if (left)
        inner.top += left->getHeight() - margin;
    auto* explorer = new GExplorerView(inner, informer_, gProjectStructure.getText(), true, 210, 16);
    explorer->setAttachment(0xF00);
    frame->addView(explorer);
    addView(explorer->getTreeView()->getTreeViewer());
    addView(explorer->getFolderView()->getFolderViewer());
    if (left)
        frame->addView(left);
    if (right)
        frame->addView(right);
    informer_->release(); // the views hold it
    tree->release();

    FDefaults* section = settings();
    syncSelection_ = section && section->getInt("Sync Selection") != 0;
    if (syncSelection_) {
        if (syncValue_)
            syncValue_->setValue(1);
        loadTrackEntries();
        showProjectSelection();
        listen(true);
    }
    return frame;
}

bool PArrExplorerController::removeView(GViewer* viewer)
{
    if (listening_ && viewer && viewer->getSelection())
        viewer->getSelection()->removeDependent(this);
    return GEditUnitController::removeView(viewer);
}

UValue* PArrExplorerController::getValue(const char* name)
{
    if (!name || !informer_)
        return nullptr;
    auto make = [](FRef<UValue>& slot, CmObject* target, int32_t tag) {
        if (!slot) {
            slot = FRef<UValue>::adopt(new UIntValue(0, 1));
            slot->setTarget(target, tag);
        }
        return slot.get();
    };
    const std::string key = name;
    if (key == "collapseAll")
        return make(collapseAllValue_, informer_, PArrInformer::kCollapseAllTag);
    if (key == "expandAll")
        return make(expandAllValue_, informer_, PArrInformer::kExpandAllTag);
    if (key == "add")
        return make(addValue_, informer_, PArrInformer::kAddTag);
    if (key == "sync")
        return make(syncValue_, this, kSyncTag);
    if (key == "insert") {
        if (!insertValue_) {
            insertValue_ = FRef<UStringListValue>::adopt(new UStringListValue);
            informer_->setInsertValue(insertValue_.get());
        }
        return insertValue_.get();
    }
    if (key == "filter") {
        if (!filterValue_) {
            filterValue_ = FRef<UStringListValue>::adopt(new UStringListValue);
            informer_->setFilterValue(filterValue_.get());
        }
        return filterValue_.get();
    }
    return nullptr;
}

TTimeDomainValue* PArrExplorerController::getDisplayFormatValue()
{
    if (!displayFormatValue_ && informer_) {
        displayFormatValue_ = FRef<TTimeDomainValue>::adopt(new TTimeDomainValue(1, 1.0));
        if (timeScale_)
            displayFormatValue_->setDomain(timeScale_->getDomain());
        informer_->setDomainValue(displayFormatValue_.get());
    }
    return displayFormatValue_.get();
}

void PArrExplorerController::listen(bool on)
{
    if (on == listening_)
        return;
    for (int32_t i = 0; i < countViews(); ++i)
        if (GSelection* selection = getView(i) ? getView(i)->getSelection() : nullptr) {
            if (on)
                selection->addDependent(this);
            else
                selection->removeDependent(this);
        }
    listening_ = on;
}

CmObject* PArrExplorerController::projectWindow() const
{
    if (projectWindow_)
        return projectWindow_;
    UView* window = getWindow();
    return window ? window->getParent() : nullptr;
}

void PArrExplorerController::loadTrackEntries()
{
    GTreeViewer* viewer = getTreeViewer();
    GTree* tree = informer_ ? informer_->getTree() : nullptr;
    if (!viewer || !tree || !tree->getRoot())
        return;
    tree->buildSubEntries(tree->getRoot());
    for (GTreeEntry* track = tree->getRoot()->getFirstSubEntry(); track; track = track->nextSibling())
        tree->buildSubEntries(track);
}

void PArrExplorerController::selectInProject(CmContainer& entries)
{
    CmArray objects;
    for (int32_t i = 0; i < entries.getCount(); ++i)
        if (PArrBrowseLink* link = PArrInformer::linkOf(fCast<GTreeEntry>(entries.at(i))); link && link->getObject())
            objects.add(link->getObject());
    CmObject* target = projectWindow();
    if (objects.getCount() == 0 || !target)
        return;
    FMessage message("Select Objects");
    message.setObject("List", &objects, false);
    target->handleMessage(message);
}

void PArrExplorerController::showProjectSelection()
{
    GTreeViewer* treeViewer = getTreeViewer();
    GFolderViewer* folderViewer = getFolderViewer();
    GTree* tree = informer_ ? informer_->getTree() : nullptr;
    if (!treeViewer || !tree || !tree->getRoot())
        return;
    const bool wasListening = listening_;
    listen(false);
    std::vector<GTreeEntry*> found;
    int32_t deepest = -1;
    // Tracks and their direct children count; events inside parts do not.
    auto visit = [&](GTreeEntry* entry, auto&& self) -> void {
        for (GTreeEntry* child = entry->getFirstSubEntry(); child; child = child->nextSibling()) {
            PArrBrowseLink* link = PArrInformer::linkOf(child);
            PArrBrowseLink* parent = PArrInformer::linkOf(entry);
            const int32_t depth = child->getDepth();
            const bool considered = link && parent &&
                                    ((parent->getKind() != PArrBrowseLink::kSignature && parent->is(PArrBrowseLink::kTrack)) ||
                                     depth <= 1);
            if (considered && link->getObject() && link->getObject()->isSelected()) {
                if (found.empty() || depth > deepest) {
                    found.assign(1, child);
                    deepest = depth;
                } else if (child->getParent() == found.front()->getParent()) {
                    found.push_back(child);
                }
            }
            self(child, self);
        }
    };
    visit(tree->getRoot(), visit);
    if (!found.empty()) {
        PArrBrowseLink* first = PArrInformer::linkOf(found.front());
        if (first->getKind() != PArrBrowseLink::kSignature && first->is(PArrBrowseLink::kTrack)) {
            treeViewer->selectEntry(found.front(), false, true);
        } else {
            treeViewer->selectEntry(found.front()->getParent(), false, true);
            FDependencies::flushDeferred();
            if (folderViewer) {
                CmArray entries;
                for (GTreeEntry* entry : found)
                    entries.add(entry);
                folderViewer->selectEntries(entries, true);
            }
        }
    }
    listen(wasListening);
}

void PArrExplorerController::update(CmObject* sender, int32_t code)
{
    if (sender && syncValue_ && sender == syncValue_.get()) {
        syncSelection_ = syncValue_->getValue() != 0;
        if (syncSelection_) {
            if (GTreeViewer* viewer = getTreeViewer(); viewer && viewer->getTreeSelection())
                selectInProject(*viewer->getTreeSelection());
        }
        listen(syncSelection_);
        return;
    }
    if (auto* selection = fCast<GTreeSelection>(sender)) {
        // Only a selection the user made (its viewer has the focus) goes to the project.
        for (int32_t i = 0; i < countViews(); ++i)
            if (GViewer* viewer = getView(i); viewer && viewer->getSelection() == selection && viewer->hasFocus())
                selectInProject(*selection);
        return;
    }
    GEditUnitController::update(sender, code);
}

int32_t PArrExplorerController::handleMessage(FMessage& message)
{
    if (message.isName("Selection Changed")) {
        if (message.getObject("Model") != root_.get())
            return 0;
        UView* window = getWindow();
        if (syncSelection_ && window && UDesktop::getFrontWindow() != window)
            showProjectSelection();
        return 1;
    }
    if (message.isName("ModelCompare"))
        return message.getObject("Model") == root_.get() ? 1 : 0;
    return GEditUnitController::handleMessage(message);
}

// ---- The window ----

PArrExplorer::PArrExplorer(MRoot* root, PTimeScale* timeScale)
    : UDocWindow(URect(100, 100, 1000, 600), 0x438FF, nullptr)
{
    setName("browser");
    // The ground around the tool bars and panes is the skin's, not the bare window's.
    if (UScheme* scheme = UScheme::getDefaultScheme())
        scheme->applyBackground(*this, UScheme::findColorIndex("windowback"));
    auto* controller = new GEditController;
    auto* unit = new PArrExplorerController(root, timeScale);
    controller->addUnit(unit);
    if (root && root->getActionProcessor()) {
        // Undo and redo in the browser act on the project's history.
        root->getActionProcessor()->retain();
        controller->setActionProcessor(root->getActionProcessor());
    }
    setController(controller);
    controller->release(); // the window holds its delegate
    URect client;
    getBounds(client);
    UView* frame = controller->createFrame(client);
    frame->setAttachment(0xF00);
    addView(frame);
    CmCString title;
    unit->getTitle(title);
    setName(title.getText() ? title.getText() : "");
    URect limits;
    getSizeLimits(limits);
    limits.left = kMinimumWidth;
    setSizeLimits(limits);
}

PArrExplorerController* PArrExplorer::getExplorerController() const
{
    auto* controller = getController() ? fCast<GEditController>(getController()->getOwner()) : nullptr;
    return controller ? fCast<PArrExplorerController>(controller->getUnit(0)) : nullptr;
}
