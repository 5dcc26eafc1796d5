// Link views and the browser object: a click on a web or mail link reaches the desktop's opener
// (a scripted stand-in on PATH records what it was given), mail texts are composed in order, and
// the link grows to its text.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "frame/base/fref.h"
#include "frame/graphed/app/ghtmlbrowser.h"
#include "frame/graphed/app/ulinkview.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/core/framelayertestsupport.h"

namespace {
// Puts scripted "xdg-open" and "xdg-email" first on PATH; each appends its program name and
// argument as one line to a log file.
class ScriptedOpener {
public:
    ScriptedOpener()
    {
        char pattern[] = "/tmp/oxbeam-opener-XXXXXX";
        folder_ = ::mkdtemp(pattern);
        log_ = folder_ / "opened.txt";
        for (const char* program : {"xdg-open", "xdg-email"}) {
            const std::filesystem::path script = folder_ / program;
            std::ofstream(script) << "#!/bin/sh\nprintf '%s %s\\n' '" << program << "' \"$1\" >> '" << log_.string() << "'\n";
            std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        }
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        ::setenv("PATH", (folder_.string() + ":" + oldPath_).c_str(), 1);
    }
    ~ScriptedOpener()
    {
        ::setenv("PATH", oldPath_.c_str(), 1);
        std::filesystem::remove_all(folder_);
    }
    // The lines logged once `count` have arrived (the opener runs in the background), at most 10 s.
    std::string waitForLines(int count) const
    {
        for (int i = 0; i < 1000; ++i) {
            std::ifstream in(log_);
            std::stringstream text;
            text << in.rdbuf();
            const std::string lines = text.str();
            if (std::count(lines.begin(), lines.end(), '\n') >= count)
                return lines;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }

private:
    std::filesystem::path folder_;
    std::filesystem::path log_;
    std::string oldPath_;
};

class LinkViews : public FrameOnLayerTest {
protected:
    LinkViews() : FrameOnLayerTest("Link View Test") {}
};
} // namespace

TEST(GHTMLBrowser, MailTextsAreComposedInOrderWithTheirFieldsEncoded)
{
    struct Case {
        const char* address;
        const char* subject;
        const char* body;
        const char* text;
    };
    const Case cases[] = {
        {"a@b.org", nullptr, nullptr, "mailto:a@b.org"},
        {"a@b.org", "Hi", nullptr, "mailto:a@b.org?subject=Hi"},
        {"a@b.org", nullptr, "Text", "mailto:a@b.org?body=Text"},
        {"a@b.org", "Hi", "Text", "mailto:a@b.org?subject=Hi&body=Text"},
        {"x mailto:a@b.org", nullptr, nullptr, "x mailto:a@b.org"}, // "mailto:" anywhere is not added again
        {"a@b.org", "A & B", "c=d\n", "mailto:a@b.org?subject=A%20%26%20B&body=c%3Dd%0A"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(GHTMLBrowser::buildMailText(c.address, c.subject, c.body).getText(), c.text) << c.text;
}

TEST_F(LinkViews, AClickOpensTheAddressThroughTheDesktopsOpener)
{
    ScriptedOpener opener;
    GHTMLBrowser browser(1);
    ASSERT_FALSE(browser.getBrowser().isEmpty());
    EXPECT_TRUE(GHTMLBrowser(2).getBrowser().isEmpty());

    FRef<ULinkView> web = FRef<ULinkView>::adopt(ULinkView::create(URect(0, 0, 10, 10), "Home page", "https://example.org/a b"));
    FRef<ULinkView> mail = FRef<ULinkView>::adopt(ULinkView::create(URect(0, 0, 10, 10), "Write", "mailto:help@example.org"));
    FRef<ULinkView> empty = FRef<ULinkView>::adopt(ULinkView::create(URect(0, 0, 10, 10), "Nothing", ""));

    web->onMouseDown(UPoint(1, 1)); // before the global browser exists: nothing
    GHTMLBrowser::setGlobal(&browser);
    empty->onMouseDown(UPoint(1, 1));
    web->onMouseDown(UPoint(1, 1));
    mail->onMouseDown(UPoint(1, 1));
    GHTMLBrowser::setGlobal(nullptr);

    opener.waitForLines(2);
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // nothing more arrives
    // Each address goes to an opener process of its own, and which one writes first is not ours to say.
    const std::string all = opener.waitForLines(2);
    EXPECT_TRUE(all == "xdg-open https://example.org/a b\nxdg-email mailto:help@example.org\n" ||
                all == "xdg-email mailto:help@example.org\nxdg-open https://example.org/a b\n") << all;
    EXPECT_FALSE(browser.openURL("javascript:alert(1)")); // the opener takes web, mail and file addresses only
}

TEST_F(LinkViews, TheLinkGrowsToItsUnderlinedTextAndForwardsItsName)
{
    FRef<ULinkView> link = FRef<ULinkView>::adopt(ULinkView::create(URect(5, 5, 15, 15), "A rather long link text", "https://example.org"));
    ULabel* label = link->getLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_GT(label->getSize().getWidth(), 60);
    EXPECT_EQ(link->getSize().getWidth(), label->getSize().getWidth());
    EXPECT_EQ(link->getSize().left, 5);
    EXPECT_TRUE(label->getFont().style & UFont::kUnderline);
    link->setName("Other");
    EXPECT_STREQ(label->getName(), "Other");
    EXPECT_STREQ(link->getName(), "");

    FRef<ULinkView> copy = FRef<ULinkView>::adopt(static_cast<ULinkView*>(link->clone()));
    ASSERT_NE(copy->getLabel(), nullptr);
    EXPECT_NE(copy->getLabel(), label);
    EXPECT_STREQ(copy->getUrl(), "https://example.org");

    FRef<ULinkView> bare = FRef<ULinkView>::adopt(new ULinkView());
    bare->setName("ignored");
    EXPECT_EQ(bare->getLabel(), nullptr);
}
