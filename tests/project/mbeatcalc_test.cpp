// Tap tempo on an injected clock (one decimal cut, the 1..300 range, the reset after a pause) and
// the beat calculator: its tempo from an editor's selection and a tapped tempo inserted into the
// project's tempo track.
#include <gtest/gtest.h>

#include "engine/mcontext.h"
#include "engine/mroot.h"
#include "engine/mtempotrackevent.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/scripteddialog.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/controls/udialogcontrol.h"
#include "frame/gui/controls/uvaluebox.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/uwindowplane.h"
#include "frame/values/uvalue.h"
#include "project/mbeatcalc.h"
#include "timeedit/editors/mtimeeditcontroller.h"

namespace {

int32_t fakeNow = 0;
int32_t fakeClock() { return fakeNow; }

// An editor whose selection the test sets; its window stands in the normal plane.
class SelectingController : public MTimeEditController {
public:
    bool getSelectionRange(TTime& start, TTime& end) override
    {
        if (!hasSelection)
            return false;
        start = TTime(TTimeDomain::seconds(), from);
        end = TTime(TTimeDomain::seconds(), to);
        return true;
    }
    bool hasSelection = false;
    double from = 0.0, to = 0.0;
};

class BeatCalculatorTest : public ScriptedDialogTest {
protected:
    BeatCalculatorTest() : ScriptedDialogTest("BeatCalculatorApp") {}
    void SetUp() override
    {
        ScriptedDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        TapTempoModalDialog::setClock(fakeClock);
        fakeNow = 100000;
        root = fAdopt(new MRoot(nullptr, "Song"));
        root->setFlag(MEvent::kOthersLocked, false);
        editor = fAdopt(new SelectingController);
        FRef<MContext> context = fAdopt(new MContext(root.get()));
        editor->addContext(context.get());
        window = new UDocWindow(URect(0, 0, 300, 200), 0x1 | 0x4 | 0x8, "Editor");
        window->setController(editor.get());
        window->show();
        drain();
    }
    void TearDown() override
    {
        TapTempoModalDialog::setClock(nullptr);
        if (window)
            window->close();
        ScriptedDialogTest::TearDown();
    }
    // Taps at the given intervals in milliseconds; the first tap starts the measurement.
    static void tapAt(TapTempoModalDialog& tapper, std::initializer_list<int32_t> intervals)
    {
        tapper.tap();
        for (int32_t interval : intervals) {
            fakeNow += interval;
            tapper.tap();
        }
    }

    FRef<MRoot> root;
    FRef<SelectingController> editor;
    UDocWindow* window = nullptr;
};

} // namespace

TEST_F(BeatCalculatorTest, TapsGiveTheAverageTempoCutToOneDecimal)
{
    struct Case {
        const char* what;
        std::initializer_list<int32_t> intervals;
        float shown, computed;
    };
    const Case cases[] = {
        {"one tap changes nothing", {}, 60.0f, 0.0f},
        {"two taps: one interval", {500}, 120.0f, 120.0f},
        {"500 ms apart", {500, 500, 500}, 120.0f, 120.0f},
        {"600 ms apart", {600, 600, 600}, 100.0f, 100.0f},
        {"499 ms average is cut, not rounded", {499, 499, 499, 499}, 120.2f, 120.2f},
        {"150 ms gives 400, shown at the maximum", {150, 150}, 300.0f, 400.0f},
    };
    for (const Case& c : cases) {
        FRef<TapTempoModalDialog> tapper = fAdopt(new TapTempoModalDialog(60.0f));
        tapAt(*tapper, c.intervals);
        EXPECT_FLOAT_EQ(tapper->computeTempo(), c.computed) << c.what;
        EXPECT_FLOAT_EQ(tapper->getTempo(), c.shown) << c.what;
    }
}

