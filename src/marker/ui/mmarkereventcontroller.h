// MMarkerEventController: the event controller of markers: name, number, start and, for range
// markers, end and length, for info lines and inspectors; each edit an undoable command.
#pragma once

#include <cstdint>

#include "engine/meventcontroller.h"
#include "frame/base/fref.h"

class MContext;
class MMarkerEvent;
class UValue;

// Reference-counted like every event controller; kept by its marker's "Ctrl" attribute. The view
// that binds it sets the marker's context (setKind) before it asks for values. Main thread.
class MMarkerEventController : public MEventController {
    OX_CLASS(MMarkerEventController, MEventController)
public:
    enum Tag : int32_t { kName = 1000, kId, kStart, kEnd, kLength };

    MMarkerEventController() = default;
    explicit MMarkerEventController(MMarkerEvent* marker);
    MMarkerEventController(const MMarkerEventController& other);
    ~MMarkerEventController() override;

    // The "EventController" component for markers; for the start-up initialiser.
    static bool registerComponent();

    // Three for a point event (name, number, start), five for a range marker.
    int32_t countParameters() const override;
    const char* getParameterTitle(int32_t index) const override;
    UView* createParameterView(int32_t index) override;
    // "name", "id", "start", and for range markers "end" and "length"; made on first use. The
    // start and end are time values (TTimeValue), the others UValues.
    CmObject* getValueObject(const char* name);
    // The value of the name when it is a UValue.
    UValue* getValue(const char* name) override;
    // The context's node (or its root while the node changed): every value again. A value: its
    // command.
    void update(CmObject* sender, int32_t code) override;

    MMarkerEvent* getMarker() const;
    MContext* getContext() const { return reinterpret_cast<MContext*>(getKind()); }

private:
    enum Slot { kStartSlot, kEndSlot, kLengthSlot, kIdSlot, kNameSlot, kSlotCount };
    void fill(int32_t slot);
    void editStart();
    void editEnd();
    void editLength();
    void editId();
    void editName();

    FRef<FShared> values_[kSlotCount];
};
