// The path chooser's file dialog without a test's chooser: the request it hands to the file
// selector that the user interface installs, and what it makes of the answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/upathchooser.h"
#include "frame/storage/ffileselection.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fnpath.h"

namespace {

// What the selector was asked, and the paths it answers with.
struct Selector {
    int32_t mode = -1;
    std::string title;
    std::vector<std::string> extensions;
    FNPath* start = nullptr;
    std::vector<std::string> answer;
};

class PathChooserDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        installed_ = getFileSelectorRunner();
        setFileSelectorRunner([this](const FFileSelectionRequest& request, std::vector<FRef<FNPath>>& chosen) {
            asked_.mode = request.mode;
            asked_.title = request.title ? request.title : "";
            for (int32_t i = 0; request.types && i < request.types->getCount(); ++i)
                asked_.extensions.push_back(static_cast<FFileType*>(request.types->at(i))->getExtension().getText());
            asked_.start = request.start;
            for (const std::string& path : asked_.answer)
                chosen.push_back(FRef<FNPath>::adopt(new FNPath(path.c_str(), FPath::kFile)));
            return int32_t(chosen.size());
        });
    }
    void TearDown() override { setFileSelectorRunner(installed_); }

    Selector asked_;

private:
    FFileSelectorRunner installed_;
};

TEST_F(PathChooserDialog, AsksTheInstalledSelectorAndTakesItsFirstAnswer)
{
    const FFileType song("Song", "SONG", "opr");
    FRef<FNPath> start = FRef<FNPath>::adopt(new FNPath("/tmp", FPath::kFolder));
    struct Case {
        bool save;
        const FFileType* type;
        std::vector<std::string> answer;
        int32_t mode;
        std::vector<std::string> extensions;
        const char* chosen; // null: nothing chosen
    };
    const Case cases[] = {
        {false, &song, {"/tmp/a.opr", "/tmp/b.opr"}, 0, {"opr"}, "a.opr"},
        {true, &song, {"/tmp/new.opr"}, 2, {"opr"}, "new.opr"},
        {true, nullptr, {"/tmp/any"}, 2, {}, "any"},
        {false, &song, {}, 0, {"opr"}, nullptr},
    };
    for (const Case& c : cases) {
        asked_ = Selector();
        asked_.answer = c.answer;
        FRef<FNPath> chosen = FRef<FNPath>::adopt(UPathChooser::chooseFile(c.save, "Where", c.type, start.get()));
        EXPECT_EQ(asked_.mode, c.mode) << c.save;
        EXPECT_EQ(asked_.title, "Where");
        EXPECT_EQ(asked_.extensions, c.extensions);
        EXPECT_EQ(asked_.start, start.get());
        if (!c.chosen) {
            EXPECT_FALSE(chosen);
            continue;
        }
        ASSERT_TRUE(chosen);
        EXPECT_STREQ(chosen->getName().getText(), c.chosen);
        // The caller's reference is the only one left once the selector's answer is gone.
        EXPECT_EQ(chosen->getRetainCount(), 1);
    }
}

TEST_F(PathChooserDialog, ChoosesNothingWithoutASelector)
{
    setFileSelectorRunner({});
    EXPECT_EQ(UPathChooser::chooseFile(false, "Where", nullptr, nullptr), nullptr);
}

} // namespace
