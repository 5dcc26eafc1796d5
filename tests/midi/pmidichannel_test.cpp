// The MIDI mixer channel: volume and pan as control changes into its chain, its parameters, solo
// with solo defeat, and the chain of effect slots between the splitters with inserts, sends and
// their bypasses, driven through the channel's values as a mixer would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/pinputmodifiers.h"
#include "devices/pmidichannel.h"
#include "devices/pmidichanneltrack.h"
#include "devices/pmidievent.h"
#include "devices/pmidiport.h"
#include "devices/pstudio.h"
#include "devices/ptrackparaeffect.h"
#include "frame/base/fcast.h"
#include "frame/base/fcomponent.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "midi/miditestsupport.h"
#include "midi/pmidiportnode.h"

namespace {

int32_t gKeys = 0;
int32_t heldKeys() { return gKeys; }

// A track that keeps what the channel asks of it.
struct RecordingTrack : PMidiChannelTrack {
    int32_t getMidiChannel() const override { return midiChannel; }
    void setMidiChannel(int32_t channel) override { midiChannel = channel; }
    int32_t getTrackNumber() const override { return number; }
    bool isSolo() const override { return false; }
    bool isMuted() const override { return muted; }
    void setMuted(bool on) override { muted = on; }
    void channelValueChanged(UValue* value) override { changedTags.push_back(value->getTag()); }
    void setInputPort(PPort*) override {}
    void setOutputPort(PPort*) override {}
    void dropChannel() override { ++dropped; }
    void disconnectDrumMapInput() override { ++rewired; }
    void connectDrumMapInput() override {}

    int32_t midiChannel = 0;
    int32_t number = 7;
    bool muted = false;
    int dropped = 0;
    int rewired = 0;
    std::vector<int32_t> changedTags;
};

// Every event that a stamping effect passes, as "i<slot>" or "s<send>".
std::vector<std::string> gStamps;

// A module that notes its place on each event it passes on.
class StampEffect : public PMidiEffectBase {
public:
    StampEffect() : PMidiEffectBase("Stamp", nullptr, 0, true, false) {}

protected:
    void process(PEvent* event) override
    {
        gStamps.push_back((isSend() ? "s" : "i") + std::to_string(getIndex()));
        PMidiEffectBase::process(event);
    }
};

class MidiChannel : public ::testing::Test {
protected:
    void SetUp() override
    {
        gKeys = 0;
        gStamps.clear();
        before = pinput::setModifierSource(&heldKeys);
        registry.addComponent(PMidiEffectBase::kModuleCategory, "Stamp", FComponent::kMany,
                              [](void*) -> CmObject* { return new StampEffect; });
        registry.addComponent(PMidiEffectBase::kModuleCategory, "Not an effect", FComponent::kMany,
                              [](void*) -> CmObject* { return new UIntValue; });
        channel = FRef<PMidiChannel>::adopt(new PMidiChannel(&track, trackOutput.get()));
        channel->setName("Piano");
        ASSERT_TRUE(trackOutput->connect(channel->getInput()));
        // The channel's destination is a registered port, as the studio's are.
        ends.getInput()->setFlags(ends.getInput()->getFlags() | PPort::kRegistered);
        ASSERT_TRUE(channel->getOutput()->connect(ends.getInput()));
        channel->activate();
        PStudio::getInstance().addSoloMuteClient(channel->getSoloMuteState());
    }
    void TearDown() override
    {
        PStudio::getInstance().removeSoloMuteClient(channel->getSoloMuteState());
        PStudio::getInstance().clearSolo();
        (void)trackOutput->disconnectAll();
        channel->deactivate();
        channel.reset();
        (void)pinput::setModifierSource(before);
    }

