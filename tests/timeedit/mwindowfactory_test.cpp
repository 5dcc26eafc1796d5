// Editor windows in window layouts: a stored editor reopens with the same parts; stored ids that
// the project no longer has, or that are out of range, open nothing.
#include <gtest/gtest.h>

#include "editorfixture.h"
#include "frame/storage/fattributes.h"
#include "timeedit/editors/mwindowfactory.h"

using namespace editortest;

namespace {

std::vector<std::string> partsOf(UWindow* window)
{
    std::vector<std::string> names;
    USkinDelegate* delegate = window ? window->getController() : nullptr;
    auto* controller = delegate ? fCast<MTimeEditController>(delegate->getOwner()) : nullptr;
    for (int32_t i = 0; controller && i < controller->countContexts(); ++i)
        names.push_back(controller->getContextAt(i)->getEvent()->getName());
    return names;
}

} // namespace

TEST_F(EditorTest, AStoredEditorReopensWithTheSameParts)
{
    Project project;
    MTimeWindowFactory factory("MEditUnitController");
    MContextList contexts = project.list({"Intro", "Line"});
    MWindowList windows;
    ASSERT_TRUE(MEditorConstructor::openEditors(contexts, windows, partEditor.get()));
    ASSERT_EQ(windows.size(), 1u);
    windows[0]->show();
    EXPECT_TRUE(factory.ownsWindow(windows[0]));
    EXPECT_TRUE(factory.belongsTo(windows[0], project.root.get()));

    auto state = fAdopt(new FAttributes);
    ASSERT_TRUE(factory.storeWindow(windows[0], *state, project.root.get()));
    auto other = fAdopt(new MRoot(nullptr, "Other"));
    FAttributes ignored;
    EXPECT_FALSE(factory.storeWindow(windows[0], ignored, other.get()));
    windows[0]->close();
    FMessenger::dispatchMessages();
    ASSERT_EQ(desktop->countWindows(), 0);

    UWindow* reopened = factory.restoreWindow(*state, project.root.get());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(partsOf(reopened), (std::vector<std::string>{"Intro", "Line"}));
    EXPECT_EQ(factory.restoreWindow(*state, other.get()), nullptr); // another project has no such parts
}

TEST_F(EditorTest, StoredIdsAreLookedUpAndCheckedNeverTrusted)
{
    Project project;
    MTimeWindowFactory factory("MEditUnitController");
    const int64_t intro = project.root->getEventId(project.parts["Intro"]);
    const int64_t verse = project.root->getEventId(project.parts["Verse"]);
    ASSERT_GT(intro, 0);
    project.remove("Verse"); // still in the id table, no longer in the project
    const struct {
        std::vector<int64_t> ids;
        std::vector<std::string> parts;
    } cases[] = {
        {{intro}, {"Intro"}},
        {{verse}, {}},
        {{intro + (int64_t(1) << 32)}, {}}, // would be Intro's id cut to 32 bits
        {{-intro, 0, 40000}, {}},
        {{verse, intro}, {"Intro"}},
    };
    for (const auto& each : cases) {
        FAttributes state;
        for (int64_t id : each.ids) {
            auto* entry = new FAttributes;
            (void)entry->setInt64("EventID", id);
            (void)state.appendAttributes("ContextList", entry);
        }
        UWindow* window = factory.restoreWindow(state, project.root.get());
        EXPECT_EQ(partsOf(window), each.parts);
        if (window)
            window->close();
        FMessenger::dispatchMessages();
    }
}
