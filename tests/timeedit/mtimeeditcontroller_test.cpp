// The editor controller and its edit units: Return opens an editor for the selected parts and
// brings it to front the second time; titles of single- and multi-part editors; units follow
// deleted and split parts and a linked selection; "ModelCompare" and queries that change nothing;
// the undo history shows what touches the edited parts.
#include <gtest/gtest.h>

#include "collect/cmarray.h"
#include "editorfixture.h"
#include "engine/commands/mmutecommand.h"
#include "engine/commands/mreplacecommand.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/core/uwindow.h"
#include "frame/values/uvalue.h"
#include "timeedit/editors/meditoractionfilter.h"

using namespace editortest;

namespace {

std::string titleOf(MTimeEditController* controller)
{
    CmCString title;
    return controller && controller->getTitle(title) ? title.getText() : "(none)";
}

std::vector<std::string> editedParts(MTimeEditController* controller)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < controller->countContexts(); ++i)
        names.push_back(controller->getContextAt(i)->getEvent()->getName());
    return names;
}

int32_t editUnits(MTimeEditController* controller)
{
    int32_t count = 0;
    for (int32_t u = 0; u < controller->countUnits(); ++u)
        count += fCast<MEditUnitController>(controller->getUnit(u)) ? 1 : 0;
    return count;
}

} // namespace

TEST_F(EditorTest, ReturnOpensAnEditorForTheSelectedPartsAndThenBringsItToFront)
{
    Project project;
    ProjectWindow projectWindow(project);
    projectWindow.view->selected = project.list({"Intro", "Verse"});
    EXPECT_EQ(projectWindow.send("Edit", "Open/Close Editor", true), 1);
    EXPECT_EQ(projectWindow.view->openedCount, 0); // asking opens nothing
    EXPECT_EQ(projectWindow.send("Edit", "Open/Close Editor"), 1);
    ASSERT_EQ(projectWindow.view->openedCount, 1);
    ASSERT_EQ(desktop->countWindows(), 1);
    UWindow* editor = fCast<UWindow>(UDesktop::getFrontWindow());
    ASSERT_NE(editor, nullptr);
    EXPECT_STREQ(editor->getName(), "Intro (Verse)");
    MTimeEditController* controller = editorOf(editor);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->getEvent(), project.root.get());
    EXPECT_EQ(editedParts(controller), (std::vector<std::string>{"Intro", "Verse"}));

    // Again, with another window in front: the open editor comes to the front, nothing new opens.
    UDocWindow* other = open(URect(300, 300, 500, 400), "Other");
    EXPECT_EQ(UDesktop::getFrontWindow(), other);
    EXPECT_EQ(projectWindow.send("Edit", "Open/Close Editor"), 1);
    EXPECT_EQ(projectWindow.view->openedCount, 1);
    EXPECT_EQ(desktop->countWindows(), 2);
    EXPECT_EQ(UDesktop::getFrontWindow(), editor);

    // Return in the part editor closes it once the messages are delivered.
    FRef<GAction> close = FRef<GAction>::adopt(new GAction("Edit", "Open/Close Editor"));
    FRef<FMessage> message = FRef<FMessage>::adopt(new FMessage(FMessageId::kActionExecute));
    message->setObject("Action", close.get(), false);
    EXPECT_EQ(controller->handleMessage(*message), 1);
    FMessenger::dispatchMessages();
    EXPECT_EQ(desktop->countWindows(), 1);
}

TEST_F(EditorTest, AMultiPartEditorIsTitledByItsActiveUnitAndKeepsItsOwnSettings)
{
    Project project;
    MMultiPartEditorConstructor multi;
    MWindowList windows;
    ASSERT_TRUE(multi.createEditor(project.list({"Line", "Intro", "Verse"}), windows));
    ASSERT_EQ(windows.size(), 1u);
    windows[0]->show();
    MTimeEditController* controller = editorOf(windows[0]);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(editUnits(controller), 2);
    EXPECT_EQ(titleOf(controller), "Multi Part Editor - Active: Intro (Verse)");
    EXPECT_STREQ(windows[0]->getName(), "Multi Part Editor - Active: Intro (Verse)");
    CmCString key;
    int32_t number = -1;
    ASSERT_TRUE(controller->getSettingsKey(key, number));
    EXPECT_STREQ(key.getText(), "MTimeEditController");
    EXPECT_EQ(number, 0);
    // Removing a unit leaves a single-part editor with the unit's own title and key.
    controller->removeUnit(controller->getUnit(0));
    EXPECT_EQ(titleOf(controller), "Line");
    EXPECT_EQ(editedParts(controller), std::vector<std::string>{"Line"});
    ASSERT_TRUE(controller->getSettingsKey(key, number));
    EXPECT_STREQ(key.getText(), "MEditUnitController");
}

