// UWindow: the root view of every view tree shown on screen, bound to one window of the window
// layer: style and state, controller, owned windows, closing with a veto, activation, stored state,
// placement, minimising and maximising, tiling and cascading, and painting.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/base/fref.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/uview.h"

namespace platform {
class DrawSurface;
class WindowSystem;
}
class FAttributes;
class FMessage;
class FStream;
class UBitmap;
class UMenuBar;
class UOffscreen;
class USkinDelegate;
class UWindowShape;

// The frame thickness of a document window drawn by us: border on every side, caption on top.
bool getFrameBorders(URect& out);

// Reference counted: the creator's reference is handed to the window itself, which releases it in
// close. The desktop's plane lists the window without retaining it. Main thread only.
//
// The framework side of a window (handle, shown state, minimised and maximised placement, update
// area, pixels of the client area) is kept here. Once the frame has installed the window layer
// (setLayer), a document window is also a child window of the frame's client area on that layer:
// it follows the window's rectangle, visibility and stacking, shows the drawn frame and the client
// pixels, and brings the layer's input back to the window.
class UWindow : public UView {
    OX_ABSTRACT_CLASS(UWindow, UView)
public:
    // Style bits.
    static constexpr int32_t kResizable = 0x1;
    static constexpr int32_t kMaximizeBox = 0x4;
    static constexpr int32_t kMinimizeBox = 0x8;
    static constexpr int32_t kNoAutoFocus = 0x100;
    static constexpr int32_t kNoErase = 0x200;
    static constexpr int32_t kKeepPanelShown = 0x400;
    static constexpr int32_t kStoreSize = 0x1000;
    static constexpr int32_t kStoreLocation = 0x2000;
    static constexpr int32_t kDraggable = 0x8000;
    static constexpr int32_t kDoubleClickSwitches = 0x10000;
    static constexpr int32_t kKeepBrush = 0x20000;
    static constexpr int32_t kOwnModalDialog = 0x40000; // the program's own drawn dialogs (UDialogWindow)
    static constexpr int32_t kPopupKind = 0x10000000;
    static constexpr int32_t kFollowsOwner = 0x20000000;
    // State bits.
    static constexpr int32_t kDrawn = 0x1;
    static constexpr int32_t kMinimized = 0x2;
    static constexpr int32_t kMaximized = 0x4;
    static constexpr int32_t kOwnWindowList = 0x8;
    static constexpr int32_t kDeferred = 0x10;
    static constexpr int32_t kPlacementApplied = 0x20;
    // Most windows one tile or cascade arranges.
    static constexpr int32_t kMaxArranged = 128;

    UWindow();
    UWindow(const URect& sizeRect, int32_t style, const char* name);
    UWindow(const UWindow& other);
    ~UWindow() override;

    // The window behind a layer handle, or null: the one way from a handle to a window object.
    static UWindow* fromHandle(intptr_t handle);
    // Close requests are let through while a modal dialog runs (set by dialogs that allow it).
    static void setCloseDuringModal(bool allow);
    // Skips the screen check of setPosition (set around the moves of a drag).
    static void setPositionCheckSkipped(bool skip);
    // The window layer and the frame's client window that document windows become children of
    // (null: none; windows made before keep the layer they have). Set by the frame window.
    static void setLayer(platform::WindowSystem* system, intptr_t clientWindow);
    static platform::WindowSystem* getLayer();
    static intptr_t getLayerClient();
    // The frame's client area changed size: maximised windows fill it again, minimised ones line
    // up along its new bottom.
    static void layerClientChanged();
    // Shows a help topic; installed by the online help, which lives above this layer.
    using HelpShower = bool (*)(const char* topic);
    static void setHelpShower(HelpShower shower);

    void setController(USkinDelegate* controller);
    USkinDelegate* getController() const { return controller_; }
    // The settings section that keeps the window's place and size: by default the class of its base
    // view, or its own class; a window whose defaults are written before it exists names it.
    const char* getBaseViewName();
    void setSettingsName(const char* name) { settingsName_.assign(name); }
    int32_t getSettingsVersion() const { return 0; }
    bool isMinimized() const { return (state_ & kMinimized) != 0; }
    bool isMaximized() const { return (state_ & kMaximized) != 0; }
    int32_t getState() const { return state_; }
    void setDeferDrawing(bool defer);
    // State 0x20: show no longer applies the stored preferences "Size" and "Location".
    void markPlacementApplied() { state_ |= kPlacementApplied; }
    const char* getKey() const { return key_.getText(); }
    // The topic the window's help key (F1) shows; empty: the key does nothing.
    void setHelpTopic(const char* topic) { helpTopic_.assign(topic ? topic : ""); }
    const char* getHelpTopic() const { return helpTopic_.getText(); }

