// The framework application: its messages, the start-up sequence on the headless window layer with
// the default menus and the command line, a second instance's hand-over, the abort of the start-up,
// unique ids, and the language option's restart alert.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/base/cmstring.h"
#include "frame/base/finitializer.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/app/glanguagepreference.h"
#include "frame/graphed/app/uapplication.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/uframewindow.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenuitem.h"
#include "platform/window/instancelink.h"
#include "platform/window/windowsystem.h"

namespace {

std::vector<std::string> gSteps;
bool stepInitializer()
{
    gSteps.push_back("initializers");
    return true;
}

// Runs on the headless layer, records what the start-up does, hands a document over as a second
// instance would, and quits once it has arrived.
class RecordingApplication : public UApplication {
public:
    explicit RecordingApplication(bool abort = false) : UApplication(0, "Recording Test", true), abort_(abort) {}
    RecordingApplication(const RecordingApplication&) = delete;
    RecordingApplication& operator=(const RecordingApplication&) = delete;

    std::vector<std::string> opened;
    std::string quitKey, undoState;
    bool handedOver = false;

    void loadResources() override
    {
        gSteps.push_back("resources");
        setStartupAbort(abort_);
    }
    bool openDocument(const FNPath& path) override
    {
        CmCString text;
        path.getFullPath(text);
        opened.push_back(text.getText());
        return true;
    }
    void startup() override
    {
        gSteps.push_back("startup");
        UApplication::startup();
        UMenuItem* quit = getStandardMenuItem(kQuit);
        quitKey = quit ? std::string(quit->getText().getText()) + " " + quit->getKey().toText() : "none";
        UMenuItem* undo = getStandardMenuItem(kUndo);
        undoState = undo && !undo->isEnabled() ? "greyed" : "enabled";
        platform::InstanceLink second(getFrameWindow()->getClassName());
        handedOver = second.handOver("\"/tmp/handed over.song\"");
        started_ = UController::getTicks();
    }
    int32_t handleMessage(FMessage& message) override
    {
        const int32_t answer = UApplication::handleMessage(message);
        if (message.isId(FMessageId::kIdle) && (opened.size() >= 2 || UController::getTicks() - started_ > 5000))
            getController()->quit();
        return answer;
    }

protected:
    std::unique_ptr<platform::WindowSystem> createWindowSystem() override
    {
        return platform::WindowSystem::createHeadless();
    }
    const char* getCommandLine() const override { return "\"relative/doc.song\" ignored"; }

private:
    bool abort_;
    int32_t started_ = 0;
};

} // namespace

TEST(UApplication, StartsUpInOrderOpensTheCommandLineAndTakesASecondInstancesDocument)
{
    gSteps.clear();
    FInitializer initializer(stepInitializer, "Recording Test Step");
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    UApplication::setSplashTime(0);
    FRef<RecordingApplication> application = FRef<RecordingApplication>::adopt(new RecordingApplication);
    EXPECT_EQ(UApplication::get(), application.get());
    EXPECT_EQ(application->run(), 0);
    EXPECT_EQ(chdir(cwd), 0);

    EXPECT_EQ(gSteps, (std::vector<std::string>{"resources", "initializers", "startup"}));
    EXPECT_EQ(application->quitKey, "Quit Ctrl+Q");
    EXPECT_EQ(application->undoState, "greyed");
    EXPECT_TRUE(application->handedOver);
    // The quoted part of the command line, from where the program was started; then the document of
    // the second instance, without its quotes.
    ASSERT_EQ(application->opened.size(), 2u);
    EXPECT_EQ(application->opened[0], std::string(cwd) + "/relative/doc.song");
    EXPECT_EQ(application->opened[1], "/tmp/handed over.song");
    EXPECT_EQ(application->getWindowSystem(), nullptr); // the run took its windows down
}

TEST(UApplication, AbortedStartUpRunsNoInitialiserAndNoLoop)
{
    gSteps.clear();
    FInitializer initializer(stepInitializer, "Recording Test Step");
    FRef<RecordingApplication> application = FRef<RecordingApplication>::adopt(new RecordingApplication(true));
    EXPECT_EQ(application->run(), 0);
    EXPECT_EQ(gSteps, (std::vector<std::string>{"resources"}));
    EXPECT_TRUE(application->opened.empty());
}

