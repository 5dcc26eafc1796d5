// A track mixer channel strip: its view type and hideable mark kept in the attribute set, its
// "View Options" menu and the rebuild of its two views.
#include "trackmixer/ui/ptrackmixerchannelstrip.h"

#include <cstring>

#include "devices/pmixerchannel.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/values/ustringvalue.h"
#include "trackmixer/ui/ptrackmixerviewmenuvalue.h"

OX_REGISTER_CLASS(PTrackMixerChannelStrip, 0)

namespace {

constexpr const char* kMenuStripTemplate = "ZRTChannelMenuStrip";
constexpr const char* kSmallMenuStripTemplate = "ZRTChannelMenuStripSmall";
constexpr int32_t kViewTag = int32_t(trackmixerkeys::kView);
constexpr int32_t kHideTag = int32_t(trackmixerkeys::kHide);
constexpr int32_t kMenuTag = int32_t(trackmixerkeys::fourCC("vwmn"));

UStringListValue* viewTypesOf(PChannel* channel)
{
    auto* mixerChannel = fCast<PMixerChannel>(channel);
    if (UStringListValue* list = mixerChannel ? mixerChannel->createViewTypeList(1) : nullptr)
        return list;
    auto* list = new UStringListValue;
    list->addString(UTranslator::get().translate("Narrow"));
    list->addString(UTranslator::get().translate("Wide"));
    return list;
}

void dropValue(UValue* value)
{
    if (!value)
        return;
    value->setTarget(nullptr, 0);
    value->release();
}

} // namespace

PTrackMixerChannelStrip::PTrackMixerChannelStrip() : PChannelStrip(URect(), "Strip", nullptr) {}

PTrackMixerChannelStrip::PTrackMixerChannelStrip(const URect& frame, const char* name, PChannel* channel,
                                                 PTrackMixerAttributesSet* set, UValue* extended, const char* viewType)
    : PChannelStrip(frame, name, channel), set_(set), extended_(extended)
{
    // Only the narrow and the wide form are offered here.
    viewTypes_ = viewTypesOf(channel);
    if (viewTypes_->getMax() > 1)
        viewTypes_->setMax(1);
    if (viewType && *viewType)
        viewTypes_->setText(viewType);
    else
        viewTypes_->setValue(1);
    viewTypes_->setTarget(this, kViewTag);
    maxViewType_ = viewTypes_->getMax();
    if (extended_) {
        extended_->retain();
        extended_->addDependent(this);
    }
    hide_ = new UValue;
    hide_->setTarget(this, kHideTag);
    setChannel(channel);
    // What the set keeps for the channel wins over the window's type.
    const PTrackMixerTable* table = findTable(false);
    viewTypes_->setValue(int32_t(PTrackMixerAttributesSet::getInt(table, trackmixerkeys::kView, viewTypes_->getValue())));
    hide_->setValue(int32_t(PTrackMixerAttributesSet::getInt(table, trackmixerkeys::kHide, 0)));
    auto* menu = new UMenu(UTranslator::get().translate("View Options"));
    viewMenu_ = new PTrackMixerViewMenuValue(menu, viewTypes_, hide_);
    menu->release(); // the value holds it
    viewMenu_->setTarget(this, kMenuTag);
    rebuild();
}

PTrackMixerChannelStrip::~PTrackMixerChannelStrip()
{
    FMessenger::cancelMessages(this);
    dropValue(viewTypes_);
    dropValue(hide_);
    if (extended_) {
        extended_->removeDependent(this);
        extended_->release();
    }
    dropValue(viewMenu_);
}

PTrackMixerTable* PTrackMixerChannelStrip::findTable(bool create)
{
    return set_ && getChannel() ? set_->findTable(getChannel(), create) : nullptr;
}

void PTrackMixerChannelStrip::setChannel(PChannel* channel)
{
    PChannelStrip::setChannel(channel);
    for (UView* child : listChildren())
        if (auto* inner = fCast<PChannelStrip>(child))
            inner->setChannel(channel);
}

