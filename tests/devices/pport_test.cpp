// Ports: connecting single and multi ports on both sides, pulling and pushing through the peers,
// and a port's saved state in both forms with its connections found again through the studio.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/pdevice.h"
#include "devices/pevent.h"
#include "devices/pport.h"
#include "devices/pstudio.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"

namespace {

// Counts change notices of the ports it watches.
class Watcher : public CmObject {
public:
    void update(CmObject*, int32_t code) override { changes += code == 1; }
    int32_t changes = 0;
};

// A source that answers a value and an event, and a destination that counts what it takes.
class Source : public POutput {
public:
    Source(CmObject* owner, const char* name, int32_t value) : POutput(owner, name), value_(value) {}
    int32_t readValue() override { return value_; }
    PEvent* getNextEvent(double time) override
    {
        if (value_ == 0)
            return nullptr;
        auto* event = new PEvent;
        event->setTime(time + value_);
        return event;
    }

private:
    int32_t value_;
};

class Sink : public PMultiInput {
public:
    using PMultiInput::PMultiInput;
    bool sendEvent(PEvent*) override { return ++taken > 0; }
    void flush(CmObject*) override { ++flushed; }
    int32_t taken = 0;
    int32_t flushed = 0;
};

// Registers devices for one test and takes them out again.
struct StudioDevices {
    ~StudioDevices()
    {
        for (PDevice* device : devices)
            (void)PStudio::getInstance().removeDevice(device);
    }
    PDevice* add(const char* name)
    {
        auto* device = new PDevice(name);
        PStudio::getInstance().addDevice(device);
        devices.push_back(device);
        return device;
    }
    std::vector<PDevice*> devices;
};

std::string connectionNames(const PPort& port)
{
    std::string names;
    for (int32_t i = 0; i < port.countConnections(); ++i)
        names += std::string(i ? "," : "") + port.getConnection(i)->getName().getText();
    return names;
}

} // namespace

TEST(PPort, SinglePortsRecordEachOtherAndTellTheirDependents)
{
    FRef<POutput> o = FRef<POutput>::adopt(new POutput(nullptr, "O"));
    FRef<POutput> o2 = FRef<POutput>::adopt(new POutput(nullptr, "O2"));
    FRef<PInput> i = FRef<PInput>::adopt(new PInput(nullptr, "I"));
    EXPECT_TRUE(i->isInput());
    EXPECT_FALSE(o->isInput());
    Watcher watchOut, watchIn;
    o->addDependent(&watchOut);
    i->addDependent(&watchIn);
    ASSERT_TRUE(o->connect(i.get()));
    EXPECT_EQ(i->getConnection(0), o.get());
    EXPECT_EQ(o->getConnection(5), i.get()); // the index is not looked at
    EXPECT_TRUE(o->isConnectedTo(i.get()));
    EXPECT_TRUE(i->isConnectedTo(o.get()));
    EXPECT_GT(watchOut.changes, 0);
    EXPECT_GT(watchIn.changes, 0);

    // The input moves to another output: the first one lets it go.
    ASSERT_TRUE(i->connect(o2.get()));
    EXPECT_EQ(o->countConnections(), 0);
    EXPECT_EQ(o2->getConnection(0), i.get());
    EXPECT_FALSE(i->disconnect(o.get())); // not its source
    EXPECT_EQ(i->getConnection(0), o2.get());
    o->removeDependent(&watchOut);
    i->removeDependent(&watchIn);
    (void)i->disconnectAll();
    EXPECT_EQ(o2->countConnections(), 0);
}

TEST(PPort, AnOutputMovedToAnotherInputLeavesTheFirstOne)
{
    FRef<POutput> o = FRef<POutput>::adopt(new POutput(nullptr, "O"));
    FRef<PInput> i1 = FRef<PInput>::adopt(new PInput(nullptr, "I1"));
    FRef<PInput> i2 = FRef<PInput>::adopt(new PInput(nullptr, "I2"));
    ASSERT_TRUE(o->connect(i1.get()));
    ASSERT_TRUE(o->connect(i2.get()));
    EXPECT_EQ(o->getConnection(0), i2.get());
    // The input left behind no longer names the output as its source, so it cannot reach it later.
    EXPECT_EQ(i1->countConnections(), 0);
    EXPECT_EQ(i2->getConnection(0), o.get());
    (void)o->disconnectAll();
    EXPECT_EQ(i2->countConnections(), 0);
    EXPECT_FALSE(o->disconnect(nullptr));
}

