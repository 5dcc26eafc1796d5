// Mixer devices and their channels: selection with and without Shift, the mixer-wide switches, the
// order of channels by number, the program-wide group list with "Group" and "Ungroup", the linking
// arithmetic of channel groups and the saved forms of group values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "devices/pdevicechannelvalue.h"
#include "devices/pinputmodifiers.h"
#include "devices/pmixerdevice.h"
#include "devices/pmixergroup.h"
#include "devices/pmixergroupvalue.h"
#include "devices/pstudio.h"
#include "frame/base/fref.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "mixertesting.h"

namespace {

using mixertest::TestChannel;

int32_t gMixerKeys = 0;
int32_t mixerHeldKeys() { return gMixerKeys; }

class Mixer : public ::testing::Test {
protected:
    void SetUp() override { before = pinput::setModifierSource(&mixerHeldKeys); }
    void TearDown() override
    {
        PMixerDevice::removeAllGroups();
        (void)pinput::setModifierSource(before);
        gMixerKeys = 0;
    }
    // Channels numbered as given, added in that order.
    std::vector<TestChannel*> add(std::vector<int32_t> ids)
    {
        std::vector<TestChannel*> made;
        for (int32_t id : ids) {
            auto* channel = new TestChannel(id);
            EXPECT_TRUE(device->addChannel(channel));
            made.push_back(channel);
        }
        return made;
    }
    std::vector<int32_t> order()
    {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < device->getChannelCount(); ++i)
            ids.push_back(device->getChannel(i)->getChannelId());
        return ids;
    }
    std::string selection()
    {
        std::string text;
        for (int32_t i = 0; i < device->getChannelCount(); ++i)
            text += device->getMixerChannel(i)->getSelectedValue()->getValue() ? 'x' : '.';
        return text;
    }
    void select(const std::vector<TestChannel*>& channels, const std::vector<int>& which)
    {
        for (size_t i = 0; i < channels.size(); ++i)
            channels[i]->getSelectedValue()->setValue(0);
        for (int i : which)
            channels[size_t(i)]->getSelectedValue()->setValue(1);
    }
    std::vector<std::string> groupNames()
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < PMixerDevice::countGroups(); ++i)
            names.push_back(PMixerDevice::getGroupAt(i)->getName().getText());
        return names;
    }

    FRef<PMixerDevice> device = fAdopt(new PMixerDevice("Desk"));
    pinput::ModifierSource before = nullptr;
};

TEST_F(Mixer, SelectionWithAndWithoutShift)
{
    auto c = add({0, 1, 2, 3});
    device->selectChannel(c[2]);
    EXPECT_EQ(selection(), "..x.");
    EXPECT_EQ(device->getSelectedChannelValue()->getValue(), 2);
    gMixerKeys = pinput::kShift;
    device->selectChannel(c[0]);
    EXPECT_EQ(selection(), "x.x.");
    EXPECT_EQ(device->getSelectedChannelValue()->getValue(), 0);
    device->selectChannel(c[2]);
    EXPECT_EQ(selection(), "x.x.") << "Shift never takes a channel out";
    EXPECT_EQ(device->getSelectedChannel(1), c[2]);
    EXPECT_EQ(device->getSelectedChannel(2), nullptr);
    device->selectChannel(nullptr);
    EXPECT_EQ(selection(), "x.x.");

    // A user change of the device's selected-channel value selects the channel at its index.
    gMixerKeys = 0;
    fCast<UValue>(device->getParameter(PMixerDevice::kSelectedTag))->setUserValue(3);
    EXPECT_EQ(selection(), "...x");
}

TEST_F(Mixer, SelectedChannelValueFollowsTheChannels)
{
    PDeviceChannelValue* value = device->getSelectedChannelValue();
    EXPECT_EQ(value->getMax(), 0);
    CmCString text("unchanged");
    value->getText(text);
    EXPECT_STREQ(text.getText(), "unchanged") << "no channel, no text";
    auto c = add({0, 1, 2, 3, 4});
    EXPECT_EQ(value->getMin(), 0);
    EXPECT_EQ(value->getMax(), 4);
    value->setValue(1);
    value->getText(text);
    EXPECT_STREQ(text.getText(), "") << "a channel never named shows an empty name";
    c[1]->setName("Bass");
    value->getText(text);
    EXPECT_STREQ(text.getText(), "Bass");
    EXPECT_STREQ(c[1]->getNameValue()->getString().getText(), "Bass");
}

