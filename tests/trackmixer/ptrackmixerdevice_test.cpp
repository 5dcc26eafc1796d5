// The track mixer device: the merged list ordered by channel ID, the switches and the selection it
// mirrors, what it refuses to do, and its editors before and after activation.
#include <gtest/gtest.h>

#include "devices/pdevicechannelvalue.h"
#include "devices/pinputmodifiers.h"
#include "frame/base/fcast.h"
#include "trackmixer/ptrackmixerattributesset.h"
#include "trackmixer/ui/ptrackmixercontrolstrip.h"
#include "trackmixertesting.h"

namespace {

using trackmixertest::TrackMixerStudio;

TEST(TrackMixerDevice, MergesBothMixersByIdKeepingArrivalOrderForEqualIds)
{
    struct Case {
        const char* name;
        bool midi;
        int32_t id;
    };
    const struct {
        std::vector<Case> channels;
        std::vector<std::string> merged;
    } cases[] = {
        {{{"A1", false, 3}, {"M1", true, 1}, {"A2", false, 5}, {"M2", true, 4}}, {"M1", "A1", "M2", "A2"}},
        // Equal IDs: the audio mixer is attached first, so its channel comes first.
        {{{"M", true, 2}, {"A", false, 2}, {"B", false, 2}}, {"A", "B", "M"}},
        // IDs compare unsigned: -1 is the largest.
        {{{"Last", false, -1}, {"First", true, 0}}, {"First", "Last"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        TrackMixerStudio studio;
        for (const Case& channel : c.channels) {
            if (channel.midi)
                studio.addMidi(channel.name, channel.id);
            else
                studio.addAudio(channel.name, channel.id);
        }
        studio.activate();
        EXPECT_EQ(studio.mergedNames(), c.merged);
        for (int32_t i = 0; i < studio.track->getChannelCount(); ++i)
            EXPECT_EQ(studio.track->getChannelIndex(studio.track->getChannel(i)), i);
    }
}

TEST(TrackMixerDevice, ChannelEditsAreRefusedQuietlyAndTheListStays)
{
    TrackMixerStudio studio;
    studio.addAudio("A", 1);
    studio.activate();
    auto* stranger = new ZRTChannel("Stranger");
    EXPECT_TRUE(studio.track->addChannel(stranger));
    EXPECT_TRUE(studio.track->insertChannel(stranger, 0));
    EXPECT_TRUE(studio.track->removeChannel(studio.track->getChannel(0)));
    EXPECT_EQ(studio.mergedNames(), std::vector<std::string>{"A"});
    EXPECT_EQ(studio.track->getChannelIndex(stranger), -1);
    stranger->release();
}

TEST(TrackMixerDevice, ReadAllIsTheOrOfBothMixersAndPassesDownToBoth)
{
    TrackMixerStudio studio;
    studio.activate();
    PTrackMixerDevice* track = studio.track;
    const struct {
        int32_t audio, midi, expected;
    } cases[] = {{1, 0, 1}, {0, 1, 1}, {1, 1, 1}, {0, 0, 0}};
    for (int32_t tag : {PMixerDevice::kReadAllTag, PMixerDevice::kWriteAllTag})
        for (const auto& c : cases) {
            studio.audio->setParameterValue(tag, c.audio);
            studio.midi->setParameterValue(tag, c.midi);
            FDependencies::flushDeferred();
            EXPECT_EQ(track->getParameterValue(tag), c.expected) << tag << " " << c.audio << c.midi;
        }
    track->setParameterValue(PMixerDevice::kReadAllTag, 1);
    FDependencies::flushDeferred();
    EXPECT_EQ(studio.audio->getParameterValue(PMixerDevice::kReadAllTag), 1);
    EXPECT_EQ(studio.midi->getParameterValue(PMixerDevice::kReadAllTag), 1);
    track->setParameterValue(PMixerDevice::kMeterHoldTag, 1);
    EXPECT_EQ(studio.audio->getParameterValue(PMixerDevice::kMeterHoldTag), 1);
    EXPECT_EQ(studio.midi->getParameterValue(PMixerDevice::kMeterHoldTag), 1);
    // No automation switches of its own.
    EXPECT_EQ(track->getParameter(PDeviceNode::kWriteEnableTag), nullptr);
    EXPECT_EQ(track->getParameter(PDeviceNode::kReadEnableTag), nullptr);
}

TEST(TrackMixerDevice, SelectionFollowsEitherMixerAndSelectingHereSelectsThere)
{
    TrackMixerStudio studio;
    studio.addAudio("A", 1);
    PMidiChannel* m = studio.addMidi("M", 2);
    ZRTChannel* b = studio.addAudio("B", 3);
    studio.activate();
    studio.midi->selectChannel(m);
    studio.midi->getSelectedChannelValue()->changed(1);
    FDependencies::flushDeferred();
    EXPECT_EQ(studio.track->getParameterValue(PMixerDevice::kSelectedTag), 1) << "M is second in the merged list";
    studio.track->selectChannel(b);
    EXPECT_EQ(studio.audio->getParameterValue(PMixerDevice::kSelectedTag), 1) << "B is the audio mixer's second";
    EXPECT_NE(b->getParameterValue(PMixerChannel::kSelectedTag), 0);
    EXPECT_EQ(studio.track->getParameterValue(PMixerDevice::kSelectedTag), 2);
    studio.track->selectChannel(nullptr); // nothing happens
    EXPECT_EQ(studio.track->getParameterValue(PMixerDevice::kSelectedTag), 2);
}

TEST(TrackMixerDevice, AttributeSetsAndEditorsExistOnlyWhileActive)
{
    TrackMixerStudio studio;
    PTrackMixerDevice* track = studio.track;
    EXPECT_EQ(track->getAttributesSet(0), nullptr);
    CmObject* editor = track->createEditor(PTrackMixerDevice::kWindowEditor);
    EXPECT_NE(fCast<PTrackMixerControlStrip>(editor), nullptr) << "before activation the control strip stands in";
    if (editor)
        editor->release();
    studio.activate();
    EXPECT_NE(track->getAttributesSet(0), nullptr);
    EXPECT_NE(track->getAttributesSet(1), nullptr);
    EXPECT_EQ(track->getAttributesSet(-1), nullptr);
    EXPECT_EQ(track->getAttributesSet(2), nullptr);
    EXPECT_EQ(track->countAttachedDevices(), 2);
    (void)track->closePorts();
    EXPECT_EQ(track->getAttributesSet(0), nullptr);
    EXPECT_EQ(track->countAttachedDevices(), 0);
    EXPECT_FALSE(track->detachDevice(studio.audio));
}

TEST(TrackMixerDevice, SkinNamesReachTheBypassSwitchesThenTheMixers)
{
    TrackMixerStudio studio;
    studio.activate();
    PTrackMixerDevice* track = studio.track;
    EXPECT_EQ(track->getValue("AllInsertsBypass"), track->getAllInsertsBypass());
    EXPECT_EQ(track->getValue("AllSendsBypass"), track->getAllSendsBypass());
    EXPECT_EQ(track->getValue("AllEQBypass"), track->getAllEQBypass());
    EXPECT_NE(track->getValue("automationMode"), nullptr);
    EXPECT_EQ(track->getValue("readAll"), track->getParameter(PMixerDevice::kReadAllTag));
    EXPECT_EQ(track->getValue("no such name"), nullptr);
    EXPECT_FALSE(track->hasFlag("anything"));
}

} // namespace
