// USkinGroupFactory: builds the pages of a skin's group view from its "group" elements when they are
// first shown, bound to the group view's delegate first and to the page's own second.
#pragma once

#include "frame/gui/skinned/ugroup.h"

class UIElement;
class USkinDelegateChain;

// Owned by the page it serves (the page holds the one reference). Neither delegate is retained: the
// page owns the factory, and the view's delegate outlives the views built for it. Main thread.
class USkinGroupFactory : public UGroupContentMaker {
    OX_CLASS(USkinGroupFactory, UGroupContentMaker)
public:
    explicit USkinGroupFactory(USkinDelegate* delegate = nullptr);
    // A copy serves the same view's delegate and no page yet.
    USkinGroupFactory(const USkinGroupFactory& other);
    USkinGroupFactory& operator=(const USkinGroupFactory&) = delete;
    ~USkinGroupFactory() override;

    // The page's own delegate answers after the group view's.
    void setPage(UGroup* page);
    UGroup* getPage() const { return page_; }
    // The skin's group of that name (one reference for the caller); null when the skin has none.
    UView* createView(const char* name, USkinDelegate* delegate) override;

private:
    USkinDelegate* viewDelegate_;
    USkinDelegateChain* delegates_;
    UGroup* page_ = nullptr;
};

// Gives a page the group element's title (its name when it has none), style and size limits, and
// shows it.
void uiApplyGroupElement(const UIElement* group, UGroup* page);
