// The marker list definition: rows through the track's read accessor, cell drawing, in-place
// editors and their commands, locating from the first column and the song-position arrow.
#include "marker/ui/pmarkerlistdef.h"

#include <cstdio>
#include <cstring>

#include "engine/commands/maccessor.h"
#include "engine/commands/mrenamecommand.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fmessage.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/gui/controls/umatrixview.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/values/ustringvalue.h"
#include "marker/mmarkerevent.h"
#include "marker/mmarkeridcommand.h"
#include "marker/mmarkertrackevent.h"
#include "marker/pmarkerdevice.h"
#include "marker/ui/pmarkersettings.h"
#include "timeedit/editors/mrelativetimevalue.h"
#include "timeedit/editors/ptimescale.h"
#include "transport/transportdevice.h"
#include "transport/ttimeobject.h"
#include "transport/ttimevalue.h"
#include "transport/ttransportdevice.h"
#include "transport/ui/ttimecontrol.h"

namespace {

UTranslatableString gMarkerListDefLeft("Left");
UTranslatableString gMarkerListDefRight("Right");
UTranslatableString gMarkerListDefSetId("Set ID");
UTranslatableString gMarkerListDefRenameMarker("Rename Marker");

constexpr int32_t kTextInset = 3;
constexpr int32_t kMarkerListDefHighestId = 10000;
constexpr int32_t kEditorFont = 9;
constexpr int32_t kDeviceChanged = 1;

// The first character of a locator's word, or the whole word in Japanese.
void locatorMark(UTranslatableString& word, CmCString& out)
{
    const char* text = word.getText();
    if (isLanguage("jp") || !text || !*text) {
        out.assign(text ? text : "");
        return;
    }
    // One character, which in UTF-8 may take several bytes.
    size_t bytes = 1;
    while (text[bytes] && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
        ++bytes;
    out.assign(std::string(text, bytes).c_str());
}

} // namespace

bool PMarkerListDef::PointFilter::accept(CmObject* object)
{
    auto* event = fCast<MEvent>(object);
    return event && event->isPointEvent();
}

bool PMarkerListDef::RangeFilter::accept(CmObject* object) { return object && object->isKindOf<MRangeMarkerEvent>(); }

PMarkerListDef::PMarkerListDef(PMarkerDevice* device, PTimeScale* timeScale)
    : device_(fRetain(device)), timeScale_(fRetain(timeScale))
{
    if (timeScale_)
        timeScale_->addDependent(this);
    if (device_)
        device_->addDependent(this);
    if (TTransportDevice* transport = TTransportDevice::get())
        transport->addLocateClient(this);
    if (UIWizard* wizard = UIWizard::getInstance())
        if (UIDescription* skin = wizard->getDescription())
            arrow_ = fRetain(skin->getBitmap("bmListArrow"));
}

PMarkerListDef::~PMarkerListDef()
{
    if (TTransportDevice* transport = TTransportDevice::get())
        transport->removeLocateClient(this);
    if (device_)
        device_->removeDependent(this);
    if (timeScale_)
        timeScale_->removeDependent(this);
    rowAccessor_.reset();
}

CmObjectPredicate* PMarkerListDef::getFilter(int32_t mode)
{
    if (mode == kPoints)
        return &pointFilter_;
    if (mode == kRanges)
        return &rangeFilter_;
    return nullptr;
}

MAccessor* PMarkerListDef::createRowAccessor()
{
    MMarkerTrackEvent* track = device_ ? device_->getTrack() : nullptr;
    MAccessor* accessor = track ? track->createNodeAccessor(MAccessor::kRead) : nullptr;
    if (accessor)
        accessor->setFilter(getFilter(mode_));
    return accessor;
}

MMarkerEvent* PMarkerListDef::markerAt(int32_t row)
{
    if (row < 0)
        return nullptr;
    if (rowAccessor_)
        return fCast<MMarkerEvent>(rowAccessor_->getAt(row));
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(createRowAccessor());
    return accessor ? fCast<MMarkerEvent>(accessor->getAt(row)) : nullptr;
}

void PMarkerListDef::beginRows()
{
    endRows();
    rowAccessor_ = FRef<MAccessor>::adopt(createRowAccessor());
}

void PMarkerListDef::nextRow()
{
    if (rowAccessor_)
        rowAccessor_->getNext();
}

void PMarkerListDef::endRows()
{
    rowAccessor_.reset();
}

const char* PMarkerListDef::getRowText(int32_t row)
{
    MMarkerEvent* marker = markerAt(row);
    return marker ? marker->getName() : nullptr;
}

const char* PMarkerListDef::formatTime(double trackTime, CmCString& out) const
{
    MDataNode* node = device_->getTrack()->getNode();
    TTime time(node->getDomainRef(), trackTime);
    if (timeScale_)
        time.setDomain(timeScale_->getDomain());
    auto value = fAdopt(new TTimeValue(time));
    value->toText(out);
    return out.getText();
}

bool PMarkerListDef::cellText(int32_t column, int32_t row, CmCString& out)
{
    out.assign("");
    MMarkerEvent* marker = markerAt(row);
    if (!marker)
        return false;
    const bool range = marker->isKindOf<MRangeMarkerEvent>();
    switch (column) {
    case kIdColumn:
        if (!range && marker->getId() == 1) {
            locatorMark(gMarkerListDefLeft, out);
        } else if (!range && marker->getId() == 2) {
            locatorMark(gMarkerListDefRight, out);
        } else {
            char number[32];
            std::snprintf(number, sizeof number, range && mode_ != kRanges ? "[%ld]" : "%ld", long(marker->getId()));
            out.assign(number);
        }
        break;
    case kPositionColumn: formatTime(marker->getStart(), out); break;
    case kEndColumn:
        if (range)
            formatTime(marker->getStart() + marker->getLength(), out);
        break;
    case kLengthColumn: {
        if (!range)
            break;
        auto rootContext = fAdopt(new MContext(device_->getRoot()));
        auto trackContext = fAdopt(new MContext(rootContext.get(), device_->getTrack()));
        auto length = fAdopt(new MRelativeTimeValue(marker, trackContext.get(), MRelativeTimeValue::kFromStart, false));
        length->setRawValue(marker->getLength());
        if (timeScale_)
            length->setDomain(timeScale_->getDomain());
        length->getText(out);
        length->detach();
        break;
    }
    case kNameColumn: out.assign(marker->getName() ? marker->getName() : ""); break;
    default: break;
    }
    return true;
}

bool PMarkerListDef::drawCell(UDrawPort& port, const URect& cell, int32_t column, int32_t row)
{
    if (!markerAt(row))
        return false;
    if (column == kArrowColumn) {
        if (row == currentRow_ && arrow_) {
            const int32_t top = cell.top + cell.getHeight() / 2 - arrow_->getHeight() / 2;
            port.drawBitmapAt(arrow_.get(), UPoint(cell.left + 1, top), 3);
        }
        return true;
    }
    CmCString text;
    cellText(column, row, text);
    if (!text.isEmpty()) {
        URect box(cell);
        box.left += kTextInset;
        port.drawText(text.getText(), box, 1, 0);
    }
    return true;
}

bool PMarkerListDef::editCell(const URect& cell, int32_t column, int32_t row, bool fromKeyboard)
{
    MMarkerEvent* marker = row >= 0 ? markerAt(row) : nullptr;
    if (!marker)
        return false;
    editedRow_ = row;
    URect box(cell);
    box.left += kTextInset;
    MDataNode* node = device_->getTrack()->getNode();
    TransportDevice* transport = TransportDevice::get();
    switch (column) {
    case kArrowColumn:
        if (fromKeyboard)
            return false;
        if (transport) {
            const TTime start(node->getDomainRef(), marker->getStart());
            if (marker->isPointEvent()) {
                if (!start.isEqual(transport->getPositionTime()))
                    transport->locateTo(start);
            } else {
                transport->setLocators(start, TTime(node->getDomainRef(), marker->getStart() + marker->getLength()), 0);
            }
        }
        return true;
    case kIdColumn: {
        if (!marker->canEditOthers())
            return !fromKeyboard;
        auto value = fAdopt(new UIntValue(1, kMarkerListDefHighestId));
        value->setValue(marker->getId());
        openEditor(box, value.get(), kIdTag);
        return true;
    }
    case kPositionColumn: {
        auto value = fAdopt(new TTimeValue(TTime(node->getDomainRef(), marker->getStart())));
        if (timeScale_)
            value->setDomain(timeScale_->getDomain());
        value->setTarget(this, kPositionTag);
        installEditor(new TTimeControl(box, value.get(), nullptr));
        return true;
    }
    case kNameColumn: {
        if (!marker->canEditOthers())
            return !fromKeyboard;
        auto value = fAdopt(new UStringValue(marker->getName()));
        openEditor(box, value.get(), kNameTag);
        return true;
    }
    default: return true;
    }
}

void PMarkerListDef::openEditor(const URect& cell, UValue* value, int32_t tag)
{
    auto* editor = new UTextEdit(cell, 0, value, nullptr, 0);
    if (UMatrixView* view = getView())
        if (UScheme* scheme = view->getScheme())
            editor->setFont(scheme->getFont(kEditorFont));
    editor->setAlignment(UTextDisplay::kLeft);
    editor->setTarget(this, tag);
    installEditor(editor);
}

void PMarkerListDef::installEditor(UView* editor)
{
    if (UMatrixView* view = getView())
        view->setCellEditor(editor);
    else
        editor->release();
}

void PMarkerListDef::setView(UMatrixView* view)
{
    UMatrixView* old = getView();
    if (old && !view) {
        if (UColumnList* columns = old->getColumnList())
            if (FDefaults* section = PMarkerSettings::getSection())
                section->setObject(PMarkerSettings::kColumnsKey, columns->clone());
    }
    UMatrixDef::setView(view);
    if (view) {
        update(device_.get(), kDeviceChanged);
        if (TransportDevice* transport = TransportDevice::get())
            showRowAt(transport->getPositionTime());
    }
}

void PMarkerListDef::refreshRows()
{
    UMatrixView* view = getView();
    if (!view)
        return;
    view->setCellEditor(nullptr);
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(createRowAccessor());
    const int32_t rows = accessor ? accessor->count() : 0;
    if (view->countRows() == rows) {
        view->invalidate();
    } else {
        view->setRowCount(rows);
        view->selectNone();
    }
}

void PMarkerListDef::update(CmObject* sender, int32_t code)
{
    if (!sender)
        return;
    if (sender == device_.get()) {
        refreshRows();
        return;
    }
    if (timeScale_ && sender == timeScale_.get()) {
        if ((timeScale_->getFlags() & 0x200) && getView())
            getView()->invalidate();
        return;
    }
    if (sender->isKindOf<UValue>() || sender->isKindOf<TTimeValue>())
        editFinished(sender);
    (void)code;
}

void PMarkerListDef::editFinished(CmObject* value)
{
    MMarkerEvent* marker = markerAt(editedRow_);
    MMarkerTrackEvent* track = device_ ? device_->getTrack() : nullptr;
    if (!marker || !track)
        return;
    MDataNode* node = track->getNode();
    auto* time = fCast<TTimeValue>(value);
    auto* plain = fCast<UValue>(value);
    const int32_t tag = time ? time->getTag() : plain ? plain->getTag() : 0;
    switch (tag) {
    case kIdTag: {
        auto* command = new MMarkerIdCommand(marker, device_.get(), plain->getValue());
        command->execute(gMarkerListDefSetId.getText(), device_->getRoot());
        command->release();
        break;
    }
    case kPositionTag:
        if (time) {
            const TTime start(node->getDomainRef(), time->getTime());
            if (start.getValueIn(node->getDomainRef()) != marker->getStart())
                device_->moveMarker(marker, start);
        }
        break;
    case kNameTag:
        if (auto* text = fCast<UStringValue>(value)) {
            const char* name = text->getString().getText();
            const char* current = marker->getName();
            if (std::strcmp(name ? name : "", current ? current : "") != 0) {
                auto* command = new MRenameCommand(marker, name ? name : "", node);
                command->execute(gMarkerListDefRenameMarker.getText(), device_->getRoot());
                command->release();
            }
        }
        break;
    default: break;
    }
}

int32_t PMarkerListDef::rowAtTime(const TTime& time)
{
    UMatrixView* view = getView();
    if (!view || view->countRows() <= 0 || !device_ || !device_->getTrack())
        return -1;
    const double at = time.getValueIn(device_->getTrack()->getNode()->getDomainRef());
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(createRowAccessor());
    int32_t row = 0;
    int32_t index = 0;
    while (MEvent* event = accessor ? accessor->getNext() : nullptr) {
        if (event->getStart() > at)
            break;
        row = index++;
    }
    return row;
}

void PMarkerListDef::showRowAt(const TTime& time)
{
    currentRow_ = rowAtTime(time);
    if (getView())
        getView()->invalidate();
}

void PMarkerListDef::setCurrentRow(int32_t row)
{
    UMatrixView* view = getView();
    const int32_t old = currentRow_;
    currentRow_ = row;
    if (!view)
        return;
    UView* editor = view->getCellEditor();
    if (!editor || !editor->isAttached())
        view->makeCellVisible(kArrowColumn, row);
    if (old >= 0)
        view->invalidateRow(old);
    view->invalidateRow(row);
}

int32_t PMarkerListDef::handleMessage(FMessage& message)
{
    if (!message.isName("Locate"))
        return UMatrixDef::handleMessage(message);
    TTime time;
    if (auto* object = fCast<TTimeObject>(message.getObject("Time")))
        time = object->getTime();
    else if (auto* value = fCast<TTimeValue>(message.getObject("Time")))
        time = value->getTime();
    else
        return 1;
    const int32_t row = rowAtTime(time);
    if (row >= 0 && row != currentRow_)
        setCurrentRow(row);
    return 1;
}
