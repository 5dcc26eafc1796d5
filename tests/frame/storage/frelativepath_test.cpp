// Relative paths: steps from a base, replaying them against a new base, the stored text with its
// escapes and the names it refuses, and path filters with the filter list and its default entry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "collect/cmarray.h"
#include "frame/base/cmobject.h"
#include "frame/base/fref.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/frelativepath.h"
#include "frame/storage/ppathfiltertable.h"

namespace {

std::vector<std::string> steps(const FRelativePath& path)
{
    std::vector<std::string> result;
    for (int32_t i = 0; i < path.countComponents(); ++i) {
        const std::string step = path.getComponent(i);
        result.push_back(step == FRelativePath::kParentMarker ? "<up>"
                         : step == FRelativePath::kNoCommonBaseMarker ? "<none>"
                                                                      : step);
    }
    return result;
}

std::string storedText(const FRelativePath& path)
{
    CmCString text;
    path.getText(text);
    return text.getText();
}

std::string resolvedText(const FRelativePath& path)
{
    FRef<FPath> resolved = FRef<FPath>::adopt(path.resolve());
    return resolved ? resolved->fullPath().getText() : "<null>";
}

using Steps = std::vector<std::string>;

} // namespace

TEST(FRelativePath, ComputesStepsFromTheBaseAndReplaysThemAgainstAnother)
{
    FRef<FNPath> base = FRef<FNPath>::adopt(new FNPath("/p/Proj", FPath::kFolder));
    FRef<FNPath> moved = FRef<FNPath>::adopt(new FNPath("/q/New", FPath::kFolder));
    struct Case {
        const char* target;
        int16_t kind;
        Steps expected;
        const char* text;
        const char* resolved;
    };
    const Case cases[] = {
        {"/p/Proj/Audio/x.wav", FPath::kFile, {"Audio", "x.wav"}, "Audio/x.wav", "/q/New/Audio/x.wav"},
        {"/p/Proj/x.wav", FPath::kFile, {"x.wav"}, "x.wav", "/q/New/x.wav"},
        {"/p/Other/y.wav", FPath::kFile, {"<up>", "Other", "y.wav"}, "../Other/y.wav", "/q/Other/y.wav"},
        {"/p/Proj", FPath::kFolder, {"<up>", "Proj"}, "../Proj", "/q/Proj"}, // the base itself
        {"/z.wav", FPath::kFile, {"<up>", "<up>", "z.wav"}, "../../z.wav", "/z.wav"},
    };
    for (const Case& c : cases) {
        FRef<FNPath> target = FRef<FNPath>::adopt(new FNPath(c.target, c.kind));
        FRelativePath relative;
        EXPECT_TRUE(relative.compute(base.get(), target.get())) << c.target;
        EXPECT_EQ(relative.getBase(), base.get());
        EXPECT_EQ(steps(relative), c.expected) << c.target;
        EXPECT_EQ(storedText(relative), c.text) << c.target;
        EXPECT_EQ(relative.isFolderTarget(), c.kind == FPath::kFolder);
        relative.setBase(moved.get());
        EXPECT_EQ(resolvedText(relative), c.resolved) << c.target;
        FRef<FPath> resolved = FRef<FPath>::adopt(relative.resolve());
        EXPECT_TRUE(resolved->isKindOf("FNPath"));
        EXPECT_EQ(resolved->getKind(), c.kind);
    }

    FRelativePath copy(FRelativePath(base.get(), FRef<FNPath>::adopt(new FNPath("/p/Proj/a", 0)).get()));
    EXPECT_EQ(steps(copy), (Steps{"a"}));
    EXPECT_EQ(copy.getBase(), base.get());
    EXPECT_TRUE(copy.isValid());
}

