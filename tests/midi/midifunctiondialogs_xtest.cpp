// On a real X server (Xvfb): the setup dialogs of Transpose, Velocity and Delete Notes run in their
// modal loops, are photographed while open, and are answered as a user would; what they store is
// what the next dialog shows.
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "frame/base/fcast.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/gui/controls/uvaluebox.h"
#include "frame/gui/core/udesktop.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"
#include "midi/mmidifunctionsettings.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/skinned/uradiogroup.h"
#include "midi/ui/pmididissolveoptionsdialog.h"
#include "midi/ui/pmidimergeoptionsdialog.h"
#include "midi/ui/pmidinotevalue.h"
#include "midi/ui/premovenotessetupdialog.h"
#include "midi/ui/ptransposesetupdialog.h"
#include "midi/ui/pvelocitysetupdialog.h"
#include "platform/draw/drawsurface.h"
#include "support/idlesteps.h"
#include "support/x11frametest.h"
#include "support/xpixels.h"

namespace {

namespace mf = mmidifunctionsettings;
using testsupport::IdleSteps;

class MidiFunctionDialogsOnX11 : public xtest::X11ShownFrameTest {
protected:
    MidiFunctionDialogsOnX11() : X11ShownFrameTest("MIDI Function Dialog X Tests", "OxbeamXMidiFunctionDialogs") {}
    void SetUp() override
    {
        X11ShownFrameTest::SetUp();
        clearSections();
        controller.addIdleListener(&idle);
    }
    void TearDown() override
    {
        controller.removeIdleListener(&idle);
        clearSections();
        X11ShownFrameTest::TearDown();
    }
    static void clearSections()
    {
        for (const char* name : {mf::kTransposeSection, mf::kVelocitySection, mf::kRemoveNotesSection})
            if (FDefaults* section = FDefaultPool::get()->getSection(name, 0, false))
                FDefaultPool::get()->removeSection(name, section);
    }

    // Waits some turns for the dialog to show, photographs it, checks it drew, then acts on it.
    template <class Dialog>
    void whenShown(const char* png, std::function<void(Dialog&)> act)
    {
        for (int i = 0; i < 30; ++i)
            idle.steps.push_back([this] { system->presentAll(); });
        idle.steps.push_back([this, png, act] {
            system->presentAll();
            auto* dialog = fCast<Dialog>(UDesktop::get()->getFrontModalWindow());
            ASSERT_NE(dialog, nullptr) << "the dialog runs modally";
            const xtest::ViewPicture shot = xtest::readView(*system, *dialog);
            const auto path = xtest::outputFolder() / png;
            EXPECT_TRUE(shot.picture && shot.picture->writePng(path.c_str()));
            EXPECT_GT(std::filesystem::file_size(path), 1000u);
            EXPECT_TRUE(controlsDrawn(*dialog)) << png;
            act(*dialog);
        });
    }

