// Progress dialogs: layout, showing and closing without a loop, Abort and Escape, the remaining-time
// estimate, the second level of the multi-step dialog and the step mapper.
#include "frame/gui/skinned/uprogressdialog.h"

#include <algorithm>
#include <cstdio>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/utextview.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/unestedloop.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/uprogress.h"

OX_REGISTER_CLASS(UProgressDialog, 0)
OX_REGISTER_CLASS(UMultiStepProgressDialog, 0)
OX_REGISTER_CLASS(UProgressStepMapper, 0)

namespace {
UTranslatableString gProgressText("Progress");
UTranslatableString gAbortText("Abort");
UTranslatableString gRemainingText("Estimated Time Remaining:");
UTranslatableString gHourText("hour");
UTranslatableString gMinutesText("minutes");
UTranslatableString gSecondsText("sec");
constexpr uint8_t kEscapeKey = 6;

int32_t spacing(UScheme* scheme) { return scheme->getMetric(0); }

// A text line of the dialog, in the scheme's label font so that it reads on the skin's background.
UTextView* newTextLine(UScheme* scheme, const URect& rect)
{
    auto* line = new UTextView(rect, "", 1);
    line->setFont(scheme->getFont(1));
    return line;
}
} // namespace

UProgressDialog::UProgressDialog(const char* title, bool* abortFlag, int32_t flags)
    : UModalDialog(URect(0, 0, 400, 140), kCaptionOnly, title ? title : "Progress")
{
    if (abortFlag)
        *abortFlag = false;
    buildFirstLevel(flags);
    setAbortFlag(abortFlag);
    startTime_ = UNestedLoop::get().getTicks();
    center();
}

UProgressDialog::UProgressDialog(const URect& rect, const char* title, bool* abortFlag)
    : UModalDialog(rect, kCaptionOnly, title ? title : gProgressText.getText())
{
    if (abortFlag)
        *abortFlag = false;
    abortFlag_ = nullptr;
    // Subclasses add the Abort button once their own views stand.
    pendingAbortFlag_ = abortFlag;
}

void UProgressDialog::buildFirstLevel(int32_t flags)
{
    const int32_t s = spacing(getScheme()), w = getWidth();
    textLine_ = newTextLine(getScheme(), URect(s, 30, w - s, 50));
    addView(textLine_);
    bar_ = new UProgressBar(URect(s, 50, w - s, 75), (flags & kNoPercent) | UProgressBar::kFramed);
    bar_->setMax(100);
    addView(bar_);
    if (flags & kShowRemainingTime) {
        timeLine_ = newTextLine(getScheme(), URect(s, 85, w - s, 105));
        addView(timeLine_);
        lastEstimate_ = kNoEstimate;
    }
}

void UProgressDialog::setText(const char* text)
{
    const char* shown = textLine_->getName();
    if (!text)
        text = "";
    if (std::string(shown ? shown : "") != text)
        textLine_->setName(text);
    processUIEvents();
}

void UProgressDialog::setMin(int32_t n) { bar_->setMin(n); }
void UProgressDialog::setMax(int32_t n) { bar_->setMax(n); }
void UProgressDialog::setBarStyle(int32_t flags) { bar_->setStyle(flags); }
int32_t UProgressDialog::getProgress() const { return bar_->getValue(); }

void UProgressDialog::setProgress(int32_t n)
{
    bar_->setValue(n);
    if (timeLine_)
        updateEstimate();
}

void UProgressDialog::setAbortFlag(bool* flag)
{
    if (!abortFlag_ && flag && !findAbortButton()) {
        UScheme* scheme = getScheme();
        const int32_t s = spacing(scheme), bh = scheme->getMetric(1), w = getWidth(), h = getHeight();
        UControl* button =
            scheme->createControl(UScheme::kPushButton, URect(w - s - 100, h - s - bh, w - s, h - s), 1, nullptr, gAbortText.getText());
        button->setTarget(this, kAbortTag);
        addView(button);
    }
    abortFlag_ = flag;
}

UControl* UProgressDialog::findAbortButton() const { return UControl::findByTag(const_cast<UProgressDialog*>(this), kAbortTag); }

