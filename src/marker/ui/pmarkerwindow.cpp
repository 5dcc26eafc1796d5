// The marker window: its buttons, menu and list, adding, removing and moving markers, and the
// messages it answers or passes to the project window; also the device's window opener.
#include "marker/ui/pmarkerwindow.h"

#include <string>

#include "engine/commands/maccessor.h"
#include "engine/commands/minsertcommand.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/commands/mmovecommand.h"
#include "engine/mdatanode.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/base/finitializer.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/gdocument.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/gui/controls/udialogcontrol.h"
#include "frame/gui/controls/umatrixview.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/skinned/uoptionmenu.h"
#include "frame/values/ustringvalue.h"
#include "marker/mmarkerevent.h"
#include "marker/mmarkertrackevent.h"
#include "marker/pmarkerdevice.h"
#include "marker/ui/pmarkerlistdef.h"
#include "marker/ui/pmarkersettings.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/ptimescale.h"
#include "transport/transportdevice.h"

OX_REGISTER_CLASS(PMarkerWindow, 0)

namespace {

UTranslatableString gMarkerWindowMarker("Marker");
UTranslatableString gMarkerOf("Marker - ");
UTranslatableString gAdd("Add");
UTranslatableString gRemove("Remove");
UTranslatableString gMove("Move");
UTranslatableString gShow("Show");
UTranslatableString gAll("All");
UTranslatableString gMarkers("Markers");
UTranslatableString gCycleMarkers("Cycle Markers");
UTranslatableString gInsertMarker("Insert Marker");
UTranslatableString gRemoveMarker("Remove Marker");
UTranslatableString gMoveMarker("Move Marker");

constexpr int32_t kWindowStyle = 0x430FF;
constexpr int32_t kMenuFlags = 0x2001;
constexpr int32_t kMarkerWindowListFlags = 0x20101A;
constexpr int32_t kListInset = 16;
constexpr int32_t kAttachAll = 0xF00;
constexpr const char* kWindowKey = "marker/window";

bool registerOpener()
{
    PMarkerDevice::setWindowOpener(&PMarkerWindow::openFor);
    return true;
}
FInitializer gMarkerWindowStartup(&registerOpener, "PMarkerWindowOpener");

int32_t metric(UView& view, int32_t index)
{
    UScheme* scheme = view.getScheme();
    return scheme ? scheme->getMetric(index) : UScheme::getDefaultScheme()->getMetric(index);
}

} // namespace

PMarkerWindow::PMarkerWindow() : UBaseView(URect(600, 400, 875, 605), kWindowStyle, gMarkerWindowMarker.getText())
{
    setWantsFocus(true);
}

PMarkerWindow::PMarkerWindow(PMarkerDevice* device, PTimeScale* timeScale)
    : UBaseView(URect(600, 400, 875, 605), kWindowStyle, gMarkerWindowMarker.getText()), device_(device)
{
    if (!device_)
        return;
    setWindowKey(kWindowKey);
    if (MRoot* root = device_->getRoot()) {
        const std::string name = std::string(gMarkerOf.getText()) + (root->getName() ? root->getName() : "");
        setName(name.c_str());
    }
    const int32_t m0 = metric(*this, 0), m1 = metric(*this, 1), m2 = metric(*this, 2), m3 = metric(*this, 3),
                  m4 = metric(*this, 4);
    URect r(m0, m0, m0 + m2, m0 + m1);
    UTranslatableString* titles[] = {&gAdd, &gRemove, &gMove};
    UTextButton* last = nullptr;
    for (int32_t i = 0; i < 3; ++i) {
        auto* button = new UTextButton(r, 1, nullptr, titles[i]->getText());
        button->setAttachment(kAttachLeft);
        button->autoSize(0, 0);
        button->setTarget(this, kAddTag + i);
        addView(button);
        if (i == 1)
            removeButton_ = button;
        r.offset(button->getSize().getWidth() + m0, 0);
        last = button;
    }
    const char* modes[] = {gAll.getText(), gMarkers.getText(), gCycleMarkers.getText(), nullptr};
    auto* modeValue = new UStringListValue(modes);
    modeValue->setTarget(this, kShowTag);
    const auto menuWidth = static_cast<int32_t>(m4 * 1.5);
    const int32_t menuLeft = last->getSize().right + m0;
    auto* menu = new UOptionMenu(URect(menuLeft, m0, menuLeft + menuWidth, m0 + m3), kMenuFlags, modeValue,
                                 gShow.getText(), menuWidth);
    modeValue->release(); // the menu holds it
    addView(menu);
    menu->autoSize(0, 0); // room for the "Show" title beside the menu

    const URect listRect(m0, menu->getSize().bottom + m0, getSize().getWidth() - m0, getSize().getHeight() - m0);
    list_ = createMarkerList(listRect, device_, timeScale, kMarkerWindowListFlags);
    if (!list_)
        return;
    list_->setAttachment(kAttachAll);
    list_->addDependent(this);
    addView(list_);
    setWantsFocus(true);
    selectionChanged();
}

