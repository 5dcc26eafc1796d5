// The program's start-up on a real X server: the splash centred on the primary monitor with its
// picture, German menus under LANG=de_DE.UTF-8, a second launch of the program handing its document
// to this one, and Ctrl+Q quitting. Screenshots go to the test output folder.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "frame/base/finitializer.h"
#include "frame/base/fref.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/app/uaboutdialog.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/uframewindow.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenuitem.h"
#include "platform/draw/drawsurface.h"
#include "platform/window/windowsystem.h"
#include "program/papp.h"
#include "support/xtestsupport.h"
#include "transport/ui/ttransporthost.h"
#include "vurovo/vurovo.h"

namespace {

class ProgramUnderTest : public PApplication {
public:
    std::vector<std::string> opened;
    std::string fileTitle, editTitle, quitText;
    bool transportPanelOpen = false;
    platform::PixelRect splashRect;
    uint32_t splashPixel = 0;
    int32_t screenWidth = 0, screenHeight = 0;
    pid_t second = -1;

    bool showAbout(bool splash) override
    {
        const bool shown = PApplication::showAbout(splash);
        auto* dialog = static_cast<UAboutDialog*>(getAboutWindow());
        platform::WindowSystem* system = getWindowSystem();
        if (splash && dialog && system && dialog->getSplashWindow()) {
            system->presentAll();
            splashRect = system->getWindowRect(dialog->getSplashWindow());
            for (const platform::MonitorInfo& monitor : system->getMonitors())
                if (monitor.primary) {
                    screenWidth = monitor.bounds.right - monitor.bounds.left;
                    screenHeight = monitor.bounds.bottom - monitor.bounds.top;
                }
            PApplication::setStartupStatus("Test");
            auto shot = system->readPixels(dialog->getSplashWindow());
            if (shot) {
                splashPixel = shot->getPixel(10, 10) & 0xFFFFFF;
                shot->writePng((xtest::outputFolder() / "splash.png").c_str());
            }
        }
        return shown;
    }
    std::vector<std::string> statuses;
    void setStartupStatus(const char* text) override
    {
        statuses.emplace_back(text ? text : "");
        PApplication::setStartupStatus(text);
        // The splash while the audio engine opens: its advice on the status line.
        char advice[1024] = {};
        SM_getOptimizationInfoString(advice, sizeof advice);
        auto* dialog = static_cast<UAboutDialog*>(getAboutWindow());
        platform::WindowSystem* system = getWindowSystem();
        if (text && std::string(text) == advice && dialog && system && dialog->getSplashWindow()) {
            system->presentAll();
            if (auto shot = system->readPixels(dialog->getSplashWindow())) {
                engineSplashShown = true;
                engineSplashPixel = shot->getPixel(10, 10) & 0xFFFFFF;
                shot->writePng((xtest::outputFolder() / "splash-audio-engine.png").c_str());
            }
        }
    }
    bool engineSplashShown = false;
    uint32_t engineSplashPixel = 0;
    bool openDocument(const FNPath& path) override
    {
        CmCString text;
        path.getFullPath(text);
        opened.push_back(text.getText());
        return true;
    }
    void startup() override
    {
        PApplication::startup();
        transportPanelOpen = TTransportHost::findPanel() != nullptr;
        fileTitle = getFileMenu() ? getFileMenu()->getTitle().getText() : "";
        editTitle = getEditMenu() ? getEditMenu()->getTitle().getText() : "";
        UMenuItem* quit = getStandardMenuItem(kQuit);
        quitText = quit ? quit->getText().getText() : "";
        started_ = UController::getTicks();
        // A second launch of the program with a document: it hands the path over and ends.
        second = fork();
        if (second == 0) {
            execl(OXBEAM_PROGRAM, OXBEAM_PROGRAM, "/tmp/second launch.song", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    bool timedOut = false;
    bool pressedQuit() const { return pressed_; }

    int32_t handleMessage(FMessage& message) override
    {
        const int32_t answer = PApplication::handleMessage(message);
        if (message.isId(FMessageId::kIdle) && !shot_ && UController::getTicks() - started_ > 700) {
            shot_ = true;
            if (auto frame = getWindowSystem()->readPixels(getFrameWindow()->getFrameWindow()))
                frame->writePng((xtest::outputFolder() / "frame-german-menus.png").c_str());
        }
        // Done: Ctrl+Q, the File menu's shortcut, ends the program (a time-out, should it not).
        if (message.isId(FMessageId::kIdle) && shot_ && !opened.empty() && !pressed_) {
            pressed_ = true;
            getController()->onKeyDown(UKeyCode::fromText("Ctrl+Q"));
        }
        if (message.isId(FMessageId::kIdle) && UController::getTicks() - started_ > 15000) {
            timedOut = true;
            getController()->quit();
        }
        return answer;
    }

protected:
    std::unique_ptr<platform::WindowSystem> createWindowSystem() override
    {
        return platform::WindowSystem::createX11(xtest::displayName().c_str());
    }

private:
    int32_t started_ = 0;
    bool shot_ = false;
    bool pressed_ = false;
};

} // namespace

TEST(ProgramStartUp, SplashGermanMenusAndSecondLaunchHandOver)
{
    XTEST_REQUIRE_DISPLAY();
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "de_DE.UTF-8", 1);
    UApplication::setSplashTime(300);
    // The devices are installed by start-up initialisers, which run once per process: when another
    // program test ran before this one, its shut-down released them and the splash names none.
    const bool firstRun = FInitializer::hasPending();
    FRef<ProgramUnderTest> program = FRef<ProgramUnderTest>::adopt(new ProgramUnderTest);
    EXPECT_EQ(program->run(), 0);

    // The splash: its picture (the deep blue of its top), centred on the primary monitor.
    EXPECT_EQ(program->splashRect.right - program->splashRect.left, 420);
    EXPECT_EQ(program->splashRect.bottom - program->splashRect.top, 260);
    EXPECT_NEAR(program->splashRect.left, (program->screenWidth - 420) / 2, 1);
    EXPECT_NEAR(program->splashRect.top, (program->screenHeight - 260) / 2, 1);
    EXPECT_EQ(program->splashPixel, 0x14204Cu) << std::hex << program->splashPixel;

    // The start-up steps in order, named in German on the splash; then each device by its name as
    // the studio activates it.
    // The audio deck's start-up names the engine; its activation adds the engine's advice.
    char advice[1024] = {};
    SM_getOptimizationInfoString(advice, sizeof advice);
    std::vector<std::string> expected{"Ressourcen", "Standardwerte"};
    if (firstRun)
        expected.push_back("ZRT");
    expected.insert(expected.end(), {"Hilfesystem", "Komponenten", "Geräte"});
    if (firstRun)
        expected.insert(expected.end(), {"Mixer", "ZRT Multitrack", advice, "Transport", "MTC Reader",
                                         "MIDI Clock Generator", "MTC Generator", "Metronome", "MMC Master"});
    EXPECT_EQ(program->statuses, expected);
    if (firstRun) {
        EXPECT_TRUE(program->engineSplashShown) << "no splash while the audio engine opened";
        EXPECT_EQ(program->engineSplashPixel, 0x14204Cu) << std::hex << program->engineSplashPixel;
    }
    EXPECT_EQ(program->fileTitle, "Datei");
    EXPECT_TRUE(program->transportPanelOpen); // the start-up ends by opening the transport panel
    EXPECT_EQ(program->editTitle, "Bearbeiten");
    EXPECT_EQ(program->quitText, "Beenden");

    ASSERT_GT(program->second, 0);
    int status = -1;
    waitpid(program->second, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(program->opened, std::vector<std::string>{"/tmp/second launch.song"});
    // Ctrl+Q ended the run, not the time-out.
    EXPECT_TRUE(program->pressedQuit());
    EXPECT_FALSE(program->timedOut);
}