TEST(FRelativePath, FailsWithoutAFolderBaseOrACommonFolder)
{
    FRef<FNPath> base = FRef<FNPath>::adopt(new FNPath("/p/Proj", FPath::kFolder));
    FRef<FNPath> fileBase = FRef<FNPath>::adopt(new FNPath("/p/Proj", FPath::kFile));
    FRef<FNPath> target = FRef<FNPath>::adopt(new FNPath("/p/Proj/x", FPath::kFile));
    FRelativePath relative;
    EXPECT_FALSE(relative.compute(nullptr, target.get()));
    EXPECT_FALSE(relative.compute(base.get(), nullptr));
    EXPECT_FALSE(relative.compute(fileBase.get(), target.get()));
    EXPECT_FALSE(relative.isValid());
    EXPECT_EQ(relative.resolve(), nullptr);

    FRef<FNPath> elsewhere = FRef<FNPath>::adopt(new FNPath("rel/dir/x.wav", FPath::kFile)); // shares no root
    EXPECT_FALSE(relative.compute(base.get(), elsewhere.get()));
    EXPECT_EQ(relative.getBase(), nullptr);
    EXPECT_EQ(steps(relative), (Steps{"<none>", "rel", "dir", "x.wav"}));
    EXPECT_FALSE(relative.hasCommonBase());
    EXPECT_EQ(storedText(relative), "/rel/dir/x.wav");
    relative.setBase(base.get());
    EXPECT_EQ(resolvedText(relative), "/p/Proj/x.wav"); // looked for by name in the new base

    relative.setText("");
    EXPECT_EQ(resolvedText(relative), "/p/Proj");
}

TEST(FRelativePath, StoredTextEscapesNamesAndReadsBack)
{
    FRelativePath relative;
    ASSERT_TRUE(relative.setText("../Take%201/%2541/%3A%3a/a%4"));
    EXPECT_EQ(steps(relative), (Steps{"<up>", "Take 1", "%41", "::", "a@"}));
    EXPECT_EQ(storedText(relative), "../Take%201/%2541/%3a%3a/a%40");
    CmCString display;
    relative.getDisplayText(display);
    EXPECT_STREQ(display.getText(), "../Take 1/%41/::/a@");

    ASSERT_TRUE(relative.setText("/a//b/"));
    EXPECT_EQ(steps(relative), (Steps{"<none>", "a", "b"}));
    relative.getDisplayText(display);
    EXPECT_STREQ(display.getText(), "/a/b");

    ASSERT_TRUE(relative.setText("/C%3a/Samples/%c3%a9.wav")); // written where paths had drives
    EXPECT_EQ(steps(relative), (Steps{"<none>", "C:", "Samples", "\xc3\xa9.wav"}));
    EXPECT_EQ(storedText(relative), "/C%3a/Samples/%c3%a9.wav");

    FRelativePath same;
    same.setText("/C%3a/Samples/%C3%A9.wav");
    EXPECT_EQ(relative.compare(&same), 0);
    EXPECT_FALSE(relative.isEqual(&same)); // identity
    FShared other;
    EXPECT_EQ(relative.compare(&other), -1);
}

TEST(FRelativePath, RefusesNamesThatAreNotOnePlainComponent)
{
    for (const char* text : {"a/%2e%2e/b", "%2E%2E", "./x", "a/%2e", "%2fetc%2fpasswd", "a%2Fb", "a%5cb",
                             "a%00b", "a%", "x/%zz", "%0"}) {
        FRelativePath relative;
        relative.setText("kept");
        EXPECT_FALSE(relative.setText(text)) << text;
        EXPECT_EQ(relative.countComponents(), 0) << text;
    }
    FRelativePath parents;
    EXPECT_TRUE(parents.setText("../../x")); // real parent steps stay allowed
    EXPECT_EQ(steps(parents), (Steps{"<up>", "<up>", "x"}));
}

class PathFilters : public ::testing::Test {
protected:
    void SetUp() override { PPathFilterTable::createDefaultEntry(); }
    void TearDown() override
    {
        PPathFilterTable::removeAllFilters();
        PPathFilterTable::destroyDefaultEntry();
    }

    static FRelativePath fromText(const char* text)
    {
        FRelativePath path;
        EXPECT_TRUE(path.setText(text));
        return path;
    }
};

TEST_F(PathFilters, PatternsMatchTheStepsOfRelativePaths)
{
    struct Case {
        const char* pattern;
        const char* path;
        bool matches;
    };
    const Case cases[] = {
        {"*", "../x", true},
        {"*", "/C%3a/x", true},
        {"~/*", "Audio/x.wav", true},
        {"~/*", "../x.wav", false},
        {"~/*", "/C%3a/x.wav", false},
        {"/C:/Samples/*", "/C%3a/Samples/x.wav", true},
        {"/C:/Samples/*", "/D%3a/Samples/x.wav", false},
        {"/C:/Samples/*", "Samples/x.wav", false},
        {"Audio/*", "Audio/x.wav", true},
        {"Audio/*", "Audio", false}, // "*" needs a step
        {"Audio/*", "Audio/../x", false},
        {"Audio/x.wav", "Audio/x.wav", true},
        {"Audio/x.wav", "Audio/x.wav/y", false},
        {"Audio/", "Audio", true},
        {"Audio/", "Audio/x", false},
        {"../Other/*", "../Other/y.wav", true},
        {"../*", "../../y.wav", false},
        {"../../*", "../../y.wav", true},
        {"Other/*", "../Other/y.wav", false},
    };
    for (const Case& c : cases) {
        PPathFilterTable filter(c.pattern, nullptr);
        EXPECT_EQ(filter.matches(fromText(c.path)), c.matches) << c.pattern << " against " << c.path;
    }
    EXPECT_FALSE(PPathFilterTable("~/*", nullptr).matches(FRelativePath()));
}