bool UProgressDialog::show()
{
    if (isVisible())
        return true;
    UWindow::show();
    if (UController* controller = UController::get())
        controller->beginModalWindow(this);
    processUIEvents();
    return true;
}

bool UProgressDialog::close()
{
    if (UController* controller = UController::get())
        controller->endModalWindow(this);
    return UWindow::close();
}

void UProgressDialog::update(CmObject* sender, int32_t)
{
    const UValue* value = fCast<UValue>(sender);
    if (value && value->getTag() == kAbortTag && abortFlag_) {
        *abortFlag_ = true;
        aborted_ = true;
    }
}

bool UProgressDialog::onKeyDown(const UKeyCode& key)
{
    if (key.code == kEscapeKey && abortFlag_) {
        *abortFlag_ = true;
        aborted_ = true;
    }
    return true;
}

bool UProgressDialog::estimateRemaining(float p, int32_t elapsed, uint32_t lastShown, uint32_t& seconds)
{
    if (p <= 0.0f)
        return false;
    const float elapsedSeconds = static_cast<float>(elapsed) / 1000.0f;
    if (elapsedSeconds < 0.5f)
        return false;
    uint32_t estimate = static_cast<uint32_t>(elapsedSeconds / p + 0.5f - elapsedSeconds);
    if (estimate > 60) {
        if (p < 0.01f)
            estimate -= estimate % 10;
        else if (p < 0.03f)
            estimate -= estimate % 5;
    }
    // A slowly rising estimate is not shown again, so the line does not flicker.
    const uint32_t allowance = std::max<uint32_t>(5, estimate / 100);
    if (!(estimate < lastShown || estimate - lastShown > allowance))
        return false;
    seconds = estimate;
    return true;
}

void UProgressDialog::formatRemaining(uint32_t seconds, CmCString& out)
{
    const int32_t hours = static_cast<int32_t>(seconds / 3600), minutes = static_cast<int32_t>((seconds % 3600) / 60),
                  rest = static_cast<int32_t>(seconds % 60);
    char line[256];
    if (hours > 0)
        std::snprintf(line, sizeof line, "%s %d%s %02d%s", gRemainingText.getText(), hours, gHourText.getText(), minutes,
                      gMinutesText.getText());
    else if (minutes > 0)
        std::snprintf(line, sizeof line, "%s %d%s %02d%s", gRemainingText.getText(), minutes, gMinutesText.getText(), rest,
                      gSecondsText.getText());
    else
        std::snprintf(line, sizeof line, "%s %d%s", gRemainingText.getText(), rest, gSecondsText.getText());
    out.assign(line);
}

void UProgressDialog::updateEstimate()
{
    const float p = bar_->getValueObject()->getNormalized();
    const int32_t now = UNestedLoop::get().getTicks();
    // The clock starts with the first progress.
    if (p == 0.0f) {
        startTime_ = now;
        return;
    }
    uint32_t seconds = 0;
    if (!estimateRemaining(p, UNestedLoop::ticksBetween(startTime_, now), lastEstimate_, seconds))
        return;
    lastEstimate_ = seconds;
    CmCString line;
    formatRemaining(seconds, line);
    timeLine_->setName(line.getText());
}

// ---- two levels

UMultiStepProgressDialog::UMultiStepProgressDialog(const char* title, bool* abortFlag, int32_t flags)
    : UProgressDialog(URect(0, 0, 400, 210), title, abortFlag)
{
    buildFirstLevel(flags);
    const int32_t s = spacing(getScheme()), w = getWidth();
    stepTextLine_ = newTextLine(getScheme(), URect(s, 110, w - s, 130));
    addView(stepTextLine_);
    stepBar_ = new UProgressBar(URect(s, 130, w - s, 155), (flags & kNoPercent) | UProgressBar::kFramed);
    stepBar_->setMax(100);
    addView(stepBar_);
    setAbortFlag(pendingAbortFlag_);
    center();
}

void UMultiStepProgressDialog::setStepText(const char* text)
{
    stepTextLine_->setName(text ? text : "");
    processUIEvents();
}

