// The windows browser: the desktop's window tree, its button column and commands, and the window
// and dialog that hold it.
#include "frame/graphed/app/gwindowsbrowser.h"

#include <algorithm>

#include "collect/cmlinkedlist.h"
#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/finitializer.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/app/uonlinehelp.h"
#include "frame/graphed/edit/gtreeview.h"
#include "frame/graphed/edit/gtreeviewer.h"
#include "frame/gui/controls/udialogcontrol.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindowplane.h"
#include "frame/gui/skinned/uoptiontoggle.h"
#include "frame/trees/gtree.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(GWindowsInformer, 0)
OX_REGISTER_CLASS(GWindowsBrowserView, 0)
OX_REGISTER_CLASS(GWindowsBrowserWindow, 0)
OX_REGISTER_CLASS(GWindowsBrowserDialog, 0)

namespace {
UTranslatableString gSelected("Selected");
UTranslatableString gCascaded("Cascaded");
UTranslatableString gAll("All");
UTranslatableString gMode("Mode");
UTranslatableString gActivate("Activate");
UTranslatableString gMinimize("Minimize");
UTranslatableString gRestore("Restore");
UTranslatableString gCloseWindows("Close Windows");
UTranslatableString gWindows("Windows");
UTranslatableString gWindowsBrowserOk("OK");

constexpr int32_t kInformerFlags = 3;
constexpr uint32_t kTreeFlags = 314;
constexpr int32_t kTreeScrollFlags = 19;
constexpr int32_t kTreeInset = 16;
constexpr int32_t kFill = 0xF00;
constexpr int32_t kButtonAttachment = 0x700;
constexpr int32_t kWindowStyle = 0x420F3;
constexpr int32_t kDialogStyle = 0x2000;
constexpr int32_t kDefaultSize = 350;
constexpr int32_t kMaxSize = 1000;
constexpr const char* kHelpTopic = "window/windows";

// Planes whose windows the browser lists; popups (menus, tips) come and go by themselves.
constexpr int32_t kListedPlanes[] = {UDesktop::kNormalPlane, UDesktop::kPanelPlane, UDesktop::kFullScreenPlane,
                                     UDesktop::kModalPlane};

bool setDefaults()
{
    if (FDefaultPool* pool = FDefaultPool::get())
        if (FDefaults* section = pool->getSection(GWindowsBrowserWindow::kSection, 0, true)) {
            section->setDefaultInt("Width", kDefaultSize);
            section->setDefaultInt("Height", kDefaultSize);
            section->setDefaultInt("XPos", -1);
            section->setDefaultInt("YPos", -1);
        }
    return true;
}
FInitializer gWindowsBrowserDefaults(setDefaults, "GWindowsBrowser");

int32_t windowsBrowserMetric(UView& view, int32_t index) { return view.getScheme()->getMetric(index); }

// Expands every entry, also those that appear only when their parent is expanded.
void expandAll(GTree& tree)
{
    int32_t count = -1;
    while (count != tree.countEntries(1)) {
        count = tree.countEntries(1);
        tree.setAllExpanded(true);
    }
}

// Minimises or restores a window; cascaded, the windows it owns follow it.
void minimizeWindow(UWindow* window, bool minimized, bool cascaded)
{
    if (!window)
        return;
    window->minimize(minimized);
    if (cascaded)
        for (UWindow* owned : window->getChildWindows())
            minimizeWindow(owned, minimized, true);
}

// False for a window that closed meanwhile (as one owned by a window closed before it).
bool isOnDesktop(UWindow* window)
{
    UDesktop* desktop = UDesktop::get();
    if (!desktop)
        return false;
    for (int32_t plane = 0; plane < UDesktop::kPlaneCount; ++plane)
        if (UWindowPlane* windowPlane = desktop->getPlane(plane); windowPlane && windowPlane->hasWindow(window))
            return true;
    return false;
}

// One button of the column, bound to the view under its tag; r moves down past it.
UTextButton* addButton(UView& parent, URect& r, int32_t tag, const char* title, int32_t step)
{
    auto* button = new UTextButton(r, 0, nullptr, title);
    button->setTarget(&parent, tag);
    button->setAttachment(kButtonAttachment);
    parent.addView(button);
    r.offset(0, r.getHeight() + step);
    return button;
}
} // namespace

