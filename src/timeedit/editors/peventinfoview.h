// PEventInfoView, the info line's row of labelled fields for the selected events, built from the
// event controller registered for their class.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/base/fref.h"
#include "frame/gui/core/uview.h"
#include "transport/ttimedomain.h"

class GSelection;
class MContext;
class MEditContextOwner;
class MEventController;
class MEvent;

// Owned by the info line and rebuilt with every new selection. Owns its controller; for a single
// event it also keeps that event until the controller has gone. Main thread.
class PEventInfoView : public UView {
    OX_ABSTRACT_CLASS(PEventInfoView, UView)
public:
    static constexpr int32_t kFieldWidth = 75;
    static constexpr int32_t kNarrowFieldWidth = 50;
    static constexpr uint16_t kNoController = 0x1;

    // One event: the "EventController" component of its class, in the context that holds it.
    // Several: the "MultiEventController" component of their common class.
    PEventInfoView(const URect& rect, GSelection* selection, MEditContextOwner* owner);
    PEventInfoView(const PEventInfoView&) = delete;
    PEventInfoView& operator=(const PEventInfoView&) = delete;
    ~PEventInfoView() override;

    // Time and relative time fields show their text in the domain.
    void setTimeDomain(const TTimeDomain& domain);
    // Changes of the root, its tempo or its signature reach the relative time fields and the
    // controller; others are ignored.
    void update(CmObject* sender, int32_t code) override;
    bool draw(const URect& update) override;

    // Places the field after the last one and adds it.
    void addField(UView* view, bool narrow);
    void addLabel(const char* text) { labels_.emplace_back(text ? text : ""); }
    URect nextFieldRect();

    bool hasNoController() const { return (infoFlags_ & kNoController) != 0; }
    MEventController* getController() const { return controller_.get(); }
    // The context a single event's controller edits in (null for several events).
    MContext* getControllerContext() const { return context_; }
    const std::vector<std::string>& getLabels() const { return labels_; }
    const TTimeDomain& getTimeDomain() const { return domain_; }
    // Once per run: the width of a seconds field in the info line's font, never below 75.
    static int32_t getTimeFieldWidth(UView* view);

private:
    TTimeDomain domain_;
    std::vector<std::string> labels_;  // one per parameter, in parameter order
    std::vector<int32_t> fieldParameter_; // the parameter of each field, in child order
    CmObject* root_ = nullptr;           // the project's root, not retained
    MContext* context_ = nullptr;        // the single event's context, not retained
    FRef<CmObject> heldEvent_;           // the single event, kept for its controller
    FRef<MEventController> controller_;
    uint16_t infoFlags_ = 0;
    URect nextRect_;
    bool fieldPlaced_ = false;
};
