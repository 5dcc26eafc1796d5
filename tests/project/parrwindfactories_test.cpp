// The project window's and its companion windows' factories on a headless desktop: a project's
// layout reopens each window once, also after the project went through its file, and the
// factories keep to their own project.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "collect/cmarray.h"
#include "devices/pstudio.h"
#include "engine/mcontext.h"
#include "engine/mproject.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdependencies.h"
#include "frame/base/finitializer.h"
#include "frame/base/fmessenger.h"
#include "frame/base/fref.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uview.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/core/uwindowfactory.h"
#include "frame/gui/core/uwindowmanager.h"
#include "frame/gui/core/windowtestsupport.h"
#include "frame/storage/fattributes.h"
#include "marker/pmarkerdevice.h"
#include "marker/ui/pmarkerwindow.h"
#include "media/ppool.h"
#include "media/ui/ppoolwindow.h"
#include "project/parrange.h"
#include "project/parrwind.h"
#include "project/parrwindow.h"
#include "project/pprojectfile.h"
#include "project/pprojectlayout.h"
#include "timeedit/tracklistfixture.h"
#include "transport/tgtransport.h"
#include "zrtmixer/zrtmixerdevice.h"

namespace {

const char* const kCompanionIds[] = {"PPoolWindow", "PMarkerWindow", "PMasterTrackEditor", "Notepad"};
const int32_t kCompanionKinds[] = {PArrangeController::kPoolWindow, PArrangeController::kMarkerWindow,
                                   PArrangeController::kMasterTrackWindow, PArrangeController::kNotepadWindow};

UWindowFactory& factory(const char* id)
{
    UWindowFactory* found = UWindowManager::getInstance().findFactory(id);
    EXPECT_NE(found, nullptr) << id;
    return *found;
}

class WindowFactories : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        MProject::setInstance(projects_);
        PStudio::getInstance().clearModified();
        ASSERT_TRUE(UOffscreen::createSharedBuffer(1024, 768));
        // The program installs these openers at start-up.
        PMarkerDevice::setWindowOpener(&PMarkerWindow::openFor);
        PPool::setEditorOpener(&PPoolWindow::openFor);
    }
    void TearDown() override
    {
        // Closed here without a save question, so that what the windows post to the desktop
        // arrives while it lives.
        for (const FRef<PArrangement>& document : documents_)
            document->clearModified();
        desktop->closeAllWindows();
        FMessenger::dispatchMessages();
        FMessenger::dispatchMessages(); // the track lists' selection notices, posted while delivering
        WindowTest::TearDown();
        PMarkerDevice::setWindowOpener(nullptr);
        PPool::setEditorOpener(nullptr);
        FDependencies::flushDeferred();
        FMessenger::dispatchMessages();
        documents_.clear();
        MProject::setInstance(nullptr);
        projects_->release();
        mixer_->release();
        delete transport_;
        PStudio::getInstance().clearModified();
        UOffscreen::deleteSharedBuffer();
    }

    FRef<PArrangement> makeProject()
    {
        auto document = FRef<PArrangement>::adopt(new PArrangement(nullptr));
        MRoot* root = document->getRoot();
        root->setFlag(MEvent::kOthersLocked, false);
        auto* content = new MListNode("Bass");
        auto* track = new MTrackEvent(content, new MTrack);
        content->release();
        track->getTrack()->release();
        track->setName("Bass");
        TrackListProject::append(root->getNode(), track);
        FDependencies::flushDeferred();
        document->clearModified();
        documents_.push_back(document);
        return document;
    }

    // The project window of the document, made the active project's.
    PArrangeController* openProject(PArrangement& document)
    {
        projects_->setActiveRoot(document.getRoot());
        auto* window = fCast<UWindow>(openProjectWindow(document, 0));
        return findArrangeController(window);
    }

    std::vector<UWindow*> windows() const
    {
        CmArray all;
        desktop->collectWindows(nullptr, all);
        std::vector<UWindow*> out;
        for (int32_t i = 0; i < all.getCount(); ++i)
            if (auto* window = fCast<UWindow>(all.at(i)))
                out.push_back(window);
        return out;
    }

    // How many open windows each factory owns that show the project (the project window by its
    // document).
    std::map<std::string, int32_t> countWindowsOf(MRoot* root)
    {
        std::map<std::string, int32_t> counts;
        for (UWindow* window : windows()) {
            UWindowFactory* owner = UWindowManager::getInstance().findFactoryFor(window);
            if (!owner)
                continue;
            const std::string id = owner->getFactoryID();
            const bool ofRoot = id == PArrangeController::kSettingsKey
                                    ? findArrangeControllerForRoot(root) == findArrangeController(window)
                                    : owner->belongsTo(window, root);
            if (ofRoot)
                ++counts[id];
        }
        return counts;
    }

    static std::map<std::string, int32_t> eachOnce()
    {
        std::map<std::string, int32_t> counts{{PArrangeController::kSettingsKey, 1}};
        for (const char* id : kCompanionIds)
            counts[id] = 1;
        return counts;
    }

    TGTransport* transport_ = new TGTransport;
    ZRTMixerDevice* mixer_ = new ZRTMixerDevice;
    MProject* projects_ = new MProject;
    std::vector<FRef<PArrangement>> documents_;
};