TEST(PPort, APortOfOnePeerGivenAnotherLeavesTheFormerOne)
{
    // Each case joins the single port to `former`, then lets `next` take it. Afterwards `former`
    // must not list the single port, which is freed at once: a sanitised run catches any reach.
    struct Ports {
        FRef<PPort> single, former, next;
    };
    const auto output = [] { return FRef<PPort>::adopt(new POutput(nullptr, "Single")); };
    const auto input = [] { return FRef<PPort>::adopt(new PInput(nullptr, "Single")); };
    struct {
        const char* what;
        Ports ports;
    } cases[] = {
        {"a multi input takes an output from another multi input",
         {output(), FRef<PPort>::adopt(new PMultiInput(nullptr, "Former")), FRef<PPort>::adopt(new PMultiInput(nullptr, "Next"))}},
        {"an output takes an input from another output",
         {input(), FRef<PPort>::adopt(new POutput(nullptr, "Former")), FRef<PPort>::adopt(new POutput(nullptr, "Next"))}},
        {"a multi output takes an input from a single output",
         {input(), FRef<PPort>::adopt(new POutput(nullptr, "Former")), FRef<PPort>::adopt(new PMultiOutput(nullptr, "Next"))}},
    };
    for (auto& c : cases) {
        Ports& p = c.ports;
        ASSERT_TRUE(p.former->connect(p.single.get())) << c.what;
        ASSERT_TRUE(p.next->connect(p.single.get())) << c.what;
        EXPECT_EQ(p.former->countConnections(), 0) << c.what;
        EXPECT_EQ(p.single->getConnection(0), p.next.get()) << c.what;
        EXPECT_EQ(p.next->getConnection(0), p.single.get()) << c.what;
        EXPECT_FALSE(p.single->disconnect(p.former.get())) << c.what << ": not its peer";
        EXPECT_EQ(p.next->countConnections(), 1) << c.what;
        (void)p.next->disconnectAll();
        p.single.reset();
        (void)p.former->disconnectAll();
    }
}

TEST(PPort, MultiPortsHoldEachPeerOnceInConnectionOrder)
{
    FRef<PMultiInput> in = FRef<PMultiInput>::adopt(new PMultiInput(nullptr, "In"));
    FRef<Source> silent = FRef<Source>::adopt(new Source(nullptr, "Silent", 0));
    FRef<Source> three = FRef<Source>::adopt(new Source(nullptr, "Three", 3));
    FRef<Source> five = FRef<Source>::adopt(new Source(nullptr, "Five", 5));
    EXPECT_EQ(in->pullNextEvent(0.0), nullptr); // no sources
    for (Source* source : {silent.get(), three.get(), five.get(), three.get()})
        ASSERT_TRUE(in->connect(source));
    EXPECT_EQ(connectionNames(*in), "Silent,Three,Five");
    EXPECT_EQ(in->pullValue(), 3); // the first that answers
    PEvent* event = in->pullNextEvent(1.0);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->getTime(), 4.0);
    event->release();
    EXPECT_EQ(in->getConnection(3), nullptr);
    ASSERT_TRUE(in->disconnect(three.get()));
    EXPECT_EQ(connectionNames(*in), "Silent,Five");
    EXPECT_EQ(three->countConnections(), 0);
    (void)in->disconnectAll();
    EXPECT_EQ(five->countConnections(), 0);
}

TEST(PPort, OutputsPushToEveryDestination)
{
    FRef<PMultiOutput> out = FRef<PMultiOutput>::adopt(new PMultiOutput(nullptr, "Out"));
    FRef<Sink> a = FRef<Sink>::adopt(new Sink(nullptr, "A"));
    FRef<Sink> b = FRef<Sink>::adopt(new Sink(nullptr, "B"));
    ASSERT_TRUE(out->connect(a.get()));
    ASSERT_TRUE(out->connect(b.get()));
    FRef<PEvent> event = FRef<PEvent>::adopt(new PEvent);
    out->send(event.get());
    out->flush(nullptr);
    EXPECT_EQ(a->taken, 1);
    EXPECT_EQ(b->taken, 1);
    EXPECT_EQ(b->flushed, 1);
    (void)out->disconnectAll();
    out->send(event.get());
    EXPECT_EQ(a->taken, 1);
}

