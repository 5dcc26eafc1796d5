// PArrangement: the project's setup on the studio's audio device, with the device's word on what
// it can run.
#include "project/parrange.h"

#include "audio/paudiodevice.h"
#include "devices/pstudio.h"
#include "frame/base/fcast.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/ualert.h"

namespace {
UTranslatableString rateRefused("Samplerate could not be set. This may be due to the sampleclock being set to external sync.");
UTranslatableString sizeRefused("Samplesize could not be set.");
} // namespace

bool PArrangement::applyAudioSetup()
{
    auto* device = fCast<PAudioDevice>(PStudio::getInstance().findDeviceOfClass("PAudioDevice"));
    if (!device || !setup_)
        return false;
    (void)device->setRecordFileType(setup_->recordFile);
    const float before = device->getSampleRate();
    bool rateChanged = before != setup_->sampleRate;
    if (device->setSampleRate(setup_->sampleRate) != 1) {
        // The project follows the device: it is what the audio actually runs at.
        setup_->sampleRate = device->getSampleRate();
        UAlert::show(rateRefused.getText());
        rateChanged = device->getSampleRate() != before;
        deferChanged(1);
    }
    if (device->setBitsPerSample(setup_->sampleSize) != 1) {
        setup_->sampleSize = device->getBitsPerSample();
        UAlert::show(sizeRefused.getText());
        deferChanged(1);
    }
    return rateChanged;
}
