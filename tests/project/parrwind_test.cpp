// The project window on a headless desktop: what it opens with, its layout attributes read back,
// and the save question when it closes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "devices/pstudio.h"
#include "engine/mcontext.h"
#include "engine/mproject.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessenger.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/edit/useparatorview.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uscale.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/core/windowtestsupport.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fnpath.h"
#include "frame/values/uscrollvalue.h"
#include "project/parrange.h"
#include "project/parrwind.h"
#include "project/parrwindow.h"
#include "project/pprojectfile.h"
#include "project/ptrackcontrollist.h"
#include "timeedit/editors/mtimeeditcontroller.h"
#include "timeedit/rows/ptracklist.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "timeedit/tracklistfixture.h"
#include "transport/tgtransport.h"
#include "zrtmixer/zrtmixerdevice.h"

namespace {

std::vector<std::string> questions;
PArrangeController::SaveAnswer nextAnswer = PArrangeController::SaveAnswer::kCancel;

int32_t saveAsAsked = 0;
FNPath* noPathChosen(GApplication*, FNPath*)
{
    ++saveAsAsked;
    return nullptr;
}

PArrangeController::SaveAnswer recordQuestion(const char* message)
{
    questions.emplace_back(message);
    return nextAnswer;
}

class ProjectWindow : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        MProject::setInstance(projects_);
        PStudio::getInstance().clearModified();
        ASSERT_TRUE(UOffscreen::createSharedBuffer(1024, 768));
        document = FRef<PArrangement>::adopt(new PArrangement(nullptr));
        MRoot* root = document->getRoot();
        root->setFlag(MEvent::kOthersLocked, false);
        for (const char* name : {"Vocals", "Bass", "Pads"}) {
            auto* content = new MListNode(name);
            auto* track = new MTrackEvent(content, new MTrack);
            content->release();
            track->getTrack()->release();
            track->setName(name);
            TrackListProject::append(root->getNode(), track);
        }
        FDependencies::flushDeferred();
        document->clearModified();
        window = fCast<UWindow>(openProjectWindow(*document, 0));
        ASSERT_NE(window, nullptr);
        unit = findArrangeController(window);
        ASSERT_NE(unit, nullptr);
        questions.clear();
        PArrangeController::setSaveQuestion(recordQuestion);
        PArrangeController::setSaveAsChooser(noPathChosen);
        saveAsAsked = 0;
    }
    void TearDown() override
    {
        PArrangeController::setSaveQuestion(nullptr);
        PArrangeController::setSaveAsChooser(nullptr);
        WindowTest::TearDown();
        FDependencies::flushDeferred();
        FMessenger::dispatchMessages();
        document = FRef<PArrangement>();
        MProject::setInstance(nullptr);
        projects_->release();
        mixer_->release();
        delete transport_;
        PStudio::getInstance().clearModified();
        UOffscreen::deleteSharedBuffer();
    }

    TGTransport* transport_ = new TGTransport;
    ZRTMixerDevice* mixer_ = new ZRTMixerDevice;
    MProject* projects_ = new MProject;
    FRef<PArrangement> document;
    UWindow* window = nullptr;
    PArrangeController* unit = nullptr;
};

TEST_F(ProjectWindow, OpensWithTrackColumnEventAreaAndTheirControls)
{
    EXPECT_EQ(openProjectWindow(*document, 2), nullptr) << "kind 0 is the project window, kind 1 its browser";
    EXPECT_EQ(unit->getDocument(), document.get());
    ASSERT_NE(unit->getTrackColumn(), nullptr);
    ASSERT_NE(unit->getEventArea(), nullptr);
    ASSERT_NE(unit->getSeparator(), nullptr);
    // The separator's bar stands between column and area around the column's nominal edge.
    const URect bar = unit->getSeparator()->getSize();
    EXPECT_EQ(unit->getTrackColumn()->getSize().right, bar.left);
    EXPECT_EQ(unit->getEventArea()->getSize().left, bar.right);
    EXPECT_LE(bar.left, PArrangeController::kColumnWidth);
    EXPECT_GE(bar.right, PArrangeController::kColumnWidth);

    PTrackViewList* area = unit->getTrackViewList();
    ASSERT_NE(area, nullptr);
    ASSERT_NE(unit->getTrackControlList(), nullptr);
    EXPECT_EQ(area->countRows(), 3);
    EXPECT_EQ(unit->getTrackList()->count(), 3);
    // Column and event area scroll together: both scroll views move on the track list's value.
    auto* areaScroller = fCast<UScrollView>(area->getScrollView());
    auto* columnScroller = fCast<UScrollView>(unit->getTrackControlList()->getScrollView());
    ASSERT_TRUE(areaScroller && columnScroller);
    EXPECT_EQ(areaScroller->getVerticalScrollValue(), unit->getTrackList()->getScrollValue());
    EXPECT_EQ(columnScroller->getVerticalScrollValue(), unit->getTrackList()->getScrollValue());

    CmCString title;
    ASSERT_TRUE(unit->getTitle(title));
    EXPECT_NE(std::string(title.getText()).find("Project - "), std::string::npos) << title.getText();
    CmCString key;
    int32_t index = -1;
    ASSERT_TRUE(unit->getSettingsKey(key, index));
    EXPECT_STREQ(key.getText(), "PArrangeWindow");
    EXPECT_EQ(index, 0);
    auto* controller = fCast<MTimeEditController>(unit->getController());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->getActionProcessor(),
              static_cast<GActionProcessorBase*>(document->getRoot()->getActionProcessor()))
        << "edits in the window go to the project's history";
}

