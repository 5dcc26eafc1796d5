// Device nodes: the parameter queries over a table, binding by tag and by key, the automation
// switches with their one request for an automation, snapshots, and the node's records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "devicetesting.h"
#include "frame/base/fmainloop.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"

namespace {

// The application of last resort as the main loop offers it: it counts "CreateAutomation".
class RequestCounter : public CmObject {
public:
    int32_t handleMessage(FMessage& message) override
    {
        if (message.isName("CreateAutomation") && message.getObject("DeviceNode"))
            ++requests;
        return 1;
    }
    int32_t requests = 0;
};

class TestLoop : public FMainLoop {
public:
    explicit TestLoop(CmObject* application) : application_(application) { install(this); }
    ~TestLoop() { uninstall(this); }
    void addIdleListener(CmObject*) override {}
    void removeIdleListener(CmObject*) override {}
    void postDeferred(CmObject* object) override { object->release(); }
    bool idle() override { return false; }
    CmObject* getApplication() const override { return application_; }

protected:
    int64_t getMilliseconds() const override { return 0; }

private:
    CmObject* application_;
};

const char* textOf(intptr_t answer) { return reinterpret_cast<const char*>(answer); }

} // namespace

TEST(PDeviceNode, AnswersEveryKindOfQueryFromTheTable)
{
    FRef<ParamNode> node = FRef<ParamNode>::adopt(new ParamNode);
    EXPECT_EQ(node->getParameterCount(), 2);
    EXPECT_EQ(node->getMainParameterTag(), -1);
    struct {
        int32_t kind;
        intptr_t tag;
        intptr_t number; // for the numeric kinds
        const char* text; // for the text kinds
    } const cases[] = {
        {PDeviceNode::kTagAt, 0, 1, nullptr},
        {PDeviceNode::kTagAt, 1, 2, nullptr},
        {PDeviceNode::kTagAt, 2, -1, nullptr},
        {PDeviceNode::kTagAt, -1, -1, nullptr},
        {PDeviceNode::kKey, 2, 0, "pan"},
        {PDeviceNode::kLabel, 1, 0, "Volume"},
        {PDeviceNode::kLabel, 2, 0, "pan"},      // no label: the key
        {PDeviceNode::kShortLabel, 1, 0, "Vol"},
        {PDeviceNode::kShortLabel, 2, 0, "pan"}, // neither: the key
        {PDeviceNode::kAutomatable, 1, 1, nullptr},
        {PDeviceNode::kAutomatable, 2, 0, nullptr},
        {PDeviceNode::kSecondFlag, 2, 1, nullptr},
        {PDeviceNode::kSecondFlag, 1, 0, nullptr},
        {PDeviceNode::kAutomatable, 99, 0, nullptr}, // no such tag
        {9, 1, 0, nullptr},                          // no such kind
    };
    for (const auto& c : cases) {
        const intptr_t answer = node->queryParameter(c.kind, c.tag, nullptr);
        if (c.text)
            EXPECT_STREQ(textOf(answer), c.text) << c.kind << " " << c.tag;
        else
            EXPECT_EQ(answer, c.number) << c.kind << " " << c.tag;
    }
    CmCString label;
    EXPECT_TRUE(node->getParameterShortLabel(1, label));
    EXPECT_STREQ(label.getText(), "Vol");
    EXPECT_FALSE(node->getParameterLabel(7, label));
}

