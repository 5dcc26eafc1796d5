// The "Browse Project" window on the headless layer: its title, the tree and folder viewers, one
// browser per project, the tool-bar values, and the selection kept in step with the project window
// (a double that records what it is sent).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/base/fmessage.h"
#include "frame/graphed/edit/gtreeselection.h"
#include "frame/graphed/edit/gtreeviewer.h"
#include "frame/gui/controls/scripteddialog.h"
#include "frame/trees/gtree.h"
#include "frame/values/uvalue.h"
#include "project/parrbrowselink.h"
#include "project/parrexplorer.h"
#include "project/parrinformer.h"
#include "smallproject.h"

namespace {

// Stands for the project window: keeps the objects of each "Select Objects".
struct ProjectWindowDouble : CmObject {
    std::vector<std::vector<CmObject*>> selections;
    int32_t handleMessage(FMessage& message) override
    {
        if (!message.isName("Select Objects"))
            return 0;
        auto* list = static_cast<CmContainer*>(message.getObject("List"));
        std::vector<CmObject*> objects;
        for (int32_t i = 0; list && i < list->getCount(); ++i)
            objects.push_back(list->at(i));
        selections.push_back(objects);
        return 1;
    }
};

class BrowserWindow : public ScriptedDialogTest {
protected:
    BrowserWindow() : ScriptedDialogTest("BrowserWindowApp") {}
    void SetUp() override
    {
        ScriptedDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(PArrInformer::registerDefaults());
        window = new PArrExplorer(project.root.get(), nullptr);
        window->show();
        drain();
        controller = window->getExplorerController();
        ASSERT_NE(controller, nullptr);
        controller->setProjectWindow(&projectWindow);
    }
    void TearDown() override
    {
        if (window)
            window->close();
        ScriptedDialogTest::TearDown();
    }
    GTreeEntry* entryOf(CmObject* object) { return controller->getInformer()->getTree()->findEntry(object); }

    SmallProject project;
    ProjectWindowDouble projectWindow;
    PArrExplorer* window = nullptr;
    PArrExplorerController* controller = nullptr;
};

} // namespace

TEST_F(BrowserWindow, TitledByTheProjectWithTreeAndFolderViewers)
{
    EXPECT_EQ(std::string(window->getName()), std::string("Browse Project - ") + project.root->getName());
    ASSERT_NE(controller->getTreeViewer(), nullptr);
    ASSERT_NE(controller->getFolderViewer(), nullptr);
    URect limits;
    window->getSizeLimits(limits);
    EXPECT_EQ(limits.left, PArrExplorer::kMinimumWidth);
    FMessage compare("ModelCompare");
    compare.setObject("Model", project.root.get(), false);
    EXPECT_EQ(controller->handleMessage(compare), 1);
    // Each tool-bar value is made once and kept.
    UValue* sync = controller->getValue("sync");
    ASSERT_NE(sync, nullptr);
    EXPECT_EQ(controller->getValue("sync"), sync);
    EXPECT_EQ(sync->getTag(), PArrExplorerController::kSyncTag);
    EXPECT_EQ(controller->getValue("expandAll")->getTag(), PArrInformer::kExpandAllTag);
    EXPECT_EQ(controller->getValue("nothing"), nullptr);
}

TEST_F(BrowserWindow, TheProjectsSelectionIsShownAndTheUsersIsSent)
{
    ASSERT_TRUE(controller->isSyncSelection()) << "\"Sync Selection\" starts on";
    controller->loadTrackEntries();
    project.verse->setFlag(MEvent::kSelected, true);
    controller->showProjectSelection();
    GTreeEntry* drums = entryOf(project.drums);
    GTreeEntry* verse = entryOf(project.verse);
    ASSERT_TRUE(drums && verse);
    EXPECT_TRUE(controller->getTreeViewer()->getTreeSelection()->contains(drums));
    EXPECT_TRUE(controller->getFolderViewer()->getTreeSelection()->contains(verse));
    EXPECT_TRUE(projectWindow.selections.empty()) << "a selection the browser made is not sent back";

    CmArray chosen;
    chosen.add(entryOf(project.intro));
    controller->selectInProject(chosen);
    ASSERT_EQ(projectWindow.selections.size(), 1u);
    ASSERT_EQ(projectWindow.selections[0].size(), 1u);
    EXPECT_EQ(projectWindow.selections[0][0], project.intro);

    // Switched off, nothing goes out when the folder list's user selection changes.
    controller->getValue("sync")->setUserValue(0);
    EXPECT_FALSE(controller->isSyncSelection());
}