TEST_F(Mixer, SwitchesByTagAndByName)
{
    add({0, 1});
    EXPECT_EQ(device->getParameter(PMixerDevice::kInitTag), device->getParameter(PMixerDevice::kInitAliasTag));
    UValue* init = device->getValue("init");
    EXPECT_EQ(init->getTag(), PMixerDevice::kInitTag);
    EXPECT_EQ(init->getTarget(), device.get());
    EXPECT_EQ(device->getValue("viewMaster"), nullptr) << "without a window the node's own lookup answers";
    EXPECT_EQ(device->getValue("soloDisplay"), PStudio::getInstance().updateSoloValue());
    EXPECT_EQ(device->getParameter(PMixerDevice::kMuteDisplayTag), PStudio::getInstance().updateMuteValue());

    struct Window : PMixerWindowLink {
        UValue* getViewMasterValue() override { return &value; }
        UValue value;
    } window;
    device->setWindow(&window);
    EXPECT_EQ(device->getValue("viewMaster"), &window.value);
    device->setWindow(nullptr);

    for (const char* name : {"writeAll", "readAll"}) {
        const int32_t tag = std::string(name) == "writeAll" ? PDeviceNode::kWriteEnableTag : PDeviceNode::kReadEnableTag;
        for (int32_t on : {1, 0}) {
            device->getValue(name)->setUserValue(on);
            for (int32_t i = 0; i < device->getChannelCount(); ++i)
                EXPECT_EQ(device->getChannel(i)->getParameterValue(tag), on) << name << " channel " << i;
            EXPECT_EQ(device->getParameterValue(tag), on) << name << " on the device itself";
        }
    }
}

TEST_F(Mixer, ChannelsInOrderOfTheirNumbers)
{
    auto c = add({5, 3, 4});
    EXPECT_TRUE(device->sortChannels());
    EXPECT_EQ(order(), (std::vector<int32_t>{3, 4, 5}));
    EXPECT_FALSE(device->sortChannels()) << "already sorted";

    c[0]->setChannelId(1);
    EXPECT_TRUE(device->isUnsorted());
    EXPECT_TRUE(device->sortChannels());
    EXPECT_FALSE(device->isUnsorted());
    EXPECT_EQ(order(), (std::vector<int32_t>{1, 3, 4}));

    FRef<PMixerDevice> other = fAdopt(new PMixerDevice("Other"));
    for (int32_t id : {1, 4, 7})
        other->addChannel(new TestChannel(id));
    auto* inserted = new TestChannel(4);
    other->insertChannelSorted(inserted);
    EXPECT_EQ(other->getChannel(1), inserted) << "before the existing 4";
}

TEST_F(Mixer, GroupNamesStayUniqueInTheProgram)
{
    auto c = add({0, 1, 2, 3, 4, 5});
    for (int pair = 0; pair < 3; ++pair) {
        select(c, {pair * 2, pair * 2 + 1});
        device->groupSelectedChannels();
    }
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"Group", "Group 1", "Group 2"}));
    PMixerDevice::removeGroup(PMixerDevice::findGroup("Group 1"));
    EXPECT_EQ(c[2]->getGroup(), nullptr);
    EXPECT_STREQ(c[2]->getGroupName().getText(), "");
    select(c, {2, 3});
    device->groupSelectedChannels();
    EXPECT_STREQ(c[2]->getGroup()->getName().getText(), "Group 1");

    // The very channels of a group grouped again: the old group goes first, the new takes its name.
    select(c, {0, 1});
    device->groupSelectedChannels();
    EXPECT_EQ(PMixerDevice::countGroups(), 3);
    EXPECT_STREQ(c[0]->getGroupName().getText(), "Group");

    // A name of any length gets its number.
    const std::string longName(400, 'n');
    PMixerDevice::addGroup(new PMixerGroup(device.get(), longName.c_str(), {c[4]}));
    PMixerDevice::addGroup(new PMixerGroup(device.get(), longName.c_str(), {c[5]}));
    EXPECT_EQ(std::string(c[5]->getGroupName().getText()), longName + " 1");

    // Renaming a group renames what each member shows, and keeps the members.
    PMixerGroup* group = c[2]->getGroup();
    group->setName("Drums");
    EXPECT_EQ(group->countMembers(), 2);
    EXPECT_STREQ(c[3]->getGroupName().getText(), "Drums");
}