TEST(UApplication, AnswersMenuCommandsAndCommandLines)
{
    UAlert::clearShownTexts();
    UAlert::clearAnswers();
    FRef<RecordingApplication> application = FRef<RecordingApplication>::adopt(new RecordingApplication);
    const struct {
        int32_t id;
        int32_t tag;
        int32_t answer;
    } cases[] = {
        {FMessageId::kQueryEnabled, UApplication::kQuit, 1}, {FMessageId::kQueryEnabled, UApplication::kAbout, 1},
        {FMessageId::kQueryEnabled, UApplication::kNew, 0},  {FMessageId::kMenuItem, UApplication::kSave, 0},
        {FMessageId::kMenuItem, UApplication::kAbout, 1},    {FMessageId::kMenuItem, UApplication::kQuit, 1},
        {4711, UApplication::kQuit, 0},
    };
    for (const auto& c : cases) {
        FMessage message(c.id);
        message.setInt("Tag", c.tag);
        UAlert::queueAnswer(1);
        EXPECT_EQ(application->handleMessage(message), c.answer) << c.id << " " << c.tag;
    }
    EXPECT_EQ(UAlert::getShownTexts(), std::vector<std::string>{"Recording Test"}); // the base about box
    EXPECT_TRUE(application->isQuitting());

    FMessage text(FMessageId::kCommandLine);
    text.setObject("CommandLine", new CmString("  \"/music/a \"song\".xml\"  "), true);
    FMessage notText(FMessageId::kCommandLine);
    notText.setObject("CommandLine", new FMessage(3), true);
    FMessage missing(FMessageId::kCommandLine);
    for (FMessage* message : {&text, &notText, &missing})
        EXPECT_EQ(application->handleMessage(*message), 1);
    EXPECT_EQ(application->opened, std::vector<std::string>{"/music/a song.xml"});

    EXPECT_EQ(application->getStandardMenuItem(0), nullptr);
    EXPECT_EQ(application->getStandardMenuItem(17), nullptr);
    EXPECT_STREQ(application->getName().getText(), "Recording Test");
    EXPECT_EQ(application->getCreator(), 0x3F3F3F3Fu);
}

TEST(UApplication, UniqueIdsGrowEvenWithinOneMillisecond)
{
    uint32_t last = UApplication::createUniqueId();
    for (int i = 0; i < 1000; ++i) {
        const uint32_t next = UApplication::createUniqueId();
        EXPECT_GT(next, last);
        last = next;
    }
}

TEST(GLanguagePreference, OffersTheDeclaredLanguagesAndAsksForARestartOnAChange)
{
    UAlert::clearShownTexts();
    UAlert::clearAnswers();
    GLanguagePreference preference;
    UTranslator& translator = UTranslator::get();
    translator.setLanguageCode("de");
    if (translator.countLanguages() == 0) {
        EXPECT_EQ(preference.getChoices(), std::vector<std::string>{"American English (built-in)"});
        EXPECT_FALSE(preference.choose(0)); // nothing listed: nothing to choose
    }
    // Languages are listed in the order first declared (the built-in table, when an earlier test of
    // this process loaded it, declares these two first too).
    const char* table = "<LanguageTable><language key=\"us\">American English</language>"
                        "<language key=\"de\">Deutsch</language></LanguageTable>";
    ASSERT_TRUE(translator.loadBuffer(table, int32_t(std::strlen(table))));
    const std::vector<std::string> choices = preference.getChoices();
    ASSERT_GE(choices.size(), 2u);
    EXPECT_EQ(choices[0], "American English");
    EXPECT_EQ(choices[1], "Deutsch");

    int32_t index = -1;
    EXPECT_TRUE(preference.languageChanged(UTranslator::kPreferenceTag, index, 0));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(preference.languageChanged(999, index, 1));
    index = 1; // the active one: nothing stored, no alert
    EXPECT_TRUE(preference.languageChanged(UTranslator::kPreferenceTag, index, 1));
    EXPECT_TRUE(UAlert::getShownTexts().empty());
    UAlert::queueAnswer(1);
    index = 0;
    EXPECT_TRUE(preference.languageChanged(UTranslator::kPreferenceTag, index, 1));
    EXPECT_EQ(UAlert::getShownTexts(),
              std::vector<std::string>{"You must restart the application for the language switch to take effect."});
    EXPECT_STREQ(getLanguage(), "de"); // the running program keeps its language
}
