// The control area of a track row: template, client area by indentation, background drawing and
// the track's context menu.
#include "timeedit/rows/ptrackcontrols.h"

#include "engine/commands/minserttrackcommand.h"
#include "engine/mautomationnode.h"
#include "engine/mautomationtrackevent.h"
#include "engine/mfoldertrack.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/ubitmaptiling.h"
#include "frame/gui/controls/uimage.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/ucontextmenu.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/gui/skins/uiwizard.h"
#include "timeedit/rows/ptracklist.h"
#include "timeedit/rows/ptracklistentry.h"

OX_REGISTER_CLASS(PTrackControls, 0)

namespace {

UTranslatableString gRemoveTrack("Remove Track");
UTranslatableString gHideAutomation("Hide Automation");
UTranslatableString gShowAutomation("Show Automation");
UTranslatableString gShowUsedAutomation("Show Used Automation");

// Standard colours of the raised edge and the scheme pen of a selected frame.
constexpr int kLightEdge = 5;
constexpr int kDarkEdge = 11;
constexpr int kSelectedPen = 21;

UBitmap* trackControlsSkinBitmap(const char* name)
{
    UIWizard* wizard = UIWizard::getInstance();
    UIDescription* skin = wizard ? wizard->getDescription() : nullptr;
    return skin ? skin->getBitmap(name) : nullptr;
}

} // namespace

PTrackControls::PTrackControls(const URect& rect) : UView(rect, nullptr) { updateClientRect(); }

PTrackControls::PTrackControls(UView* templateView) : UView(URect(kDefaultWidth, kDefaultHeight), nullptr)
{
    if (!templateView) {
        updateClientRect();
        return;
    }
    for (UView* child = templateView->getFirstView(); child; child = templateView->getNextView(child)) {
        auto* image = fCast<URepeatedImage>(child);
        if (image && image->getWidth() >= templateView->getWidth() && image->getHeight() >= templateView->getHeight()) {
            background_ = FRef<UBitmap>::retain(image->getBitmap());
            templateView->removeView(image);
            image->release(); // the template's reference
            break;
        }
    }
    if (background_) {
        selectedBackground_ = FRef<UBitmap>::retain(trackControlsSkinBitmap("bmTrackBackgroundSelect"));
        indentBackground_ = FRef<UBitmap>::retain(trackControlsSkinBitmap("bmTrackBackgroundIndent"));
    }
    updateClientRect();
    // The area's client takes the template's size.
    const URect& client = getClientRect();
    if (client.getWidth() != templateView->getWidth() || client.getHeight() != templateView->getHeight()) {
        URect frame = getSize();
        frame.right += templateView->getWidth() - client.getWidth();
        frame.bottom += templateView->getHeight() - client.getHeight();
        if (getParent())
            getParent()->setChildSize(this, frame, true);
        else
            setSize(frame, false);
        updateClientRect();
    }
    templateView->setAttachment(static_cast<int32_t>(kAttachLeft | kAttachTop | kAttachRight | kAttachBottom));
    addView(templateView);
}

PTrackControls::PTrackControls(const PTrackControls& other)
    : UView(other), fill_(other.fill_), background_(other.background_), selectedBackground_(other.selectedBackground_),
      indentBackground_(other.indentBackground_)
{
}

PTrackControls::~PTrackControls()
{
    if (entry_)
        entry_->removeView(this);
}

void PTrackControls::setTrackEntry(PTrackListEntry* entry)
{
    entry_ = FRef<PTrackListEntry>::retain(entry);
}

MTrackEvent* PTrackControls::getTrack() const { return entry_ ? entry_->getTrack() : nullptr; }

int32_t PTrackControls::getIndentLevel() const
{
    MTrackEvent* track = getTrack();
    return track ? MFolderTrack::getIndentLevel(track) : 0;
}

void PTrackControls::updateClientRect()
{
    URect client(getSize().getWidth(), getSize().getHeight());
    client.inset(1);
    client.left += kIndentStep * getIndentLevel();
    setClientRect(client);
}

void PTrackControls::updateSize()
{
    const URect old = getClientRect();
    updateClientRect();
    if (!getClientRect().isEqual(old)) {
        sizeChanged(old);
        invalidate();
    }
}