    IdleSteps idle;
};

TEST_F(MidiFunctionDialogsOnX11, TransposeBarriersPushEachOtherAndOkStores)
{
    ASSERT_TRUE(PTransposeSetupDialog::initDefaults());
    whenShown<PTransposeSetupDialog>("transpose-setup-dialog.png", [](PTransposeSetupDialog& dialog) {
        EXPECT_FALSE(dialog.getTopNote()->isEnabled()) << "no range: the barriers are grey";
        dialog.getSemitones()->setUserValue(12);
        dialog.getKeepInRange()->setUserValue(1);
        EXPECT_TRUE(dialog.getTopNote()->isEnabled());
        dialog.getBottomNote()->setUserValue(60);
        dialog.getTopNote()->setUserValue(50);
        EXPECT_EQ(dialog.getBottomNote()->getValue(), 50) << "the upper barrier pulls the lower one down";
        dialog.getBottomNote()->setUserValue(64);
        EXPECT_EQ(dialog.getTopNote()->getValue(), 64) << "the lower barrier pushes the upper one up";
        CmCString name;
        dialog.getTopNote()->getText(name);
        EXPECT_STREQ(name.getText(), "E3");
        dialog.answer(PMidiFunctionDialog::kOk);
    });
    ASSERT_TRUE(PTransposeSetupDialog::askSettings());
    mf::Transpose stored;
    ASSERT_TRUE(mf::read(mf::section(mf::kTransposeSection), stored));
    EXPECT_EQ(stored.amount, 12);
    EXPECT_EQ(stored.top, 64);
    EXPECT_EQ(stored.bottom, 64);
    EXPECT_TRUE(stored.useRange);

    whenShown<PTransposeSetupDialog>("transpose-setup-dialog-cancel.png", [](PTransposeSetupDialog& dialog) {
        EXPECT_EQ(dialog.getSemitones()->getValue(), 12) << "opens with what was stored";
        dialog.getSemitones()->setUserValue(-3);
        dialog.answer(PMidiFunctionDialog::kCancel);
    });
    EXPECT_FALSE(PTransposeSetupDialog::askSettings());
    ASSERT_TRUE(mf::read(mf::section(mf::kTransposeSection), stored));
    EXPECT_EQ(stored.amount, 12) << "Cancel stores nothing";
}

TEST_F(MidiFunctionDialogsOnX11, VelocityTypeSetsRangesAndLabels)
{
    whenShown<PVelocitySetupDialog>("velocity-setup-dialog.png", [](PVelocitySetupDialog& dialog) {
        EXPECT_FALSE(dialog.getValue2()->isEnabled());
        dialog.getType()->setUserValue(1);
        EXPECT_EQ(dialog.getValue1()->getMax(), 300);
        EXPECT_STREQ(dialog.getBox1()->getName(), "Ratio");
        EXPECT_FALSE(dialog.getValue2()->isEnabled());
        dialog.getType()->setUserValue(2);
        EXPECT_TRUE(dialog.getValue2()->isEnabled());
        EXPECT_STREQ(dialog.getBox1()->getName(), "Upper");
        EXPECT_STREQ(dialog.getBox2()->getName(), "Lower");
        dialog.getValue1()->setUserValue(100);
        dialog.getValue2()->setUserValue(110);
        EXPECT_EQ(dialog.getValue1()->getValue(), 110) << "the lower limit pushes the upper one";
        dialog.answer(PMidiFunctionDialog::kOk);
    });
    ASSERT_TRUE(PVelocitySetupDialog::askSettings());
    mf::Velocity stored;
    ASSERT_TRUE(mf::read(mf::section(mf::kVelocitySection), stored));
    EXPECT_EQ(stored.type, 2);
    EXPECT_EQ(stored.value1, 110);
    EXPECT_EQ(stored.value2, 110);

    whenShown<PVelocitySetupDialog>("velocity-setup-dialog-limit.png", [](PVelocitySetupDialog& dialog) {
        EXPECT_EQ(dialog.getType()->getValue(), 2);
        EXPECT_EQ(dialog.getValue1()->getValue(), 110) << "stored values land in the stored type's range";
        dialog.answer(PMidiFunctionDialog::kCancel);
    });
    EXPECT_FALSE(PVelocitySetupDialog::askSettings());
}

TEST_F(MidiFunctionDialogsOnX11, DeleteNotesKeepsOneTestOn)
{
    ASSERT_TRUE(PRemoveNotesSetupDialog::initDefaults());
    whenShown<PRemoveNotesSetupDialog>("delete-notes-setup-dialog.png", [](PRemoveNotesSetupDialog& dialog) {
        EXPECT_TRUE(dialog.getCombination()->isEnabled());
        dialog.getUseLength()->setUserValue(0);
        EXPECT_FALSE(dialog.getCombination()->isEnabled()) << "the combination needs both tests";
        EXPECT_FALSE(dialog.getMinimumLength()->isEnabled());
        dialog.getUseVelocity()->setUserValue(0);
        EXPECT_EQ(dialog.getUseLength()->getValue(), 1) << "switching off the last test switches the other on";
        EXPECT_TRUE(dialog.getMinimumLength()->isEnabled());
        dialog.getMinimumLength()->setUserValue(240);
        dialog.answer(PMidiFunctionDialog::kOk);
    });
    ASSERT_TRUE(PRemoveNotesSetupDialog::askSettings());
    mf::RemoveNotes stored;
    ASSERT_TRUE(mf::read(mf::section(mf::kRemoveNotesSection), stored));
    EXPECT_TRUE(stored.useTicks);
    EXPECT_FALSE(stored.useVelocity);
    EXPECT_EQ(stored.minimumTicks, 240);
}

TEST_F(MidiFunctionDialogsOnX11, DissolveOffersWhatThePartsMix)
{
    whenShown<PMidiDissolveOptionsDialog>("dissolve-options-dialog.png", [](PMidiDissolveOptionsDialog& dialog) {
        EXPECT_FALSE(dialog.getChoiceGroup()->getButton(0)->isEnabled()) << "one channel only";
        EXPECT_EQ(dialog.getChoice(), PMidiDissolveOptionsDialog::kSeparatePitches);
        dialog.answer(PMidiFunctionDialog::kOk);
    });
    FRef<PMidiDissolveOptionsDialog> keysOnly = fAdopt(new PMidiDissolveOptionsDialog(false, true));
    EXPECT_TRUE(keysOnly->run());

    whenShown<PMidiDissolveOptionsDialog>("dissolve-options-dialog-both.png", [](PMidiDissolveOptionsDialog& dialog) {
        EXPECT_EQ(dialog.getChoice(), PMidiDissolveOptionsDialog::kSeparateChannels);
        dialog.answer(PMidiFunctionDialog::kCancel);
    });
    FRef<PMidiDissolveOptionsDialog> both = fAdopt(new PMidiDissolveOptionsDialog(true, true));
    EXPECT_FALSE(both->run());
}

TEST_F(MidiFunctionDialogsOnX11, MergeOptionsOpenOff)
{
    whenShown<PMidiMergeOptionsDialog>("merge-options-dialog.png", [](PMidiMergeOptionsDialog& dialog) {
        EXPECT_FALSE(dialog.includesInserts() || dialog.includesSends() || dialog.erasesDestination());
        EXPECT_FALSE(dialog.getIncludeInserts()->isEnabled());
        EXPECT_FALSE(dialog.getIncludeSends()->isEnabled());
        dialog.getEraseDestination()->setUserValue(1);
        dialog.answer(PMidiFunctionDialog::kOk);
    });
    FRef<PMidiMergeOptionsDialog> options = fAdopt(new PMidiMergeOptionsDialog);
    EXPECT_TRUE(options->run());
    EXPECT_TRUE(options->erasesDestination());
}

} // namespace