PMarkerWindow::~PMarkerWindow()
{
    if (list_)
        list_->removeDependent(this);
}

UMatrixView* PMarkerWindow::createMarkerList(const URect& rect, PMarkerDevice* device, PTimeScale* timeScale,
                                             int32_t viewFlags)
{
    UColumnList* columns = PMarkerSettings::copyColumns();
    if (!columns)
        return nullptr;
    auto* view = new UMatrixView(rect, viewFlags | UMatrixView::kStretchLastColumn,
                                 new PMarkerListDef(device, timeScale), columns, kListInset);
    const int32_t rowHeight = UScheme::getDefaultScheme()->getMetric(7);
    view->setRowHeight(rowHeight);
    view->setScrollSteps(-1, rowHeight);
    return view;
}

PMarkerListDef* PMarkerWindow::getListDef() const
{
    return list_ ? dynamic_cast<PMarkerListDef*>(list_->getMatrixDef()) : nullptr;
}

MMarkerEvent* PMarkerWindow::insertMarkerAtTransport(PMarkerDevice* device, MDataNode* node, bool cycle)
{
    TransportDevice* transport = TransportDevice::get();
    if (!device || !node || !transport)
        return nullptr;
    const TTimeDomain& domain = node->getDomainRef();
    MMarkerEvent* marker = nullptr;
    if (cycle) {
        auto* range = new MRangeMarkerEvent;
        range->setId(device->nextRangeId());
        const double left = transport->getLeftLocator().getValueIn(domain);
        range->setStart(left);
        range->setLength(transport->getRightLocator().getValueIn(domain) - left);
        marker = range;
    } else {
        marker = new MMarkerEvent;
        marker->setId(device->nextMarkerId());
        marker->setStart(transport->getPositionTime().getValueIn(domain));
    }
    auto* command = new MInsertCommand(marker, node);
    command->execute(gInsertMarker.getText(), device->getRoot());
    command->release();
    return marker;
}

void PMarkerWindow::addMarker()
{
    PMarkerListDef* def = getListDef();
    MMarkerTrackEvent* track = device_ ? device_->getTrack() : nullptr;
    if (!def || !track)
        return;
    MMarkerEvent* marker = insertMarkerAtTransport(device_, track->getNode(), def->getMode() == PMarkerListDef::kRanges);
    if (!marker)
        return;
    FDependencies::flushDeferred();

    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(def->createRowAccessor());
    const int32_t row = accessor ? accessor->indexOf(marker) : -1;
    if (row < 0)
        return;
    UColumnList* columns = list_->getColumnList();
    const int32_t visible = columns ? columns->getVisibleIndexOf(PMarkerListDef::kNameColumn) : -1;
    list_->makeCellVisible(visible, row);
    URect cell;
    if (visible >= 0 && list_->getCellRect(visible, row, cell)) {
        list_->selectRow(row);
        def->editCell(cell, PMarkerListDef::kNameColumn, row, false);
    }
}

void PMarkerWindow::removeSelected()
{
    PMarkerListDef* def = getListDef();
    MMarkerTrackEvent* track = device_ ? device_->getTrack() : nullptr;
    if (!def || !track)
        return;
    auto* macro = new MMacroCommand;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(def->createRowAccessor());
    for (int32_t row = 0; accessor && row < list_->countRows(); ++row) {
        if (!list_->isRowSelected(row))
            continue;
        MEvent* marker = accessor->getAt(row);
        if (marker && marker->canEditOthers())
            macro->addCommand(new MRemoveCommand(marker, track->getNode()));
    }
    accessor = nullptr; // the read lock goes before the removal writes
    macro->executeIfNotEmpty(gRemoveMarker.getText(), device_->getRoot());
    macro->release();
}