void UMultiStepProgressDialog::setStepMin(int32_t n) { stepBar_->setMin(n); }
void UMultiStepProgressDialog::setStepMax(int32_t n) { stepBar_->setMax(n); }
void UMultiStepProgressDialog::setStepProgress(int32_t n) { stepBar_->setValue(n); }
int32_t UMultiStepProgressDialog::getStepProgress() const { return stepBar_->getValue(); }

// ---- reporter with a dialog

void UDialogProgressReporter::setText(const char* text)
{
    if (dialog_)
        dialog_->setText(text);
}

void UDialogProgressReporter::setProgress(int32_t n)
{
    UProgressReporter::setProgress(n);
    if (dialog_ && getAbortFlag() && dialog_->isAborted())
        abort();
}

UAutoProgressReporter::~UAutoProgressReporter() { closeDialog(); }

void UAutoProgressReporter::attachDialog(UProgressDialog* dialog)
{
    if (dialog == dialog_)
        return;
    closeDialog();
    dialog_ = dialog;
    shown_ = false;
    if (dialog_)
        setValueObject(dialog_->getBar()->getValueObject());
}

void UAutoProgressReporter::beginStep()
{
    UProgressReporter::beginStep();
    if (getDepth() != 1)
        return;
    if (!dialog_) {
        dialog_ = new UProgressDialog(title_.c_str(), nullptr, flags_);
        shown_ = false;
    }
    aborted_ = false;
    if (bool* flag = getAbortFlag())
        dialog_->setAbortFlag(flag);
    setValueObject(dialog_->getBar()->getValueObject());
    if (!shown_)
        shown_ = dialog_->show();
}

void UAutoProgressReporter::endStep()
{
    UProgressReporter::endStep();
    // Only the end of the outermost step closes; an unbalanced extra end closes nothing.
    if (getDepth() == 0)
        closeDialog();
}

void UAutoProgressReporter::closeDialog()
{
    if (!dialog_)
        return;
    aborted_ = dialog_->isAborted();
    setValueObject(nullptr);
    UProgressDialog* dialog = dialog_;
    dialog_ = nullptr;
    shown_ = false;
    dialog->close();
}

void UAutoProgressReporter::setText(const char* text)
{
    if (dialog_)
        dialog_->setText(text);
}

void UAutoProgressReporter::setAbortFlag(bool* flag)
{
    UProgressReporter::setAbortFlag(flag);
    if (dialog_)
        dialog_->setAbortFlag(flag);
}

void UAutoProgressReporter::setProgress(int32_t n)
{
    if (dialog_)
        dialog_->setProgress(n);
}

// ---- step mapper

UProgressStepMapper::UProgressStepMapper(UValue* stepValue, UValue* totalValue)
    : stepValue_(FRef<UValue>::retain(stepValue)), totalValue_(FRef<UValue>::retain(totalValue))
{
    if (stepValue_)
        stepValue_->addDependent(this);
}

UProgressStepMapper::UProgressStepMapper(const UProgressStepMapper& other)
    : UProgressStepMapper(other.stepValue_.get(), other.totalValue_.get())
{
    stepCount_ = other.stepCount_;
    currentStep_ = other.currentStep_;
}

UProgressStepMapper::~UProgressStepMapper()
{
    if (stepValue_) {
        stepValue_->removeDependent(this);
    }
}

void UProgressStepMapper::setStepCount(int32_t n)
{
    stepCount_ = std::max(1, n);
    if (totalValue_)
        totalValue_->setMax(stepCount_ * 10000);
    currentStep_ = 0;
}

int32_t UProgressStepMapper::nextStep()
{
    currentStep_ = std::min(currentStep_ + 1, stepCount_ - 1);
    return currentStep_;
}

void UProgressStepMapper::update(CmObject* sender, int32_t code)
{
    if (sender != stepValue_.get() || code != 1 || !totalValue_)
        return;
    totalValue_->setNormalized((stepValue_->getNormalized() + static_cast<float>(currentStep_)) / static_cast<float>(stepCount_));
}
