// PeakProgress: the reporter hook, the per-thread switch and the dialog of long computations.
#include "audiofile/peaks/peakprogress.h"

#include <string>
#include <thread>

#include "audiofile/audiostream.h"
#include "audiofile/peaks/audioimage.h"
#include "frame/base/utranslator.h"
#include "frame/gui/skinned/uprogressdialog.h"
#include "frame/storage/fnpath.h"

namespace {

UTranslatableString gUpdateImage("Update Image");
UTranslatableString gUpdatingImageOn("Updating Image on \"%s\"");

// Set from the main thread only.
UProgressReporter* gReporter = nullptr;

// Static initialisation runs on the main thread.
const std::thread::id gMainThread = std::this_thread::get_id();

// Per thread, so that a worker switching it off never hides a dialog of the main thread.
thread_local int8_t tSwitch = -1;

} // namespace

void PeakProgress::setReporter(UProgressReporter* reporter) { gReporter = reporter; }

bool PeakProgress::getSwitch()
{
    if (tSwitch < 0)
        tSwitch = std::this_thread::get_id() == gMainThread ? 1 : 0;
    return tSwitch == 1;
}

void PeakProgress::setSwitch(bool on) { tSwitch = on ? 1 : 0; }

void AudioImage::setProgressReporter(UProgressReporter* reporter) { PeakProgress::setReporter(reporter); }
bool AudioImage::getProgressSwitch() { return PeakProgress::getSwitch(); }
void AudioImage::setProgressSwitch(bool on) { PeakProgress::setSwitch(on); }

PeakProgress::PeakProgress(AudioStream* stream, int64_t frames)
{
    while ((frames >> shift_) > 0x7FFFFFFF)
        ++shift_;
    const auto maximum = static_cast<int32_t>(frames >> shift_);
    if (gReporter) {
        reporter_ = gReporter;
        reporter_->beginStep();
        reporter_->setMin(0);
        reporter_->setMax(maximum);
        reporter_->setProgress(0);
        reporter_->setText(gUpdateImage.getText());
        return;
    }
    if (!getSwitch() || frames * stream->getFrameSize() <= kDialogBytes)
        return;
    std::string name;
    if (FNPath* path = stream->getPath())
        name = path->getName().getText() ? path->getName().getText() : "";
    std::string text = gUpdatingImageOn.getText();
    if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, name);
    dialog_ = new UProgressDialog(gUpdateImage.getText(), nullptr, UProgressDialog::kShowRemainingTime);
    dialog_->setText(text.c_str());
    dialog_->setMin(0);
    dialog_->setMax(maximum);
    dialog_->setProgress(0);
    dialog_->show();
}

void PeakProgress::report(int64_t framesDone)
{
    const auto value = static_cast<int32_t>(framesDone >> shift_);
    if (reporter_)
        reporter_->setProgress(value);
    else if (dialog_)
        dialog_->setProgress(value);
}

void PeakProgress::end()
{
    if (reporter_)
        reporter_->endStep();
    reporter_ = nullptr;
    if (dialog_)
        dialog_->close();
    dialog_ = nullptr;
}
