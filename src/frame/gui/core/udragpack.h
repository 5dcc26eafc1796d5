// UDragPack: the data and the state of one drag-and-drop operation (the dragged objects, or the
// file list and text another program offers), and the tracking that hands it to the views under
// the pointer; with the interfaces of drag images and of the keys that copy or constrain.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/base/cmobject.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/core/urect.h"
#include "frame/gui/core/uscroller.h"
#include "platform/window/dropdata.h"

class UDragPack;
class UView;

// A drag image over target views; owned by the package it is given to.
class UDragFeedback {
public:
    virtual ~UDragFeedback() = default;
    virtual void show(UDragPack& pack, UView* target) = 0;
    virtual void hide(UDragPack& pack, UView* target) = 0;
    virtual void move(UDragPack& pack, UView* target, const UPoint& screen) = 0;
};

// Decides from the modifier bits (1 Shift, 2 Alt, 4 Ctrl) whether a drag inside its source copies
// and whether it keeps to one axis; owned by the package it is given to.
class UDragKeyPolicy {
public:
    virtual ~UDragKeyPolicy() = default;
    virtual bool wantsCopy(int32_t modifiers) = 0;
    virtual bool wantsConstraint(int32_t modifiers) = 0;
};

// What another program offers in a drag: file addresses ("file:" URIs) and text.
using UDropOffer = platform::DropData;

// Reference counted. A drag started here lives on its starter's stack for the drag; a drag from
// another program is made on the heap by the window layer's drop handling and released when the
// pointer leaves or drops. One drag at a time (the current package); main thread only.
class UDragPack : public FShared {
    OX_CLASS(UDragPack, FShared)
public:
    // Constructor flags.
    static constexpr int32_t kConstrainable = 0x1;
    static constexpr int32_t kConstrainable2 = 0x2;
    static constexpr int32_t kAlwaysConstrained = 0x4;
    static constexpr int32_t kCopyInSource = 0x8;
    // State bits.
    static constexpr int32_t kIncoming = 0x1;
    static constexpr int32_t kHoldX = 0x4;
    static constexpr int32_t kHoldY = 0x10;
    static constexpr int32_t kAccepted = 0x20;
    static constexpr int32_t kFeedbackShown = 0x40;
    // Kinds of data.
    static constexpr int32_t kPathData = 0;
    static constexpr int32_t kFileTypeData = 1;
    static constexpr int32_t kObjectData = 2;
    // Drop results.
    static constexpr int32_t kNotDropped = 0;
    static constexpr int32_t kMoved = 1;
    static constexpr int32_t kCopied = 2;

    UDragPack();
    // A drag from a view of this program; the package takes over the object (may be null).
    UDragPack(CmObject* object, UView* source, int32_t flags);
    // A drag from another program.
    explicit UDragPack(const UDropOffer& offer);
    UDragPack(const UDragPack& other);
    UDragPack& operator=(const UDragPack&) = delete;
    ~UDragPack() override;

    static UDragPack* getCurrent();

    // Items: the package takes over the caller's reference.
    virtual bool addItem(CmObject* object);
    // Releases every item and its conversions (a viewer refills a pack for other targets).
    void removeAllItems();
    virtual int32_t countItems() const;
    // A new object for the caller (kind 0: an FNPath; kind 2: an object of the class), or null.
    virtual CmObject* getData(int32_t kind, int32_t index, const char* className);
    // The item (or its conversion, kept by the package) of the class, or null; not retained.
    CmObject* getObject(int32_t index, const char* className);
    virtual bool canGetData(int32_t kind, int32_t index, const char* extension, const char* className);

    bool setFeedbackRect(const URect& rect);
    const URect& getFeedbackRect() const { return feedbackRect_; }
    const UPoint& getGrabOffset() const { return grabOffset_; }
    const UPoint& getPosition() const { return position_; }
    const UPoint& getStartPoint() const { return startPoint_; }
    void setFeedback(UDragFeedback* feedback);
    UDragFeedback* getFeedback() const { return feedback_; }
    // The drag image: the feedback object, or without one the default frame (a dotted outline of
    // the feedback rectangle's size at the pointer, drawn reversibly over the program's window
    // there). Removing destroys the feedback object and shows the default frame when it had been
    // shown.
    void showFeedback();
    void hideFeedback();
    void removeFeedback();
    bool isFeedbackShown() const { return (flags_ & kFeedbackShown) != 0; }
    // Where the default frame stands now, in screen coordinates (empty while it is not drawn).
    URect getDefaultFrame() const;
    void setKeyPolicy(UDragKeyPolicy* policy);
    bool wantsCopy(int32_t modifiers) const;
    bool wantsConstraint(int32_t modifiers) const;
    bool isSource(const UView* view) const { return view && view == source_; }
    bool isIncoming() const { return (flags_ & kIncoming) != 0; }
    bool isAccepted() const { return (flags_ & kAccepted) != 0; }
    UView* getTarget() const { return target_; }
    UView* getWindow() const { return window_; }
    int32_t getFlags() const { return flags_; }
    void setDropResult(int32_t result) { dropResult_ = result; }
    int32_t getDropResult() const { return dropResult_; }

    // The pointer entered a window of the program (a reference is taken until leave or drop).
    void enterWindow(UView* window);
    // The pointer moved over the window (screen coordinates): the view under it hears of the drag.
    void dragOver(const UPoint& screen);
    // What a drop here would do: kNotDropped, kMoved (inside the source without the copy keys) or
    // kCopied.
    int32_t getEffect(int32_t modifiers) const;
    // The pointer left the window: the target hears it, and the reference of enterWindow goes.
    void dragLeave();
    // The button was let go at the point: the target takes the data; the result is its answer.
    int32_t drop(const UPoint& screen);
    // Another program dropped its offer at a screen point: the view there takes it like a drop
    // from inside the program. The answer is the drop result.
    static int32_t dropFromOutside(const UDropOffer& offer, const UPoint& screen);
    // Runs the drag of a package made here: the pointer is followed over the program's windows
    // until the buttons are let go; the answer is what the view that took the drop reported.
    int32_t doDragDrop();

    int32_t handleMessage(FMessage& message) override;

private:
    void findTarget(UView* view, const UPoint& point);
    void showTargetFeedback();
    void hideTargetFeedback();
    CmObject* pathAt(int32_t index) const;
    platform::DropData outsideData() const;
    void drawDefaultFrame();

    std::vector<CmObject*> items_;     // one reference each
    std::vector<CmObject*> converted_; // conversions kept for getObject, one reference each
    UDragFeedback* feedback_ = nullptr;
    UDragKeyPolicy* keyPolicy_ = nullptr;
    URect feedbackRect_{0, 0, 20, 20};
    UView* frameWindow_ = nullptr; // the window the default frame is drawn on, while drawn
    URect frameRect_;              // the default frame in that window's coordinates
    UPoint position_;
    UPoint clickPosition_;
    UPoint grabOffset_;
    UPoint startPoint_;
    UView* target_ = nullptr;
    UView* source_ = nullptr;
    UView* window_ = nullptr;
    UScroller scroller_{20};
    int32_t flags_ = 0;
    int32_t dropResult_ = 0;
    UDropOffer offer_;
    bool current_ = false;
};