    UValue* value(int32_t tag) { return fCast<UValue>(channel->getParameter(tag)); }
    // A per-slot value as a slot view finds it.
    UValue* slotValue(const char* name, int32_t slot)
    {
        channel->setCurrentSlot(slot);
        return channel->getValue(name);
    }
    // The user moves a control.
    void set(int32_t tag, int32_t to) { value(tag)->setUserValue(to); }
    // Plays one note through the chain; answers the stamps it collected.
    std::vector<std::string> play()
    {
        gStamps.clear();
        ends.clear();
        EXPECT_TRUE(trackOutput->sendMessage(0x90, 60, 100, -1.0));
        return gStamps;
    }
    // The wire bytes that reached the channel's destination, one text each.
    std::vector<std::string> arrived() const
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < ends.size(); ++i) {
            std::string text;
            for (int32_t b = 0; b < ends.at(i).length; ++b)
                text += (b ? " " : "") + std::to_string(ends.at(i).bytes[b]);
            out.push_back(text);
        }
        return out;
    }
    // The effects that are wired one after the other from the first splitter to the second.
    std::vector<int32_t> chain() const
    {
        std::vector<int32_t> slots;
        PPort* at = channel->getSplitter(0)->getOutput(0);
        for (int guard = 0; guard < 8; ++guard) {
            int32_t next = -1;
            for (int32_t s = 0; s < PMidiChannel::kInsertSlots && next < 0; ++s)
                if (at->isConnectedTo(channel->getInsertEffect(s)->getInput(0)))
                    next = s;
            if (next < 0)
                break;
            slots.push_back(next);
            at = channel->getInsertEffect(next)->getOutput(0);
        }
        if (at->isConnectedTo(channel->getSplitter(1)->getInput(0)))
            slots.push_back(99);
        return slots;
    }
    int32_t choiceOf(const char* module)
    {
        auto* list = fCast<PEffectListValue>(value(PMidiChannel::kInsertChoiceTag));
        list->rebuild();
        for (int32_t i = 0; i < list->getCount(); ++i)
            if (std::string(list->getStringAt(i)) == module)
                return i;
        return -1;
    }
    // An insert or send chosen as the user does, through its choice value.
    void chooseInsert(int32_t slot, const char* module)
    {
        channel->setCurrentSlot(slot);
        auto* list = fCast<PEffectListValue>(channel->getValue("insert"));
        list->rebuild();
        list->setUserValue(choiceOf(module));
    }
    void chooseSend(int32_t send, const char* module)
    {
        channel->setCurrentSlot(send);
        auto* list = fCast<PEffectListValue>(channel->getValue("send"));
        list->rebuild();
        list->setUserValue(choiceOf(module));
    }

    FComponentRegistry registry;
    RecordingTrack track;
    FRef<PMidiOutput> trackOutput = FRef<PMidiOutput>::adopt(new PMidiOutput(nullptr, "MIDI Out"));
    PMidiLoopback ends;
    FRef<PMidiChannel> channel;
    pinput::ModifierSource before = nullptr;
};