TEST(PDeviceNode, BindsByTagAndExactKeyAndRoutesUserChanges)
{
    FRef<ParamNode> node = FRef<ParamNode>::adopt(new ParamNode);
    EXPECT_EQ(node->getValue("volume"), &node->volume);
    EXPECT_EQ(node->getValue("Volume"), nullptr); // keys compare exactly
    EXPECT_EQ(node->getParameter(99), nullptr);
    node->bindParameters();
    EXPECT_EQ(node->volume.getTarget(), node.get());
    EXPECT_EQ(node->volume.getTag(), 1);
    EXPECT_TRUE(node->volume.isFlag2000());
    EXPECT_FALSE(node->volume.isFlag4000());
    EXPECT_TRUE(node->pan.isFlag4000());
    EXPECT_EQ(node->getValue("writeEnable"), node->getWriteEnableValue());
    EXPECT_EQ(node->getWriteEnableValue()->getTag(), PDeviceNode::kWriteEnableTag);
    EXPECT_EQ(node->getValue("readEnable")->getTag(), PDeviceNode::kReadEnableTag);

    node->setParameterValue(1, 40);
    EXPECT_EQ(node->getParameterValue(1), 40);
    EXPECT_EQ(node->getParameterValue(99), 0);

    // Automatable changes go to an attached automation; the others are applied by the node.
    node->onParameterChanged(&node->volume, -1.0);
    EXPECT_EQ(node->lastApplied, 1);
    FRef<CountingAutomation> automation = FRef<CountingAutomation>::adopt(new CountingAutomation);
    ASSERT_TRUE(node->setAutomation(automation.get()));
    node->lastApplied = -1;
    node->onParameterChanged(&node->volume, 2.0);
    node->onParameterChanged(&node->pan, 2.0);
    EXPECT_EQ(automation->recorded, 1);
    EXPECT_EQ(node->lastApplied, 2);

    // While the user drags a control, automation leaves the value alone.
    EXPECT_EQ(node->setParameterNormalized(1, 1.0f), 1);
    EXPECT_EQ(node->volume.getValue(), 100);
    node->volume.beginEdit();
    EXPECT_EQ(node->setParameterNormalized(1, 0.0f), 1);
    EXPECT_EQ(node->volume.getValue(), 100);
    node->volume.endEdit();
    EXPECT_EQ(node->setParameterNormalized(99, 0.5f), 0);
    ASSERT_TRUE(node->setAutomation(nullptr));
}

TEST(PDeviceNode, WriteSwitchAsksForAnAutomationOnlyWhileThereIsNone)
{
    RequestCounter application;
    TestLoop loop(&application);
    FRef<ParamNode> node = FRef<ParamNode>::adopt(new ParamNode);
    UValue* write = node->getWriteEnableValue();
    write->setUserValue(1);
    EXPECT_EQ(application.requests, 1);
    write->setUserValue(0);
    EXPECT_EQ(application.requests, 1); // switching off asks nothing

    FRef<CountingAutomation> automation = FRef<CountingAutomation>::adopt(new CountingAutomation);
    ASSERT_TRUE(node->setAutomation(automation.get()));
    write->setUserValue(1);
    node->getReadEnableValue()->setUserValue(1);
    EXPECT_EQ(application.requests, 1);
    EXPECT_TRUE(automation->isWriteEnabled());
    EXPECT_TRUE(automation->isReadEnabled());

    // The automation keeps the switches when the node goes.
    node = nullptr;
    EXPECT_TRUE(automation->isWriteEnabled());
    EXPECT_EQ(automation->getNode(), nullptr);
}

TEST(PDeviceNode, SnapshotsCarryTheSubtreeAndFindRenamedChildren)
{
    FRef<ParamNode> root = FRef<ParamNode>::adopt(new ParamNode("Device"));
    auto* first = new ParamNode("Channel", root.get());
    auto* second = new ParamNode("Channel", root.get());
    ASSERT_TRUE(root->addChild(first));
    ASSERT_TRUE(root->addChild(second)); // named "Channel 2" among its siblings
    root->volume.setValue(50);
    first->pan.setValue(63);
    second->volume.setValue(100);

    FRef<FAttributes> snapshot = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(root->saveSnapshot(*snapshot));
    root->volume.setValue(0);
    first->pan.setValue(-64);
    second->volume.setValue(0);
    second->setName("Renamed"); // still found by its index and type
    ASSERT_TRUE(root->loadSnapshot(*snapshot));
    EXPECT_EQ(root->volume.getValue(), 50);
    EXPECT_EQ(first->pan.getValue(), 63);
    EXPECT_EQ(second->volume.getValue(), 100);

    FRef<PDeviceNode> empty = FRef<PDeviceNode>::adopt(new PDeviceNode("Empty", nullptr));
    FRef<FAttributes> nothing = FRef<FAttributes>::adopt(new FAttributes);
    EXPECT_FALSE(empty->saveSnapshot(*nothing));
    EXPECT_FALSE(nothing->contains("Parameter Tags"));
}

