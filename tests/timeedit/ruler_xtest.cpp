// A test editor window on a real X server (Xvfb) whose ruler shows bars and beats and the cycle
// between the locators of the transport's test double; saved as a PNG.
#include <gtest/gtest.h>

#include <filesystem>

#include "frame/base/fcast.h"
#include "frame/gui/core/udocwindow.h"
#include "locatortransport.h"
#include "platform/draw/drawsurface.h"
#include "support/x11frametest.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimescaleview.h"
#include "timeframefixture.h"
#include "transport/ttempotrack.h"

namespace {

// 120 quarter notes a minute throughout; 4/4 everywhere.
class ConstantTempo : public TTempoTrack {
public:
    double musicalToSeconds(double ticks) const override { return ticks / 960.0; }
    double secondsToMusical(double seconds) const override { return seconds * 960.0; }
};

class FourFour : public TSignatureTrack {
public:
    double getBarLength(double) const override { return 1920.0; }
};

class RulerOnX11 : public xtest::X11FrameTest {
protected:
    RulerOnX11() : X11FrameTest("Ruler X11 Tests", "OxbeamXRuler") {}
};

} // namespace

TEST_F(RulerOnX11, EditorRulerShowsBarsAndTheCycle)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    LocatorTransport transport;
    transport.left->setSeconds(2.0);
    transport.right->setSeconds(6.0);
    {
        TestTimeEditor notes(600, 300);
        for (int i = 0; i < 20; ++i)
            notes.addNote(0.5 * i, 0.4, 100 - (i * 7) % 30);
        auto controller = fAdopt(new TestFrameController);
        controller->addUnit(new TestNoteUnit(notes));
        UView* editorFrame = controller->createFrame(URect(0, 0, 640, 360));
        ASSERT_NE(editorFrame, nullptr);
        FRef<TTempoTrack> tempo = fAdopt<TTempoTrack>(new ConstantTempo);
        FRef<TSignatureTrack> signature = fAdopt<TSignatureTrack>(new FourFour);
        controller->getTimeScale()->setTempoInterfaces(tempo.get(), signature.get());
        controller->getTimeScale()->setDisplayKind(TTimeDomain::kMusical);
        controller->zoomToRange(TTime(TTimeDomain::seconds(), 0.0), TTime(TTimeDomain::seconds(), 10.0), false, false);
        auto* ruler = fCast<PTimeScaleView>(controller->getRulerView());
        ASSERT_NE(ruler, nullptr);
        ruler->setOptions(PTimeScaleView::kShowsCycle | PTimeScaleView::kAlternateLook);
        EXPECT_EQ(ruler->getLeftLocatorValue(), transport.left.get());

        auto* window = new UDocWindow(URect(20, 20, 660, 380), 0x1 | 0x4 | 0x8, "Time Editor");
        window->addView(editorFrame);
        window->show();
        run(300);
        EXPECT_TRUE(shoot("timeeditor-ruler-bars-cycle.png"));
        EXPECT_TRUE(childrenDrawn(*window));

        ruler->getTimeScale()->setDisplayKind(TTimeDomain::kSeconds);
        ruler->invalidate();
        run(100);
        EXPECT_TRUE(shoot("timeeditor-ruler-seconds-cycle.png"));

        for (int32_t u = 0; u < controller->countUnits(); ++u) {
            GEditUnitController* each = controller->getUnit(u);
            while (each->countViews() > 0)
                each->removeView(each->getView(0));
            each->setFrame(nullptr);
        }
        controller->setScrollView(nullptr);
        window->close();
        run(50);
    }
}