bool PTrackMixerChannelStrip::isNarrow() const { return viewTypes_ && viewTypes_->getValue() == viewTypes_->getMin(); }

void PTrackMixerChannelStrip::rebuild()
{
    for (UView* child : listChildren()) {
        removeView(child);
        child->release();
    }
    const bool narrow = isNarrow();
    const URect& frame = getSize();
    (void)setSize(URect(frame.left, frame.top, frame.left, frame.top), false);
    UIWizard* wizard = UIWizard::getInstance();
    if (UView* menuStrip = wizard ? wizard->createView(narrow ? kSmallMenuStripTemplate : kMenuStripTemplate, this, nullptr)
                                  : nullptr)
        addView(menuStrip);
    // The new menu strip's label shows the strip's place again.
    if (getChannelNumber() >= 0)
        setChannelNumber(getChannelNumber());
    autoSize(0, 0);
    PChannel* channel = getChannel();
    if (auto* editor = channel ? fCast<UView>(channel->createEditor(narrow ? kNarrowEditor : kWideEditor)) : nullptr) {
        const URect& editorFrame = editor->getSize();
        const int32_t below = getHeight();
        (void)editor->setSize(URect(editorFrame.left, editorFrame.top + below, editorFrame.right,
                                    editorFrame.bottom + below),
                              false);
        addView(editor);
    }
    autoSize(0, 0);
}

void PTrackMixerChannelStrip::postUpdateView()
{
    FMessenger::cancelMessages(this);
    FMessenger::postMessage(this, new FMessage("Update View"));
}

void PTrackMixerChannelStrip::update(CmObject* sender, int32_t code)
{
    if (code != 1 || !sender)
        return;
    if (sender == extended_) {
        viewTypes_->setMax(1);
        postUpdateView();
    } else if (sender == viewTypes_) {
        if (set_ && getChannel())
            set_->setInt(getChannel(), trackmixerkeys::kView, viewTypes_->getValue());
        postUpdateView();
    } else if (sender == hide_) {
        if (set_ && getChannel())
            set_->setInt(getChannel(), trackmixerkeys::kHide, hide_->getValue());
        if (hide_->getValue() != 0)
            if (UView* window = getWindow()) {
                auto* message = new FMessage("Remove Channel");
                (void)message->setObject("Channel", getChannel(), false);
                FMessenger::postMessage(window, message);
            }
    } else if (sender == viewMenu_) {
        const int32_t chosen = viewMenu_->getValue();
        if (chosen >= 0 && chosen <= viewTypes_->getMax())
            viewTypes_->setUserValue(chosen);
        else if (chosen == kHideTag)
            hide_->setUserValue(hide_->getValue() == 0 ? 1 : 0);
    }
}

int32_t PTrackMixerChannelStrip::handleMessage(FMessage& message)
{
    if (message.isName("Update View")) {
        rebuild();
        return 1;
    }
    if (message.isName("Check View")) {
        const PTrackMixerTable* table = findTable(false);
        if (PTrackMixerAttributesSet::hasInt(table, trackmixerkeys::kView)) {
            const auto saved = int32_t(PTrackMixerAttributesSet::getInt(table, trackmixerkeys::kView, 0));
            if (saved != viewTypes_->getValue()) {
                viewTypes_->setValue(saved);
                postUpdateView();
            }
        }
        return 1;
    }
    return PChannelView::handleMessage(message);
}

UValue* PTrackMixerChannelStrip::getValue(const char* name)
{
    if (name && std::strcmp(name, "ViewType") == 0)
        return viewMenu_;
    if (name && std::strcmp(name, "Hidden") == 0)
        return hide_;
    return PChannelStrip::getValue(name);
}

bool PTrackMixerChannelStrip::hasFlag(const char* name)
{
    if (name && std::strcmp(name, "extended") == 0)
        return false;
    return PChannelStrip::hasFlag(name);
}
