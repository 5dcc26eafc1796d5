// MLaneControlView: the part's name and the solo and mute switches of a multi-part editor's lane.
#include "timeedit/editors/mlanecontrolview.h"

#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "engine/mpartevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/core/ufont.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/uswitch.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/values/uvalue.h"
#include "timeedit/editors/meditunitcontroller.h"
#include "timeedit/editors/mtimeeditcontroller.h"

OX_REGISTER_CLASS(MLaneControlView, 0)

namespace {

UTranslatableString gNoPart(MLaneControlView::kNoPartText);

constexpr int32_t kLabelFont = 5;
constexpr int32_t kLabelColor = 10;
// Switches: the state value shown, set at once on a click.
constexpr int16_t kSwitchStyle = 0x201;
constexpr int32_t kSwitchWidth = 29;
constexpr int32_t kSwitchTop = 4;
constexpr int32_t kSwitchBottom = 20;

UBitmap* skinBitmap(const char* name)
{
    UIWizard* wizard = UIWizard::getInstance();
    UIDescription* skin = wizard ? wizard->getDescription() : nullptr;
    return skin ? skin->getBitmap(name) : nullptr;
}

// The part of the unit's first context, when the unit is in an event editor.
MPartEvent* editedPart(MEditUnitController* unit)
{
    if (!unit || !fCast<MTimeEditController>(unit->getController()))
        return nullptr;
    MContext* first = unit->getContextAt(0);
    if (!first) {
        MContextList contexts = unit->getContexts();
        first = contexts.empty() ? nullptr : contexts.front();
    }
    return first ? first->getPart() : nullptr;
}

MTimeEditController* editorOf(PEditUnitController* unit)
{
    return unit ? fCast<MTimeEditController>(unit->getController()) : nullptr;
}

} // namespace

MLaneControlView::MLaneControlView(const URect& rect, MEditUnitController* unit) : PLaneControlView(rect, unit)
{
    UScheme* scheme = getScheme();
    const int32_t m0 = scheme ? scheme->getMetric(0) : 0;
    MPartEvent* part = editedPart(unit);
    const char* name = part ? part->getName() : nullptr;

    auto* label = new ULabel(URect(kLabelLeft, 0, kLabelLeft + 1, PEditUnitController::getLaneControlHeight()),
                             name && *name ? name : gNoPart.getText(), ULabel::kAlignLeft, ULabel::kAutoSize);
    if (scheme) {
        UFont font = scheme->getFont(kLabelFont);
        font.setColor(scheme->getColor(kLabelColor));
        label->setFont(font);
    }
    label->autoSize(0, 0);
    (void)addView(label);

    mute_ = FRef<UValue>::adopt(new UIntValue(0, 1));
    mute_->setValue(part && part->isMuted() ? 1 : 0);
    mute_->setTarget(this, kMuteTag);
    solo_ = FRef<UValue>::adopt(new UIntValue(0, 1));
    solo_->setTarget(this, kSoloTag);

    (void)addView(new USwitch(URect(m0, kSwitchTop, m0 + kSwitchWidth, kSwitchBottom), solo_.get(),
                              skinBitmap("bmSoloButton"), kSwitchStyle));
    (void)addView(new USwitch(URect(2 * m0 + kSwitchWidth, kSwitchTop, 2 * m0 + 2 * kSwitchWidth, kSwitchBottom),
                              mute_.get(), skinBitmap("bmMuteButton"), kSwitchStyle));
}

MLaneControlView::~MLaneControlView()
{
    if (mute_)
        mute_->setTarget(nullptr, kMuteTag);
    if (solo_)
        solo_->setTarget(nullptr, kSoloTag);
}

void MLaneControlView::update(CmObject* sender, int32_t code)
{
    auto* value = fCast<UValue>(sender);
    auto* unit = fCast<MEditUnitController>(getUnit());
    MTimeEditController* editor = editorOf(unit);
    if (value && editor && value->getTag() == kMuteTag) {
        MTimeEditController::setEditedEventsMuted(unit, value->getValue() > 0);
        return;
    }
    if (value && editor && value->getTag() == kSoloTag) {
        editor->setLaneSolo(unit, value->getValue() > 0);
        return;
    }
    PLaneControlView::update(sender, code);
}