TEST(PPort, SavedConnectionsComeBackThroughTheStudio)
{
    StudioDevices devices;
    PDevice* a = devices.add("A");
    auto* out1 = new PMultiOutput(a, "Out 1");
    auto* out2 = new PMultiOutput(a, "Out 2");
    out2->setPortName("Shown"); // saved and found by its model name
    ASSERT_TRUE(a->addOutput(out1, false));
    ASSERT_TRUE(a->addOutput(out2, false));
    FRef<PMultiInput> in = FRef<PMultiInput>::adopt(new PMultiInput(nullptr, "In"));
    FRef<POutput> loose = FRef<POutput>::adopt(new POutput(nullptr, "Loose")); // no device: an empty name
    ASSERT_TRUE(in->connect(out1));
    ASSERT_TRUE(in->connect(out2));
    ASSERT_TRUE(in->connect(loose.get()));

    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        ASSERT_TRUE(in->writeTo(writer));
    }
    FRef<FAttributes> attributes = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(in->store(*attributes));
    int64_t flags = 0;
    ASSERT_TRUE(attributes->getInt64("Flags", &flags));
    EXPECT_EQ(flags & PPort::kInput, PPort::kInput);
    FAttributes* third = nullptr;
    for (int i = 0; i < 3; ++i) {
        if (third)
            third->release();
        third = attributes->getNextAttributes("Connections");
    }
    ASSERT_NE(third, nullptr);
    CmCString deviceName;
    EXPECT_TRUE(third->getString("DeviceName", deviceName));
    EXPECT_STREQ(deviceName.getText(), "");
    third->release();
    (void)attributes->rewindList("Connections");
    (void)in->disconnectAll();

    // Both forms reconnect what exists.
    for (int form = 0; form < 2; ++form) {
        FRef<PMultiInput> restored = FRef<PMultiInput>::adopt(new PMultiInput);
        if (form == 0) {
            stream.rewind();
            FObjectArchive reader(&stream, false);
            ASSERT_TRUE(restored->readFrom(reader));
        } else {
            ASSERT_TRUE(restored->restore(*attributes));
        }
        EXPECT_STREQ(restored->getName().getText(), "In") << form;
        EXPECT_EQ(connectionNames(*restored), "Out 1,Out 2") << form;
        (void)restored->disconnectAll();
    }

    // With "A" gone only the flags come back.
    devices.devices.clear();
    (void)PStudio::getInstance().removeDevice(a);
    stream.rewind();
    FRef<PMultiInput> orphan = FRef<PMultiInput>::adopt(new PMultiInput);
    FObjectArchive reader(&stream, false);
    ASSERT_TRUE(orphan->readFrom(reader));
    EXPECT_EQ(orphan->countConnections(), 0);
    EXPECT_EQ(orphan->getFlags(), PPort::kInput);
}

TEST(PPort, SingleInputReconnectsToTheDevicesOutput)
{
    StudioDevices devices;
    PDevice* synth = devices.add("Synth");
    auto* out = new POutput(synth, "Out");
    ASSERT_TRUE(synth->addOutput(out, false));
    FRef<PInput> in = FRef<PInput>::adopt(new PInput(nullptr, "In"));
    ASSERT_TRUE(in->connect(out));
    FRef<FAttributes> attributes = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(in->store(*attributes));
    (void)in->disconnectAll();
    ASSERT_TRUE(in->restore(*attributes));
    EXPECT_EQ(in->getConnection(0), out);
    EXPECT_EQ(out->getConnection(0), in.get());
    (void)in->disconnectAll();
}

TEST(PPort, TheRegisteredFlagIsTheStudiosNotTheFiles)
{
    FRef<PInput> registered = FRef<PInput>::adopt(new PInput(nullptr, "R"));
    FRef<PInput> plain = FRef<PInput>::adopt(new PInput(nullptr, "P"));
    PStudio::getInstance().registerPort(registered.get());
    struct {
        PInput* port;
        uint32_t saved;
        uint32_t expected;
    } const cases[] = {
        {registered.get(), PPort::kInput, PPort::kInput | PPort::kRegistered},
        {plain.get(), PPort::kInput | PPort::kRegistered | PPort::kHidden, PPort::kInput | PPort::kHidden},
    };
    for (const auto& c : cases) {
        FRef<FAttributes> attributes = FRef<FAttributes>::adopt(new FAttributes);
        ASSERT_TRUE(attributes->setString("Name", CmCString("X")));
        ASSERT_TRUE(attributes->setInt64("Flags", c.saved));
        ASSERT_TRUE(c.port->restore(*attributes));
        EXPECT_EQ(c.port->getFlags(), c.expected) << c.saved;
    }
    PStudio::getInstance().unregisterPort(registered.get());
}

TEST(PPort, DamagedStatesLeaveThePortAsItWas)
{
    FRef<PMultiInput> in = FRef<PMultiInput>::adopt(new PMultiInput(nullptr, "In"));
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        ASSERT_TRUE(in->writeTo(writer));
    }
    const std::string whole(stream.getBuffer(), size_t(stream.getSize()));
    std::vector<std::string> damaged;
    for (size_t size = 0; size < whole.size(); ++size)
        damaged.push_back(whole.substr(0, size));
    std::string hugeCount = whole;
    const int32_t count = 0x10000000; // far more pairs than bytes
    hugeCount.replace(hugeCount.size() - 4, 4, reinterpret_cast<const char*>(&count), 4);
    damaged.push_back(hugeCount);
    std::string negative = whole;
    const int32_t minusOne = -1;
    negative.replace(negative.size() - 4, 4, reinterpret_cast<const char*>(&minusOne), 4);
    damaged.push_back(negative);
    for (const std::string& data : damaged) {
        FRef<PMultiInput> target = FRef<PMultiInput>::adopt(new PMultiInput(nullptr, "Kept"));
        FMemoryStream in2(data.data(), int64_t(data.size()));
        FObjectArchive reader(&in2, false);
        EXPECT_FALSE(target->readFrom(reader)) << data.size();
        EXPECT_STREQ(target->getName().getText(), "Kept");
    }
}
