// MPartController: the event controller of parts: the name, start, end, length, offset, mute and
// lock fields of info lines and inspectors, each edit an undoable command (mute a direct change).
#pragma once

#include <cstdint>

#include "engine/meventcontroller.h"
#include "frame/base/fref.h"

class MContext;
class MPartEvent;
class UValue;

// Reference-counted like every event controller; kept by its part's "Ctrl" attribute. The view
// that binds it sets the part's context (setKind) before it asks for values, and keeps the context
// alive while bound. Main thread.
class MPartController : public MEventController {
    OX_CLASS(MPartController, MEventController)
public:
    static constexpr int32_t kParameterCount = 7;
    // The tags the values report with; refresh takes them too, or kRefreshAll.
    enum Tag : int32_t { kName = 1000, kStart, kEnd, kLength, kOffset, kMuted, kLocked };
    static constexpr int32_t kRefreshAll = 567;

    MPartController() = default;
    explicit MPartController(MPartEvent* part);
    // The copy makes its own values when asked.
    MPartController(const MPartController& other);
    ~MPartController() override;

    // The "EventController" component for parts; for the start-up initialiser.
    static bool registerComponent();

    int32_t countParameters() const override { return kParameterCount; }
    const char* getParameterTitle(int32_t index) const override;
    UView* createParameterView(int32_t index) override;
    // "name", "start", "end", "length", "offset", "muted", "locked" (exactly); made on first use.
    // The start and end are time values (TTimeValue), the others UValues.
    CmObject* getValueObject(const char* name);
    // The value of the name when it is a UValue.
    UValue* getValue(const char* name) override;

    // The context's node (or its root while the node changed): every value again. A value: its
    // command.
    void update(CmObject* sender, int32_t code) override;
    // Fills the value of a tag (kRefreshAll: every value) from the part.
    void refresh(int32_t code);

    MContext* getContext() const { return reinterpret_cast<MContext*>(getKind()); }
    MEvent* getPart() const { return getOwnerEvent(); }

private:
    FShared* makeValue(int32_t row);
    void fill(int32_t row, bool trackLocked);
    void editName();
    void editStart();
    void editEnd();
    void editLength();
    void editOffset();
    void editLocks();

    FRef<FShared> values_[kParameterCount];
};
