// Online help: reading the help map, resolving topics to help pages, the help button asking the
// opener (a stub xdg-open on PATH) for its topic, windows' help topics, the help switch, and the
// addresses the opener is allowed to get.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "apptesting.h"
#include "frame/base/fref.h"
#include "frame/graphed/app/uhelpswitch.h"
#include "frame/graphed/app/uonlinehelp.h"
#include "frame/gui/core/framelayertestsupport.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/values/uvalue.h"
#include "platform/shell/shellopen.h"

namespace {

class OnlineHelp : public FrameOnLayerTest {
protected:
    OnlineHelp() : FrameOnLayerTest("Online Help Test") {}
    void SetUp() override
    {
        FrameOnLayerTest::SetUp();
        oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    }
    void TearDown() override
    {
        ::setenv("PATH", oldPath_.c_str(), 1);
        FrameOnLayerTest::TearDown();
    }
    // An xdg-open that writes its arguments, one a line, to "opened" in the folder.
    void installOpener()
    {
        const std::string script = folder.file("xdg-open");
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << folder.file("opened.tmp")
                              << "'\nmv '" << folder.file("opened.tmp") << "' '" << folder.file("opened") << "'\n";
        ::chmod(script.c_str(), 0755);
        ::setenv("PATH", (folder.path() + ":" + oldPath_).c_str(), 1);
    }
    std::string waitForOpened()
    {
        for (int i = 0; i < 200 && !std::filesystem::exists(folder.file("opened")); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return readFile(folder.file("opened"));
    }
    TemporaryFolder folder;
    std::string oldPath_;
};

} // namespace

TEST(HelpMap, ReadsKeysTargetsCommentsAndDocuments)
{
    UOnlineHelp help;
    const std::string map = "// comment : ignored\r\n"
                            "   early :  before.html  \n"
                            "<manual>\n"
                            "  key  with   spaces  :  page.html#a   b  \n"
                            "/slash:x\n"
                            "no colon here\n"
                            "empty :   \n"
                            "key  with   spaces : second wins not\n"
                            "<second>tail:t\n"
                            "last:end";
    ASSERT_TRUE(help.readMap(map.data(), map.size()));
    const std::map<std::string, std::string> expected{{"early", "before.html"},
                                                       {"key  with   spaces", "[0]page.html#a   b"},
                                                       {"/slash", "[0]x"},
                                                       {"tail", "[1]t"},
                                                       {"last", "[1]end"}};
    EXPECT_EQ(help.getMap(), expected);
    EXPECT_EQ(help.getDocuments(), (std::vector<std::string>{"manual", "second"}));

    // A second ':' in a target ends the reading with failure; what came before stays.
    const std::string broken = "<m>\nfirst:a\nbad:b:c\nafter:d\n";
    EXPECT_FALSE(help.readMap(broken.data(), broken.size()));
    EXPECT_EQ(help.getMap().size(), 1u);
    // Over-long keys and targets are cut at 259 characters.
    const std::string longLine = "<m>\n" + std::string(400, 'k') + ":" + std::string(400, 't') + "\n";
    ASSERT_TRUE(help.readMap(longLine.data(), longLine.size()));
    ASSERT_EQ(help.getMap().size(), 1u);
    EXPECT_EQ(help.getMap().begin()->first.size(), 259u);
    EXPECT_EQ(help.getMap().begin()->second.size(), 259u);
}

TEST(HelpMap, OnlyPlainWebMailAndFileAddressesReachTheOpener)
{
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {{"https://example.org/a", true}, {"HTTP://x", true}, {"mailto:a@b", true},
                 {"file:///tmp/x.html#y", true}, {"javascript:alert(1)", false}, {"--help", false},
                 {"/etc/passwd", false}, {"http://x\n--y", false}, {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(platform::shell::isOpenableUrl(c.url), c.allowed) << c.url;
    EXPECT_EQ(platform::shell::percentEncode("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
}

TEST_F(OnlineHelp, AHelpButtonAsksTheOpenerForItsTopic)
{
    std::ofstream(folder.file("help map.txt")) << "<index>\npreferences : preferences.html#top\nkeys : keys\n";
    ASSERT_TRUE(UOnlineHelp::loadHelpMap(folder.path().c_str()));
    UOnlineHelp* help = UOnlineHelp::get();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->resolve("preferences"), "file://" + folder.path() + "/preferences.html#top");
    EXPECT_EQ(help->resolve("keys"), "file://" + folder.path() + "/index.html#keys");
    EXPECT_EQ(help->resolve("toc"), "file://" + folder.path() + "/index.html");
    EXPECT_EQ(help->resolve("unknown"), "");
    EXPECT_FALSE(help->showHelp("unknown"));

    installOpener();
    FRef<UHelpButton> button = FRef<UHelpButton>::adopt(new UHelpButton(URect(0, 0, 80, 20), 1, nullptr, "preferences"));
    UValue* value = button->getValueObject();
    value->setUserValue(value->getMax()); // a press
    EXPECT_EQ(waitForOpened(), "file://" + folder.path() + "/preferences.html#top\n");

    // Manuals: a missing one is not handed to the opener.
    std::filesystem::remove(folder.file("opened"));
    EXPECT_FALSE(UOnlineHelp::openDocumentation("Manual", folder.path().c_str()));
    std::ofstream(folder.file("Manual.pdf")) << "%PDF";
    EXPECT_TRUE(UOnlineHelp::openDocumentation("Manual", folder.path().c_str()));
    EXPECT_EQ(waitForOpened(), "file://" + folder.path() + "/Manual.pdf\n");
}

TEST_F(OnlineHelp, AWindowKeepsTheTopicItsHelpKeyAndTopiclessButtonsShow)
{
    std::ofstream(folder.file("help map.txt")) << "<index>\nmixer : mixer.html\nkeys : keys.html\n";
    ASSERT_TRUE(UOnlineHelp::loadHelpMap(folder.path().c_str()));
    installOpener();
    auto* window = new UDocWindow(URect(0, 0, 200, 100), 0, "Help topics");
    window->show();
    const UKeyCode helpKey{0, 40, 0}; // F1

    // No topic: the help key is taken but nothing is opened.
    EXPECT_TRUE(window->onKeyDown(helpKey));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(folder.file("opened")));

    // A button with a topic gives it to the window it joins; one without asks for the window's.
    auto* topical = new UHelpButton(URect(0, 0, 80, 20), 1, nullptr, "mixer");
    auto* plain = new UHelpButton(URect(0, 30, 80, 50), 1, nullptr, nullptr);
    window->addView(topical);
    window->addView(plain);
    EXPECT_STREQ(window->getHelpTopic(), "mixer");
    EXPECT_TRUE(window->onKeyDown(helpKey));
    EXPECT_EQ(waitForOpened(), "file://" + folder.path() + "/mixer.html\n");

    std::filesystem::remove(folder.file("opened"));
    topical->setHelpTopic("keys");
    EXPECT_STREQ(window->getHelpTopic(), "keys");
    plain->getValueObject()->setUserValue(plain->getValueObject()->getMax());
    EXPECT_EQ(waitForOpened(), "file://" + folder.path() + "/keys.html\n");
    window->close();
}

TEST_F(OnlineHelp, AHelpSwitchShowsOnlyItsOwnTopicAndGivesItToItsWindow)
{
    std::ofstream(folder.file("help map.txt")) << "<index>\nmixer : mixer.html\n";
    ASSERT_TRUE(UOnlineHelp::loadHelpMap(folder.path().c_str()));
    installOpener();
    auto* window = new UDocWindow(URect(0, 0, 200, 100), 0, "Help switches");
    window->show();
    window->setHelpTopic("mixer");
    // A switch without a topic clears the window's when it joins, and shows nothing when pressed.
    auto* plain = new UHelpSwitch(URect(0, 0, 80, 20), nullptr, nullptr, nullptr);
    window->addView(plain);
    EXPECT_STREQ(window->getHelpTopic(), "");
    plain->getValueObject()->setUserValue(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(folder.file("opened")));

    auto* topical = new UHelpSwitch(URect(0, 30, 80, 50), "Mixer Help", "mixer", nullptr);
    window->addView(topical);
    EXPECT_STREQ(window->getHelpTopic(), "mixer");
    topical->getValueObject()->setUserValue(1);
    EXPECT_EQ(waitForOpened(), "file://" + folder.path() + "/mixer.html\n");
    window->close();
}