TEST_F(Mixer, LeavingGroupsAndUngroup)
{
    auto c = add({0, 1, 2, 3, 4});
    device->setChannelGroup(c[0], "Pair");
    device->setChannelGroup(c[1], "Pair");
    device->setChannelGroup(c[2], "Three");
    device->setChannelGroup(c[3], "Three");
    device->setChannelGroup(c[4], "Three");
    device->setChannelGroup(c[0], "");
    EXPECT_EQ(PMixerDevice::findGroup("Pair"), nullptr) << "a group of two dissolves";
    EXPECT_EQ(c[1]->getGroup(), nullptr);
    device->setChannelGroup(c[2], "");
    ASSERT_NE(PMixerDevice::findGroup("Three"), nullptr);
    EXPECT_EQ(PMixerDevice::findGroup("Three")->countMembers(), 2);

    select(c, {0});
    device->ungroupSelectedChannels();
    EXPECT_NE(PMixerDevice::findGroup("Three"), nullptr) << "the selected channel is in no group";
    select(c, {4});
    device->ungroupSelectedChannels();
    EXPECT_EQ(PMixerDevice::countGroups(), 0) << "the whole group goes";
    EXPECT_EQ(c[3]->getGroup(), nullptr);

    // Adding a member again moves it to the end; a destroyed channel leaves its group.
    device->setChannelGroup(c[0], "Again");
    device->setChannelGroup(c[1], "Again");
    PMixerGroup* again = PMixerDevice::findGroup("Again");
    again->add(c[0]);
    EXPECT_EQ(again->countMembers(), 2);
    EXPECT_EQ(again->getMember(1), c[0]);
    EXPECT_TRUE(device->removeChannel(c[0]));
    EXPECT_EQ(again->countMembers(), 1);
    EXPECT_EQ(again->getMember(0), c[1]);
}

