// UWindowManagerPanel: the layout organizer, and UWindowManager::openOrganizer that shows it.
#include "frame/gui/core/uwindowmanagerpanel.h"

#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uwindowmanager.h"
#include "frame/gui/core/uwindowplane.h"

OX_REGISTER_CLASS(UWindowManagerPanel, 0)

namespace {

constexpr const char* kSection = "Window Manager";
constexpr const char* kKeepOpenKey = "Keep Open";
constexpr const char* kCloseWindow = "closeWindow";

bool isOrganizer(UWindow* window, const void*) { return window->isKindOf<UWindowManagerPanel>(); }

} // namespace

UWindowManagerPanel::UWindowManagerPanel() : UWindow(URect(100, 100, 400, 400), 0x430d3, "Organize Layouts")
{
    int32_t keep = 0;
    if (FDefaultPool* pool = FDefaultPool::get(); pool && pool->findInt(kSection, kKeepOpenKey, &keep))
        keepOpen_ = keep != 0;
    UWindowManager& manager = UWindowManager::getInstance();
    rowCount_ = manager.getLayoutCount();
    if (const int32_t active = manager.getActiveLayoutIndex(); active >= 0)
        selection_.insert(active);
    createLayerWindow();
    updateSize();
    updateClientRect();
    if (UDesktop* desktop = UDesktop::get())
        desktop->addToPlane(UDesktop::kPanelPlane, this);
    FDependencies::addDependent(&manager, this);
}

UWindowManagerPanel::~UWindowManagerPanel()
{
    if (FDefaultPool* pool = FDefaultPool::get())
        pool->setInt(kSection, kKeepOpenKey, keepOpen_ ? 1 : 0);
    FDependencies::removeDependent(&UWindowManager::getInstance(), this);
}

void UWindowManagerPanel::select(int32_t row, bool add)
{
    if (!add)
        selection_.clear();
    if (row >= 0 && row < rowCount_)
        selection_.insert(row);
}

void UWindowManagerPanel::requestClose()
{
    // Posted: the panel must not go away under the handler that is still running on it.
    FMessenger::postMessage(this, new FMessage(kCloseWindow));
}

void UWindowManagerPanel::activateRow(int32_t row)
{
    if (!UWindowManager::getInstance().activateLayout(row))
        return;
    if (keepOpen_)
        bringToFront();
    else
        requestClose();
}

void UWindowManagerPanel::onButton(int32_t tag)
{
    UWindowManager& manager = UWindowManager::getInstance();
    switch (tag) {
    case kOk:
        requestClose();
        break;
    case kRemove: {
        // From the last row to the first, so the rows still to go keep their numbers. A copy: every
        // removal tells this panel, which trims its selection.
        const std::set<int32_t> rows = selection_;
        selection_.clear();
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            manager.removeLayout(*it);
        rowCount_ = manager.getLayoutCount();
        break;
    }
    case kActivate:
        if (!selection_.empty())
            activateRow(*selection_.begin());
        break;
    case kNew:
        if (const int32_t row = manager.newLayout(); row >= 0) {
            rowCount_ = manager.getLayoutCount();
            select(row);
            editingRow_ = row;
        }
        break;
    default:
        break;
    }
}

bool UWindowManagerPanel::onListKey(int32_t code)
{
    if (code == kReturnKey || code == kEnterKey) {
        if (!selection_.empty())
            activateRow(*selection_.begin());
        return true;
    }
    if (code == kEscapeKey && !keepOpen_)
        requestClose();
    return false;
}

bool UWindowManagerPanel::onNameEdited(int32_t tag, const char* text)
{
    editingRow_ = -1;
    if (tag < kNameTagBase || !text)
        return false;
    return UWindowManager::getInstance().renameLayout(tag - kNameTagBase, text);
}

void UWindowManagerPanel::update(CmObject* sender, int32_t code)
{
    if (sender == &UWindowManager::getInstance()) {
        rowCount_ = UWindowManager::getInstance().getLayoutCount();
        for (auto it = selection_.begin(); it != selection_.end();)
            it = *it >= rowCount_ ? selection_.erase(it) : std::next(it);
        invalidate();
        return;
    }
    UWindow::update(sender, code);
}

int32_t UWindowManagerPanel::handleMessage(FMessage& message)
{
    if (message.isName(kCloseWindow)) {
        close();
        return 1;
    }
    return UWindow::handleMessage(message);
}

bool UWindowManager::openOrganizer()
{
    UDesktop* desktop = UDesktop::get();
    if (!desktop)
        return false;
    if (UWindow* open = desktop->findWindowBy(isOrganizer, nullptr)) {
        open->bringToFront();
        return true;
    }
    auto* panel = new UWindowManagerPanel;
    panel->show();
    panel->bringToFront();
    return true;
}
