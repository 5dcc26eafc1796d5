// PInspectorInfoView, the project window's inspector panel: the "Inspector View" component
// registered for the class of one object, with the open rows of its rack kept per class.
#pragma once

#include <memory>

#include "frame/base/fref.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/core/ubrush.h"

class FAttributes;

// Reference counted like every view; made by the project window. Retains the inspected object and
// the state store. Main thread.
class PInspectorInfoView : public UFrame {
    OX_ABSTRACT_CLASS(PInspectorInfoView, UFrame)
public:
    PInspectorInfoView(const URect& rect, FAttributes* stateStore);
    PInspectorInfoView(const PInspectorInfoView&) = delete;
    PInspectorInfoView& operator=(const PInspectorInfoView&) = delete;
    // Stores the rack state of the view shown.
    ~PInspectorInfoView() override;

    // A copy of the brush fills the panel; null: the panel is not filled.
    void setBackground(const UBrush* brush);
    bool draw(const URect& update) override;
    // Replaces the inspector view (none when no component is registered for the object's class).
    bool setObject(CmObject* object);
    CmObject* getObject() const { return object_.get(); }
    // A new store (a layout applied): the current view's rack opens as the store says.
    void setStateStore(FAttributes* store);
    UView* getInspectorView() const { return getFirstView(); }

    void storeRackState();
    void restoreRackState();

private:
    FRef<CmObject> object_;
    std::unique_ptr<UBrush> brush_;
    FRef<FAttributes> store_;
};