TEST_F(ProjectWindow, LayoutAttributesReadBackAsStored)
{
    UScale* zoom = unit->getTrackViewList()->getZoomScale();
    ASSERT_NE(zoom, nullptr);
    zoom->setZoom(zoom->getMinZoom());
    unit->getInspectorShown().setValue(1);
    FAttributes stored;
    unit->storeWindowAttributes(stored);
    int64_t width = 0;
    ASSERT_TRUE(stored.getInt64("TrackControlsWidth", &width));
    EXPECT_EQ(width, unit->getTrackColumn()->getSize().getWidth());
    EXPECT_NE(stored.getAttributes("InspectorState"), nullptr);
    const double storedZoom = unit->getTrackViewList()->getVerticalZoom();

    // Changed, then restored: the stored values come back; a wider column moves the separator.
    zoom->setZoom(zoom->getMaxZoom());
    unit->getInspectorShown().setValue(0);
    ASSERT_TRUE(stored.setInt64("TrackControlsWidth", 250));
    unit->restoreWindowAttributes(stored);
    EXPECT_DOUBLE_EQ(unit->getTrackViewList()->getVerticalZoom(), storedZoom);
    EXPECT_EQ(unit->getInspectorShown().getValue(), 1);
    EXPECT_EQ(unit->getTrackColumn()->getSize().getWidth(), 250);
    EXPECT_EQ(unit->getInspectorState(), stored.getAttributes("InspectorState"));

    // Nothing stored changes nothing.
    FAttributes empty;
    unit->restoreWindowAttributes(empty);
    EXPECT_EQ(unit->getTrackColumn()->getSize().getWidth(), 250);
    EXPECT_EQ(unit->getInspectorShown().getValue(), 1);
}

TEST_F(ProjectWindow, ClosingAChangedProjectAsksWhetherToSave)
{
    // Unchanged and never saved: it closes without a question.
    ASSERT_FALSE(document->needsSaving());
    EXPECT_TRUE(unit->canClose());
    EXPECT_TRUE(questions.empty());

    struct Case {
        PArrangeController::SaveAnswer answer;
        bool closes;
    };
    for (const Case& c : {Case{PArrangeController::SaveAnswer::kCancel, false},
                          Case{PArrangeController::SaveAnswer::kDontSave, true},
                          // Saving a project without a path fails and keeps the window.
                          Case{PArrangeController::SaveAnswer::kSave, false}}) {
        questions.clear();
        document->getRoot()->setModified();
        nextAnswer = c.answer;
        EXPECT_EQ(unit->canClose(), c.closes) << int(c.answer);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0], "Do you want to save this project?");
    }
    EXPECT_EQ(saveAsAsked, 1) << "saving a project never saved asks where to";
}

TEST_F(ProjectWindow, ABackupNewerThanTheProjectFileAsksAndDontSaveDeletesIt)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("oxbeam-parrwind-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path project = folder / "Song.oxp";
    const fs::path backup = projectfile::backupPathOf(project.string());
    for (const fs::path& file : {project, backup})
        std::ofstream(file) << "x";
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(project, now - std::chrono::hours(1));
    fs::last_write_time(backup, now);
    auto path = FRef<FNPath>::adopt(new FNPath(project.c_str(), FPath::kFile));
    document->setPath(path.get());
    document->clearModified();

    for (const PArrangeController::SaveAnswer answer : {PArrangeController::SaveAnswer::kCancel,
                                                         PArrangeController::SaveAnswer::kDontSave}) {
        questions.clear();
        nextAnswer = answer;
        const bool closes = unit->canClose();
        ASSERT_EQ(questions.size(), 1u) << "unchanged, but the backup is newer";
        EXPECT_EQ(questions[0], "Do you want to save the project \"Song.oxp\"?");
        EXPECT_EQ(closes, answer == PArrangeController::SaveAnswer::kDontSave);
        EXPECT_EQ(fs::exists(backup), answer == PArrangeController::SaveAnswer::kCancel);
    }
    EXPECT_TRUE(fs::exists(project));
    fs::remove_all(folder);
}

} // namespace