TEST_F(MidiChannel, VolumeAndPanGoIntoTheChainAsControlChanges)
{
    struct Case {
        const char* what;
        int32_t tag;
        int32_t userValue;       // set by the user, or
        float automation = -1.0f; // played by automation (normalized)
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"volume 100", PMidiChannel::kVolumeTag, 100, -1.0f, {"176 7 100"}},
        {"volume off sends nothing", PMidiChannel::kVolumeTag, -1, -1.0f, {}},
        {"automation at 0 sends volume 0", PMidiChannel::kVolumeTag, 0, 0.0f, {"176 7 0"}},
        {"pan centre", PMidiChannel::kPanTag, 0, -1.0f, {"176 10 63"}},
        {"pan right", PMidiChannel::kPanTag, 64, -1.0f, {"176 10 127"}},
        {"pan -63", PMidiChannel::kPanTag, -63, -1.0f, {"176 10 0"}},
        {"automation pan off sends 0", PMidiChannel::kPanTag, 0, 0.0f, {"176 10 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        value(c.tag)->setValue(c.tag == PMidiChannel::kVolumeTag ? 90 : 5);
        ends.clear();
        if (c.automation >= 0.0f)
            channel->parameterChangedHook(-1.0, c.tag, c.automation);
        else
            set(c.tag, c.userValue);
        EXPECT_EQ(arrived(), c.sent);
    }
    value(PMidiChannel::kVolumeTag)->setValue(-1);
    EXPECT_FALSE(channel->applyParameterChange(value(PMidiChannel::kVolumeTag), -1.0)) << "off answers false";
}

TEST_F(MidiChannel, TheTracksMidiChannelDecidesWhereControlChangesGo)
{
    track.midiChannel = -1;
    set(PMidiChannel::kVolumeTag, 100);
    set(PMidiChannel::kPanTag, 10);
    EXPECT_TRUE(arrived().empty()) << "ANY leaves no channel to send on";

    track.midiChannel = 1;
    set(PMidiChannel::kVolumeTag, 101);
    EXPECT_EQ(arrived(), std::vector<std::string>{"177 7 101"}) << "MIDI channel 2";

    (void)trackOutput->disconnectAll();
    ends.clear();
    set(PMidiChannel::kVolumeTag, 102);
    EXPECT_TRUE(arrived().empty()) << "nothing feeds the chain";
}

TEST_F(MidiChannel, ParametersAreTheTableThenTheEffects)
{
    EXPECT_EQ(channel->getParameterCount(), 29) << "the empty effects have no parameters";
    EXPECT_EQ(channel->getParameterTag(0), 1024);
    EXPECT_EQ(channel->getParameterTag(3), PMidiChannel::kVolumeTag);
    EXPECT_EQ(channel->getParameterTag(28), 10070);
    EXPECT_EQ(channel->getParameterTag(29), 60029) << "past every effect";
    EXPECT_EQ(channel->queryParameter(PDeviceNode::kTagAt, 29, nullptr), -1);
    EXPECT_TRUE(channel->hasParameterFlags(PMidiChannel::kVolumeTag));
    EXPECT_FALSE(channel->hasParameterFlags(PMidiChannel::kSoloTag));
    EXPECT_TRUE(value(PMidiChannel::kVolumeTag)->isFlag4000()) << "linked in groups";
    CmCString label;
    ASSERT_TRUE(channel->getParameterShortLabel(10022, label));
    EXPECT_STREQ(label.getText(), "Track Parameters Bypass") << "no short labels: the label";
    EXPECT_EQ(value(1024), channel->getNameValue());

    struct Init {
        int32_t tag;
        int32_t before;
        int32_t after;
    };
    for (const Init& c : {Init{1025, -1, 100}, Init{1025, 90, 90}, Init{1026, -64, 0}, Init{1026, 20, 20}}) {
        value(c.tag)->setValue(c.before);
        channel->initParameter(c.tag);
        EXPECT_EQ(value(c.tag)->getValue(), c.after) << c.tag << " from " << c.before;
    }
}

TEST_F(MidiChannel, SoloWithAltOrUnderSoloDefeat)
{
    set(PMidiChannel::kSoloTag, 1);
    EXPECT_TRUE(channel->getSoloMuteState()->isSolo());
    EXPECT_EQ(channel->getSelectedValue()->getValue(), 1) << "soloing selects";
    set(PMidiChannel::kSoloTag, 0);

    gKeys = pinput::kAlt;
    set(PMidiChannel::kSoloTag, 1);
    EXPECT_EQ(value(PMidiChannel::kSoloDefeatTag)->getValue(), 1) << "Alt toggles solo defeat";
    EXPECT_EQ(value(PMidiChannel::kSoloTag)->getValue(), 0);
    EXPECT_FALSE(channel->getSoloMuteState()->isSolo());

    gKeys = 0;
    set(PMidiChannel::kSoloTag, 1);
    EXPECT_EQ(value(PMidiChannel::kSoloTag)->getValue(), 0) << "a solo under defeat only ends the defeat";
    EXPECT_EQ(value(PMidiChannel::kSoloDefeatTag)->getValue(), 0);
    EXPECT_FALSE(channel->getSoloMuteState()->isSoloSafe());

    set(PMidiChannel::kMuteTag, 1);
    EXPECT_EQ(value(PMidiChannel::kMuteTag)->getValue(), 1);
    EXPECT_TRUE(channel->getSoloMuteState()->isMute());
}

TEST_F(MidiChannel, TrackValuesAndNamesReachTheTrack)
{
    set(PMidiChannel::kMonitorTag, 1);
    set(PMidiChannel::kRecordTag, 1);
    EXPECT_EQ(track.changedTags, (std::vector<int32_t>{4001, 4002}));
    set(PMidiChannel::kChannelTag, 9);
    EXPECT_EQ(track.midiChannel, 9);
    channel->parameterChangedHook(-1.0, PMidiChannel::kMuteTag, 1.0f);
    EXPECT_TRUE(track.muted) << "played mute mutes the track";

    EXPECT_STREQ(channel->getSplitter(0)->getName().getText(), "Splitter1  7");
    EXPECT_STREQ(channel->getSplitter(1)->getName().getText(), "Splitter2  7");
    EXPECT_EQ(channel->sendEditorTitle(0), "Piano Send 0");
    EXPECT_EQ(channel->insertEditorTitle(3), "Piano Insert 3");

    FMessage other("Something");
    EXPECT_EQ(channel->handleMessage(other), 0);
    PStudio::getInstance().removeSoloMuteClient(channel->getSoloMuteState());
    channel = FRef<PMidiChannel>::adopt(new PMidiChannel(&track, nullptr));
    EXPECT_EQ(track.dropped, 1) << "a channel that goes tells its track";
    PStudio::getInstance().addSoloMuteClient(channel->getSoloMuteState());
}

TEST_F(MidiChannel, InsertsFormTheChainInSlotOrder)
{
    EXPECT_EQ(chain(), (std::vector<int32_t>{0, 99})) << "slot 0 straight to the second splitter";
    chooseInsert(4, "Stamp");
    chooseInsert(2, "Stamp");
    EXPECT_EQ(chain(), (std::vector<int32_t>{0, 2, 4, 99}));
    EXPECT_EQ(play(), (std::vector<std::string>{"i2", "i4"}));
    EXPECT_EQ(arrived(), std::vector<std::string>{"144 60 100"}) << "the note leaves the channel once";
    EXPECT_EQ(slotValue("insertOn", 2)->getValue(), 1) << "a real effect is switched on";
    EXPECT_EQ(value(PMidiChannel::kInsertActiveTag)->getValue(), 1);

    // Each change of the bypass turns it the other way, whatever the value says.
    set(PMidiChannel::kInsertsBypassTag, 1);
    EXPECT_EQ(chain(), (std::vector<int32_t>{0, 99}));
    set(PMidiChannel::kInsertsBypassTag, 1);
    EXPECT_EQ(chain(), (std::vector<int32_t>{0, 2, 4, 99}));

    // An insert switched off stays in the chain and passes events unchanged.
    slotValue("insertOn", 4)->setUserValue(0);
    EXPECT_TRUE(channel->getInsertEffect(4)->isBypassed());
    EXPECT_EQ(chain(), (std::vector<int32_t>{0, 2, 4, 99}));

    chooseInsert(3, "Stamp");
    chooseInsert(3, PMidiEffectBase::kNoEffect);
    EXPECT_EQ(chain(), (std::vector<int32_t>{0, 2, 4, 99})) << "No Effect leaves slot 3 out";
    EXPECT_EQ(slotValue("insertOn", 3)->getValue(), 0);
    EXPECT_EQ(slotValue("insertEdit", 3)->getValue(), 0);
    EXPECT_EQ(channel->countChildren(), 9) << "five inserts and four sends";

    // A module that makes no MIDI effect leaves the slot's effect, switched as it was.
    PMidiEffectBase* second = channel->getInsertEffect(2);
    chooseInsert(2, "Not an effect");
    EXPECT_EQ(channel->getInsertEffect(2), second);
    EXPECT_EQ(slotValue("insertOn", 2)->getValue(), 1);

    EXPECT_FALSE(channel->setInsertEffect(nullptr, 2));
    EXPECT_FALSE(channel->chooseEffect(true, 6, 0));
    EXPECT_FALSE(channel->chooseEffect(false, 4, 0));
    EXPECT_TRUE(channel->chooseEffect(true, 5, 0));
}

TEST_F(MidiChannel, SendsTapTheStreamBeforeOrAfterTheChain)
{
    chooseInsert(1, "Stamp");
    chooseSend(1, "Stamp");
    channel->setCurrentSlot(1);
    channel->getValue("sendPre")->setUserValue(1);
    EXPECT_EQ(play(), (std::vector<std::string>{"s1", "i1"})) << "a pre send sees the events before slot 0";

    channel->getValue("sendPre")->setUserValue(0);
    EXPECT_EQ(play(), (std::vector<std::string>{"i1", "s1"})) << "a post send after the chain";

    set(PMidiChannel::kSendsBypassTag, 1);
    EXPECT_EQ(play(), (std::vector<std::string>{"i1"})) << "bypassed sends get nothing";
    EXPECT_FALSE(channel->getSplitter(1)->getOutput(0)->isConnectedTo(channel->getSendEffect(1)->getInput(0)));
    set(PMidiChannel::kSendsBypassTag, 0);

    // A send passes copies on its own channel; the chain's events keep theirs.
    PMidiLoopback sendEnd;
    ASSERT_TRUE(channel->getSendEffect(1)->getOutput(0)->connect(sendEnd.getInput()));
    fCast<UValue>(channel->getValue("sendChannel"))->setValue(5);
    (void)play();
    ASSERT_EQ(sendEnd.size(), 1);
    EXPECT_EQ(sendEnd.at(0).bytes[0], 0x95);
    EXPECT_EQ(arrived(), std::vector<std::string>{"144 60 100"});

    // Replacing the send keeps its destination.
    chooseSend(1, "Stamp");
    EXPECT_TRUE(channel->getSendEffect(1)->getOutput(0)->isConnectedTo(sendEnd.getInput()));
    (void)channel->getSendEffect(1)->getOutput(0)->disconnectAll();
}

TEST_F(MidiChannel, TheTargetNodeIsTheInterfacePortsChannel)
{
    EXPECT_EQ(channel->findTargetNode(), nullptr) << "the loopback is no interface";
    auto wire = FRef<miditest::WireInterface>::adopt(new miditest::WireInterface);
    ASSERT_TRUE(channel->getOutput()->connect(&wire->out()));
    track.midiChannel = 2;
    auto* node = fCast<PMidiChannelNode>(channel->findTargetNode());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getChannel(), 2);
    (void)channel->getOutput()->disconnect(&wire->out());
}