// ---- GWindowsInformer ---------------------------------------------------------------------------

GWindowsInformer::GWindowsInformer()
    : GTreeInformer(FRef<GTree>::adopt(new GTree(nullptr, UDesktop::get(), 0)).get(), kInformerFlags),
      desktop_(UDesktop::get())
{
    if (getTree())
        expandAll(*getTree());
    if (desktop_)
        desktop_->addDependent(this);
}

GWindowsInformer::~GWindowsInformer()
{
    if (desktop_ && desktop_ == UDesktop::get())
        desktop_->removeDependent(this);
}

const char* GWindowsInformer::getText(CmObject* object)
{
    auto* window = fCast<UWindow>(object);
    return window ? window->getName() : nullptr;
}

int32_t GWindowsInformer::getIcon(CmObject*, bool, UBitmap*& icon)
{
    icon = nullptr;
    return -1;
}

bool GWindowsInformer::canHaveSubEntries(CmObject* object) { return object && object->isKindOf<UWindow>(); }

std::vector<UWindow*> GWindowsInformer::getTopWindows()
{
    std::vector<UWindow*> windows;
    UDesktop* desktop = UDesktop::get();
    if (!desktop)
        return windows;
    for (int32_t plane : kListedPlanes)
        if (UWindowPlane* windowPlane = desktop->getPlane(plane))
            for (UWindow* window : windowPlane->getWindows())
                if (!window->getOwnerWindow())
                    windows.push_back(window);
    return windows;
}

bool GWindowsInformer::getSubObjects(CmObject* object, CmContainer& out, int32_t& hints)
{
    hints = 0x2; // the desktop's order is the order shown
    if (object && object == desktop_) {
        for (UWindow* window : getTopWindows())
            out.add(window);
        return true;
    }
    auto* window = fCast<UWindow>(object);
    if (!window)
        return false;
    for (UWindow* owned : window->getChildWindows())
        out.add(owned);
    return true;
}

bool GWindowsInformer::onEntryClick(GTreeEntry* entry, const URect&, int32_t, UView* view, int32_t kind)
{
    auto* window = entry ? fCast<UWindow>(entry->getDataObject()) : nullptr;
    if (kind != 1 || !window || window == desktop_)
        return false;
    window->bringToFront();
    if (UController* controller = UController::get())
        controller->setFocusView(countViews() > 0 ? getView(0) : view);
    return true;
}

void GWindowsInformer::update(CmObject* sender, int32_t code)
{
    if (sender && sender == desktop_) {
        rebuild();
        return;
    }
    GTreeInformer::update(sender, code);
}

void GWindowsInformer::rebuild()
{
    GTree* tree = getTree();
    if (!tree)
        return;
    for (int32_t i = 0; i < countViews(); ++i)
        if (auto* viewer = fCast<GTreeViewer>(getView(i)))
            viewer->selectEntry(nullptr, true, false);
    tree->resetEntries();
    expandAll(*tree);
    for (int32_t i = 0; i < countViews(); ++i)
        if (auto* viewer = fCast<GTreeViewer>(getView(i))) {
            viewer->updateLayout();
            viewer->invalidate();
        }
}

std::vector<UWindow*> GWindowsInformer::getSelectedWindows()
{
    CmLinkedList entries;
    collectSelection(entries, false, nullptr);
    std::vector<UWindow*> windows;
    for (int32_t i = 0; i < entries.getCount(); ++i) {
        auto* entry = static_cast<GTreeEntry*>(entries.at(i));
        if (auto* window = fCast<UWindow>(entry->getDataObject()); window && window != desktop_)
            windows.push_back(window);
    }
    return windows;
}

