// Progress, list window and alert host objects as a plug-in reaches them: by class id, through their
// interfaces only.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/base/fhostclasses.h"
#include "frame/gui/core/uhostclasses.h"

namespace {

// Records what the host objects asked of the windows.
struct RecordingGui : UHostGui {
    struct Progress : UHostProgressView {
        RecordingGui* gui;
        int32_t min[2] = {0, 0}, max[2] = {0, 0}, value[2] = {0, 0};
        std::string text[2];
        bool shown = false;
        explicit Progress(RecordingGui* owner) : gui(owner) {}
        void setMin(int32_t bar, int32_t v) override { min[bar] = v; }
        void setMax(int32_t bar, int32_t v) override { max[bar] = v; }
        void setProgress(int32_t bar, int32_t v) override { value[bar] = v; }
        int32_t getProgress(int32_t bar) const override { return value[bar]; }
        void setText(int32_t line, const char* t) override { text[line] = t ? t : ""; }
        void show() override { shown = true; }
        void close() override { ++gui->closedProgress; gui->progress.reset(); }
    };
    struct List : UHostListView {
        RecordingGui* gui;
        std::vector<std::string> lines;
        bool visible = false;
        explicit List(RecordingGui* owner) : gui(owner) {}
        void addString(const char* t) override { lines.emplace_back(t); }
        void removeAll() override { lines.clear(); }
        int32_t countStrings() const override { return static_cast<int32_t>(lines.size()); }
        void show(bool v) override { visible = v; }
        bool isVisible() const override { return visible; }
        void close() override { ++gui->closedLists; }
    };

    UHostProgressView* openProgress(const char* title, uint8_t* abort, bool twoBars, int32_t flags) override
    {
        progress = std::make_unique<Progress>(this);
        lastTitle = title;
        lastAbort = abort;
        lastTwoBars = twoBars;
        lastFlags = flags;
        return progress.get();
    }
    UHostListView* openListWindow(const char* title) override
    {
        lists.push_back(std::make_unique<List>(this));
        lastTitle = title;
        return lists.back().get();
    }
    int32_t alert(const char* message, const char*, const char*, const char*, uint8_t* option) override
    {
        lastTitle = message;
        if (option)
            *option = 1;
        return 2;
    }

    std::unique_ptr<Progress> progress;
    std::vector<std::unique_ptr<List>> lists;
    std::string lastTitle;
    uint8_t* lastAbort = nullptr;
    bool lastTwoBars = false;
    int32_t lastFlags = -1;
    int closedProgress = 0;
    int closedLists = 0;
};

class UHostClassesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerUHostClasses(); }
    void SetUp() override { UHostGui::set(&gui); }
    void TearDown() override { UHostGui::set(nullptr); }

    template <class Interface>
    Interface* create(const CmIID& id)
    {
        IUnknown* unknown = FHostClassEntry::createInstance(id.data());
        EXPECT_NE(unknown, nullptr);
        void* object = nullptr;
        EXPECT_EQ(unknown->queryInterface(id.data(), &object), cmresult::kOk);
        unknown->release();
        return static_cast<Interface*>(object);
    }

    RecordingGui gui;
};

} // namespace

TEST_F(UHostClassesTest, ProgressOfOneBarRefusesStepOperations)
{
    auto* progress = create<CmProgressInterface>(kCmProgressIID);
    EXPECT_EQ(progress->setText("early"), cmresult::kNotAttached);
    EXPECT_EQ(progress->show(), cmresult::kNotAttached);
    EXPECT_EQ(progress->close(), cmresult::kNotAttached);
    EXPECT_EQ(progress->open(3, "Bad", nullptr), cmresult::kFalse);
    EXPECT_EQ(gui.progress, nullptr);

    uint8_t abort = 0;
    ASSERT_EQ(progress->open(1, "Export", &abort), cmresult::kOk);
    EXPECT_EQ(gui.lastFlags, UHostGui::kRemainingTime);
    EXPECT_EQ(gui.lastAbort, &abort);
    EXPECT_EQ(progress->setMax(100), cmresult::kOk);
    EXPECT_EQ(progress->setProgress(40), cmresult::kOk);
    EXPECT_EQ(progress->setText("Writing"), cmresult::kOk);
    EXPECT_EQ(gui.progress->max[0], 100);
    EXPECT_EQ(gui.progress->value[0], 40);
    EXPECT_EQ(gui.progress->text[0], "Writing");
    EXPECT_EQ(progress->setStepCount(3), cmresult::kFalse);
    EXPECT_EQ(progress->nextStep(), cmresult::kFalse);
    EXPECT_EQ(progress->setStepText("x"), cmresult::kFalse);
    EXPECT_EQ(progress->close(), cmresult::kOk);
    EXPECT_EQ(gui.closedProgress, 1);
    EXPECT_EQ(progress->setProgress(1), cmresult::kNotAttached);
    EXPECT_EQ(progress->release(), 0u);
}