TEST_F(EditorTest, DeletingEditedPartsRebuildsTheTitleAndClosesTheWindowWhenNoneIsLeft)
{
    Project project;
    MContextList contexts = project.list({"Intro", "Verse"});
    MWindowList windows;
    ASSERT_TRUE(MEditorConstructor::openEditors(contexts, windows));
    ASSERT_EQ(windows.size(), 1u);
    windows[0]->show();
    MTimeEditController* controller = editorOf(windows[0]);

    project.remove("Verse");
    project.deliver();
    EXPECT_EQ(editedParts(controller), std::vector<std::string>{"Intro"});
    EXPECT_STREQ(windows[0]->getName(), "Intro");
    FMessenger::dispatchMessages();
    EXPECT_EQ(desktop->countWindows(), 1);

    // A change elsewhere leaves the editor alone.
    project.remove("Line");
    project.deliver();
    EXPECT_EQ(editedParts(controller), std::vector<std::string>{"Intro"});

    project.remove("Intro");
    project.deliver();
    EXPECT_EQ(desktop->countWindows(), 1); // the close request is posted, not run inside the change
    FMessenger::dispatchMessages();
    EXPECT_EQ(desktop->countWindows(), 0);
}

TEST_F(EditorTest, SplittingAnEditedPartReplacesItsContextByOnePerPiece)
{
    Project project;
    MContextList contexts = project.list({"Verse"});
    MWindowList windows;
    ASSERT_TRUE(MEditorConstructor::openEditors(contexts, windows));
    ASSERT_EQ(windows.size(), 1u);
    windows[0]->show();
    MTimeEditController* controller = editorOf(windows[0]);
    auto* unit = dynamic_cast<PartUnit*>(controller->getUnit(0));
    ASSERT_NE(unit, nullptr);

    MContext* track = project.contexts["Keys"].get();
    auto* split = new MSplitCommand(project.parts["Verse"], track, {6.0});
    split->execute("Split", project.root.get());
    ASSERT_EQ(split->getInserted().size(), 2u);
    // A project without updater drops the node's marks at once; the delivery sees them set.
    track->getNode()->setFlags(MDataNode::kEventsChanged);
    project.deliver();
    ASSERT_EQ(controller->countContexts(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        MContext* piece = controller->getContextAt(i);
        EXPECT_EQ(piece->getEvent(), split->getInserted()[size_t(i)]);
        EXPECT_EQ(piece->getEvent()->getParentNode(), track->getNode());
        EXPECT_EQ(fCast<MEditContext>(piece)->getParent(), track);
    }
    // The unit, its view and the controller list the same contexts.
    ASSERT_NE(unit->view, nullptr);
    EXPECT_EQ(unit->view->countContexts(), 2);
    EXPECT_EQ(unit->view->getContext(), controller->getContextAt(0));
    EXPECT_EQ(unit->countOwnContexts(), 2);
    EXPECT_EQ(desktop->countWindows(), 1);
    split->release();
    MReplaceCommand::clearRecentReplacements();
}

TEST_F(EditorTest, ModelCompareAndQueriesAnswerWithoutChangingAnything)
{
    Project project;
    auto controller = fAdopt(new MTimeEditController);
    auto* unit = new PartUnit(project.list({"Intro", "Line"}));
    controller->addUnit(unit);
    auto compare = [&](std::initializer_list<MEvent*> models, MEvent* model) {
        FRef<FMessage> message = FRef<FMessage>::adopt(new FMessage("ModelCompare"));
        CmArray list;
        for (MEvent* each : models)
            list.add(each);
        if (model)
            message->setObject("Model", model, false);
        else
            message->setObject("Models", &list, false);
        return controller->handleMessage(*message);
    };
    MEvent* intro = project.parts["Intro"];
    MEvent* line = project.parts["Line"];
    MEvent* verse = project.parts["Verse"];
    EXPECT_EQ(compare({intro, line}, nullptr), 1);
    EXPECT_EQ(compare({line, verse, intro}, nullptr), 1);
    EXPECT_EQ(compare({intro}, nullptr), 0);
    EXPECT_EQ(compare({}, nullptr), 0);
    EXPECT_EQ(compare({}, line), 1);
    EXPECT_NE(compare({}, verse), 1);

    // Asking whether "OwnWindow" is available opens nothing.
    FRef<GAction> own = FRef<GAction>::adopt(new GAction("Edit", "OwnWindow"));
    own->setObject("Controller", unit, false);
    FRef<FMessage> query = FRef<FMessage>::adopt(new FMessage(FMessageId::kActionQueryState));
    query->setObject("Action", own.get(), false);
    EXPECT_EQ(controller->handleMessage(*query), 1);
    EXPECT_EQ(desktop->countWindows(), 0);
    FRef<FMessage> run = FRef<FMessage>::adopt(new FMessage(FMessageId::kActionExecute));
    run->setObject("Action", own.get(), false);
    EXPECT_EQ(controller->handleMessage(*run), 1);
    EXPECT_EQ(desktop->countWindows(), 1);

    // Without an action a command is refused; the solo switch marks the edited parts' nodes.
    FRef<FMessage> bare = FRef<FMessage>::adopt(new FMessage(FMessageId::kActionExecute));
    EXPECT_EQ(controller->handleMessage(*bare), -1);
    controller->getSoloValue()->setUserValue(1);
    EXPECT_TRUE(project.root->isEditorMarking());
    controller->getSoloValue()->setUserValue(0);
    EXPECT_FALSE(project.root->isEditorMarking());
}

TEST(MEditUnitController, TitleNamesAtMostFiveParts)
{
    Project project;
    for (int i = 0; i < 6; ++i)
        project.addPart(static_cast<MTrackEvent*>(project.contexts["Bass"]->getEvent()), ("P" + std::to_string(i)).c_str(), 10.0 + i);
    const struct {
        std::initializer_list<const char*> parts;
        const char* title;
    } cases[] = {
        {{"P0"}, "P0"},
        {{"P0", "P1", "P2"}, "P0 (P1, P2)"},
        {{"P0", "P1", "P2", "P3", "P4", "P5"}, "P0 (P1, P2, P3, P4 ...)"},
    };
    for (const auto& each : cases) {
        auto unit = fAdopt(new PartUnit(project.list(each.parts)));
        CmCString title;
        ASSERT_TRUE(unit->getTitle(title));
        EXPECT_STREQ(title.getText(), each.title);
    }
}

TEST(MEditUnitController, FollowsTheLinkedSelectionUpToItsMaximum)
{
    // The project window selects "Intro" and "Verse": a unit that edits "Line" turns to the first
    // selected part of the class, in the context of its track.
    Project project;
    auto unit = fAdopt(new PartUnit(project.list({"Line"})));
    TestNoteView owner(URect(0, 0, 100, 100), nullptr);
    owner.addContext(project.contexts["Keys"].get());
    owner.retain(); // a stack view: the count never reaches 0
    GSelection* selection = owner.getSelection();
    ASSERT_NE(selection, nullptr);
    selection->add(project.parts["Intro"]);
    selection->add(project.parts["Verse"]);
    EXPECT_FALSE(unit->syncWithSelection(owner, "MTrackEvent", 0)); // none of that class
    EXPECT_TRUE(unit->syncWithSelection(owner, "MPartEvent", 1));
    ASSERT_EQ(unit->countOwnContexts(), 1);
    MContext* now = unit->getContextAt(0);
    EXPECT_EQ(now->getEvent(), project.parts["Intro"]);
    EXPECT_EQ(fCast<MEditContext>(now)->getParent(), project.contexts["Keys"].get());
    EXPECT_TRUE(unit->syncWithSelection(owner, "MPartEvent", 0));
    EXPECT_EQ(unit->countOwnContexts(), 2);
    selection->removeAll();
}

TEST(MEditorActionFilter, ShowsOnlyActionsThatTouchTheEditedParts)
{
    Project project;
    auto controller = fAdopt(new MTimeEditController);
    controller->addUnit(new PartUnit(project.list({"Intro"})));
    MEditorActionFilter filter(controller.get());
    std::vector<FRef<MMuteCommand>> commands;
    auto muteIn = [&](const char* part) {
        MDataNode* node = project.parts[part]->getNode();
        commands.push_back(fAdopt(new MMuteCommand(node->getEventAt(0), node, true)));
        auto* action = new GAction("Edit", "Mute");
        action->addObject("Command", commands.back().get(), false);
        return fAdopt(action);
    };
    EXPECT_TRUE(filter.matches(muteIn("Intro").get()));
    auto line = muteIn("Line");
    EXPECT_FALSE(filter.matches(line.get()));
    EXPECT_FALSE(filter.matches(FRef<GAction>::adopt(new GAction("Edit", "Mute")).get()));
    line->addSubAction(muteIn("Intro").release());
    EXPECT_TRUE(filter.matches(line.get()));
}
