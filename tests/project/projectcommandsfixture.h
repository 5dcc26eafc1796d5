// A project window for the command tests: a song with a folder of tracks (Vocals, Bass, Pads,
// Violins, Cellos), a replaceable record deck, a scripted "Add Multiple" dialog, and helpers that
// run commands and compare the project's stored bytes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <string>
#include <vector>
#include "audio/paudiodevice.h"
#include "devices/pstudio.h"
#include "engine/mcontext.h"
#include "engine/mfoldertrack.h"
#include "engine/mproject.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fmessenger.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/controls/uvaluebox.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/core/windowtestsupport.h"
#include "frame/gui/skinned/uoptionmenu.h"
#include "frame/storage/findexedarchive.h"
#include "frame/storage/fmemorystream.h"
#include "midi/mmiditrackevent.h"
#include "project/parrange.h"
#include "project/parrwind.h"
#include "project/parrwindow.h"
#include "timeedit/rows/ptracklist.h"
#include "timeedit/rows/ptracklistentry.h"
#include "timeedit/tracklistfixture.h"
#include "transport/tgtransport.h"
#include "zrtmixer/zrtmixerdevice.h"

namespace {


// A transport whose recording state the test sets.
struct TestTransport : TGTransport {
    bool recording = false;
    bool isRecording() const override { return recording; }
};

PArrangeController::DeckState deck;
PArrangeController::DeckState testDeck(MRoot*) { return deck; }

// What the "Add Multiple" dialog answers: confirmed with an item and a count, or cancelled.
struct DialogAnswer {
    bool confirm = true;
    int32_t item = 0;
    int32_t count = 1;
};
DialogAnswer dialogAnswer;
void answerDialog(PAddMultipleTracksDialog& dialog)
{
    dialog.getTypeMenu()->getValueObject()->setValue(dialogAnswer.item);
    dialog.getCountBox()->getValueObject()->setValue(dialogAnswer.count);
    UValue button;
    button.setTag(dialogAnswer.confirm ? 1 : -1);
    button.setValue(1);
    dialog.update(&button, 0);
}

class ProjectCommandsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        MProject::setInstance(projects_);
        ASSERT_TRUE(UOffscreen::createSharedBuffer(1024, 768));
        document = FRef<PArrangement>::adopt(new PArrangement(nullptr));
        root = document->getRoot();
        root->setFlag(MEvent::kOthersLocked, false);
        ASSERT_TRUE(MMidiTrackEvent::registerComponent());
        for (const char* name : {"Vocals", "Bass", "Pads"})
            tracks.push_back(addTrack(name, root->getNode()));
        folder = new MFolderTrack(root, "Strings");
        TrackListProject::append(root->getNode(), folder);
        for (const char* name : {"Violins", "Cellos"})
            tracks.push_back(addTrack(name, folder->getNode()));
        FDependencies::flushDeferred();
        window = fCast<UWindow>(openProjectWindow(*document, 0));
        ASSERT_NE(window, nullptr);
        unit = findArrangeController(window);
        ASSERT_NE(unit, nullptr);
        audio->retain();
        PStudio::getInstance().addDevice(audio);
        deck = {false, 96, 128};
        PArrangeController::setDeckQuery(testDeck);
        PAddMultipleTracksDialog::setRunner(answerDialog);
        list().deselectAll();
        UAlert::clearShownTexts();
    }
    void TearDown() override
    {
        PAddMultipleTracksDialog::setRunner(nullptr);
        PArrangeController::setDeckQuery(nullptr);
        (void)PStudio::getInstance().removeDevice(audio);
        audio->release();
        UAlert::clearShownTexts();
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

    MTrackEvent* addTrack(const char* name, MDataNode* node, MTrackEvent* event = nullptr)
    {
        if (!event) {
            auto* content = new MListNode(name);
            event = new MTrackEvent(content, new MTrack);
            content->release();
            event->getTrack()->release();
        }
        event->setName(name);
        TrackListProject::append(node, event);
        return event;
    }
    void addMidiTracks(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            (void)addTrack("Keys", root->getNode(), new MMidiTrackEvent(root, "Keys"));
        FDependencies::flushDeferred();
    }
    int32_t run(const char* category, const char* name, bool query = false)
    {
        FRef<GAction> action = FRef<GAction>::adopt(new GAction(category, name));
        FMessage message(query ? FMessageId::kActionQueryState : FMessageId::kActionExecute);
        (void)message.setObject("Action", action.get(), false);
        const int32_t answer = unit->handleMessage(message);
        FDependencies::flushDeferred();
        return answer;
    }
    void select(std::initializer_list<MTrackEvent*> selected)
    {
        list().deselectAll();
        for (MTrackEvent* track : selected)
            list().setTrackSelected(track, true);
    }
    PTrackList& list() const { return *unit->getTrackList(); }
    std::vector<std::string> names(MDataNode* node) const
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < node->countEvents(); ++i)
            out.emplace_back(node->getEventAt(i)->getName());
        return out;
    }
    std::vector<std::string> selectedNames() const
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < list().count(); ++i)
            if (MTrackEvent* track = list().getTrackAt(i); track->isSelected())
                out.emplace_back(track->getName());
        return out;
    }
    // The project as saved, selection aside (it is no undoable change).
    std::string savedBytes() const
    {
        std::vector<MTrackEvent*> selected;
        for (int32_t i = 0; i < list().count(); ++i)
            if (MTrackEvent* track = list().getTrackAt(i); track->isSelected())
                selected.push_back(track);
        list().deselectAll();
        FMemoryStream stream;
        {
            FIndexedArchive writer(&stream, true);
            EXPECT_TRUE(writer.writeObject(root, true));
        }
        for (MTrackEvent* track : selected)
            list().setTrackSelected(track, true);
        return std::string(stream.getBuffer(), size_t(stream.getSize()));
    }
    int32_t undoCount() const { return root->getActionProcessor()->getUndoStack().getCount(); }

    TestTransport* transport_ = new TestTransport;
    ZRTMixerDevice* mixer_ = new ZRTMixerDevice;
    MProject* projects_ = new MProject;
    PAudioDevice* audio = new PAudioDevice;
    FRef<PArrangement> document;
    MRoot* root = nullptr;
    MFolderTrack* folder = nullptr;
    std::vector<MTrackEvent*> tracks; // Vocals, Bass, Pads, Violins, Cellos
    UWindow* window = nullptr;
    PArrangeController* unit = nullptr;
};

} // namespace