TEST(MidiEffectTags, DecodeIntoSlotAndParameter)
{
    struct Case {
        int32_t tag;
        bool valid;
        bool send;
        int32_t index;
        int32_t parameter;
    };
    const Case cases[] = {
        {60898, true, true, 1, 2}, {60000, true, false, 0, 0}, {60767, true, false, 5, 127},
        {60768, true, true, 0, 0}, {61279, true, true, 3, 127}, {61280, false, false, 0, 0},
        {59999, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        PMidiEffectBase::EffectTag decoded;
        ASSERT_EQ(PMidiEffectBase::decodeAutomationTag(c.tag, decoded), c.valid) << c.tag;
        if (!c.valid)
            continue;
        EXPECT_EQ(decoded.send, c.send) << c.tag;
        EXPECT_EQ(decoded.index, c.index) << c.tag;
        EXPECT_EQ(decoded.parameter, c.parameter) << c.tag;
        EXPECT_EQ(PMidiEffectBase::makeAutomationTag(c.send, c.index, c.parameter), c.tag);
    }
}

TEST(MidiChannelValue, ShowsAnyOrOneToSixteen)
{
    PMidiChannelValue value;
    CmCString text;
    value.getText(text);
    EXPECT_STREQ(text.getText(), "ANY");
    const std::pair<const char*, int32_t> typed[] = {{"16", 15}, {"1", 0},     {"0", -1},
                                                     {"17", -1}, {"word", -1}, {"", -1}};
    for (const auto& [input, expected] : typed) {
        value.setValue(3);
        value.setText(input);
        EXPECT_EQ(value.getValue(), expected) << input;
    }
    value.setValue(0);
    value.getText(text);
    EXPECT_STREQ(text.getText(), "1");
}

TEST(MidiPanVolumeValue, StandsForItsTargetAndShowsItsTextSource)
{
    auto value = FRef<PMidiPanVolumeValue>::adopt(new PMidiPanVolumeValue);
    CmCString text("x");
    value->setUserValue(5);
    value->increment();
    value->getText(text);
    EXPECT_EQ(value->getValue(), 0) << "without a target";
    EXPECT_STREQ(text.getText(), "");

    auto pan = FRef<UIntValue>::adopt(new UIntValue(-64, 64));
    value->setTargetValue(pan.get());
    value->setValue(20);
    value->increment();
    value->setMin(0);
    EXPECT_EQ(pan->getValue(), 21);
    EXPECT_EQ(value->getMin(), -64) << "the target's range";
    value->getText(text);
    EXPECT_STREQ(text.getText(), "21");

    auto channel = FRef<PMidiChannelValue>::adopt(new PMidiChannelValue);
    value->setTextSource(channel.get());
    value->getText(text);
    EXPECT_STREQ(text.getText(), "ANY");
}

} // namespace