    virtual int32_t getStyle() const { return style_; }
    virtual bool paint(bool useOffscreen);
    virtual bool onCloseRequest();
    virtual bool canClose();
    // Asks, without closing, whether the window may close now: its own check, then its controller
    // (which may ask the user to save, and saves); false when either refuses.
    bool queryClose();
    virtual bool close();
    virtual bool onActivate();
    virtual bool onDeactivate();
    virtual bool showNextViewAt(const UPoint& where);
    virtual bool onMinimized(bool minimized);
    virtual bool onMaximized(bool maximized);
    virtual bool setPosition(const UPoint& where);
    virtual void getPosition(UPoint& out);
    virtual bool setClientSize(const UPoint& size);
    virtual void getClientSize(UPoint& out);
    virtual bool setSizeLimits(const URect& limits);
    virtual void getSizeLimits(URect& out) const { out = sizeLimits_; }
    virtual void setMaxSize(const URect& maxSize) { maxSize_ = maxSize; }
    virtual void getMaxSize(URect& out) const { out = maxSize_; }
    virtual void onBeforeCreate() {}
    virtual bool center();
    virtual void onEnterSizeMove();
    virtual void onExitSizeMove();
    virtual bool minimize(bool minimized);
    virtual bool maximize(bool maximized);
    virtual bool bringToFront();
    virtual bool isFrontWindow();
    virtual intptr_t getHWND() const { return hwnd_; }
    virtual void setBackgroundBrush(const UBrush& brush) { backgroundBrush_.assign(brush); }
    virtual UView* checkFocusView();
    virtual void setFocusView(UView* view) { focusView_ = view; }
    virtual bool addChildWindow(UWindow* window);
    virtual bool removeChildWindow(UWindow* window);
    UWindow* getOwnerWindow() const { return owner_; }
    // The window's own menu bar (one reference, released with the window), null when it has none.
    UMenuBar* getMenuBar() const { return menuBar_.get(); }
    void setMenuBar(UMenuBar* bar);
    // Message 1002 of a menu item with a negative tag that names this window (its Window menu
    // entry): the window comes to the front (1). 0 for anything else, which goes the usual way.
    int32_t handleMenuItemMessage(FMessage& message);
    const std::vector<UWindow*>& getChildWindows() const { return childWindows_; }
    // A null list means the owned windows; windows in `excluded` are left where they are.
    virtual bool tileWindows(bool horizontal, const std::vector<UWindow*>* windows,
                             const std::vector<UWindow*>* excluded);
    virtual bool cascadeWindows(const std::vector<UWindow*>* windows, const std::vector<UWindow*>* excluded);
    virtual bool writeState(FStream& stream);
    virtual bool readState(FStream& stream);
    virtual void setBaseViewName(const char* key) { key_.assign(key); }
    virtual bool drawWindow(const URect& update);
    virtual int32_t getCaptionHeight() const { return 20; }
    virtual bool isHWND(intptr_t handle) const { return hwnd_ != 0 && handle == hwnd_; }
    virtual bool isKindOfWindow(const char* className);
    // The same test by class object: this window or its first view is of that class.
    bool isKindOfWindow(const FClass& kind);
    virtual bool hitTest(const UPoint& where) const;
    virtual bool hasName(const char* name) const;
    // The window's outline (one reference held; applied now and after every resize). Null gives the
    // window its rectangle back.
    void setShape(UWindowShape* shape);
    UWindowShape* getShape() const { return shape_; }

    // Attributes "Position", "Size", "Minimized" and "Maximized", then the controller's object.
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