TEST_F(WindowFactories, ALayoutOfTheProjectWindowAndItsCompanionsReopensEachOnce)
{
    FRef<PArrangement> document = makeProject();
    MRoot* root = document->getRoot();
    PArrangeController* unit = openProject(*document);
    ASSERT_NE(unit, nullptr);
    for (int32_t kind : kCompanionKinds)
        ASSERT_NE(unit->openWindow(kind, true), nullptr) << kind;
    ASSERT_EQ(countWindowsOf(root), eachOnce());
    const int32_t width = unit->getTrackColumn()->getSize().getWidth();

    std::unique_ptr<UWindowLayout> layout = UWindowManager::getInstance().captureLayout(root);
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->countStates(), 5);

    // Companions closed and the column made wider: the layout brings back both.
    for (UWindow* window : windows())
        if (!findArrangeController(window))
            (void)window->onCloseRequest();
    FMessenger::dispatchMessages();
    ASSERT_EQ(countWindowsOf(root).size(), 1u);
    FAttributes wider;
    ASSERT_TRUE(wider.setInt64("TrackControlsWidth", width + 40));
    unit->restoreWindowAttributes(wider);
    ASSERT_EQ(unit->getTrackColumn()->getSize().getWidth(), width + 40);

    ASSERT_TRUE(UWindowManager::getInstance().restoreLayout(layout.get(), root));
    EXPECT_EQ(countWindowsOf(root), eachOnce());
    EXPECT_EQ(unit->getTrackColumn()->getSize().getWidth(), width);
    for (const char* id : kCompanionIds) {
        for (UWindow* window : windows()) {
            if (factory(id).belongsTo(window, root)) {
                EXPECT_TRUE(window->isVisible()) << id;
            }
        }
    }

    // Applied again while everything is open: still one of each.
    ASSERT_TRUE(UWindowManager::getInstance().restoreLayout(layout.get(), root));
    EXPECT_EQ(countWindowsOf(root), eachOnce());
}

TEST_F(WindowFactories, AProjectSavedWithItsWindowsReopensThemAtItsFirstActivation)
{
    FRef<PArrangement> saved = makeProject();
    PArrangeController* unit = openProject(*saved);
    ASSERT_NE(unit, nullptr);
    for (int32_t kind : kCompanionKinds)
        ASSERT_NE(unit->openWindow(kind, true), nullptr) << kind;
    std::vector<char> bytes;
    ASSERT_TRUE(projectfile::encode(*saved, bytes));
    desktop->closeAllWindows();
    FMessenger::dispatchMessages();

    projectfile::ReadResult read = projectfile::decode(bytes.data(), int64_t(bytes.size()));
    ASSERT_EQ(read.status, projectfile::ReadResult::kOpened);
    documents_.push_back(read.document);
    MRoot* root = read.document->getRoot();
    const FIntIDAttribute* stored = root->getAttributes().find(PProjectLayout::kAttributeId);
    ASSERT_TRUE(stored && fCast<PProjectLayout>(stored->getObject()));
    EXPECT_EQ(fCast<PProjectLayout>(stored->getObject())->getLayout()->countStates(), 5);

    PArrangeController* reopened = openProject(*read.document);
    ASSERT_NE(reopened, nullptr);
    reopened->onActivate(true);
    EXPECT_EQ(countWindowsOf(root), eachOnce());
    EXPECT_EQ(root->getAttributes().find(PProjectLayout::kAttributeId), nullptr) << "applied once";

    // Later activations leave the windows as the user arranged them.
    for (UWindow* window : windows())
        if (factory("Notepad").belongsTo(window, root))
            (void)window->onCloseRequest();
    FMessenger::dispatchMessages();
    reopened->onActivate(true);
    EXPECT_EQ(countWindowsOf(root).count("Notepad"), 0u);
}