std::vector<UWindow*> GWindowsInformer::getAllWindows()
{
    std::vector<UWindow*> windows;
    if (!getTree())
        return windows;
    for (GTreeIterator it(getTree(), GTreeIterator::kRecursive | 1); !it.isDone();) {
        GTreeEntry* entry = it.next();
        if (auto* window = entry ? fCast<UWindow>(entry->getDataObject()) : nullptr; window && window != desktop_)
            windows.push_back(window);
    }
    return windows;
}

// ---- GWindowsBrowserView ------------------------------------------------------------------------

GWindowsBrowserView::GWindowsBrowserView(const URect& rect) : UView(rect, nullptr)
{
    const int32_t m = windowsBrowserMetric(*this, 0);
    const int32_t w = static_cast<int32_t>(windowsBrowserMetric(*this, 2) * 1.5);
    const int32_t h = windowsBrowserMetric(*this, 1);
    URect bounds;
    getBounds(bounds);
    bounds.inset(m, m);

    informer_ = FRef<GWindowsInformer>::adopt(new GWindowsInformer());
    URect treeRect(bounds);
    treeRect.right -= m + w;
    treeView_ = new GTreeView(treeRect, informer_.get(), kTreeFlags, kTreeScrollFlags, kTreeInset);
    addView(treeView_);

    URect r(bounds.right - w, bounds.top, bounds.right, bounds.top + h);
    addButton(*this, r, kOkTag, gWindowsBrowserOk.getText(), 2 * m);

    const char* modes[] = {gSelected.getText(), gCascaded.getText(), gAll.getText(), nullptr};
    modeValue_ = new UStringListValue(modes);
    URect menuRect(r.left, r.top, r.right, r.top + h - m / 2);
    auto* menu = new UOptionToggle(menuRect, 1, modeValue_, gMode.getText(), 3 * w / 4);
    modeValue_->release(); // the option menu holds it
    addView(menu);
    r.offset(0, menuRect.getHeight() + m);

    if (UWindow::getLayerClient())
        addButton(*this, r, kActivateTag, gActivate.getText(), m);
    addButton(*this, r, kMinimizeTag, gMinimize.getText(), m);
    addButton(*this, r, kRestoreTag, gRestore.getText(), m);
    addButton(*this, r, kCloseTag, gCloseWindows.getText(), m);

    if (UOnlineHelp::get()) {
        const URect helpRect(bounds.right - w, rect.getHeight() - m - h, bounds.right, rect.getHeight() - m);
        auto* help = new UHelpButton(helpRect, 0, nullptr, kHelpTopic);
        help->setAttachment(kButtonAttachment);
        addView(help);
    }
    autoSize(m, m);
    treeView_->setAttachment(kFill);
}

GWindowsBrowserView::~GWindowsBrowserView() = default;

int32_t GWindowsBrowserView::getMode() const { return modeValue_ ? modeValue_->getValue() : kSelected; }

void GWindowsBrowserView::update(CmObject* sender, int32_t code)
{
    auto* value = fCast<UValue>(sender);
    if (!value || code != 1)
        return;
    const int32_t tag = value->getTag();
    if (tag == kOkTag || tag == kCancelTag) {
        if (UView* window = getWindow(); window && window != this)
            window->update(sender, code);
        return;
    }
    runCommand(tag);
}

void GWindowsBrowserView::runCommand(int32_t tag)
{
    if (tag != kMinimizeTag && tag != kRestoreTag && tag != kCloseTag && tag != kActivateTag)
        return;
    if (!informer_)
        return;
    const int32_t mode = getMode();
    const bool cascaded = mode == kCascaded;
    // Closing a window closes the windows it owns and rebuilds the tree: every window is held
    // until the command has been through all of them.
    std::vector<UWindow*> chosen;
    if (tag == kCloseTag)
        chosen = mode == kAll ? GWindowsInformer::getTopWindows() : informer_->getSelectedWindows();
    else
        chosen = mode == kAll && tag != kActivateTag ? informer_->getAllWindows() : informer_->getSelectedWindows();
    std::vector<FRef<UWindow>> held;
    for (UWindow* window : chosen)
        held.push_back(fRetain(window));

    switch (tag) {
    case kCloseTag:
        UWindow::setCloseDuringModal(true); // the modal browser dialog must not stop these
        for (auto& window : held)
            if (isOnDesktop(window.get()))
                window->onCloseRequest();
        UWindow::setCloseDuringModal(false);
        break;
    case kActivateTag:
        if (!held.empty()) {
            held.front()->bringToFront();
            for (auto& window : held)
                minimizeWindow(window.get(), false, cascaded);
        }
        break;
    default:
        for (auto& window : held)
            minimizeWindow(window.get(), tag == kMinimizeTag, cascaded);
        break;
    }
    if (UController* controller = UController::get())
        controller->processPendingMessages();
}

