// MTimeView, the editing view of a time-based editor: a viewer over a list of edit contexts, whose
// events it shows along the time axis.
#pragma once

#include <vector>

#include "frame/base/fref.h"
#include "frame/graphed/edit/gview.h"

class MContext;

// Lives in its window's view tree; holds one reference to each of its contexts. Main thread.
class MTimeView : public GViewer {
    OX_CLASS(MTimeView, GViewer)
public:
    MTimeView() = default;
    MTimeView(const URect& rect, CmObject* model) : GViewer(rect, model) {}
    MTimeView(const MTimeView& other) = default;

    // Retains the context; the first one added is the current context.
    void addContext(MContext* context);
    int32_t countContexts() const { return int32_t(contexts_.size()); }
    MContext* getContextAt(int32_t index) const;
    // The current context (the first), null without one.
    MContext* getContext() const { return getContextAt(0); }

private:
    std::vector<FRef<MContext>> contexts_;
};
