// The choice of the editor that opens MIDI parts: registration and the "Default Edit Action"
// preference with its settings, the drum rule, and the "Edit" commands named after editors.
#include <gtest/gtest.h>

#include <vector>

#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/app/gpreference.h"
#include "frame/gui/core/urect.h"
#include "frame/gui/core/uview.h"
#include "frame/storage/fattributes.h"
#include "frame/values/ustringvalue.h"
#include "midi/ui/gmidieditorpreference.h"
#include "midi/ui/mmidieditorconstructor.h"
#include "midisong.h"

namespace {

// An editor that notes what it was asked to open.
class RecordingEditor : public MEventEditorConstructor {
    OX_CLASS(RecordingEditor, MEventEditorConstructor)
public:
    RecordingEditor() : MEventEditorConstructor("MMidiPartEvent", "") {}
    bool createEditor(const MContextList& contexts, MWindowList&) override
    {
        opened += int32_t(contexts.size());
        return true;
    }
    int32_t opened = 0;
};

class MidiEditorChoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        MMidiEditorContructor::reset();
        GPreferenceManager::create();
        if (FDefaults* section = FDefaultPool::get()->getSection(GMidiEditorPreference::kSection, 0, false))
            FDefaultPool::get()->removeSection(GMidiEditorPreference::kSection, section);
    }
    void TearDown() override
    {
        GPreferenceManager::destroy();
        MMidiEditorContructor::reset();
    }
    GPreference* preference() { return GPreferenceManager::get()->find("MIDI", "Default Editor"); }
    // The key editor as current, then the list and score editors.
    void registerThree()
    {
        (void)MMidiEditorContructor::registerMidiEditor(keys.get(), "Open Key Editor", true);
        (void)MMidiEditorContructor::registerMidiEditor(list.get(), "Open List Editor", false);
        (void)MMidiEditorContructor::registerMidiEditor(scores.get(), "Open Scores", false);
    }

    FRef<RecordingEditor> keys = FRef<RecordingEditor>::adopt(new RecordingEditor);
    FRef<RecordingEditor> list = FRef<RecordingEditor>::adopt(new RecordingEditor);
    FRef<RecordingEditor> scores = FRef<RecordingEditor>::adopt(new RecordingEditor);
};

} // namespace

OX_REGISTER_CLASS(RecordingEditor, 0)

TEST_F(MidiEditorChoice, ThePreferenceComesWithTheSecondEditor)
{
    EXPECT_EQ(MMidiEditorContructor::registerMidiEditor(keys.get(), "Open Key Editor", true), 1);
    EXPECT_EQ(preference(), nullptr);
    EXPECT_EQ(MMidiEditorContructor::registerMidiEditor(list.get(), "Open List Editor", false), 1);
    ASSERT_NE(preference(), nullptr);
    EXPECT_EQ(GPreferenceManager::get()->getPreference({"Event Display", "MIDI", "Default Edit Action"}), preference());
    EXPECT_EQ(MMidiEditorContructor::registerMidiEditor(scores.get(), "Open Scores", false), 3);
    EXPECT_EQ(MMidiEditorContructor::get()->getCurrentConstructor(), keys.get());
}

TEST_F(MidiEditorChoice, TheChoiceIsKeptInTheSettingsAndAStoredIndexOutsideTheListChangesNothing)
{
    registerThree();
    MMidiEditorContructor* editors = MMidiEditorContructor::get();
    ASSERT_TRUE(editors->setCurrentIndex(2));
    preference()->save();
    int32_t stored = -1;
    ASSERT_TRUE(FDefaultPool::get()->findInt("MIDI", "Default Editor", &stored));
    EXPECT_EQ(stored, 2);

    // A restart: the editors register at start-up, then the stored preferences are loaded.
    GPreferenceManager::destroy();
    MMidiEditorContructor::reset();
    GPreferenceManager::create();
    registerThree();
    GPreferenceManager::get()->loadAll();
    EXPECT_EQ(MMidiEditorContructor::get()->getCurrentConstructor(), scores.get());

    for (int32_t bad : {-1, 3, 1000}) {
        FDefaultPool::get()->setInt("MIDI", "Default Editor", bad);
        preference()->load();
        EXPECT_EQ(MMidiEditorContructor::get()->getCurrentConstructor(), scores.get()) << bad;
        FAttributes attributes;
        attributes.setInt64("EditorIndex", bad);
        EXPECT_TRUE(preference()->restore(attributes));
        EXPECT_EQ(MMidiEditorContructor::get()->getCurrentConstructor(), scores.get()) << bad;
    }
}

TEST_F(MidiEditorChoice, TheControlShowsTheEditorsResetsToTheDefaultAndApplies)
{
    registerThree();
    ASSERT_TRUE(MMidiEditorContructor::get()->setCurrentIndex(2));
    auto* choice = static_cast<GMidiEditorPreference*>(preference());
    UView* view = choice->createView(URect(0, 0, 400, 20));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(choice->getChoice(), nullptr);
    EXPECT_EQ(choice->getChoice()->getCount(), 3);
    EXPECT_EQ(choice->getChoice()->getValue(), 2);
    FAttributes attributes;
    EXPECT_TRUE(choice->store(attributes));
    EXPECT_EQ(attributes.getInt64Value("EditorIndex"), 2);
    choice->restoreDefault();
    EXPECT_EQ(choice->getChoice()->getValue(), 0);
    EXPECT_EQ(MMidiEditorContructor::get()->getCurrentConstructor(), scores.get()); // not yet applied
    choice->apply();
    EXPECT_EQ(MMidiEditorContructor::get()->getCurrentConstructor(), keys.get());
    choice->closeView();
    view->release();
}

TEST_F(MidiEditorChoice, PartsOnDrumMapTracksOpenInTheDrumEditor)
{
    registerThree();
    MidiSong song;
    FRef<MContext> partContext = FRef<MContext>::adopt(new MContext(song.trackContext.get(), song.part));
    MContextList contexts{partContext.get()};
    MWindowList windows;
    song.track->setUsesDrumMap(true);
    EXPECT_TRUE(MMidiEditorContructor::get()->createEditor(contexts, windows));
    EXPECT_EQ(keys->opened, 1); // no drum editor registered: the current one

    FRef<RecordingEditor> drums = FRef<RecordingEditor>::adopt(new RecordingEditor);
    (void)MMidiEditorContructor::registerMidiEditor(drums.get(), "Open Drum Editor", false);
    EXPECT_TRUE(MMidiEditorContructor::get()->createEditor(contexts, windows));
    EXPECT_EQ(drums->opened, 1);
    song.track->setUsesDrumMap(false);
    EXPECT_TRUE(MMidiEditorContructor::get()->createEditor(contexts, windows));
    EXPECT_EQ(keys->opened, 2);
}

TEST_F(MidiEditorChoice, EditCommandsNamedAfterEditors)
{
    registerThree();
    MidiSong song;
    TestOwner owner(song.trackContext.get());
    FRef<GAction> unknown = FRef<GAction>::adopt(new GAction("Edit", "Open Tempo Track"));
    EXPECT_EQ(MMidiEditorContructor::openByCommand(owner, *unknown, true), 0);
    FRef<GAction> list = FRef<GAction>::adopt(new GAction("Edit", "Open List Editor"));
    // The owner is asked; without a view it has nothing to open from.
    EXPECT_EQ(MMidiEditorContructor::openByCommand(owner, *list, true), -1);
}