// ---- GWindowsBrowserWindow ----------------------------------------------------------------------

GWindowsBrowserWindow::GWindowsBrowserWindow()
    : UDocWindow(URect(0, 0, kDefaultSize, kDefaultSize), kWindowStyle, gWindows.getText())
{
    UPoint client;
    getClientSize(client);
    view_ = new GWindowsBrowserView(URect(0, 0, client.x, client.y));
    view_->setAttachment(kFill);
    addView(view_);

    const int32_t m = windowsBrowserMetric(*this, 0);
    const int32_t w = static_cast<int32_t>(windowsBrowserMetric(*this, 2) * 1.5);
    const int32_t h = windowsBrowserMetric(*this, 1);
    setDefaults(); // also when the start-up initialisers have not run
    FDefaultPool* pool = FDefaultPool::get();
    FDefaults* section = pool ? pool->getSection(kSection, 0, true) : nullptr;
    if (!section || section->getInt("XPos") == -1) {
        center();
    } else {
        setPosition(UPoint(section->getInt("XPos"), section->getInt("YPos")));
        setClientSize(UPoint(section->getInt("Width"), section->getInt("Height")));
    }
    setSizeLimits(URect(2 * w, 7 * m + 6 * h, kMaxSize, kMaxSize));
    show();
}

GWindowsBrowserWindow::~GWindowsBrowserWindow()
{
    FDefaultPool* pool = FDefaultPool::get();
    FDefaults* section = pool ? pool->getSection(kSection, 0, true) : nullptr;
    if (!section || !getHWND())
        return;
    UPoint client;
    getClientSize(client);
    UPoint where;
    getPosition(where);
    section->setInt("Width", client.x);
    section->setInt("Height", client.y);
    section->setInt("XPos", where.x);
    section->setInt("YPos", where.y);
}

void GWindowsBrowserWindow::update(CmObject* sender, int32_t code)
{
    auto* value = fCast<UValue>(sender);
    if (value && code == 1 &&
        (value->getTag() == GWindowsBrowserView::kOkTag || value->getTag() == GWindowsBrowserView::kCancelTag)) {
        onCloseRequest();
        return;
    }
    UDocWindow::update(sender, code);
}

// ---- GWindowsBrowserDialog ----------------------------------------------------------------------

GWindowsBrowserDialog::GWindowsBrowserDialog()
    : UModalDialog(URect(0, 0, 450, 350), kDialogStyle, gWindows.getText())
{
    UPoint client;
    getClientSize(client);
    view_ = new GWindowsBrowserView(URect(0, 0, client.x, client.y));
    addView(view_);
    autoSize(0, 0);
}

void GWindowsBrowserDialog::update(CmObject* sender, int32_t code)
{
    auto* value = fCast<UValue>(sender);
    if (!value || code != 1 ||
        (value->getTag() != GWindowsBrowserView::kOkTag && value->getTag() != GWindowsBrowserView::kCancelTag)) {
        UModalDialog::update(sender, code);
        return;
    }
    if (value->getTag() == GWindowsBrowserView::kOkTag && view_ && view_->getInformer()) {
        const std::vector<UWindow*> selected = view_->getInformer()->getSelectedWindows();
        if (!selected.empty())
            FMessenger::postMessage(selected.front(), new FMessage("Activate"));
    }
    onCloseRequest();
}
