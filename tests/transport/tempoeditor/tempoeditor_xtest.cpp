// The tempo track editor on a real X server (Xvfb) with the program's skin: a project with a jump,
// a ramp and a later jump, and a 3/4 signature, shown with its tool bar, ruler and lanes; saved as
// a PNG.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/mcontext.h"
#include "engine/mroot.h"
#include "engine/msignaturetrackevent.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtempotracknode.h"
#include "frame/base/fcast.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fref.h"
#include "frame/graphed/edit/geditctrler.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/graphed/edit/gtoolbutton.h"
#include "frame/gui/core/uresourcefiles.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/values/ucolor.h"
#include "platform/draw/drawsurface.h"
#include "support/x11skintest.h"
#include "timeedit/editors/mtimeeditcontroller.h"
#include "transport/tempoeditor/pmastereditor.h"
#include "transport/tempoeditor/ptempoviewer.h"

namespace {

class TempoEditorOnX11 : public xtest::X11SkinTest {
protected:
    TempoEditorOnX11() : X11SkinTest("Tempo Editor X11 Tests", "OxbeamXTempoEditor") {}
};

} // namespace

TEST_F(TempoEditorOnX11, TheTempoTrackEditorShowsJumpsARampAndSignatures)
{
    FRef<MRoot> root = fAdopt(new MRoot(nullptr, "Song"));
    root->setFlag(MEvent::kOthersLocked, false);
    root->setLength(24.0);
    MTempoTrackEvent* track = root->getTempoTrack();
    ASSERT_TRUE(track->setTempo(3840.0, 90.0f, 0));   // bar 3: down to 90
    ASSERT_TRUE(track->setTempo(7680.0, 160.0f, 1));  // ramp up to 160 by bar 5
    ASSERT_TRUE(track->setTempo(11520.0, 110.0f, 0)); // bar 7: down to 110
    ASSERT_TRUE(root->getSignatureTrack()->setSignature(3840, 3, 4));
    FDependencies::flushDeferred();

    UWindow* window = openTempoTrackEditor(root.get(), nullptr);
    ASSERT_NE(window, nullptr);
    window->show();
    auto* controller = fCast<MTimeEditController>(window->getController()->getOwner());
    ASSERT_NE(controller, nullptr);
    EXPECT_NE(controller->getToolGroup(), nullptr) << "the tool bar from the skin";
    auto* unit = fCast<PMasterTrackEditController>(controller->getActiveUnit());
    ASSERT_NE(unit, nullptr);
    PTempoViewer* lane = nullptr;
    for (int32_t i = 0; i < unit->countViews(); ++i)
        if (auto* view = fCast<PTempoViewer>(unit->getView(i)))
            lane = view;
    ASSERT_NE(lane, nullptr);
    // The two events around the ramp selected: the ramp is highlighted, the tool bar shows its kind.
    GSelection* selection = lane->getSelection();
    selection->removeAll();
    selection->add(track->getTempoNode()->getEventAt(1));
    selection->add(track->getTempoNode()->getEventAt(2));
    lane->setViewerFlag(PTimeView::kSelectionShown, true);
    unit->getValue("mouseBPM")->setValue(120);
    lane->invalidate();
    run(500);

    system->presentAll();
    auto shot = system->readPixels(frame.getFrameWindow());
    ASSERT_TRUE(shot);
    const auto png = xtest::outputFolder() / "tempo-track-editor.png";
    EXPECT_TRUE(shot->writePng(png.c_str()));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    EXPECT_EQ(unit->getValue("tempoKind")->getValue(), PTempoViewer::kRamp);
    // The jumps are drawn in the jump colour, the selected ramp in the highlight colour.
    auto countOf = [&](int standard) {
        UColor colour(standard);
        const uint32_t rgb = uint32_t(colour.getRed8()) << 16 | uint32_t(colour.getGreen8()) << 8 | colour.getBlue8();
        int32_t count = 0;
        for (int32_t y = 0; y < shot->getHeight(); ++y)
            for (int32_t x = 0; x < shot->getWidth(); ++x)
                count += (shot->getPixel(x, y) & 0xffffff) == rgb ? 1 : 0;
        return count;
    };
    EXPECT_GT(countOf(18), 1000) << "the jumps";
    EXPECT_GT(countOf(12), 200) << "the selected ramp";
    // Each tool button shows the skin's face: its middle row, beside the icon, is not plain white.
    GToolGroup* tools = controller->getToolGroup();
    ASSERT_NE(tools, nullptr);
    ASSERT_GT(tools->countToolButtons(), 0);
    for (int32_t i = 0; i < tools->countToolButtons(); ++i) {
        UView* button = tools->getControlAt(i);
        UPoint at(2, button->getHeight() / 2);
        button->localToScreen(at);
        EXPECT_NE(shot->getPixel(at.x, at.y) & 0xffffff, 0xffffffu) << "tool button " << i;
    }
    window->close();
    run(50);
}
