// The play focus of editors: taking it in another project deactivates the old project's editors and
// activates the new one's (messages, ruler flags, scale binding, active and play root); taking it
// again changes nothing; window activation takes it; editors of other projects ignore the song
// position unless detached.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editorfixture.h"
#include "engine/mproject.h"
#include "frame/values/uvalue.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimeview.h"

using namespace editortest;

namespace {

std::vector<std::string> heard; // "<message> <project>", in order
MEvent* songRoot = nullptr;

// A part editor unit that notes the activation messages its controller passes on.
class NotingUnit : public PartUnit {
public:
    using PartUnit::PartUnit;
    int32_t handleMessage(FMessage& message) override
    {
        for (const char* name : {"Project Activate", "Project Deactivate"})
            if (message.isName(name))
                heard.push_back(std::string(name) + (getEditedEvent() == songRoot ? " Song" : " Other"));
        return PartUnit::handleMessage(message);
    }
};

// What was heard, in a fixed order (the desktop's order of windows is its own).
std::vector<std::string> heardSorted()
{
    std::vector<std::string> out = heard;
    std::sort(out.begin(), out.end());
    return out;
}

MEditUnitController* makeNotingUnit(const MContextList& contexts) { return new NotingUnit(contexts); }

class PlayFocusTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        heard.clear();
        songRoot = song.root.get();
        projects = fAdopt(new MProject);
        MProject::setInstance(projects.get());
            projects->addRoot(other.root.get());
        projects->addRoot(song.root.get());
        ASSERT_TRUE(projects->setActiveRoot(song.root.get()));
        noting = fAdopt(new MTimeEditorConstructor("MPartEvent", "MEditUnitController", &makeNotingUnit));
        songEditor = open(song, "Intro");
        otherEditor = open(other, "Line");
        ASSERT_TRUE(songEditor && otherEditor);
    }
    void TearDown() override
    {
        for (UWindow* window : windows)
            window->close();
        FMessenger::dispatchMessages();
        MProject::setInstance(nullptr);
        EditorTest::TearDown();
    }
    MTimeEditController* open(Project& project, const char* part)
    {
        MWindowList opened;
        MContextList contexts = project.list({part});
        if (!MEditorConstructor::openEditors(contexts, opened, noting.get()) || opened.size() != 1)
            return nullptr;
        opened[0]->show();
        windows.push_back(opened[0]);
        return editorOf(opened[0]);
    }
    static uint32_t rulerFlags(MTimeEditController* editor)
    {
        auto* ruler = fCast<PTimeView>(editor->getRulerView());
        return ruler ? ruler->getDisplayFlags() : 0;
    }

    Project song;
    Project other;
    FRef<MProject> projects;
    FRef<MTimeEditorConstructor> noting;
    std::vector<UWindow*> windows;
    MTimeEditController* songEditor = nullptr;
    MTimeEditController* otherEditor = nullptr;
};

} // namespace

TEST_F(PlayFocusTest, TakingThePlayFocusInAnotherProjectSwitchesEveryEditor)
{
    songEditor->setPlayFocus(true);
    EXPECT_EQ(projects->getPlayRoot(), song.root.get());
    EXPECT_TRUE(heard.empty()); // the active project stays
    UValue* songFocus = songEditor->getPlayFocusValue();
    UValue* otherFocus = otherEditor->getPlayFocusValue();
    EXPECT_EQ(songFocus->getValue(), 1);
    EXPECT_EQ(otherFocus->getValue(), 0);

    songEditor->setPlayFocus(true); // already active and playing: nothing happens
    EXPECT_TRUE(heard.empty());

    otherEditor->setPlayFocus(true);
    EXPECT_EQ(heardSorted(), (std::vector<std::string>{"Project Activate Other", "Project Deactivate Song"}));
    EXPECT_EQ(projects->getActiveRoot(), other.root.get());
    EXPECT_EQ(projects->getPlayRoot(), other.root.get());
    EXPECT_EQ(rulerFlags(songEditor), 4u);
    EXPECT_EQ(rulerFlags(otherEditor), 7u);
    EXPECT_EQ(songEditor->getTimeScale()->getController(), nullptr);
    EXPECT_EQ(otherEditor->getTimeScale()->getController(), otherEditor);
    EXPECT_EQ(songFocus->getValue(), 0);
    EXPECT_EQ(otherFocus->getValue(), 1);

    // A user switching the song editor's focus value on takes the focus back.
    heard.clear();
    songFocus->setUserValue(1);
    EXPECT_EQ(projects->getActiveRoot(), song.root.get());
    EXPECT_EQ(heardSorted(), (std::vector<std::string>{"Project Activate Song", "Project Deactivate Other"}));

    songEditor->setPlayFocus(false);
    EXPECT_EQ(projects->getPlayRoot(), nullptr);
    EXPECT_EQ(projects->getActiveRoot(), song.root.get());
}

