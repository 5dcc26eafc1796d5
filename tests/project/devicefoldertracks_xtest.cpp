// A device track and a folder track in the track column on a real X server (Xvfb), in the program's
// skin: their control areas beside their rows, and the folder's inspector. Written as a PNG.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/mdevicetrackevent.h"
#include "engine/meditcontext.h"
#include "frame/base/fcast.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/fdependencies.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/uresourcefiles.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/gui/skins/uiwizard.h"
#include "platform/draw/drawsurface.h"
#include "project/ptrackcontrollist.h"
#include "support/x11frametest.h"
#include "timeedit/editors/mtimeview.h"
#include "timeedit/editors/pinspectorinfoview.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/rows/pdevicetrackcontroller.h"
#include "timeedit/rows/pfoldertrackcontroller.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "timeedit/tracklistfixture.h"

namespace {

class DeviceFolderTracksOnX11 : public xtest::X11ShownFrameTest {
protected:
    DeviceFolderTracksOnX11() : X11ShownFrameTest("Device Track X11 Tests", "OxbeamXDeviceTracks") {}
    void SetUp() override
    {
        X11ShownFrameTest::SetUp();
        UScheme::getDefaultScheme()->exportMetrics(savedMetrics, true);
    }
    void TearDown() override
    {
        UIWizard::getInstance()->setDescription(nullptr);
        UScheme::getDefaultScheme()->applyDescription(savedMetrics);
        UScheme::getDefaultScheme()->resetToSystem();
        X11ShownFrameTest::TearDown();
    }
    USchemeDescription savedMetrics;
};

// The event area's stand-in: draws its background and grid behind the rows.
class RowArea : public MTimeView {
public:
    using MTimeView::MTimeView;
    bool draw(const URect& update) override
    {
        MTimeView::draw(update);
        return UView::draw(update);
    }
};

} // namespace

TEST_F(DeviceFolderTracksOnX11, DeviceAndFolderTracksWithTheirControls)
{
    const std::string skin = findResourceFile("skin/skin.xml");
    ASSERT_FALSE(skin.empty()) << "the build made no skin in its resources folder";
    ASSERT_TRUE(UIWizard::getInstance()->loadDescription(skin.c_str())) << UIWizard::getInstance()->getErrorText();
    ASSERT_TRUE(PDeviceTrackController::registerComponents());
    ASSERT_TRUE(PFolderTrackController::registerComponents());
    PTrackView::setSeparatorsEnabled(true);
    {
        TrackListProject project;
        project.addTrack("Vocals");
        auto* bus = new MDeviceTrackEvent(project.root.get(), PPortAddress(), 1);
        bus->setName("FX Bus");
        TrackListProject::append(project.root->getNode(), bus);
        MFolderTrack* drums = project.addFolder("Drums");
        project.addTrack("Kick", drums->getNode());
        project.addTrack("Snare", drums->getNode());
        PTrackList& list = project.list();
        list.rebuild();
        ASSERT_EQ(project.rows(), "Vocals FX Bus Drums Kick Snare");

        auto* window = new UDocWindow(URect(20, 20, 720, 360), 0x1 | 0x4 | 0x8, "Tracks");
        auto* column = new PTrackControlList(URect(160, 300), &list);
        column->setScale(list.getScale());
        window->addView(new UScrollView(URect(0, 4, 160, 304), 0, column, 0));
        FRef<PTimeScale> scale = fAdopt(new PTimeScale);
        auto* area = new RowArea(URect(164, 4, 480, 304), nullptr);
        area->setTimeScale(scale.get());
        window->addView(area);
        FRef<MContext> rootContext = fAdopt<MContext>(new MEditContext(project.root.get()));
        std::vector<CmObject*> kinds;
        for (int32_t i = 0; i < list.count(); ++i) {
            PTrackListEntry* entry = list.entryAt(i);
            CmObject* made = FComponentRegistry::get()->createView(entry->getTrack(), rootContext.get(),
                                                                    PTrackViewList::kRowCategory, 0);
            auto* row = fCast<PTrackView>(made);
            ASSERT_NE(row, nullptr);
            row->setTimeScale(scale.get());
            row->setTrackEntry(entry);
            entry->addView(row);
            const int32_t top = list.getEntryTop(i);
            row->setSize(URect(0, top, area->getWidth(), top + entry->getHeight()), false);
            area->addView(row);
            kinds.push_back(row);
        }
        EXPECT_TRUE(kinds[1]->isKindOf("PDeviceTrackView"));
        auto* inspector = new PInspectorInfoView(URect(484, 4, 696, 304), nullptr);
        window->addView(inspector);
        EXPECT_TRUE(inspector->setObject(drums));
        FDependencies::flushDeferred();
        window->show();
        run(300);
        EXPECT_EQ(column->getViewCount(), 5);
        EXPECT_TRUE(shoot("devicefoldertracks.png"));
        EXPECT_TRUE(childrenDrawn(*window));
        window->close();
        run(50);
    }
    PTrackView::setSeparatorsEnabled(false);
}
