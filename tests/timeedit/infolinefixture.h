// Notes with an info-line controller, a multi-note controller and an inspector registered for
// their class, and a test editor whose frame has a real info line: for the info line and
// inspector tests.
#pragma once


#include "collect/cmcontainer.h"
#include "engine/mcontext.h"
#include "engine/meventcontroller.h"
#include "frame/base/fclass.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/utextdisplay.h"
#include "frame/gui/skinned/uexpandableview.h"
#include "frame/gui/skinned/urowcolumn.h"
#include "timeedit/editors/mlockvalue.h"
#include "timeedit/editors/mrelativetimevalue.h"
#include "timeedit/editors/pinfoview.h"
#include "timeframefixture.h"

// A note of its own class, so that components can be registered for it by its name.
class InfoNote : public TestNote {
    OX_CLASS(InfoNote, MEvent)
public:
    using TestNote::TestNote;
};

// Its class object, unregistered; defined here for every test that uses the fixture.
inline const FClass& InfoNote::classObject()
{
    static FClass object(&InfoNote::Super::classObject());
    return object;
}

// Fields: "Length" (a relative time that sets the note's length), "Lock" (its lock mask) and
// "Hidden" (no field). Counts the changes it hears from others than its values.
class InfoNoteController : public MEventController {
public:
    explicit InfoNoteController(MEvent* note) : MEventController(note, 0) {}
    int32_t countParameters() const override { return 3; }
    const char* getParameterTitle(int32_t index) const override
    {
        static const char* const titles[] = {"Length", "Lock", "Hidden"};
        return index >= 0 && index < 3 ? titles[index] : nullptr;
    }
    UView* createParameterView(int32_t index) override
    {
        MEvent* note = getOwnerEvent();
        auto* context = reinterpret_cast<MContext*>(getKind());
        FRef<UValue> value;
        if (index == 0) {
            auto length = fAdopt(new MRelativeTimeValue(note, context, MRelativeTimeValue::kFromStart, false));
            length->setRawValue(note->getLength());
            value = length;
        } else if (index == 1) {
            auto lock = fAdopt(new MLockValue(true));
            lock->setFromEvent(note);
            value = lock;
        } else {
            return nullptr;
        }
        value->setTarget(this, index + 1);
        return new UTextDisplay(URect(0, 0, 60, 20), 0, value.get(), nullptr, 0);
    }
    void update(CmObject* sender, int32_t code) override
    {
        auto* value = fCast<UValue>(sender);
        if (!value || value->getTarget() != this) {
            ++othersHeard;
            return;
        }
        if (auto* length = fCast<MRelativeTimeValue>(value))
            getOwnerEvent()->setLength(length->getRawValue());
        else if (value->getTag() == 2)
            getOwnerEvent()->setFlag(MEvent::kPositionLocked, (value->getValue() & 1) != 0);
        (void)code;
    }
    int othersHeard = 0;
};

// One field: how many notes are selected.
class MultiInfoController : public MEventController {
public:
    int32_t countParameters() const override { return 1; }
    const char* getParameterTitle(int32_t) const override { return "Notes"; }
    UView* createParameterView(int32_t) override
    {
        auto count = fAdopt(new UIntValue(0, 1000));
        count->setValue(getTarget() ? getTarget()->getCount() : 0);
        return new UTextDisplay(URect(0, 0, 60, 20), 0, count.get(), nullptr, 0);
    }
};

// An inspector of three rack rows, each holding a box.
inline CmObject* makeNoteInspector(CmObject*, void*)
{
    auto* inspector = new UView(URect(0, 0, 200, 300), "Note Inspector");
    auto* rack = new URackView(URect(0, 0, 200, 60));
    for (int32_t row = 0; row < 3; ++row) {
        static const char* const titles[] = {"Note", "Channel", "Lock"};
        auto* section = new UExpandableView(URect(0, 0, 200, 20), UExpandableView::kTitle, titles[row], nullptr, nullptr,
                                            UPoint(-1, -1));
        static const char* const names[] = {"Note Row", "Channel Row", "Lock Row"};
        section->setContent(new ULabel(URect(0, 0, 200, 40), names[row], ULabel::kAlignLeft, 0));
        rack->addView(section);
    }
    inspector->addView(rack);
    return inspector;
}

inline void registerInfoNoteComponents()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    FComponentRegistry* registry = FComponentRegistry::get();
    registry->addComponent("EventController", "InfoNote", 1, [](void* object) -> CmObject* {
        auto* note = dynamic_cast<MEvent*>(static_cast<CmObject*>(object));
        return note ? new InfoNoteController(note) : nullptr;
    });
    registry->addComponent("MultiEventController", "InfoNote", 1, [](void*) -> CmObject* { return new MultiInfoController; });
    registry->addViewComponent("InfoNote", "Inspector View", "Note Inspector", makeNoteInspector);
}

// The test editor with a selection info line in its frame.
class InfoFrameController : public TestFrameController {
public:
    UView* createInfoView(const URect& rect) override { return new PSelectionInfoView(rect); }
};
