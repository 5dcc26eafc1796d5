// The track column's zoom menu button: the menu of track zoom commands and the snap switch.
#include "project/ptrackcontrolmemory.h"

#include <iterator>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/commands/gcommand.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/uupdownbox.h"
#include "frame/values/uvalue.h"
#include "timeedit/rows/ptracklist.h"

OX_REGISTER_CLASS(PTrackControlMemory, 0)

namespace {

// The zoom commands, by item number from kFirstZoomItem.
const char* const kZoomCommands[] = {
    "Zoom Tracks 1 Row", "Zoom Tracks 2 Rows", "Zoom Tracks 3 Rows", "Zoom 4 Tracks",   "Zoom 8 Tracks",
    "Zoom Tracks N Rows", "Zoom N Tracks",     "Zoom Tracks Minimal", "Zoom Tracks Full",
};
// Their order in the menu, snapped (rows first) and free (tracks first).
constexpr int32_t kSnappedOrder[] = {1234, 1235, 1236, 1239, 1242, 1237, 1238, 1240, 1241};
constexpr int32_t kFreeOrder[] = {1242, 1237, 1238, 1240, 1234, 1235, 1236, 1239, 1241};
// The box's style: a pop-up button without a value of its own.
constexpr int32_t kBoxStyle = 8;
constexpr int32_t kMenuFlags = 128;

UTranslatableString gTexts[] = {
    UTranslatableString("Zoom Tracks 1 Row"), UTranslatableString("Zoom Tracks 2 Rows"),
    UTranslatableString("Zoom Tracks 3 Rows"), UTranslatableString("Zoom 4 Tracks"),
    UTranslatableString("Zoom 8 Tracks"),      UTranslatableString("Zoom Tracks N Rows"),
    UTranslatableString("Zoom N Tracks"),      UTranslatableString("Zoom Tracks Minimal"),
    UTranslatableString("Zoom Tracks Full"),
};
UTranslatableString gSnapTrackHeights("Snap Track Heights");

} // namespace

PTrackControlMemory::PTrackControlMemory(const URect& rect, PTrackList* trackList)
    : UView(rect, nullptr), trackList_(trackList), value_(FRef<UValue>::adopt(new UIntValue(0, 1)))
{
    value_->setTarget(this, 0);
    auto* box = new UUpDownBox(URect(getWidth(), getHeight()), kBoxStyle, value_.get(), nullptr);
    box->setAttachment(static_cast<int32_t>(kAttachTop | kAttachRight | kAttachBottom));
    addView(box); // the view takes the reference
}

PTrackControlMemory::PTrackControlMemory(const PTrackControlMemory& other) : UView(other), trackList_(other.trackList_) {}

PTrackControlMemory::~PTrackControlMemory()
{
    if (value_)
        value_->setTarget(nullptr, 0);
}

const char* PTrackControlMemory::commandOfItem(int32_t item)
{
    const int32_t index = item - kFirstZoomItem;
    return index >= 0 && index < static_cast<int32_t>(std::size(kZoomCommands)) ? kZoomCommands[index] : nullptr;
}

UMenu* PTrackControlMemory::createMenu() const
{
    auto* menu = new UMenu(nullptr, kMenuFlags);
    const bool snapped = trackList_ && trackList_->isSnapped();
    for (int32_t item : snapped ? kSnappedOrder : kFreeOrder)
        menu->addItem(gTexts[item - kFirstZoomItem].getText(), item, const_cast<PTrackControlMemory*>(this));
    menu->addItem(UMenuItem::kSeparatorText);
    if (UMenuItem* snap = menu->addItem(gSnapTrackHeights.getText(), kSnapItem, const_cast<PTrackControlMemory*>(this)))
        snap->setChecked(snapped);
    return menu;
}

void PTrackControlMemory::update(CmObject* sender, int32_t code)
{
    if (sender && sender == value_.get()) {
        if (value_->getValue() == 0)
            return;
        value_->setValue(0);
        UPoint corner(0, getHeight());
        localToScreen(corner);
        UMenu* menu = createMenu();
        menu->popup(corner);
        menu->release();
        return;
    }
    UView::update(sender, code);
}

int32_t PTrackControlMemory::handleMessage(FMessage& message)
{
    if (message.getId() != FMessageId::kMenuItem)
        return UView::handleMessage(message);
    const int32_t item = message.getInt("Tag");
    if (item == kSnapItem) {
        if (trackList_)
            trackList_->setSnapped(!trackList_->isSnapped());
        return 1;
    }
    const char* name = commandOfItem(item);
    if (!name)
        return UView::handleMessage(message);
    if (GCommand* command = GCommandManager::get().findCommand("Zoom", name))
        command->execute(0);
    return 1;
}

bool PTrackControlMemory::draw(const URect& update)
{
    {
        UDrawPort port(this);
        port.enterFrame();
        if (UScheme* scheme = getScheme())
            port.setBrush(scheme->getBrush(0)); // the scheme's background
        port.fillRect(URect(getSize().getWidth(), getSize().getHeight()));
    }
    return UView::draw(update);
}