TEST_F(BeatCalculatorTest, APauseAfterMoreThanFourIntervalsStartsANewMeasurement)
{
    FRef<TapTempoModalDialog> tapper = fAdopt(new TapTempoModalDialog(60.0f));
    tapAt(*tapper, {500, 500, 500, 500, 500}); // six taps
    fakeNow += 3000;
    tapper->onIdle();
    tapper->tap(); // starts anew
    EXPECT_FLOAT_EQ(tapper->getTempo(), 120.0f);
    fakeNow += 1000;
    tapper->tap();
    EXPECT_FLOAT_EQ(tapper->getTempo(), 60.0f);

    // Four intervals and a pause: the pause becomes an interval.
    FRef<TapTempoModalDialog> shortRun = fAdopt(new TapTempoModalDialog(60.0f));
    tapAt(*shortRun, {500, 500, 500, 500});
    fakeNow += 3000;
    shortRun->onIdle();
    shortRun->tap();
    EXPECT_FLOAT_EQ(shortRun->getTempo(), 5 * 60000.0f / 5000.0f);
}

TEST_F(BeatCalculatorTest, SelectionAndBeatsGiveTheTempoOrDisableInsertion)
{
    editor->hasSelection = true;
    editor->from = 1.0;
    editor->to = 3.0; // four beats in 2 s: 120 bpm
    auto* panel = new MBeatCalculator(editor.get()); // closing releases it
    EXPECT_FLOAT_EQ(panel->getBpmValue()->getFloatValue(), 120.0f);
    EXPECT_TRUE(panel->getButton(MBeatCalculator::kAtSelection)->isEnabled());

    editor->to = 1.5; // 4 beats in 0.5 s: 480, out of range
    panel->getBeatsBox()->getValueObject()->setUserValue(4);
    panel->update(panel->getBeatsBox()->getValueObject(), 0);
    EXPECT_FALSE(panel->getButton(MBeatCalculator::kAtSelection)->isEnabled());
    EXPECT_FLOAT_EQ(panel->getBpmValue()->getFloatValue(), 120.0f) << "keeps its last value";

    editor->hasSelection = false;
    double bpm = 0.0;
    EXPECT_FALSE(panel->computeTempo(bpm));
    panel->close();
}

TEST_F(BeatCalculatorTest, TappingAt120InsertsThatTempoAtTheSelectionStart)
{
    MTempoTrackEvent* track = root->getTempoTrack();
    ASSERT_TRUE(track->setTempo(0.0, 90.0f, 0));
    editor->hasSelection = true;
    editor->from = 2.0;
    editor->to = 3.0;
    auto* panel = new MBeatCalculator(editor.get()); // closing releases it
    ASSERT_TRUE(UDesktop::get()->getNormalPlane()->hasWindow(window));
    ASSERT_TRUE(panel->isControllerAlive());

    // Four space-bar taps 500 ms apart in the modal dialog, then Escape.
    for (int i = 0; i < 4; ++i) {
        step([] { fakeNow += 500; });
        key(' ');
    }
    key(kEscape);
    UValue tapButton;
    tapButton.setTag(MBeatCalculator::kTapTempo);
    panel->update(&tapButton, 1);
    EXPECT_FLOAT_EQ(panel->getBpmValue()->getFloatValue(), 120.0f);

    UIntValue press(0, 1);
    press.setTag(MBeatCalculator::kAtSelection);
    press.setValue(1);
    panel->update(&press, 1);
    const double at = track->getInterface().secondsToMusical(2.0);
    EXPECT_FLOAT_EQ(track->getTempo(at), 120.0f);
    EXPECT_FLOAT_EQ(track->getTempo(0.0), 90.0f);

    // Without a selection the alert asks; Cancel inserts nothing, Insert uses the track start.
    editor->hasSelection = false;
    UAlert::queueAnswer(2);
    panel->getBpmValue()->setFloatValue(100.0f);
    panel->update(&press, 1);
    EXPECT_FLOAT_EQ(track->getTempo(0.0), 90.0f);
    UAlert::queueAnswer(1);
    panel->update(&press, 1);
    EXPECT_FLOAT_EQ(track->getTempo(0.0), 100.0f);
    panel->close();
}
