// MEventController: the base of the controllers that views attach to an event: the skin delegate
// of the event and the list of its editable parameters.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"
#include "frame/base/uskindelegate.h"

class CmContainer;
class FAttributes;
class MEvent;
class UView;

// Reference-counted; held by its event's temporary attribute "Ctrl" (or by whoever made it for
// several events); bound by views through the delegate. Main thread.
class MEventController : public FShared, public USkinDelegate {
    OX_CLASS(MEventController, FShared)
public:
    MEventController() : owned_(1) {}
    MEventController(MEvent* owner, intptr_t contextWord) : owner_(owner), contextWord_(contextWord) {}
    MEventController(const MEventController& other) = default;

    virtual void resetState(CmObject* parentView);
    virtual void setKind(intptr_t word);
    virtual void setTarget(CmContainer* target, CmObject* context);
    virtual int32_t countParameters() const;
    virtual const char* getParameterTitle(int32_t index) const;
    virtual UView* createParameterView(int32_t index);
    virtual bool storeState(FAttributes& attributes);
    virtual bool restoreState(FAttributes& attributes);

    void retainDelegate() override;
    // The last unbinding removes the controller from its owner (which releases it).
    void releaseDelegate() override;
    CmObject* getOwner() override { return this; }
    // Only the count of a release, for subclasses that keep the controller attached.
    void releaseDelegateCount() { --delegateReferences_; }
    // "Reset State" with "Parent": resetState; 1. Others 0.
    int32_t handleMessage(FMessage& message) override;
    UValue* getValue(const char* name) override;

    // The event's controller in its "Ctrl" attribute; when it has none, one is made through the
    // "EventController" component of the event's class and kept there. Null when there is none.
    static MEventController* findFor(MEvent* event);

    MEvent* getOwnerEvent() const { return owner_; }
    intptr_t getKind() const { return contextWord_; }
    CmContainer* getTarget() const { return target_; }
    CmObject* getTargetContext() const { return targetContext_; }
    int16_t getDelegateReferences() const { return delegateReferences_; }

private:
    MEvent* owner_ = nullptr;   // not counted
    intptr_t contextWord_ = 0;  // pointer-sized: the views keep a context in it
    CmContainer* target_ = nullptr;
    CmObject* targetContext_ = nullptr;
    [[maybe_unused]] uint8_t owned_ = 0; // made by the default constructor for several events
    int16_t delegateReferences_ = 0;
};
