// Device tracks: the controller's flags and values, the row a device track gets with and without a
// shown automation track, and switching that automation track.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/mautomationnode.h"
#include "engine/mautomationtrackevent.h"
#include "automation/ui/pautotrackview.h"
#include "engine/mdevicetrackevent.h"
#include "engine/meditcontext.h"
#include "engine/mlistnode.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"
#include "timeedit/rows/pdevicetrackcontroller.h"
#include "timeedit/rows/pdevicetrackview.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "tracklistfixture.h"

namespace {

struct DeviceProject {
    explicit DeviceProject(int32_t kind = 1)
        : root(project.root), track(FRef<MDeviceTrackEvent>::adopt(new MDeviceTrackEvent(root.get(), PPortAddress(), kind)))
    {
        track->retain(); // the project's list takes this one
        TrackListProject::append(root->getNode(), track.get());
        static const bool registered = PDeviceTrackController::registerComponents();
        EXPECT_TRUE(registered);
    }
    MAutomationTrackEvent* addAutomation(const char* name)
    {
        auto* node = new MListNode(name);
        auto* curve = new MAutomationTrackEvent(node, nullptr);
        node->release();
        track->getAutomationNode()->addAutomationTrack(curve);
        curve->release();
        return curve;
    }
    PDeviceTrackController* controller()
    {
        return fCast<PDeviceTrackController>(MEventController::findFor(track.get()));
    }
    FRef<CmObject> row()
    {
        FRef<MContext> context = fAdopt<MContext>(new MEditContext(root.get()));
        return FRef<CmObject>::adopt(
            FComponentRegistry::get()->createView(track.get(), context.get(), PTrackViewList::kRowCategory, 0));
    }

    TrackListProject project;
    FRef<MRoot> root;
    FRef<MDeviceTrackEvent> track;
};

} // namespace

TEST(PDeviceTrackController, AnswersTheFlagOfItsKind)
{
    struct Case {
        int32_t kind;
        const char* flag;
    };
    const Case cases[] = {{1, "isGroupTrack"},     {2, "isPluginTrack"},    {3, "isPluginTrack"},
                          {4, "isPluginTrack"},    {5, "isInstrumentTrack"}, {6, "isInstrumentAuto"},
                          {7, "isRewireTrack"}};
    const char* flags[] = {"isGroupTrack", "isPluginTrack", "isInstrumentTrack", "isInstrumentAuto", "isRewireTrack"};
    for (const Case& c : cases) {
        DeviceProject project(c.kind);
        PDeviceTrackController* controller = project.controller();
        ASSERT_NE(controller, nullptr);
        for (const char* flag : flags)
            EXPECT_EQ(controller->hasFlag(flag), std::strcmp(flag, c.flag) == 0) << c.kind << " " << flag;
        EXPECT_FALSE(controller->hasFlag("canRename")) << "no device";
        EXPECT_EQ(controller->getValue("volume"), nullptr);
    }
}

TEST(PDeviceTrackController, NameAndAutomationValuesFollowTheTrack)
{
    DeviceProject project;
    project.addAutomation("Volume");
    PDeviceTrackController* controller = project.controller();
    auto* name = static_cast<UStringValue*>(controller->getValue("name"));
    ASSERT_NE(name, nullptr);
    name->setText("Drums Bus");
    controller->update(name, 0);
    EXPECT_STREQ(project.track->getName(), "Drums Bus");

    UValue* show = controller->getValue("showAutomation");
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->getValue(), 0);
    show->setUserValue(1);
    EXPECT_TRUE(project.track->getAutomationNode()->isExpanded());
    EXPECT_EQ(controller->getValue("timeType"), controller->getValue("timeType"));
}

TEST(PDeviceTrackController, RowShowsTheDeviceOrItsShownAutomationTrack)
{
    DeviceProject plain;
    FRef<CmObject> row = plain.row();
    EXPECT_TRUE(row && row->isKindOf("PDeviceTrackView"));

    DeviceProject automated;
    MAutomationTrackEvent* volume = automated.addAutomation("Volume");
    MAutomationTrackEvent* pan = automated.addAutomation("Pan");
    FRef<CmObject> automationRow = automated.row();
    EXPECT_TRUE(automationRow && automationRow->isKindOf("PAutoTrackView"));
    PDeviceTrackController* controller = automated.controller();
    ASSERT_NE(controller, nullptr);
    controller->retainDelegate();
    EXPECT_EQ(controller->getAutomationTrack(), volume);
    EXPECT_TRUE(volume->getFlags() & MAutomationTrackEvent::kLane);

    // The shown track again: refused, nothing changes.
    FMessage again("SetAutomationTrack");
    again.setObject("Track", volume, false);
    EXPECT_EQ(controller->handleMessage(again), -1);
    // Another track: it takes the row's place, the old one is no lane any more, and the controller
    // outlives the release that the row's rebuild brings.
    FMessage other("SetAutomationTrack");
    other.setObject("Track", pan, false);
    EXPECT_EQ(controller->handleMessage(other), 1);
    EXPECT_EQ(automated.track->getAutomationNode()->getShownTrack(), pan);
    EXPECT_FALSE(volume->getFlags() & MAutomationTrackEvent::kLane);
    controller->releaseDelegate();
    EXPECT_EQ(automated.track->getController(), controller);
    EXPECT_EQ(automated.track->getAttributes().find(PDeviceTrackController::kNewAutomationId), nullptr);
}

TEST(PDeviceTrackController, OnlyAnAudioDeviceHasAnInspector)
{
    DeviceProject project;
    EXPECT_EQ(FComponentRegistry::get()->countViews(project.track.get(), "Inspector View"), 1);
    EXPECT_EQ(PDeviceTrackController::createInspector(project.track.get(), nullptr), nullptr);
}