    // UView operations replaced at the root.
    int32_t handleMessage(FMessage& message) override;
    bool drawFrame(const URect& update) override;
    void setHilite(bool hilite) override;
    bool activate(bool active) override;
    bool invalidate(const URect& rect) override;
    using UView::invalidate;
    bool validate(const URect& rect) override;
    bool isDrawingDeferred() const override { return (state_ & kDeferred) != 0; }
    bool isVisible() const override { return (flags_ & kVisible) != 0; }
    bool show() override;
    bool hide() override;
    const UBrush& getBackgroundBrush() const { return backgroundBrush_; }
    bool onMouseDown(const UPoint& where) override;
    bool onMouseUp(const UPoint& where) override;
    bool onKeyDown(const UKeyCode& key) override;
    bool onKeyUp(const UKeyCode& key) override;
    void setName(const char* name) override;
    bool setSize(const URect& frame, bool invalidate) override;
    bool moved() override;
    // After a resize of the layer window: views follow, the window repaints through a buffer.
    void sizeChanged(const URect& oldClientRect) override;
    void updateSize() override;
    void updateClientRect() override;
    UView* getWindow() override { return this; }
    bool isAttached() const override { return hwnd_ != 0; }
    bool localToWindowOffset(UPoint& offset) const override;
    UDrawDevice* getDrawDevice(UPoint& offset) override;

    // Painting: the area waiting to be painted, in window coordinates (empty when none).
    const URect& getUpdateRect() const { return updateRect_; }
    bool beginPaint(URect& out);
    void endPaint();
    // The window's pixels (null without a layer window); the frame composites them.
    UBitmap* getPixels() const { return pixels_.get(); }

    // Layer side: the layer window's rectangle and its restored placement.
    const URect& getNormalRect() const { return normalRect_; }
    // The layer asks for a paint: the whole window is drawn and shown again.
    void paintForLayer();
    // The child window on the layer (0 while the window has none).
    intptr_t getLayerWindow() const { return layerWindow_; }
    // Screen position of the client area's origin while the layer shows the window.
    UPoint getScreenOrigin() const override;
    // The layer window's rectangle in the frame's client coordinates: the window's rectangle, or a
    // caption bar at the bottom of the client area while minimised.
    URect getLayerRect() const;
    // Copies the client pixels and the drawn frame to the layer window.
    void presentToLayer();
    // Draws the frame around the client area (border, caption, buttons) on the layer's surface;
    // document windows draw one, other windows none.
    virtual void drawLayerFrame(platform::DrawSurface& surface) { (void)surface; }

protected:
    // Gives the window a handle; done by the subclass that creates the layer window. With `child`,
    // and a layer installed, the window also gets its child window in the frame's client area.
    void createLayerWindow(bool child = false);
    // The same for a window that stands on the screen by itself: a top-level window of the layer,
    // owned by the frame, whose size rectangle is in screen coordinates.
    void createTopLevelLayerWindow();
    // Brings the layer window in step with the window's rectangle and visibility.
    void syncLayerWindow();
    void destroyLayerWindow();
    // The layer painted the window anew (its surface was made or exposed): all of it is drawn.

    // The client area that maximised windows fill and that tile and cascade use.
    static URect getArrangeArea();
    // The frame thickness: window size minus client size.
    UPoint frameSize() const;
    // Resizes the layer window to `rect` (in the size rectangle's coordinates) and re-reads it.
    void placeLayerWindow(const URect& rect);
    void reallocatePixels();

    USkinDelegate* controller_ = nullptr;
    intptr_t hwnd_ = 0;
    URect maxSize_;
    URect sizeLimits_;
    UBrush backgroundBrush_;
    CmCString key_;
    CmCString settingsName_;
    int32_t style_ = 0;
    UView* focusView_ = nullptr;
    int32_t state_ = 0;
    std::vector<UWindow*> childWindows_;
    UWindow* owner_ = nullptr;

private:
    int32_t tellController(FMessage& message);
    void attachToLayer();
    std::vector<UWindow*> arrangedWindows(const std::vector<UWindow*>* windows,
                                          const std::vector<UWindow*>* excluded) const;

    // Layer window.
    bool layerShown_ = false;
    URect layerRect_;  // the window rectangle while normal
    URect normalRect_; // the restored placement while minimised or maximised
    URect updateRect_;
    FRef<UBitmap> pixels_;
    UDrawDevice* paintDevice_ = nullptr;
    platform::WindowSystem* layer_ = nullptr; // borrowed from the frame, which outlives its windows
    intptr_t layerWindow_ = 0;
    bool layerTopLevel_ = false;
    FRef<UMenuBar> menuBar_; // one reference
    UWindowShape* shape_ = nullptr; // one reference
    CmCString helpTopic_;
    void releaseShape();
};
