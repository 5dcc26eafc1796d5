// The tempo track editor of a new project opened on a headless desktop, with a controller whose
// mouse and keys a test scripts, and helpers that place points by time and tempo.
#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/mcontext.h"
#include "engine/mroot.h"
#include "engine/msignaturetrackevent.h"
#include "engine/mtempoevent.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtempotracknode.h"
#include "engine/mtimesignatureevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessenger.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/edit/rectedit.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/core/windowtestsupport.h"
#include "frame/values/uvalue.h"
#include "timeedit/editors/mtimeeditcontroller.h"
#include "transport/tempoeditor/pmastereditor.h"
#include "transport/tempoeditor/psigview.h"
#include "transport/tempoeditor/ptempoviewer.h"

namespace tempotest {

// Position in ticks, tempo in BPM and kind of every tempo event.
using Tempi = std::vector<std::tuple<double, float, int32_t>>;

class TempoEditorTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        input.controller = &ui;
        ui.setMessageSource(&input);
        ASSERT_TRUE(UOffscreen::createSharedBuffer(1024, 768));
        root = fAdopt(new MRoot(nullptr, "Song"));
        root->setFlag(MEvent::kOthersLocked, false); // as after its first activation
        root->setLength(40.0);
        track = root->getTempoTrack();
        signatures = root->getSignatureTrack();
        window = openTempoTrackEditor(root.get(), nullptr);
        ASSERT_NE(window, nullptr);
        window->show();
        window->setDeferDrawing(false);
        controller = fCast<MTimeEditController>(window->getController()->getOwner());
        ASSERT_NE(controller, nullptr);
        unit = fCast<PMasterTrackEditController>(controller->getActiveUnit());
        ASSERT_NE(unit, nullptr);
        for (int32_t i = 0; i < unit->countViews(); ++i) {
            if (auto* view = fCast<PTempoViewer>(unit->getView(i)))
                lane = view;
            if (auto* view = fCast<PSignatureView>(unit->getView(i)))
                signatureLane = view;
        }
        ASSERT_TRUE(lane && signatureLane);
        controller->getSnapState()->setValue(0); // points land where the mouse is
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        FMessenger::dispatchMessages();
        UOffscreen::deleteSharedBuffer();
        ui.setMessageSource(nullptr);
    }

    int32_t undoDepth() const { return root->getActionProcessor()->getUndoStack().getCount(); }
    std::string lastUndoTitle() const
    {
        GAction* action = root->getActionProcessor()->getUndoAction();
        return action ? action->getTitle().getText() : "";
    }
    Tempi tempi() const
    {
        Tempi found;
        MTempoTrackNode* node = track->getTempoNode();
        for (int32_t i = 0; i < node->countEvents(); ++i) {
            auto* event = static_cast<MTempoEvent*>(node->getEventAt(i));
            found.emplace_back(event->getStart(), event->getTempo(), event->getFunction());
        }
        return found;
    }
    MTempoEvent* tempoEvent(int32_t index) const
    {
        return fCast<MTempoEvent>(track->getTempoNode()->getEventAt(index));
    }
    std::vector<std::tuple<double, int32_t, int32_t>> bars() const
    {
        std::vector<std::tuple<double, int32_t, int32_t>> found;
        MDataNode* node = signatures->getNode();
        for (int32_t i = 0; i < node->countEvents(); ++i) {
            auto* event = fCast<MTimeSignatureEvent>(node->getEventAt(i));
            found.emplace_back(event->getStart(), event->getNumerator(), event->getDenominator());
        }
        return found;
    }
    MTimeSignatureEvent* signature(int32_t index) const
    {
        return fCast<MTimeSignatureEvent>(signatures->getNode()->getEventAt(index));
    }
    // The point of the lane at a time (seconds) and a tempo.
    UPoint at(double seconds, double bpm) const
    {
        int32_t x = 0;
        lane->timeToX(TTime(TTimeDomain::seconds(), seconds), x);
        return UPoint(x, lane->tempoToY(bpm));
    }
    // The point of the signature lane at a time in ticks.
    UPoint barPoint(double ticks) const { return UPoint(signatureLane->positionToX(ticks), 10); }
    bool drag(UView* view, UPoint from, const std::vector<UPoint>& through, int32_t keys = 0)
    {
        const bool result = rectedit::gesture(ui, input.modifiers, view, from, through, keys);
        FDependencies::flushDeferred();
        return result;
    }
    void useTool(GViewer* viewer, GTool* tool)
    {
        viewer->setTool(tool);
        tool->release();
    }
    int32_t sendEdit(CmObject* target, const char* name)
    {
        FRef<GAction> action = FRef<GAction>::adopt(new GAction("Edit", name));
        FMessage message(kActionExecute);
        message.setObject("Action", action.get(), false);
        const int32_t answer = target->handleMessage(message);
        // An action the lane recorded as performed is in the history already.
        if (answer > 0 && action->hasTarget() && !action->isReversible())
            root->getActionProcessor()->perform(action.get());
        FDependencies::flushDeferred();
        return answer;
    }

    rectedit::HeldInput input;
    UController ui;
    FRef<MRoot> root;
    MTempoTrackEvent* track = nullptr;
    MSignatureTrackEvent* signatures = nullptr;
    UWindow* window = nullptr;
    MTimeEditController* controller = nullptr;
    PMasterTrackEditController* unit = nullptr;
    PTempoViewer* lane = nullptr;
    PSignatureView* signatureLane = nullptr;
};

} // namespace tempotest
