// The tap tempo dialog and the beat calculator panel.
#include "project/mbeatcalc.h"

#include <chrono>
#include <cmath>

#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "engine/mroot.h"
#include "engine/mtempotrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/udialogcontrol.h"
#include "frame/gui/controls/utextdisplay.h"
#include "frame/gui/controls/utextview.h"
#include "frame/gui/controls/uvaluebox.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindowplane.h"
#include "frame/values/uvalue.h"
#include "timeedit/editors/mtimeeditcontroller.h"
#include "transport/ttime.h"

OX_REGISTER_CLASS(TapTempoModalDialog, 0)
// Found by its type test only: never created by name.
OX_UNREGISTERED_CLASS(MBeatCalculator)

namespace {

UTranslatableString gTapTempo("Tap Tempo");
UTranslatableString gTapHelp("Tap the space bar or mouse button to set tempo.\nPress the ESC key when you are done.");
UTranslatableString gBeatCalculator("Beat Calculator");
UTranslatableString gBeats("Beats");
UTranslatableString gBpm("BPM");
UTranslatableString gTapTempoButton("Tap Tempo...");
UTranslatableString gRefresh("Refresh");
UTranslatableString gInsertInto("Insert into Tempo Track");
UTranslatableString gAtTrackStart("At Tempo Track Start");
UTranslatableString gAtSelection("At Selection Start");
UTranslatableString gInvalidSelection("The selection is not valid. Do you want to insert at the tempo track start?");
UTranslatableString gInsert("Insert");
UTranslatableString gMbeatcalcCancel("Cancel");

constexpr uint8_t kSpaceKey = 7; // the named key "Space"

int32_t systemClock()
{
    using namespace std::chrono;
    return int32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

TapTempoModalDialog::Clock gClock = systemClock;

UFloatValue* tempoValue(float min, float max, int32_t precision, float initial)
{
    auto* value = new UFloatValue(min, max);
    value->setPrecision(precision);
    value->setFloatValue(initial);
    return value;
}

} // namespace

// ---- Tap tempo ----

void TapTempoModalDialog::setClock(Clock clock) { gClock = clock ? clock : systemClock; }

int32_t TapTempoModalDialog::now() { return gClock(); }

TapTempoModalDialog::TapTempoModalDialog(float tempo) : UModalDialog(URect(0, 0, 320, 120), 0x2000, gTapTempo.getText())
{
    UScheme* scheme = getScheme();
    const int32_t margin = scheme->getMetric(0), row = scheme->getMetric(3), label = scheme->getMetric(4);
    const int32_t width = 320;

    auto* frame = new UFrame(URect(margin, margin, width - margin, margin + 3 * row), 7, nullptr);
    addView(frame);
    auto* text = new UTextView(URect(margin, 0, width - 3 * margin, 3 * row), gTapHelp.getText(), 1);
    frame->addView(text);
    text->autoSize(0, 0);
    text->setAttachment(0xF00);

    tempoValue_ = tempoValue(1.0f, 300.0f, 1, tempo);
    const int32_t left = (width - label) / 2;
    const int32_t top = margin + 3 * row + margin;
    auto* display = new UTextDisplay(URect(left, top, left + label * 3 / 2, top + row), 1, tempoValue_, gBpm.getText(), label);
    tempoValue_->release(); // the display holds it
    addView(display);

    autoSize(margin, margin);
    setWantsIdle(true);
}

void TapTempoModalDialog::tap()
{
    const int32_t time = now();
    if (lastTapTime_ != -1) {
        intervalSum_ += float(time - lastTapTime_);
        ++intervalCount_;
        computeTempo();
    }
    lastTapTime_ = time;
}

float TapTempoModalDialog::computeTempo()
{
    if (!(intervalSum_ > 0.0f))
        return 0.0f;
    float bpm = float(intervalCount_) * 60000.0f / intervalSum_;
    bpm = std::trunc(bpm * 10.0f) / 10.0f;
    if (tempoValue_)
        tempoValue_->setFloatValue(bpm);
    return bpm;
}

float TapTempoModalDialog::getTempo()
{
    if (!tempoValue_)
        return 60.0f;
    computeTempo();
    return tempoValue_->getFloatValue();
}

bool TapTempoModalDialog::onMouseDown(const UPoint& where)
{
    tap();
    return UModalDialog::onMouseDown(where);
}

bool TapTempoModalDialog::onKeyDown(const UKeyCode& key)
{
    if (key.code == kSpaceKey || (key.code == 0 && key.character == ' ')) {
        tap();
        return true;
    }
    return UModalDialog::onKeyDown(key);
}

bool TapTempoModalDialog::onIdle()
{
    if (intervalCount_ > minIntervals_ && now() - lastTapTime_ > kResetPause) {
        computeTempo();
        intervalSum_ = 0.0f;
        intervalCount_ = 0;
        lastTapTime_ = -1;
    }
    return UModalDialog::onIdle();
}

// ---- Beat calculator ----

MBeatCalculator::MBeatCalculator(MTimeEditController* controller)
    : UPanel(URect(0, 0, 290, 165), 0x420F2, gBeatCalculator.getText()), controller_(controller)
{
    UScheme* scheme = getScheme();
    const int32_t margin = scheme->getMetric(0), buttonHeight = scheme->getMetric(1), buttonWidth = scheme->getMetric(2),
                  row = scheme->getMetric(3), label = scheme->getMetric(4);
    const int32_t innerWidth = 290 - 2 * margin, innerHeight = 165 - 2 * margin;

    auto* container = new UView(URect(margin, margin, margin + innerWidth, margin + innerHeight), nullptr);
    addView(container);

    auto* frame = new UFrame(URect(0, 0, innerWidth, 2 * row + 3 * margin), 2, nullptr);
    container->addView(frame);
    const int32_t boxWidth = innerWidth / 2;
    beatsBox_ = new UValueBox(URect(margin, margin, margin + boxWidth, margin + row), 1, 4, 1, 5000, gBeats.getText(), label);
    beatsBox_->setTarget(this, kBeats);
    beatsBox_->setAttachment(0x300);
    frame->addView(beatsBox_);
    bpmValue_ = tempoValue(1.0f, 300.0f, 2, 60.0f);
    const int32_t bpmTop = margin + row + margin;
    auto* display = new UTextDisplay(URect(margin, bpmTop, margin + boxWidth, bpmTop + row), 1, bpmValue_, gBpm.getText(), label);
    bpmValue_->release(); // the display holds it
    display->setAttachment(0x300);
    frame->addView(display);
    auto* tapButton = new UTextButton(URect(margin + boxWidth + margin, margin, margin + boxWidth + margin + buttonWidth,
                                            margin + buttonHeight),
                                      0, nullptr, gTapTempoButton.getText());
    tapButton->setTarget(this, kTapTempo);
    tapButton->setAttachment(0x300);
    frame->addView(tapButton);
    frame->autoSize(margin, margin);
    if (frame->getWidth() < innerWidth) {
        URect wider = frame->getSize();
        wider.right = wider.left + innerWidth;
        frame->setSize(wider, false);
    }

    const int32_t wide = 2 * buttonWidth + 20;
    const int32_t bottom = innerHeight;
    auto* refresh = new UTextButton(URect(innerWidth - buttonWidth, bottom - buttonHeight, innerWidth, bottom), 0, nullptr,
                                    gRefresh.getText());
    refresh->setTarget(this, kRefresh);
    refresh->setAttachment(0x600);
    container->addView(refresh);
    const int32_t selectionTop = bottom - buttonHeight;
    const int32_t trackStartTop = selectionTop - margin - buttonHeight;
    const int32_t labelTop = trackStartTop - row;
    auto* insertLabel = new ULabel(URect(0, labelTop, wide, labelTop + row), gInsertInto.getText(), 1, 0);
    insertLabel->setAttachment(0x300);
    container->addView(insertLabel);
    atTrackStartButton_ = new UTextButton(URect(0, trackStartTop, wide, trackStartTop + buttonHeight), 0, nullptr, gAtTrackStart.getText());
    atTrackStartButton_->setTarget(this, kAtTrackStart);
    atTrackStartButton_->setAttachment(0x300);
    container->addView(atTrackStartButton_);
    atSelectionButton_ = new UTextButton(URect(0, selectionTop, wide, selectionTop + buttonHeight), 0, nullptr, gAtSelection.getText());
    atSelectionButton_->setTarget(this, kAtSelection);
    atSelectionButton_->setAttachment(0x300);
    container->addView(atSelectionButton_);

    if (!controller_)
        attachFrontController();
    update(beatsBox_->getValueObject(), 0);
    autoSize(margin, margin);
    center();
}

UTextButton* MBeatCalculator::getButton(int32_t tag) const
{
    return tag == kAtTrackStart ? atTrackStartButton_ : tag == kAtSelection ? atSelectionButton_ : nullptr;
}

bool MBeatCalculator::computeTempo(double& bpm)
{
    if (!controller_)
        return false;
    TTime start(TTimeDomain::seconds(), 0.0), end(TTimeDomain::seconds(), 0.0);
    if (!controller_->getSelectionRange(start, end))
        return false;
    const double length = end.minus(start);
    const double beats = beatsBox_ ? beatsBox_->getValueObject()->getValue() : 4;
    if (!(length > 0.0) || !(beats > 0.0))
        return false; // an empty or reversed range has no tempo
    bpm = 60.0 / (length / beats);
    return bpm >= 1.0 && bpm <= 300.0;
}

void MBeatCalculator::attachFrontController()
{
    auto* window = fCast<UWindow>(UDesktop::getFrontWindow());
    controller_ = window ? window->getController() ? fCast<MTimeEditController>(window->getController()->getOwner()) : nullptr : nullptr;
}

bool MBeatCalculator::isControllerAlive()
{
    if (!controller_)
        return false;
    UDesktop* desktop = UDesktop::get();
    UWindowPlane* plane = desktop ? desktop->getNormalPlane() : nullptr;
    if (plane)
        for (UWindow* window : plane->getWindows())
            if (window->getController() && window->getController()->getOwner() == controller_)
                return true;
    controller_ = nullptr;
    return false;
}

void MBeatCalculator::enableInsert(bool enable)
{
    if (bpmValue_)
        bpmValue_->setEnabled(enable);
    for (UTextButton* button : {atTrackStartButton_, atSelectionButton_})
        if (button)
            button->setEnabled(enable);
}

void MBeatCalculator::recompute()
{
    double bpm = 0.0;
    if (computeTempo(bpm)) {
        bpmValue_->setFloatValue(float(bpm));
        enableInsert(true);
    } else {
        enableInsert(false);
    }
}

void MBeatCalculator::insertTempo(bool atSelection)
{
    UDesktop* desktop = UDesktop::get();
    UWindowPlane* plane = desktop ? desktop->getNormalPlane() : nullptr;
    if (!controller_ || !plane || plane->countWindows() == 0)
        return;
    if (!isControllerAlive()) {
        enableInsert(false);
        return;
    }
    MContext* context = controller_->getContextAt(0);
    MRoot* root = context ? context->getRoot() : nullptr;
    MTempoTrackEvent* tempoTrack = root ? root->getTempoTrack() : nullptr;
    if (!tempoTrack)
        return;
    const float bpm = bpmValue_->getFloatValue();
    if (tempoTrack->isRehearsalMode()) {
        tempoTrack->setRehearsalTempo(bpm);
        return;
    }
    double position = 0.0;
    if (atSelection) {
        TTime start(TTimeDomain::seconds(), 0.0), end(TTimeDomain::seconds(), 0.0);
        if (controller_->getSelectionRange(start, end))
            position = start.getSeconds();
        else if (UAlert::show(gInvalidSelection.getText(), gInsert.getText(), gMbeatcalcCancel.getText()) != 1)
            return;
    }
    tempoTrack->setTempo(tempoTrack->getInterface().secondsToMusical(position), bpm, 0);
}

void MBeatCalculator::update(CmObject* sender, int32_t code)
{
    auto* value = fCast<UValue>(sender);
    if (!value) {
        UPanel::update(sender, code);
        return;
    }
    switch (value->getTag()) {
    case 1: onCloseRequest(); break;
    case kBeats:
        if (!isControllerAlive())
            attachFrontController();
        recompute();
        break;
    case kRefresh:
        attachFrontController();
        recompute();
        break;
    case kTapTempo: {
        attachFrontController();
        enableInsert(true);
        auto* dialog = new TapTempoModalDialog(bpmValue_->getFloatValue());
        dialog->runModal();
        bpmValue_->setUserFloatValue(dialog->getTempo());
        dialog->release();
        break;
    }
    case kAtTrackStart:
    case kAtSelection: {
        UTextButton* button = getButton(value->getTag());
        if (value->getValue() != 0 && button && button->isEnabled())
            insertTempo(value->getTag() == kAtSelection);
        break;
    }
    default: break;
    }
}