void PMarkerWindow::moveSelectedToSongPosition()
{
    PMarkerListDef* def = getListDef();
    MMarkerTrackEvent* track = device_ ? device_->getTrack() : nullptr;
    TransportDevice* transport = TransportDevice::get();
    if (!def || !track || !transport)
        return;
    MEvent* chosen = nullptr;
    {
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(def->createRowAccessor());
        for (int32_t row = 0; accessor && row < list_->countRows() && !chosen; ++row) {
            MEvent* marker = list_->isRowSelected(row) ? accessor->getAt(row) : nullptr;
            if (marker && !(marker->getFlags() & MEvent::kPositionLocked))
                chosen = marker;
        }
    }
    if (!chosen)
        return;
    MDataNode* node = track->getNode();
    const double at = transport->getPositionTime().getValueIn(node->getDomainRef());
    if (at == chosen->getStart())
        return;
    auto* command = new MSimpleMoveCommand(chosen, node, at);
    command->execute(gMoveMarker.getText(), device_->getRoot());
    command->release();
}

void PMarkerWindow::showMode(int32_t mode)
{
    PMarkerListDef* def = getListDef();
    if (!def)
        return;
    def->setMode(mode);
    def->update(device_, 1);
    if (TransportDevice* transport = TransportDevice::get())
        def->showRowAt(transport->getPositionTime());
}

void PMarkerWindow::selectionChanged()
{
    PMarkerListDef* def = getListDef();
    if (!removeButton_ || !def)
        return;
    bool removable = false;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(def->createRowAccessor());
    for (int32_t row = 0; accessor && row < list_->countRows() && !removable; ++row) {
        MEvent* marker = list_->isRowSelected(row) ? accessor->getAt(row) : nullptr;
        removable = marker && marker->canEditOthers();
    }
    removeButton_->setEnabled(removable);
}

void PMarkerWindow::update(CmObject* sender, int32_t code)
{
    if (!sender)
        return;
    if (list_ && sender == list_) {
        selectionChanged();
        return;
    }
    auto* value = fCast<UValue>(sender);
    if (!value || !list_) {
        UBaseView::update(sender, code);
        return;
    }
    list_->setCellEditor(nullptr);
    switch (value->getTag()) {
    case kAddTag: addMarker(); break;
    case kRemoveTag: removeSelected(); break;
    case kMoveTag: moveSelectedToSongPosition(); break;
    case kShowTag: showMode(value->getValue()); break;
    default: break;
    }
}

int32_t PMarkerWindow::handleMessage(FMessage& message)
{
    if (message.isName("ModelCompare"))
        return device_ && message.getObject("Model") == static_cast<CmObject*>(device_) ? 1 : 0;
    const bool execute = message.isId(kActionExecute);
    if (execute || message.isId(kActionQueryState)) {
        if (auto* action = fCast<GAction>(message.getObject("Action"))) {
            const std::string category = action->getCategory().getText();
            const std::string name = action->getName().getText();
            if (category == "Transport" && name == "Insert Marker") {
                if (execute && list_)
                    addMarker();
                return 1;
            }
            UView* window = getWindow();
            auto* own = dynamic_cast<UWindow*>(window);
            UWindow* owner = own ? own->getOwnerWindow() : nullptr;
            if (owner && (category == "Project" || (category == "Edit" && (name == "Undo" || name == "Redo"))))
                return owner->handleMessage(message);
        }
    }
    return UBaseView::handleMessage(message);
}

CmObject* PMarkerWindow::openFor(PMarkerDevice* device, CmObject* timeScale)
{
    UDesktop* desktop = UDesktop::get();
    if (!device)
        return nullptr;
    if (UWindow* open = desktop ? desktop->findWindow<UWindow>(device) : nullptr) {
        open->bringToFront();
        return open;
    }
    auto* scale = fCast<PTimeScale>(timeScale);
    MRoot* root = device->getRoot();
    UWindow* projectWindow = nullptr;
    if (!scale && root) {
        projectWindow = desktop ? desktop->findWindow<UWindow>(root->getDocument()) : nullptr;
        if (!projectWindow)
            return nullptr;
        USkinDelegate* controller = projectWindow->getController();
        if (auto* editor = fCast<PTimeEditController>(controller ? controller->getOwner() : nullptr))
            scale = editor->getTimeScale();
    }
    auto* view = new PMarkerWindow(device, scale);
    view->restoreState(UBaseView::kStoredKind, false);
    auto* window = dynamic_cast<UWindow*>(view->getWindow());
    view->release(); // the window's view tree holds it; without a window it goes
    if (window && projectWindow)
        projectWindow->addChildWindow(window);
    return window;
}