TEST(MixerGroupValue, ScaleAxis)
{
    struct Case {
        int32_t min, max, value;
        double scale;
    };
    const Case cases[] = {
        {0, 127, 0, 12.0 / -115.0},
        {0, 127, 127, 139.0 / -115.0},
        {0, 5, 0, 0.0},
        {0, 5, 5, 5.0 / -5.0},
        {3, 3, 3, 0.0}, // no range, no axis
    };
    for (const Case& c : cases) {
        PMixerGroupValue value(c.min, c.max);
        EXPECT_DOUBLE_EQ(value.scaleOf(c.value), c.scale) << c.min << ".." << c.max << " at " << c.value;
        if (c.scale != 0.0) {
            EXPECT_EQ(value.valueOfScale(c.scale), c.value);
        }
    }
    PMixerGroupValue fader(0, 127);
    fader.setScale(12.0 / -115.0);
    EXPECT_EQ(fader.getValue(), 0);
    fader.setScale(1e300);
    EXPECT_EQ(fader.getValue(), 0) << "a far scale clamps";
    fader.setScale(-1e300);
    EXPECT_EQ(fader.getValue(), 127);
    fader.setScale(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(fader.getValue(), 127) << "not a number: ignored";
}

class Groups : public Mixer {
protected:
    void SetUp() override
    {
        Mixer::SetUp();
        c = add({0, 1, 2});
        const int32_t start[] = {100, 50, 20};
        for (size_t i = 0; i < 3; ++i)
            c[i]->volume.setValue(start[i]);
        select(c, {0, 1, 2});
        device->groupSelectedChannels();
        for (TestChannel* each : c)
            each->applied.clear();
    }
    std::vector<int32_t> volumes() { return {c[0]->volume.getValue(), c[1]->volume.getValue(), c[2]->volume.getValue()}; }
    // The integer of the member's value when the group's common factor is that of the source at v.
    static int32_t expected(const PMixerGroupValue& member, int32_t sourceFrom, int32_t sourceTo)
    {
        const double k = member.scaleOf(sourceTo) / member.scaleOf(sourceFrom);
        return member.valueOfScale(member.getRatio() * k);
    }

    std::vector<TestChannel*> c;
};

TEST_F(Groups, AFaderMovesTheOthersInProportion)
{
    const int32_t second = expected(c[1]->volume, 100, 120);
    const int32_t third = expected(c[2]->volume, 100, 120);
    c[0]->volume.setUserValue(120);
    EXPECT_EQ(volumes(), (std::vector<int32_t>{120, second, third}));
    EXPECT_GT(second, 50);
    EXPECT_GT(third, 20);
    EXPECT_EQ(c[1]->applied, (std::vector<int32_t>{TestChannel::kVolumeTag})) << "applied to the member's engine";
    EXPECT_EQ(c[0]->applied, (std::vector<int32_t>{TestChannel::kVolumeTag})) << "the source's own change is routed too";
    c[0]->volume.setUserValue(100);
    EXPECT_EQ(volumes(), (std::vector<int32_t>{100, 50, 20})) << "nothing clamped or truncated on the way";
}

TEST_F(Groups, ShiftMovesOneMemberAndRelinksIt)
{
    gMixerKeys = pinput::kShift;
    c[1]->volume.setUserValue(90);
    EXPECT_EQ(volumes(), (std::vector<int32_t>{100, 90, 20}));
    gMixerKeys = 0;
    const double before = c[1]->volume.getScale();
    c[0]->volume.setUserValue(110);
    // The relinked member follows by its new relation: its scale grew as the source's did.
    const double k = c[0]->volume.scaleOf(110) / c[0]->volume.scaleOf(100);
    EXPECT_NEAR(c[1]->volume.getScale(), before * k, 1e-12);
    EXPECT_GT(c[1]->volume.getValue(), 90);
}

TEST_F(Groups, SwitchesAreCopiedUnlessShiftIsHeld)
{
    c[0]->mute.setUserValue(1);
    EXPECT_EQ(c[1]->mute.getValue(), 1);
    EXPECT_EQ(c[2]->mute.getValue(), 1);
    EXPECT_EQ(c[2]->applied, (std::vector<int32_t>{TestChannel::kMuteTag}));
    gMixerKeys = pinput::kAlt;
    c[0]->mute.setUserValue(0);
    EXPECT_EQ(c[1]->mute.getValue(), 1) << "only the source switches";
}

TEST_F(Groups, DegenerateSourcesLeaveTheOthersAlone)
{
    PMixerGroup* group = c[0]->getGroup();
    // A source with a ratio of 0 (a value that was never moved when the group was made).
    c[0]->volume.setRatio(0.0);
    c[0]->volume.setUserValue(120);
    EXPECT_EQ(volumes(), (std::vector<int32_t>{120, 50, 20}));

    // A class name that names no class changes no member.
    c[0]->volume.setRatio(c[0]->volume.getScale());
    c[0]->volume.setValue(30);
    group->propagateValueToClass(c[0], &c[0]->volume, -1.0, false, "");
    group->propagateValueToClass(c[0], &c[0]->volume, -1.0, false, nullptr);
    EXPECT_EQ(volumes(), (std::vector<int32_t>{30, 50, 20}));
    group->propagateValueToClass(c[0], &c[0]->volume, -1.0, false, "TestChannel");
    EXPECT_NE(volumes(), (std::vector<int32_t>{30, 50, 20})) << "the exact class moves";

    // A value without range as the source.
    PMixerGroupValue flat(7, 7);
    flat.setTag(TestChannel::kVolumeTag);
    const std::vector<int32_t> now = volumes();
    group->propagateValue(c[0], &flat, -1.0, false);
    EXPECT_EQ(volumes(), now);
    group->propagateValue(c[0], &flat, -1.0, true);
    EXPECT_EQ(volumes(), now);
}

// ---- Saved forms ----

FMemoryStream archived(int32_t value, double scale, double ratio)
{
    FMemoryStream stream;
    EXPECT_TRUE(stream.writeInt32(value) && stream.writeDouble(scale) && stream.writeDouble(ratio));
    (void)stream.seek(0, FSeekMode::kSet);
    return stream;
}

TEST(MixerGroupValue, SavedFormsKeepScaleAndRatio)
{
    PMixerGroupValue written(0, 127);
    written.setValue(64);
    written.setRatio(0.25);
    FMemoryStream stream;
    {
        FObjectArchive out(&stream, true);
        ASSERT_TRUE(written.writeTo(out));
    }
    (void)stream.seek(0, FSeekMode::kSet);
    PMixerGroupValue read(0, 127);
    FObjectArchive in(&stream, false);
    ASSERT_TRUE(read.readFrom(in));
    EXPECT_EQ(read.getValue(), 64);
    EXPECT_DOUBLE_EQ(read.getScale(), written.getScale());
    EXPECT_DOUBLE_EQ(read.getRatio(), 0.25);

    // A restored "Value" equal to the present one keeps the restored "Scale"; another recomputes it.
    FRef<FAttributes> attributes = fAdopt(new FAttributes);
    ASSERT_TRUE(written.store(*attributes));
    (void)attributes->setFloat("Scale", -0.5);
    ASSERT_TRUE(read.restore(*attributes));
    EXPECT_DOUBLE_EQ(read.getScale(), -0.5);
    (void)attributes->setInt64("Value", 10);
    ASSERT_TRUE(read.restore(*attributes));
    EXPECT_DOUBLE_EQ(read.getScale(), read.scaleOf(10));
}

TEST(MixerGroupValue, ImpossibleRecordsAreRefusedWithoutChange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        int64_t value;
        double scale, ratio;
    };
    const Case cases[] = {{64, nan, 1.0}, {64, -0.5, inf}, {64, -inf, 1.0}, {128, -0.5, 1.0}, {-1, -0.5, 1.0},
                          {int64_t(1) << 40, -0.5, 1.0}};
    for (const Case& c : cases) {
        PMixerGroupValue value(0, 127);
        value.setValue(30);
        value.setRatio(0.75);
        const double scale = value.getScale();
        FRef<FAttributes> attributes = fAdopt(new FAttributes);
        (void)attributes->setInt64("Value", c.value);
        (void)attributes->setFloat("Scale", c.scale);
        (void)attributes->setFloat("Ratio", c.ratio);
        EXPECT_FALSE(value.restore(*attributes)) << c.value << " " << c.scale << " " << c.ratio;
        if (c.value == int32_t(c.value)) {
            FMemoryStream stream = archived(int32_t(c.value), c.scale, c.ratio);
            FObjectArchive in(&stream, false);
            EXPECT_FALSE(value.readFrom(in)) << c.value << " " << c.scale << " " << c.ratio;
        }
        EXPECT_EQ(value.getValue(), 30);
        EXPECT_DOUBLE_EQ(value.getScale(), scale);
        EXPECT_DOUBLE_EQ(value.getRatio(), 0.75);
    }
    // A record cut short is refused too.
    FMemoryStream shortStream;
    ASSERT_TRUE(shortStream.writeInt32(5));
    (void)shortStream.seek(0, FSeekMode::kSet);
    PMixerGroupValue value(0, 127);
    FObjectArchive in(&shortStream, false);
    EXPECT_FALSE(value.readFrom(in));
    EXPECT_EQ(value.getValue(), 0);
}

} // namespace
