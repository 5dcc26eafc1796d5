// The program on a real X server with a new project: the "New Project" dialog listing a template,
// the project made from it in the chosen folder, and the program's File and Project menus open over
// the frame. Screenshots go to the test output folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "collect/cmarray.h"
#include "engine/mproject.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fmessenger.h"
#include "frame/base/fref.h"
#include "frame/base/udocumentlist.h"
#include "frame/gui/controls/upathchooser.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenubar.h"
#include "frame/gui/core/umenuclient.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/core/uwindowfactory.h"
#include "frame/gui/core/uwindowlayout.h"
#include "frame/gui/core/uwindowmanager.h"
#include "frame/gui/skinned/ustringlist.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fspecialfolders.h"
#include "frame/values/uvalue.h"
#include "platform/draw/drawsurface.h"
#include "platform/window/menusystem.h"
#include "platform/window/windowsystem.h"
#include "program/papp.h"
#include "program/pmenutexts.h"
#include "project/parrange.h"
#include "project/parrwind.h"
#include "project/pprojectfile.h"
#include "project/pprojectlayout.h"
#include "project/ptemplate.h"
#include "support/xscreen.h"
#include "support/xtestsupport.h"

// Last: Xlib's macros would rename words of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace fs = std::filesystem;

namespace {

// Photographs an open menu after a few idle turns and closes it with Escape.
struct MenuCamera : UMenuClient {
    platform::WindowSystem* ws = nullptr;
    const char* file = nullptr;
    int32_t turns = 0;
    bool written = false;
    void menuIdle() override
    {
        UMenuClient::menuIdle();
        ws->presentAll();
        if (++turns < 8)
            return;
        if (turns == 8)
            written = xtest::photographScreen(file, 0, 0, 900, 650) != nullptr;
        platform::RawInput key;
        key.kind = platform::RawInput::Kind::KeyDown;
        key.keySym = 0xff1b;
        ws->deliverInput(key);
        key.kind = platform::RawInput::Kind::KeyUp;
        ws->deliverInput(key);
    }
};

// Answers the "New Project" dialog: photographs it, picks the template and presses OK.
struct DialogScript : CmObject {
    platform::WindowSystem* ws = nullptr;
    int32_t turns = 0;
    bool shot = false;
    int32_t rows = 0;
    int32_t handleMessage(FMessage& message) override
    {
        if (!message.isId(UController::kIdleMessage))
            return 0;
        auto* panel = fCast<POpenTemplatePanel>(UDesktop::get()->getFrontModalWindow());
        if (!panel || ++turns < 10)
            return 1;
        ws->presentAll();
        // The dialog's own pixels: the floating transport panel may lie over it on the screen.
        if (auto pixels = ws->readPixels(panel->getLayerWindow()))
            shot = pixels->writePng((xtest::outputFolder() / "new-project-dialog.png").c_str());
        rows = panel->getTemplateList()->getList()->countStrings();
        panel->getTemplateList()->getList()->selectRow(1);
        FRef<UIntValue> ok = FRef<UIntValue>::adopt(new UIntValue(0, 1));
        ok->setTag(1);
        panel->update(ok.get(), 0);
        return 1;
    }
};

class ProgramWithNewProject : public PApplication {
public:
    fs::path folder;
    GDocument* created = nullptr;
    bool fileShot = false, projectShot = false, dialogShot = false;
    int32_t dialogRows = 0;
    std::string projectMenuTitle;
    // The template's layout: applied once, opening the project's notepad.
    bool notepadOpen = false;
    bool layoutLeftOnRoot = true;
    // The project lives as long as its window: closing the window ends it (no longer listed open).
    bool listedWithWindow = false;
    bool listedAfterClosing = true;

    void startup() override
    {
        PApplication::startup();
        UPathChooser::setFolderChooser([this](const char*, FNPath*) { return new FNPath(folder.c_str(), FPath::kFolder); });
        script_.ws = getWindowSystem();
        getController()->addIdleListener(&script_);
        FMessenger::postMessage(this, new FMessage("Test New Project"));
    }
    int32_t handleMessage(FMessage& message) override
    {
        if (message.isName("Test New Project")) {
            created = newDocument(nullptr);
            getController()->removeIdleListener(&script_);
            dialogShot = script_.shot;
            dialogRows = script_.rows;
            FMessenger::postMessage(this, new FMessage("Test Menus"));
            return 1;
        }
        if (message.isName("Test Menus")) {
            noteLayoutWindows();
            showMenus();
            closeProjectWindow();
            getController()->quit();
            return 1;
        }
        return PApplication::handleMessage(message);
    }

protected:
    std::unique_ptr<platform::WindowSystem> createWindowSystem() override
    {
        return platform::WindowSystem::createX11(xtest::displayName().c_str());
    }

private:
    void closeProjectWindow()
    {
        auto* document = fCast<PArrangement>(created);
        auto* window = document ? fCast<UWindow>(document->getWindow()) : nullptr;
        listedWithWindow = window && UDocumentList::getInstance()->contains(created);
        if (!window)
            return;
        PArrangeController::setSaveQuestion([](const char*) { return PArrangeController::SaveAnswer::kDontSave; });
        (void)window->onCloseRequest();
        PArrangeController::setSaveQuestion(nullptr);
        getController()->processPendingMessages();
        listedAfterClosing = UDocumentList::getInstance()->contains(created);
        created = nullptr; // ended with its window
    }

