// The folder track controller: values made on request and the changes a folder passes on to the
// tracks inside it through their own controllers.
#include <gtest/gtest.h>

#include <cstring>

#include "devices/pstudio.h"
#include "engine/commands/maccessor.h"
#include "engine/meventcontroller.h"
#include "engine/mfoldertrack.h"
#include "engine/mlistnode.h"
#include "engine/mroot.h"
#include "engine/mtracklist.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/fref.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"
#include "timeedit/rows/pfoldertrackcontroller.h"

namespace {

// A track with a solo and mute state of its own, as tracks with a mixer channel have.
class ChannelTrack : public MTrackEvent {
    OX_CLASS(ChannelTrack, MTrackEvent)
public:
    ChannelTrack() = default;
    explicit ChannelTrack(MDataNode* node) : MTrackEvent(node, nullptr) {}
    ChannelTrack(const ChannelTrack& other) = default;
    PSoloMuteState* getSoloMuteState() override { return &state; }

    struct State : PSoloMuteState {
        bool applyMute(bool mute) override { return mute; }
    } state;
    int32_t recordEnable = 0, monitor = 0, locked = 0;
};
OX_REGISTER_CLASS(ChannelTrack, 0)

// The controller of a channel track: its user changes land in the track.
class ChannelController : public MEventController {
public:
    explicit ChannelController(ChannelTrack* track) : MEventController(track, 0) {}
    UValue* getValue(const char* name) override
    {
        for (int32_t i = 0; i < 5; ++i)
            if (std::strcmp(name, kNames[i]) == 0) {
                if (!values_[i]) {
                    values_[i] = FRef<UValue>::adopt(new UValue());
                    values_[i]->setTarget(this, i + 1);
                }
                return values_[i].get();
            }
        return nullptr;
    }
    void update(CmObject* sender, int32_t code) override
    {
        auto* track = static_cast<ChannelTrack*>(getOwnerEvent());
        auto* value = fCast<UValue>(sender);
        if (!value || value->getTag() == 0) {
            MEventController::update(sender, code);
            return;
        }
        const int32_t on = value->getValue();
        switch (value->getTag()) {
        case 1: track->state.setMute(on != 0); break;
        case 2: track->state.setSolo(on != 0); break;
        case 3: track->recordEnable = on; break;
        case 4: track->monitor = on; break;
        default: track->locked = on; break;
        }
    }
    ~ChannelController() override
    {
        for (auto& value : values_)
            if (value)
                value->setTarget(nullptr, 0);
    }

private:
    static constexpr const char* kNames[5] = {"mute", "solo", "recordEnable", "monitor", "locked"};
    FRef<UValue> values_[5];
};

const bool gChannelController =
    FComponentRegistry::get()->addComponent("EventController", "ChannelTrack", 1, [](void* object) -> CmObject* {
        auto* track = fCast<ChannelTrack>(static_cast<CmObject*>(object));
        return track ? new ChannelController(track) : nullptr;
    });

struct FolderProject {
    FolderProject() : root(FRef<MRoot>::adopt(new MRoot(nullptr, "Song")))
    {
        static const bool registered = PFolderTrackController::registerComponents();
        EXPECT_TRUE(registered);
        auto* list = new MTrackList("Tracks");
        root->setNode(list);
        list->release();
        folder = new MFolderTrack(root.get(), "Drums");
        insert(root->getNode(), folder);
        for (const char* name : {"Kick", "Snare", "Hats"}) {
            auto* node = new MListNode(name);
            auto* track = new ChannelTrack(node);
            node->release();
            insert(folder->getNode(), track);
            tracks.push_back(track);
        }
        controller = fCast<PFolderTrackController>(MEventController::findFor(folder));
    }
    static void insert(MDataNode* node, MTrackEvent* track)
    {
        FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kWrite))->insert(track);
    }

    FRef<MRoot> root;
    MFolderTrack* folder = nullptr;
    std::vector<ChannelTrack*> tracks;
    PFolderTrackController* controller = nullptr; // held by the folder
};

} // namespace