TEST_F(UHostClassesTest, ProgressOfTwoBarsStepsTheUpperBar)
{
    auto* progress = create<CmProgressInterface>(kCmProgressIID);
    ASSERT_EQ(progress->open(2, "Convert", nullptr), cmresult::kOk);
    EXPECT_TRUE(gui.lastTwoBars);
    EXPECT_EQ(gui.lastFlags, 0);
    progress->setStepCount(4);
    progress->nextStep();
    progress->nextStep();
    progress->setStepText("File 2");
    progress->setMin(5);
    progress->setProgress(7);
    progress->setText("Block");
    EXPECT_EQ(gui.progress->max[0], 4);
    EXPECT_EQ(gui.progress->value[0], 2);
    EXPECT_EQ(gui.progress->text[0], "File 2");
    EXPECT_EQ(gui.progress->min[1], 5);
    EXPECT_EQ(gui.progress->value[1], 7);
    EXPECT_EQ(gui.progress->text[1], "Block");
    // Released while open: the dialog goes with it.
    EXPECT_EQ(progress->release(), 0u);
    EXPECT_EQ(gui.closedProgress, 1);
}

TEST_F(UHostClassesTest, ListWindowOpensOnceAndStaysWhenVisible)
{
    auto* list = create<CmListWindowInterface>(kCmListWindowIID);
    EXPECT_EQ(list->addString("a"), cmresult::kNotAttached);
    EXPECT_EQ(list->removeAll(), cmresult::kNotAttached);
    EXPECT_EQ(list->show(true), cmresult::kNotAttached);
    EXPECT_EQ(list->countStrings(), 0);

    ASSERT_EQ(list->open("Plug-ins"), cmresult::kOk);
    list->addString("one");
    list->addString("two");
    EXPECT_EQ(list->open("Again"), cmresult::kFalse);
    EXPECT_EQ(gui.lists.size(), 1u);
    EXPECT_EQ(list->countStrings(), 2);
    EXPECT_FALSE(gui.lists[0]->visible);
    EXPECT_EQ(list->show(true), cmresult::kOk);
    list->release();
    EXPECT_EQ(gui.closedLists, 0);
    EXPECT_EQ(gui.lists[0]->lines.size(), 2u);

    auto* hidden = create<CmListWindowInterface>(kCmListWindowIID);
    hidden->open("Hidden");
    EXPECT_EQ(hidden->removeAll(), cmresult::kOk);
    hidden->release();
    EXPECT_EQ(gui.closedLists, 1);
}

TEST_F(UHostClassesTest, AlertIsOneStaticObject)
{
    IUnknown* unknown = FHostClassEntry::createInstance(kCmAlertIID.data());
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown, FHostClassEntry::createInstance(kCmAlertIID.data()));
    void* object = nullptr;
    ASSERT_EQ(unknown->queryInterface(kCmAlertIID.data(), &object), cmresult::kOk);
    auto* alert = static_cast<CmAlertInterface*>(object);
    EXPECT_EQ(alert->addRef(), 1u);
    EXPECT_EQ(alert->release(), 1u);
    EXPECT_EQ(alert->queryInterface(kCmProgressIID.data(), &object), cmresult::kNoInterface);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(alert->showAlert("Sure?", nullptr, nullptr, nullptr), 2);
    uint8_t option = 0;
    EXPECT_EQ(alert->showAlertWithOption("Again?", "Yes", "No", nullptr, &option), 2);
    EXPECT_EQ(option, 1);
    EXPECT_EQ(gui.lastTitle, "Again?");
}

TEST_F(UHostClassesTest, HostObjectsAnswerTheBaseIdAndOnlyTheirOwn)
{
    auto* progress = create<CmProgressInterface>(kCmProgressIID);
    void* object = nullptr;
    EXPECT_EQ(progress->queryInterface(kCmUnknownIID.data(), &object), cmresult::kOk);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(static_cast<IUnknown*>(object)->release(), 1u);
    EXPECT_EQ(progress->queryInterface(kCmListWindowIID.data(), &object), cmresult::kNoInterface);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(progress->release(), 0u);
}