TEST_F(WindowFactories, FactoriesKeepToTheirProject)
{
    FRef<PArrangement> first = makeProject();
    FRef<PArrangement> second = makeProject();
    MRoot* firstRoot = first->getRoot();
    MRoot* secondRoot = second->getRoot();

    // No project window yet: a companion cannot be opened, and nothing is found.
    for (const char* id : kCompanionIds)
        EXPECT_EQ(factory(id).createWindow(firstRoot), nullptr) << id;
    EXPECT_EQ(factory(PArrangeController::kSettingsKey).createWindow(firstRoot), nullptr);

    PArrangeController* firstUnit = openProject(*first);
    ASSERT_NE(firstUnit, nullptr);
    ASSERT_NE(openProject(*second), nullptr); // the active project from here on
    auto* pool = fCast<UWindow>(firstUnit->openWindow(PArrangeController::kPoolWindow, true));
    ASSERT_NE(pool, nullptr);
    UWindow* firstWindow = desktop->findWindow("UWindow", first.get());

    UWindowFactory& pools = factory("PPoolWindow");
    UWindowFactory& projectWindows = factory(PArrangeController::kSettingsKey);
    EXPECT_TRUE(pools.ownsWindow(pool));
    EXPECT_TRUE(pools.belongsTo(pool, firstRoot));
    EXPECT_FALSE(pools.belongsTo(pool, secondRoot));
    EXPECT_FALSE(pools.belongsTo(pool, nullptr)) << "no model: the active (second) project";
    EXPECT_FALSE(pools.belongsTo(pool, first.get())) << "not a root: no project";
    FAttributes state;
    EXPECT_FALSE(pools.storeWindow(pool, state, secondRoot));
    EXPECT_EQ(pools.createWindow(firstRoot), pool);
    EXPECT_EQ(pools.createWindow(first.get()), nullptr);

    EXPECT_TRUE(projectWindows.ownsWindow(firstWindow));
    EXPECT_FALSE(projectWindows.ownsWindow(pool));
    EXPECT_FALSE(projectWindows.belongsTo(firstWindow, firstRoot)) << "a layout never closes a project window";
    EXPECT_EQ(projectWindows.createWindow(firstRoot), firstWindow);
    EXPECT_EQ(findArrangeControllerForRoot(firstRoot), firstUnit);
    EXPECT_EQ(findArrangeControllerForRoot(first.get()), nullptr);
    EXPECT_FALSE(projectWindows.storeWindow(firstWindow, state, secondRoot)) << "another project's window";
    EXPECT_TRUE(projectWindows.storeWindow(firstWindow, state, nullptr)) << "the user's layouts keep every window";

    // A layout of the second project neither holds nor closes the first project's windows.
    std::unique_ptr<UWindowLayout> layout = UWindowManager::getInstance().captureLayout(secondRoot);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->countStates(), 1);
    ASSERT_TRUE(UWindowManager::getInstance().restoreLayout(layout.get(), secondRoot));
    EXPECT_EQ(countWindowsOf(firstRoot).at("PPoolWindow"), 1);

    // Without a notepad the notepad factory claims no window; opening one makes it.
    UWindowFactory& notepads = factory("Notepad");
    EXPECT_FALSE(notepads.belongsTo(pool, firstRoot));
    UWindow* notepad = notepads.createWindow(firstRoot);
    ASSERT_NE(notepad, nullptr);
    EXPECT_TRUE(notepads.belongsTo(notepad, firstRoot));
    EXPECT_EQ(notepads.createWindow(firstRoot), notepad);
}

TEST_F(WindowFactories, ProjectWindowDefaultsLeaveStoredSettings)
{
    FDefaultPool::get()->setInt(PArrangeController::kSettingsKey, "Show Info", 0);
    ASSERT_TRUE(FInitializer::runAll());
    int32_t value = -1;
    ASSERT_TRUE(FDefaultPool::get()->findInt(PArrangeController::kSettingsKey, "Show Info", &value));
    EXPECT_EQ(value, 0);
    for (const char* key : {"Show Inspector", "Snap State", "Auto Scroll OnOff"}) {
        ASSERT_TRUE(FDefaultPool::get()->findInt(PArrangeController::kSettingsKey, key, &value)) << key;
        EXPECT_EQ(value, 1) << key;
    }
    ASSERT_TRUE(FDefaultPool::get()->findInt(PArrangeController::kSettingsKey, "Snap Mode", &value));
    EXPECT_EQ(value, 0);
    double zoom = 0;
    ASSERT_TRUE(FDefaultPool::get()->findDouble(PArrangeController::kSettingsKey, "Window Zoom Factor", &zoom));
    EXPECT_DOUBLE_EQ(zoom, 1.0 / 15.0);

    int32_t height = 0, width = 0;
    auto unit = FRef<PArrangeController>::adopt(new PArrangeController);
    EXPECT_TRUE(unit->getPreferredSize(height, width));
    EXPECT_EQ(height, 293);
    EXPECT_EQ(width, 500);
}

} // namespace
