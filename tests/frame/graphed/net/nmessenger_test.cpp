// The messenger's signed wire formats, its reading of announcements, its peer list, and that it
// stays off until switched on.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "frame/base/cmstring.h"
#include "frame/base/fmessage.h"
#include "frame/graphed/net/nmessagewire.h"
#include "frame/graphed/net/nmessenger.h"
#include "frame/storage/fspecialfolders.h"
#include "support/testlabels.h"

namespace {

const std::string kKey(32, 'k');

TEST(MessengerWire, MessageRecordKeepsTheArchiveLayoutAndIsSigned)
{
    FMessage hello("kSendHalloMsg");
    hello.setInt("msgPort", 6991);
    hello.setObject("note", new CmString("hi"), true);
    hello.getAttributes().setInt64(FMessage::hashName("local"), 5, true); // stays local
    const std::string record = nwire::sealMessage("kNetMessengerName", hello, kKey);
    // Receiver name, id and the integer as the archive writes them; the string after it.
    const unsigned char head[] = {0x12, 0, 0, 0, 'k', 'N', 'e', 't', 'M', 'e', 's', 's', 'e', 'n', 'g', 'e', 'r', 'N', 'a',
                                  'm', 'e', 0, 0xeb, 0xf2, 0xf0, 0x92, 0x02, 0, 0, 0};
    ASSERT_GT(record.size(), sizeof head + nwire::kMacSize);
    EXPECT_EQ(record.substr(0, sizeof head), std::string(reinterpret_cast<const char*>(head), sizeof head));

    CmCString name;
    FMessage* read = nwire::openMessage(record.data(), static_cast<int32_t>(record.size()), kKey, name);
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(name.getText(), "kNetMessengerName");
    EXPECT_TRUE(read->isName("kSendHalloMsg"));
    EXPECT_EQ(read->getInt("msgPort"), 6991);
    EXPECT_STREQ(nwire::textOf(*read, "note").getText(), "hi");
    EXPECT_EQ(read->getInt("local"), 0);
    read->release();

    // Any changed byte, a cut record or another key is refused.
    std::string changed = record;
    changed[30] ^= 1;
    for (const std::string& bad : {changed, record.substr(0, record.size() - 1), record.substr(0, 10)})
        EXPECT_EQ(nwire::openMessage(bad.data(), static_cast<int32_t>(bad.size()), kKey, name), nullptr);
    EXPECT_EQ(nwire::openMessage(record.data(), static_cast<int32_t>(record.size()), std::string(32, 'x'), name), nullptr);
}

TEST(MessengerWire, DatagramsEndAtTheirLengthAndMustBeSigned)
{
    const std::string sealed = nwire::sealDatagram("bye bye Oxbeam 1 6991", kKey);
    std::string text;
    ASSERT_TRUE(nwire::openDatagram(sealed.data(), static_cast<int32_t>(sealed.size()), kKey, text));
    EXPECT_EQ(text, "bye bye Oxbeam 1 6991");
    const std::string unsigned_ = std::string("bye bye Oxbeam 1 6991") + '\0';
    EXPECT_FALSE(nwire::openDatagram(unsigned_.data(), static_cast<int32_t>(unsigned_.size()), kKey, text));
    EXPECT_FALSE(nwire::openDatagram(sealed.data(), static_cast<int32_t>(sealed.size()) - 1, kKey, text));
}

class MessengerTest : public ::testing::Test {
protected:
    void SetUp() override { messenger_ = new NMessenger(); }
    void TearDown() override { messenger_->release(); }
    NMessenger* messenger_ = nullptr;
};

OXBEAM_TEST_LABEL(threaded, "MessengerTest.*");
TEST_F(MessengerTest, ReadsAnnouncements)
{
    struct Case {
        std::string text;
        const char* message; // null: ignored
        const char* name;
        const char* version;
        int32_t port;
    } cases[] = {
        {std::string("pock...pock...QUILLMARK ") + messenger_->getAppName() + " " + messenger_->getAppVersion() + " 6992",
         "kNetAvailableMessage", messenger_->getAppName(), messenger_->getAppVersion(), 6992},
        {"pock...pock...QUILLMARK Other Tool Version 2.1 7000", "kNetAvailableMessage", "Other Tool", "Version 2.1", 7000},
        {"pock...pock...QUILLMARK Other x", nullptr, "", "", 0},
        {"pock...pock...QUILLMARK 7000", nullptr, "", "", 0},
        {"pock...pock...QUILLMARK Other 0", nullptr, "", "", 0},
        {"bye byeOther 1 6993", "kNetByeByeMessage", "", "", 6993},
        {"hello there 7000", nullptr, "", "", 0},
    };
    for (const Case& c : cases) {
        FMessage* message = messenger_->parseDatagram(c.text, "10.0.0.9");
        if (!c.message) {
            EXPECT_EQ(message, nullptr) << c.text;
            continue;
        }
        ASSERT_NE(message, nullptr) << c.text;
        EXPECT_TRUE(message->isName(c.message)) << c.text;
        EXPECT_EQ(message->getInt("kNetProgramPort"), c.port) << c.text;
        EXPECT_STREQ(nwire::textOf(*message, "kNetProgramIPAddr").getText(), "10.0.0.9");
        if (message->isName("kNetAvailableMessage")) {
            EXPECT_STREQ(nwire::textOf(*message, "kNetProgramName").getText(), c.name) << c.text;
            EXPECT_STREQ(nwire::textOf(*message, "kNetProgramVersion").getText(), c.version) << c.text;
        }
        message->release();
    }
}

TEST_F(MessengerTest, KeepsEachPeerOnceWithinItsBound)
{
    messenger_->addPeer("10.0.0.1", 6991);
    messenger_->addPeer("10.0.0.1", 6991);
    messenger_->addPeer("10.0.0.1", 6992);
    messenger_->addPeer(nullptr, 6991);
    EXPECT_EQ(messenger_->countPeers(), 2);
    messenger_->removePeer("10.0.0.9", 6991); // not listed: nothing changes
    messenger_->removePeer("10.0.0.1", 6991);
    EXPECT_EQ(messenger_->countPeers(), 1);
    for (int i = 0; i < 2 * NMessenger::kMaxPeers; ++i)
        messenger_->addPeer("10.0.1.1", static_cast<uint16_t>(7000 + i));
    EXPECT_EQ(messenger_->countPeers(), NMessenger::kMaxPeers);
    EXPECT_TRUE(messenger_->isAllowedReceiver("kNetMessengerName"));
    EXPECT_FALSE(messenger_->isAllowedReceiver("Application"));
}

TEST_F(MessengerTest, IsOffUntilSwitchedOnAndKeepsItsKeyPrivate)
{
    EXPECT_FALSE(messenger_->start());
    EXPECT_FALSE(messenger_->isRunning());
    std::string key;
    ASSERT_TRUE(NMessenger::loadOrMakeKey(key));
    EXPECT_EQ(key.size(), 32u);
    struct stat info {};
    const std::string path = std::string(getSpecialFolder(1).getText()) + "Network Messenger Key";
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::string again;
    ASSERT_TRUE(NMessenger::loadOrMakeKey(again));
    EXPECT_EQ(again, key);
    // A key file that others can read is not trusted.
    chmod(path.c_str(), 0644);
    ASSERT_TRUE(NMessenger::loadOrMakeKey(again));
    EXPECT_NE(again, key);
}

} // namespace