bool PTrackControls::drawFrame(const URect& update)
{
    UDrawPort port(this);
    port.enterFrame();
    const int32_t width = getSize().getWidth();
    const int32_t height = getSize().getHeight();
    const bool indented = getIndentLevel() > 0;
    URect back(0, 0, width, height);
    if (indented)
        back.left = getClientRect().left - 1;
    const bool selected = entry_ && entry_->isSelected();
    MTrackEvent* track = getTrack();
    if (background_) {
        if (indented && indentBackground_)
            drawBitmapTiledX(&port, indentBackground_.get(), URect(0, 0, back.left, height), update);
        UBitmap* tile = background_.get();
        if (track && (track->getFlags() & MEvent::kRecording))
            tile = trackControlsSkinBitmap("bmTrackBackgroundRecord") ? trackControlsSkinBitmap("bmTrackBackgroundRecord") : tile;
        else if (selected && selectedBackground_)
            tile = selectedBackground_.get();
        drawBitmapTiledX(&port, tile, back, update);
        UColor outline(0);
        if (UScheme* scheme = getScheme())
            scheme->findColor("trackControlOutline", outline);
        port.setPen(UPen(outline));
        if (indented) {
            port.moveTo(UPoint(back.left, back.top));
            port.lineTo(UPoint(back.left, height - 1));
        } else {
            port.moveTo(UPoint(back.left, height - 1));
        }
        port.lineTo(UPoint(back.right, height - 1));
        return true;
    }
    port.setBrush(fill_);
    port.fillRect(back);
    if (selected) {
        if (UScheme* scheme = getScheme())
            port.setPen(scheme->getPen(kSelectedPen));
        port.frameRect(back);
    } else {
        const int32_t right = back.right - 1;
        const int32_t bottom = back.bottom - 1;
        port.setPen(kLightEdge);
        port.moveTo(UPoint(back.left, bottom));
        port.lineTo(UPoint(back.left, back.top));
        port.lineTo(UPoint(right - 1, back.top));
        port.setPen(kDarkEdge);
        port.moveTo(UPoint(back.left + 1, bottom));
        port.lineTo(UPoint(right, bottom));
        port.lineTo(UPoint(right, back.top));
    }
    return true;
}

// ---- Context menu

bool PTrackControls::fillContextMenu(FMessage& message)
{
    auto* menu = fCast<UContextMenu>(message.getObject("ContextMenu"));
    MTrackEvent* track = getTrack();
    if (!menu || !track)
        return false;
    if (MAutomationNode* automation = track->getAutomationNode()) {
        menu->addItem(automation->isExpanded() ? gHideAutomation.getText() : gShowAutomation.getText(),
                      kToggleAutomation, this);
        menu->addItem(gShowUsedAutomation.getText(), kShowUsedAutomation, this);
    }
    MRoot* root = track->getRoot();
    MDataNode* parent = track->getParentNode();
    if (root && parent && parent == root->getNode())
        menu->addItem(gRemoveTrack.getText(), kRemoveTrack, this);
    return true;
}

void PTrackControls::removeTrack()
{
    MTrackEvent* track = getTrack();
    MRoot* root = track ? track->getRoot() : nullptr;
    if (!root)
        return;
    if (PTrackList* list = entry_->getTrackList(); list && entry_->isSelected())
        if (PTrackListEntry* above = list->entryAt(list->indexOfEntry(entry_.get()) - 1))
            above->setSelected(true);
    auto* command = new MRemoveTrackCommand(track, root->getNode());
    command->execute(gRemoveTrack.getText(), root);
    command->release();
}

void PTrackControls::showUsedAutomation()
{
    MTrackEvent* track = getTrack();
    MAutomationNode* node = track ? track->getAutomationNode() : nullptr;
    if (!node)
        return;
    bool anyUsed = false, changed = false;
    for (int32_t i = 0; i < node->countEvents(); ++i) {
        auto* lane = fCast<MAutomationTrackEvent>(node->getEventAt(i));
        if (!lane || (lane->getFlags() & MAutomationTrackEvent::kLane))
            continue;
        MDataNode* data = lane->getNode();
        const bool used = data && data->countEvents() > 0;
        anyUsed |= used;
        if (lane->isShown() != used) {
            lane->setOpen(used);
            changed = true;
        }
    }
    if (node->isExpanded() != anyUsed) {
        node->setExpanded(anyUsed);
    } else if (changed) {
        node->setFlags(MDataNode::kEventsChanged);
        node->changed(1);
    }
    if (PTrackList* list = entry_ ? entry_->getTrackList() : nullptr)
        list->rebuild();
}

int32_t PTrackControls::runMenuItem(int32_t item)
{
    MTrackEvent* track = getTrack();
    if (!track)
        return 0;
    switch (item) {
    case kRemoveTrack:
        removeTrack();
        return 1;
    case kToggleAutomation:
        if (MAutomationNode* node = track->getAutomationNode()) {
            node->setExpanded(!node->isExpanded());
            if (PTrackList* list = entry_->getTrackList())
                list->rebuild();
        }
        return 1;
    case kShowUsedAutomation:
        showUsedAutomation();
        return 1;
    default:
        return 0;
    }
}

int32_t PTrackControls::handleMessage(FMessage& message)
{
    if (message.getId() == FMessageId::kContextMenuRequest && message.getObject("ContextMenu"))
        return fillContextMenu(message) ? 2 : -1;
    if (message.getId() == FMessageId::kMenuItem)
        if (const int32_t answer = runMenuItem(message.getInt("Tag")); answer != 0)
            return answer;
    return UView::handleMessage(message);
}
