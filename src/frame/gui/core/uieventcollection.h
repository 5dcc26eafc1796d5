// UIEventCollection, UIEventHandler and UAnimationExecutor: the animations a skin attaches to a view
// for mouse-over, mouse-out, press, release and switch events, started and stopped as they happen.
#pragma once

#include <cstdint>
#include <map>

#include "frame/base/cmobject.h"
#include "frame/base/fref.h"
#include "frame/gui/core/upoint.h"

class UAnimatedBitmap;
class UAnimation;
class UIEventEntry;
class UView;

// One handler per event of a view; owned by the entry it is stored in. Main thread.
class UIEventHandler : public CmObject {
    OX_CLASS(UIEventHandler, CmObject)
public:
    UIEventHandler() = default;
    UIEventHandler(const UIEventHandler& other) : CmObject(other), entry_(other.entry_) {}

    virtual void start() {}
    virtual void stop(bool immediate) { (void)immediate; }
    // The handler has finished: its entry runs nothing any more.
    virtual void detach();
    void setEntry(UIEventEntry* entry) { entry_ = entry; }
    UIEventEntry* getEntry() const { return entry_; }

private:
    UIEventEntry* entry_ = nullptr; // not retained
};

// Runs an animation on an animated bitmap and hears its end. Holds one reference to each: a view's
// handlers go only when its base class ends, after the view has let its own pictures go.
class UAnimationExecutor : public UIEventHandler {
    OX_CLASS(UAnimationExecutor, UIEventHandler)
public:
    UAnimationExecutor();
    UAnimationExecutor(UAnimation* animation, UAnimatedBitmap* bitmap);
    UAnimationExecutor(const UAnimationExecutor& other);
    ~UAnimationExecutor() override;

    void start() override;
    void stop(bool immediate) override;
    void update(CmObject* sender, int32_t code) override;
    UAnimation* getAnimation() const { return animation_.get(); }

private:
    FRef<UAnimation> animation_;
    FRef<UAnimatedBitmap> bitmap_; // one reference
};

// The six handlers of one view and the one of them that runs. Owned by the collection.
class UIEventEntry : public CmObject {
    OX_ABSTRACT_CLASS(UIEventEntry, CmObject)
public:
    static constexpr int32_t kEventCount = 6;
    UIEventEntry() = default;
    ~UIEventEntry() override;

    UIEventHandler* handlers[kEventCount] = {};
    UIEventHandler* running = nullptr;

    // Starts the handler of the event (stopping another at once), or lets the running one finish
    // its cycle when the event has none (index -1: none).
    void run(int32_t index);
    void stopRunningGracefully();
};

// The one collection of the run (getInstance). Main thread.
class UIEventCollection : public CmObject {
    OX_CLASS(UIEventCollection, CmObject)
public:
    enum Event { kMouseOver = 0, kMouseOut, kMouseDown, kMouseUp, kSwitchOn, kSwitchOff };
    // The names skins use, by event index.
    static const char* const kEventNames[UIEventEntry::kEventCount];
    static int32_t findEventIndex(const char* name);

    UIEventCollection() = default;
    UIEventCollection(const UIEventCollection&);
    ~UIEventCollection() override;

    static UIEventCollection* getInstance();
    // The instance while it exists, null before its first use and after its end at exit.
    static UIEventCollection* peekInstance();

    // Takes ownership of the handler (null empties the slot); the slot's old handler is released.
    void setHandler(UView* view, int32_t index, UIEventHandler* handler);
    void removeView(UView* view);
    bool trigger(UView* view, int32_t index);
    bool hasHandlers(UView* view) const { return entries_.count(view) != 0; }
    UIEventHandler* getHandler(UView* view, int32_t index) const;
    UIEventEntry* findEntry(UView* parent, const UPoint& where) const;
    UIEventEntry* getEntry(UView* view) const;
    void mouseMoved(UView* view, const UPoint& where);
    void mouseDown(UView* view, const UPoint& where);
    void mouseUp(UView* view, const UPoint& where);
    UView* getHoverView() const { return hoverView_; }

private:
    bool blockedByModal(UView* view) const;

    std::map<UView*, UIEventEntry*> entries_; // entries owned
    UView* hoverView_ = nullptr;
    UIEventEntry* hoverEntry_ = nullptr;
};
