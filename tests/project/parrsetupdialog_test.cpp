// The "Project Setup" dialog: what it shows of a project's setup, what OK stores and applies, and
// that Cancel leaves the project as it was.
#include <gtest/gtest.h>

#include <string>

#include "audio/paudiodevice.h"
#include "devices/pstudio.h"
#include "frame/base/fcast.h"
#include "frame/base/fref.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"
#include "project/parrange.h"
#include "project/parrsetupdialog.h"
#include "transport/ttimedomain.h"
#include "transport/ttimedomainvalue.h"
#include "transport/ttimevalue.h"

namespace {

class SetupDialog : public ::testing::Test {
protected:
    void press(PArrangeSetupDialog& dialog, int32_t tag)
    {
        FRef<UIntValue> button = FRef<UIntValue>::adopt(new UIntValue(0, 1));
        button->setTag(tag);
        dialog.update(button.get(), 0);
    }

    void SetUp() override
    {
        PStudio& studio = PStudio::getInstance();
        audio_ = fCast<PAudioDevice>(studio.findDeviceOfClass("PAudioDevice"));
        if (!audio_) {
            audio_ = new PAudioDevice;
            ASSERT_TRUE(studio.addDevice(audio_));
            added_ = true;
        }
    }
    void TearDown() override
    {
        if (added_)
            (void)PStudio::getInstance().removeDevice(audio_);
    }

    FRef<PArrangement> document_ = FRef<PArrangement>::adopt(new PArrangement(nullptr));
    PAudioDevice* audio_ = nullptr; // the studio's
    bool added_ = false;
};

TEST_F(SetupDialog, ShowsTheSetupAndOkAppliesEveryChoice)
{
    PArrangeSetup& setup = *document_->getSetup();
    setup.frameType = 7;
    setup.sampleSize = 24;
    setup.panLaw = 1;
    document_->clearModified();
    FRef<PArrangeSetupDialog> dialog = FRef<PArrangeSetupDialog>::adopt(new PArrangeSetupDialog(*document_));
    EXPECT_EQ(dialog->getFrameRateValue()->getValue(), 5);
    EXPECT_EQ(dialog->getRecordFormatValue()->getValue(), 1);
    EXPECT_EQ(dialog->getPanLawValue()->getValue(), 0);
    // The sample rate menu lists the rates the audio device's driver runs, the project's chosen.
    ASSERT_EQ(dialog->getSampleRateValue()->getCount(), audio_->getSampleRateCount());
    ASSERT_GE(audio_->getSampleRateCount(), 5);
    EXPECT_STREQ(dialog->getSampleRateValue()->getStringAt(0), "11.025 kHz");
    EXPECT_STREQ(dialog->getSampleRateValue()->getStringAt(dialog->getSampleRateValue()->getValue()), "44.100 kHz");
    EXPECT_EQ(dialog->getRecordFileValue(), nullptr);
    EXPECT_EQ(dialog->getStartValue()->getDomain().getKind(), TTimeDomain::kFrames30Drop) << "time code at the frame rate";

    // "25 fps" redisplays the times at once, before OK.
    dialog->getFrameRateValue()->setValue(1);
    press(*dialog, PArrangeSetupDialog::kFrameRate);
    for (TTimeValue* value : {dialog->getStartValue(), dialog->getLengthValue(), dialog->getOffsetValue()})
        EXPECT_EQ(value->getDomain().getKind(), TTimeDomain::kFrames25);

    dialog->getLengthValue()->setTime(TTime(TTimeDomain::seconds(), 5.0));
    dialog->getRecordFormatValue()->setValue(0);
    dialog->getPanLawValue()->setValue(2);
    dialog->getDisplayFormatMenuValue()->setValue(1); // seconds
    for (int32_t i = 0; i < dialog->getSampleRateValue()->getCount(); ++i)
        if (std::string(dialog->getSampleRateValue()->getStringAt(i)) == "48.000 kHz")
            dialog->getSampleRateValue()->setValue(i);
    press(*dialog, 1);
    EXPECT_FALSE(dialog->isCancelled());
    EXPECT_EQ(setup.frameType, 3);
    EXPECT_EQ(setup.sampleSize, 16);
    EXPECT_EQ(setup.sampleRate, 48000.0f);
    EXPECT_EQ(setup.panLaw, 4);
    EXPECT_EQ(setup.timeFormat, TTimeDomain::kSeconds);
    EXPECT_DOUBLE_EQ(setup.length.getSeconds(), 15.0) << "a length below 15 s is raised";
    EXPECT_TRUE(document_->needsSaving());
}

TEST_F(SetupDialog, CancelKeepsEverything)
{
    PArrangeSetup& setup = *document_->getSetup();
    const int32_t frameType = setup.frameType, panLaw = setup.panLaw;
    document_->clearModified();
    FRef<PArrangeSetupDialog> dialog = FRef<PArrangeSetupDialog>::adopt(new PArrangeSetupDialog(*document_));
    dialog->getFrameRateValue()->setValue(0);
    dialog->getPanLawValue()->setValue(0);
    press(*dialog, -1);
    EXPECT_TRUE(dialog->isCancelled());
    EXPECT_EQ(setup.frameType, frameType);
    EXPECT_EQ(setup.panLaw, panLaw);
}

} // namespace