    void noteLayoutWindows()
    {
        auto* document = fCast<PArrangement>(created);
        MRoot* root = document ? document->getRoot() : nullptr;
        if (!root)
            return;
        layoutLeftOnRoot = root->getAttributes().find(PProjectLayout::kAttributeId) != nullptr;
        UWindowFactory* notepads = UWindowManager::getInstance().findFactory("Notepad");
        CmArray windows;
        UDesktop::get()->collectWindows(nullptr, windows);
        for (int32_t i = 0; i < windows.getCount(); ++i)
            if (auto* window = fCast<UWindow>(windows.at(i)); window && notepads && notepads->belongsTo(window, root))
                notepadOpen = true;
    }

    void showMenus()
    {
        UMenuBar* bar = getController()->getMenuBar();
        if (!bar || bar->countMenus() < 3)
            return;
        MenuCamera camera;
        camera.ws = getWindowSystem();
        platform::MenuClient* previous = platform::MenuSystem::get().getClient();
        platform::MenuSystem::get().setClient(&camera);
        camera.file = "new-project-file-menu.png";
        getFileMenu()->popup(UPoint(10, 40));
        fileShot = camera.written;
        UMenu* project = bar->getMenu(2);
        projectMenuTitle = project->getTitle().getText();
        camera.turns = 0;
        camera.written = false;
        camera.file = "new-project-project-menu.png";
        project->popup(UPoint(120, 40));
        projectShot = camera.written;
        platform::MenuSystem::get().setClient(previous);
    }

    DialogScript script_;
};

} // namespace

TEST(ProgramNewProject, TemplateDialogNewProjectAndMenus)
{
    XTEST_REQUIRE_DISPLAY();
    // The language is chosen once per process: the same one as the start-up test's, whichever runs first.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "de_DE.UTF-8", 1);
    UApplication::setSplashTime(100);
    FRef<ProgramWithNewProject> program = FRef<ProgramWithNewProject>::adopt(new ProgramWithNewProject);
    const fs::path templates = fs::path(getSpecialFolder(FNPath::kUserFolder).getText()) / "templates";
    fs::create_directories(templates);
    {
        FRef<PArrangement> band = FRef<PArrangement>::adopt(new PArrangement(nullptr));
        // The template carries a layout of its project window and notepad.
        FAttributes form;
        for (const char* id : {"PArrangeWindow", "Notepad"}) {
            auto* state = new FAttributes;
            ASSERT_TRUE(state->setCString("Factory ID", id));
            ASSERT_TRUE(state->setAttributes("State", new FAttributes));
            ASSERT_TRUE(form.appendAttributes("Window States", state));
        }
        auto layout = std::make_unique<UWindowLayout>();
        ASSERT_TRUE(layout->restore(form));
        (void)band->getRoot()->getAttributes().setObject(
            PProjectLayout::kAttributeId, new PProjectLayout(std::move(layout)), FIntIDAttributeTable::kOwned, true);
        ASSERT_EQ(projectfile::saveTemplate(*band, templates.string(), "Band"), 1);
    }
    program->folder = fs::path(getSpecialFolder(FNPath::kUserFolder).getText()) / "Songs" / "First";
    EXPECT_EQ(program->run(), 0);

    EXPECT_TRUE(program->dialogShot);
    EXPECT_GE(program->dialogRows, 2) << "\"Empty\" and the template";
    EXPECT_TRUE(program->listedWithWindow) << "newDocument made the project and its window";
    EXPECT_FALSE(program->listedAfterClosing) << "the project outlived its window";
    EXPECT_TRUE(fs::is_directory(program->folder)) << "the chosen folder is made";
    EXPECT_TRUE(program->fileShot);
    EXPECT_TRUE(program->projectShot);
    EXPECT_EQ(program->projectMenuTitle, menutext::project::title.getText());
    EXPECT_TRUE(program->notepadOpen) << "the template's layout opens the notepad";
    EXPECT_FALSE(program->layoutLeftOnRoot) << "applied once";
    fs::remove_all(templates);
}
