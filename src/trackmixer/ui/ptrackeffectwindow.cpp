// The channel settings window: its row of views, following the selected channel, its title, its
// context menu and its commands.
#include "trackmixer/ui/ptrackeffectwindow.h"

#include <iterator>

#include "devices/pmidichannel.h"
#include "devices/pmixerchannel.h"
#include "devices/pmixerdevice.h"
#include "devices/ui/pchannelview.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/ucontextmenu.h"
#include "frame/gui/core/ukeycode.h"
#include "trackmixer/ptrackmixerdevice.h"
#include "trackmixer/ui/ptrackmixeredit.h"
#include "zrtmixer/zrtchannel.h"
#include "zrtmixer/zrtmixerdevice.h"

OX_REGISTER_CLASS(PTrackEffectWindow, 0)

namespace {

constexpr int32_t kBackgroundColor = 10;
constexpr int32_t kWindowModeSettings = 4;
using trackmixeredit::tr;

constexpr trackmixeredit::SettingsItem kChannelSettingsItems[] = {
    {"Save Selected Channels", 5072}, {"Load Selected Channels", 5073}, {nullptr, 0},
    {"Save Master and Sends", 5074},  {"Load Master and Sends", 5075},  {nullptr, 0},
    {"Save Master Fx", 5076},         {"Load Master Fx", 5077},         {nullptr, 0},
    {"Save All Mixer Settings", 5078}, {"Load All Mixer Settings", 5079},
};

void dropChild(UView* window, UView*& view)
{
    if (!view)
        return;
    window->removeView(view);
    view->release();
    view = nullptr;
}

// Meters of the audio mixer's channels run while a view of them is shown.
void tellMeters(PMixerChannel* channel, bool shown)
{
    if (channel && channel->isKindOf<ZRTChannel>())
        if (ZRTMixerDevice* audio = ZRTMixerDevice::getInstance())
            audio->setChannelMetersShown(shown);
}

} // namespace

PTrackEffectWindow::PTrackEffectWindow(PMixerChannel* channel)
    : UDocWindow(URect(50, 50, 150, 150), kWindowStyle, nullptr)
{
    setBackgroundBrush(UBrush(kBackgroundColor));
    setChannel(channel);
    show();
}

PTrackEffectWindow::~PTrackEffectWindow()
{
    if (!channel_)
        return;
    UPoint where;
    getPosition(where);
    channel_->setWindowPosition(where.x, where.y, kWindowModeSettings);
    channel_->clearEditorWindow();
    tellMeters(channel_, false);
    channel_->release();
    channel_ = nullptr;
}

void PTrackEffectWindow::dropViews()
{
    dropChild(this, header_);
    dropChild(this, editor_);
    for (PChannelView** view : {&view1004_, &view1006_, &view1005_}) {
        UView* child = *view;
        dropChild(this, child);
        *view = nullptr;
    }
}

void PTrackEffectWindow::makeViews()
{
    PTrackMixerDevice* trackMixer = PTrackMixerDevice::getInstance();
    header_ = trackMixer ? fCast<UView>(trackMixer->createEditor(PTrackMixerDevice::kHeaderEditor)) : nullptr;
    if (!header_)
        header_ = new PChannelView(URect(), kHeaderView, nullptr);
    addView(header_);
    if ((editor_ = fCast<UView>(channel_->createEditor(kEditorView))))
        addView(editor_);
    view1004_ = new PChannelView(URect(), kFirstExtraView, nullptr);
    addView(view1004_);
    view1006_ = new PChannelView(URect(), kOptionalView, nullptr);
    addView(view1006_);
    view1005_ = new PChannelView(URect(), kExtraView, nullptr);
    addView(view1005_);
}

void PTrackEffectWindow::layoutViews()
{
    int32_t x = 0;
    for (UView* view : {header_, editor_, static_cast<UView*>(view1004_), static_cast<UView*>(view1006_),
                        static_cast<UView*>(view1005_)}) {
        if (!view || (view == view1006_ && view->getWidth() == 0))
            continue;
        const int32_t width = view->getWidth();
        (void)view->setSize(URect(x, 0, x + width, view->getHeight()), true);
        x += width;
    }
    (void)setClientSize(UPoint(x, header_ ? header_->getHeight() : 0));
}