TEST(PDeviceNode, SnapshotValuesOutsideTheRangeFailTheLoad)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct {
        int64_t tag;
        double value;
        bool loads;
    } const cases[] = {
        {1, 1.0, true}, {1, 0.0, true}, {1, 1.0000001, false}, {1, -0.01, false},
        {1, double(nan), false}, {-1, 0.5, false}, {99, 0.5, false},
    };
    for (const auto& c : cases) {
        FRef<ParamNode> node = FRef<ParamNode>::adopt(new ParamNode);
        node->volume.setValue(30);
        FRef<FAttributes> snapshot = FRef<FAttributes>::adopt(new FAttributes);
        ASSERT_TRUE(snapshot->appendInt("Parameter Tags", c.tag));
        ASSERT_TRUE(snapshot->appendFloat("Parameter Values", c.value));
        EXPECT_EQ(node->loadSnapshot(*snapshot), c.loads) << c.tag << " " << c.value;
        if (!c.loads) {
            EXPECT_EQ(node->volume.getValue(), 30) << c.value;
        }
    }
}

TEST(PDeviceNode, RecordRenamesAndDamagedRecordsChangeNothing)
{
    FRef<ParamNode> node = FRef<ParamNode>::adopt(new ParamNode("Synth"));
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        ASSERT_TRUE(node->writeTo(writer));
    }
    const std::string whole(stream.getBuffer(), size_t(stream.getSize()));
    FRef<ParamNode> other = FRef<ParamNode>::adopt(new ParamNode("Other"));
    {
        FMemoryStream in(whole.data(), int64_t(whole.size()));
        FObjectArchive reader(&in, false);
        ASSERT_TRUE(other->readFrom(reader));
        EXPECT_STREQ(other->getName().getText(), "Synth");
        EXPECT_STREQ(other->getTypeName(), "Other"); // the type stays
    }
    const size_t versionAt = whole.size() - 2;
    std::vector<std::string> damaged;
    for (size_t size = 0; size < whole.size(); ++size)
        damaged.push_back(whole.substr(0, size));
    std::string badChoice = whole;
    badChoice[versionAt + 1] = 7; // a choice byte other than 0 or 1
    damaged.push_back(badChoice);
    std::string choiceWithoutBank = whole + std::string(4, '\0');
    choiceWithoutBank[versionAt + 1] = 1; // a preset choice, but the node has no preset bank
    damaged.push_back(choiceWithoutBank);
    for (const std::string& data : damaged) {
        FRef<ParamNode> target = FRef<ParamNode>::adopt(new ParamNode("Kept"));
        FMemoryStream in(data.data(), int64_t(data.size()));
        FObjectArchive reader(&in, false);
        EXPECT_FALSE(target->readFrom(reader)) << data.size();
        EXPECT_STREQ(target->getName().getText(), "Kept");
    }
    // Version 0 followed by a choice byte reads as version 2.
    std::string older = whole;
    older[versionAt] = 0;
    FMemoryStream in(older.data(), int64_t(older.size()));
    FObjectArchive reader(&in, false);
    EXPECT_TRUE(other->readFrom(reader));
}

TEST(PDeviceNode, ModifiedMarkCoversTheSubtreeAndBrowserSuppressionTheAncestors)
{
    FRef<ParamNode> root = FRef<ParamNode>::adopt(new ParamNode("Device"));
    auto* child = new ParamNode("Channel", root.get());
    ASSERT_TRUE(root->addChild(child));
    EXPECT_FALSE(root->isModified());
    child->setModified();
    EXPECT_TRUE(root->isModified());
    root->clearModified();
    EXPECT_FALSE(child->isModified());

    child->setSuppressBrowserUpdate(true);
    EXPECT_TRUE(root->isBrowserUpdateSuppressed());
    EXPECT_TRUE(child->isBrowserUpdateSuppressed());
}