TEST_F(PlayFocusTest, ActivatingAWindowTakesThePlayFocusOnlyWhenTheProjectDoesNotPlayYet)
{
    EXPECT_EQ(songEditor->onActivate(true), 1);
    EXPECT_EQ(projects->getPlayRoot(), song.root.get()); // nothing played: the focus comes

    (void)projects->setPlayContext(nullptr, other.root.get());
    EXPECT_EQ(songEditor->onActivate(true), 1);
    EXPECT_EQ(projects->getPlayRoot(), song.root.get()); // active, but another root played

    heard.clear();
    EXPECT_EQ(otherEditor->onActivate(true), 1);
    EXPECT_TRUE(heard.empty()); // another project's window does not switch projects on its own
    EXPECT_EQ(projects->getActiveRoot(), song.root.get());
}

TEST_F(PlayFocusTest, EditorsOfOtherProjectsIgnoreTheSongPositionUnlessDetached)
{
    const TTime at(TTimeDomain::seconds(), 3.0);
    songEditor->setPosition(at);
    EXPECT_DOUBLE_EQ(songEditor->getCursorTime().getSeconds(), 3.0);

    otherEditor->setPosition(at);
    EXPECT_NE(otherEditor->getCursorTime().getSeconds(), 3.0);
    (void)otherEditor->setTransportDetached(true);
    otherEditor->setPosition(at);
    EXPECT_DOUBLE_EQ(otherEditor->getCursorTime().getSeconds(), 3.0);
}

TEST_F(PlayFocusTest, TheFocusMessagesSetTheValueAndALocateAnswers)
{
    UValue* focus = songEditor->getPlayFocusValue();
    MRoot* playing = projects->getPlayRoot();
    FRef<FMessage> take = fAdopt(new FMessage("TakePlayFocus"));
    EXPECT_EQ(songEditor->handleMessage(*take), 0);
    EXPECT_EQ(focus->getValue(), 1);
    FRef<FMessage> loose = fAdopt(new FMessage("LoosePlayFocus"));
    EXPECT_EQ(songEditor->handleMessage(*loose), 0);
    EXPECT_EQ(focus->getValue(), 0);
    EXPECT_EQ(projects->getPlayRoot(), playing); // programmatic changes take nothing

    // While the root locates quietly, the editor moves its cursor without scrolling.
    song.root->setFlag(0x4000, true);
    FRef<FMessage> locate = fAdopt(new FMessage("Locate"));
    EXPECT_EQ(songEditor->handleMessage(*locate), 0);
    EXPECT_EQ(songEditor->getStateFlags() & PTimeEditController::kManipulating, 0u);
}

TEST_F(PlayFocusTest, ASoloedEditorMarksItsPartsOnlyWhileItsWindowIsActive)
{
    songEditor->getSoloValue()->setUserValue(1);
    EXPECT_TRUE(song.root->isEditorMarking());
    EXPECT_EQ(songEditor->onActivate(false), 1);
    EXPECT_FALSE(song.root->isEditorMarking());
    EXPECT_EQ(songEditor->onActivate(true), 1);
    EXPECT_TRUE(song.root->isEditorMarking());
    EXPECT_EQ(otherEditor->onActivate(false), 1); // another project's editor leaves it alone
    EXPECT_TRUE(song.root->isEditorMarking());
}