void PTrackEffectWindow::setChannel(PMixerChannel* channel)
{
    if (channel == channel_ || !channel)
        return;
    if (channel_ && !channel_->isClass(channel->getClassName()))
        dropViews();
    PMixerChannel* previous = channel_;
    channel_ = channel;
    channel_->retain();
    if (!header_)
        makeViews();
    if (auto* own = fCast<PChannelView>(header_))
        own->setChannel(channel);
    for (PChannelView* view : {view1004_, view1006_, view1005_})
        if (view)
            view->setChannel(channel);
    layoutViews();
    tellMeters(channel_, true);
    if (previous) {
        previous->clearEditorWindow();
        previous->release();
    }
    channel_->setEditorWindow(this);
    updateTitle();
}

void PTrackEffectWindow::updateTitle()
{
    if (!channel_)
        return;
    CmCString title(tr(channel_->isClass(PMidiChannel::kClassName) ? "MIDI Channel Settings - "
                                                                    : "ZRT Channel Settings - "));
    title.append(channel_->getName().getText());
    setName(title.getText());
}

int32_t PTrackEffectWindow::editCommand(FMessage& message, bool execute)
{
    auto* action = fCast<GAction>(message.getObject("Action"));
    if (!action)
        return 1;
    if (!channel_ || action->getCategory().compare("Edit") != 0 ||
        channel_->getParameterValue(PMixerChannel::kSelectedTag) == 0)
        return UDocWindow::handleMessage(message);
    const CmCString& name = action->getName();
    if (const int32_t switched = trackmixeredit::switchedTag(name)) {
        if (execute)
            trackmixeredit::flip(channel_, switched);
        return 1;
    }
    const int32_t clipboardTag = trackmixeredit::clipboardTag(name);
    if (!clipboardTag)
        return UDocWindow::handleMessage(message);
    if (execute)
        if (PDevice* device = channel_->getDevice())
            device->setParameterValue(clipboardTag, 1);
    return 1;
}

int32_t PTrackEffectWindow::handleMessage(FMessage& message)
{
    if (message.isName("Show Channel")) {
        setChannel(fCast<PMixerChannel>(message.getObject("Channel")));
        return 1;
    }
    if (message.isName("bringToFront")) {
        (void)bringToFront();
        return 1;
    }
    if (message.isId(FMessageId::kContextMenuRequest)) {
        if (!channel_ || !channel_->isKindOf<ZRTChannel>())
            return 1;
        ZRTMixerDevice* audio = ZRTMixerDevice::getInstance();
        if (audio)
            audio->selectChannel(channel_);
        (void)UDocWindow::handleMessage(message);
        if (auto* menu = fCast<UContextMenu>(message.getObject("ContextMenu"))) {
            if (menu->countItems() > 0)
                (void)menu->addItem("~-~");
            trackmixeredit::addSettingsItems(*menu, kChannelSettingsItems, int32_t(std::size(kChannelSettingsItems)),
                                             this);
        }
        return 1;
    }
    if (message.isId(FMessageId::kMenuItem)) {
        (void)UDocWindow::handleMessage(message);
        trackmixeredit::runSettingsCommand(message);
        return 1;
    }
    if (message.isId(FMessageId::kActionExecute) || message.isId(FMessageId::kActionQueryState))
        return editCommand(message, message.isId(FMessageId::kActionExecute));
    return UDocWindow::handleMessage(message);
}

bool PTrackEffectWindow::onKeyDown(const UKeyCode& key)
{
    if (key.code != UKeyCode::kRight && key.code != UKeyCode::kLeft)
        return false;
    if (PDevice* device = channel_ ? channel_->getDevice() : nullptr)
        device->setParameterValue(PMixerDevice::kSelectedTag,
                                  device->getParameterValue(PMixerDevice::kSelectedTag) + (key.code == UKeyCode::kRight ? 1 : -1));
    return true;
}