TEST(PFolderTrackController, IsTheFolderControllerAndMakesItsValuesOnce)
{
    FolderProject project;
    ASSERT_NE(project.controller, nullptr);
    EXPECT_EQ(MEventController::findFor(project.folder), project.controller) << "kept in the folder";
    for (const char* name : {"name", "solo", "mute", "locked", "recordEnable", "folderOpen", "timeType", "monitor"}) {
        UValue* value = project.controller->getValue(name);
        ASSERT_NE(value, nullptr) << name;
        EXPECT_EQ(project.controller->getValue(name), value) << name;
    }
    EXPECT_EQ(project.controller->getValue("volume"), nullptr);
    EXPECT_EQ(project.controller->getValue("folderOpen")->getValue(), 1);
    CmCString name;
    static_cast<UStringValue*>(project.controller->getValue("name"))->getText(name);
    EXPECT_STREQ(name.getText(), "Drums");

    // "deviceFolder" only for a positive "DevF".
    EXPECT_FALSE(project.controller->hasFlag("deviceFolder"));
    project.folder->getAttributes().setInt64(PFolderTrackController::kDeviceFolderId, 0);
    EXPECT_FALSE(project.controller->hasFlag("deviceFolder"));
    project.folder->getAttributes().setInt64(PFolderTrackController::kDeviceFolderId, 1);
    EXPECT_TRUE(project.controller->hasFlag("deviceFolder"));
}

TEST(PFolderTrackController, PassesRecordMonitorSoloAndLockToEveryTrack)
{
    FolderProject project;
    PFolderTrackController& folder = *project.controller;
    folder.getValue("recordEnable")->setUserValue(1);
    folder.getValue("monitor")->setUserValue(1);
    folder.getValue("locked")->setUserValue(1);
    for (ChannelTrack* track : project.tracks) {
        EXPECT_EQ(track->recordEnable, 1);
        EXPECT_EQ(track->monitor, 1);
        EXPECT_EQ(track->locked, 1);
    }
    EXPECT_TRUE(project.folder->hasEditLock());

    folder.getValue("solo")->setUserValue(1);
    for (ChannelTrack* track : project.tracks)
        EXPECT_TRUE(track->state.isSolo());
    EXPECT_TRUE(project.folder->getSoloMuteState()->isSolo());
    folder.getValue("solo")->setUserValue(0);
    for (ChannelTrack* track : project.tracks)
        EXPECT_FALSE(track->state.isSolo());
    EXPECT_FALSE(PStudio::getInstance().isSoloActive());

    // A folder whose lock is fixed keeps it.
    folder.getValue("locked")->setUserValue(0);
    EXPECT_FALSE(project.folder->hasEditLock());
    project.folder->setTrackFlags(PFolderTrackController::kLockFixed, true);
    project.tracks[0]->locked = 0;
    folder.getValue("locked")->setUserValue(1);
    EXPECT_FALSE(project.folder->hasEditLock());
    EXPECT_EQ(project.tracks[0]->locked, 0);
}

TEST(PFolderTrackController, UnmutingRestoresTheMutesTheTracksHad)
{
    FolderProject project;
    UValue* mute = project.controller->getValue("mute");
    project.tracks[1]->state.setMute(true);
    MEventController::findFor(project.tracks[1])->getValue("mute")->setValue(1);

    mute->setUserValue(1);
    for (ChannelTrack* track : project.tracks)
        EXPECT_TRUE(track->state.isMute());
    mute->setUserValue(0);
    EXPECT_FALSE(project.tracks[0]->state.isMute());
    EXPECT_TRUE(project.tracks[1]->state.isMute()) << "muted before the folder was";
    EXPECT_FALSE(project.tracks[2]->state.isMute());
}

TEST(PFolderTrackController, RenamesOnlyTheFolderWithoutModifiers)
{
    FolderProject project;
    auto* name = static_cast<UStringValue*>(project.controller->getValue("name"));
    name->setText("Percussion");
    project.controller->update(name, 0);
    EXPECT_STREQ(project.folder->getName(), "Percussion");
    EXPECT_STREQ(project.tracks[0]->getName(), "Kick") << "no modifier: the tracks keep theirs";
}

TEST(PFolderTrackController, ClosingSelectsTheFolderInsteadOfItsTracks)
{
    FolderProject project;
    project.tracks[2]->setSelected(true);
    project.controller->getValue("folderOpen")->setUserValue(0);
    EXPECT_FALSE(project.folder->isExpanded());
    EXPECT_FALSE(project.tracks[2]->isSelected());
    EXPECT_TRUE(project.folder->isSelected());
}

TEST(PFolderTrackController, IsRegisteredForFolders)
{
    FolderProject project; // registers the components
    FComponentRegistry* registry = FComponentRegistry::get();
    MFolderTrack folder;
    EXPECT_EQ(registry->countViews(&folder, "Inspector View"), 1);
    FRef<CmObject> made = FRef<CmObject>::adopt(registry->createInstanceForObject(&folder, "EventController"));
    EXPECT_TRUE(made && made->isKindOf("PFolderTrackController"));
}