TEST_F(PathFilters, TheListKeepsOneEntryPerPatternAndTheFirstActiveMatchWins)
{
    FRef<FNPath> samples = FRef<FNPath>::adopt(new FNPath("/new/Samples", FPath::kFolder));
    FRef<FNPath> project = FRef<FNPath>::adopt(new FNPath("/new/Proj", FPath::kFolder));
    const FRelativePath inside = fromText("Audio/x.wav");
    EXPECT_EQ(inside.findFilter(), nullptr);

    PPathFilterTable::setDefaultTarget(project.get());
    PPathFilterTable::setDefaultTarget(samples.get());
    CmArray& list = PPathFilterTable::getFilters();
    EXPECT_EQ(list.getCount(), 1); // listed once
    PPathFilterTable* defaultEntry = PPathFilterTable::getDefaultEntry();
    EXPECT_EQ(inside.findFilter(), defaultEntry);
    EXPECT_EQ(defaultEntry->getTarget(), samples.get());

    auto* first = new PPathFilterTable("Audio/*", project.get());
    auto* inactive = new PPathFilterTable("*", nullptr);
    inactive->setActive(false);
    PPathFilterTable::addFilter(inactive);
    PPathFilterTable::addFilter(first);
    EXPECT_EQ(inside.findFilter(), defaultEntry); // listed before the others

    auto* replacement = new PPathFilterTable("Audio/*", samples.get());
    PPathFilterTable::addFilter(replacement); // the first entry with that pattern is destroyed
    ASSERT_EQ(list.getCount(), 3);
    EXPECT_EQ(list.at(2), replacement);
    PPathFilterTable::addFilter(defaultEntry); // moves to the end, stays alive
    ASSERT_EQ(list.getCount(), 3);
    EXPECT_EQ(list.at(2), defaultEntry);
    EXPECT_EQ(inside.findFilter(), replacement);

    PPathFilterTable::setDefaultTarget(nullptr);
    EXPECT_EQ(list.findObject(defaultEntry), -1);
    EXPECT_EQ(PPathFilterTable::getDefaultEntry(), defaultEntry);

    PPathFilterTable probe("Audio/*", nullptr);
    PPathFilterTable::removeFilter(&probe);
    EXPECT_EQ(list.getCount(), 1);
    EXPECT_EQ(inside.findFilter(), nullptr);
}

TEST_F(PathFilters, ClonesShareTheirPartsAndCompareBySortMode)
{
    FRef<FNPath> target = FRef<FNPath>::adopt(new FNPath("/t", FPath::kFolder));
    std::unique_ptr<PPathFilterTable> entry(new PPathFilterTable("a/*", target.get()));
    std::unique_ptr<PPathFilterTable> copy(static_cast<PPathFilterTable*>(entry->clone()));
    entry.reset();
    EXPECT_STREQ(copy->getPattern(), "a/*");
    EXPECT_EQ(copy->getTarget(), target.get());
    EXPECT_EQ(target->getRetainCount(), 2);

    PPathFilterTable other("b", nullptr);
    other.setActive(false);
    FShared notAFilter;
    EXPECT_EQ(copy->compare(&notAFilter), -1);
    EXPECT_EQ(copy->compare(&other), 1);
    EXPECT_EQ(other.compare(copy.get()), -1);
    PPathFilterTable::sortMode = 2;
    EXPECT_LT(copy->compare(&other), 0);
    PPathFilterTable::sortMode = 3;
    EXPECT_GT(copy->compare(&other), 0);
    PPathFilterTable::sortMode = 9;
    EXPECT_EQ(copy->compare(&other), 0);
    PPathFilterTable::sortMode = 1;
}
