// UDesktop: the root of all framework windows: the five window planes with their front windows,
// monitors and screen bounds, finding, collecting and closing windows, tiling and cascading.
#pragma once

#include <vector>

#include "frame/gui/core/uwindow.h"

class CmContainer;
class UWindowPlane;
namespace platform {
class WindowSystem;
}

// Created once by the platform controller (tests make their own) and owned by it; main thread.
// Its constructor publishes it as the process-wide desktop; its destructor withdraws it.
class UDesktop : public UWindow {
    OX_CLASS(UDesktop, UWindow)
public:
    enum Plane { kPopupPlane = 0, kModalPlane, kPanelPlane, kFullScreenPlane, kNormalPlane, kPlaneCount };
    // The code the desktop announces to its dependents when a window enters or leaves a plane.
    static constexpr int32_t kWindowsChanged = 1;

    // One display monitor as the layer reports it, in screen coordinates.
    struct Monitor {
        URect rect;
        URect workArea;
        bool primary = false;
    };
    using WindowTest = bool (*)(UWindow* window, const void* argument);

    UDesktop();
    UDesktop(const UDesktop& other);
    ~UDesktop() override;

    // The process-wide desktop, or null.
    static UDesktop* get();

    // The monitors the layer reports (first 16 kept); with none, one 1280 by 1024 monitor stands in.
    static void setMonitors(const std::vector<Monitor>& monitors);
    // Takes the monitors the window layer reports.
    static void readMonitors(platform::WindowSystem& system);
    // The client area of the frame window, (0, 0, width, height); the frame window sets it.
    static void setFrameClientSize(int32_t width, int32_t height);
    // Where the frame's client area starts on the screen; panels keep places relative to it.
    static void setFrameClientOrigin(const UPoint& screen);
    static UPoint getFrameClientOrigin();
    // Single-window mode: document windows are top-level windows on the screen.
    static void setSingleWindowMode(bool single);
    static bool isSingleWindowMode();

    int32_t countMonitors();
    int32_t getPrimaryMonitor();
    bool getMonitorRect(int32_t index, URect& out, bool workArea);
    int32_t getMonitorAt(const UPoint& screenPoint);
    static URect getScreenBounds();
    static URect getFrameClientRect();
    void centerRect(URect& rect);
    virtual void onDisplayChange() {}

    UWindowPlane* getPlane(int32_t index) const;
    UWindowPlane* getPopupPlane() const { return getPlane(kPopupPlane); }
    UWindowPlane* getModalPlane() const { return getPlane(kModalPlane); }
    UWindowPlane* getPanelPlane() const { return getPlane(kPanelPlane); }
    UWindowPlane* getFullScreenPlane() const { return getPlane(kFullScreenPlane); }
    UWindowPlane* getNormalPlane() const { return getPlane(kNormalPlane); }

    // The action dispatch asks these; null without a desktop. The setters stand in for a desktop
    // in tests of the dispatch: a set object answers before the planes (null clears it).
    static CmObject* getFrontPanel();
    static CmObject* getFrontWindow();
    static void setFrontPanel(CmObject* panel);
    static void setFrontWindow(CmObject* window);
    UWindow* getFrontModalWindow() const;
    UWindow* getFrontFullScreenWindow() const;
    UWindow* getFrontPanelWindow() const;
    UWindow* getFrontNormalWindow() const;
    UWindow* getBackPanel() const;
    void showPanels(bool hide);
    int32_t countWindows() const;

    // Entering and leaving planes. A window added goes to the head of its plane and gets the active
    // look; a window removed hands the activation to the next window of its plane.
    bool addToPlane(int32_t plane, UWindow* window);
    bool removeWindow(UWindow* window);
    // The plane a window class belongs to, or -1.
    static int32_t planeOf(const UWindow* window);
    // The active window is kept here, beside the planes; the controller reads and changes it
    // through its site. setActiveWindow is the entry for windows: it goes through the controller
    // (focus) when one exists; storeActiveWindow only keeps it and gives it the active look.
    UWindow* getActiveWindow() const { return activeWindow_; }
    void setActiveWindow(UWindow* window, bool active);
    void storeActiveWindow(UWindow* window, bool active);

    UWindow* findWindowBy(WindowTest test, const void* argument) const;
    UWindow* findWindowByHWND(intptr_t handle) const;
    UWindow* findWindowWithName(const char* name) const;
    UWindow* findWindowByName(const char* name) const;
    UWindow* findWindowForModel(USkinDelegate* controller) const;
    UWindow* findWindow(const char* className, CmObject* model) const;
    // The same by class object, for a class the caller knows: findWindow<PPoolWindow>(pool).
    UWindow* findWindow(const FClass& kind, CmObject* model) const;
    template <class T>
    UWindow* findWindow(CmObject* model) const
    {
        return findWindow(T::classObject(), model);
    }
    UWindow* findWindowForModels(const char* className, CmObject* models) const;
    void collectWindowsForModel(const char* className, CmContainer& into, CmObject* model) const;
    void collectWindowsForModels(const char* className, CmContainer& into, CmObject* models) const;
    void collectWindows(const char* className, CmContainer& into) const;
    void collectWindowsByController(const char* className, CmContainer& into) const;
    UWindow* findViewAt(const UPoint& screenPoint) const;

    bool closeWindowsOfClass(const char* className);
    bool closeAllWindows();
    bool isClosingAll() const { return closingAll_; }

    int32_t handleMessage(FMessage& message) override;
    void updateSize() override;
    void updateClientRect() override;
    void collectViews(const char* className, CmContainer& into) override;
    bool close() override { return true; }
    bool tileWindows(bool horizontal, const std::vector<UWindow*>* windows,
                     const std::vector<UWindow*>* excluded) override;
    bool cascadeWindows(const std::vector<UWindow*>* windows, const std::vector<UWindow*>* excluded) override;
    virtual void onDesktopHook() {}

private:
    // Every window, planes 0 to 4, front to back.
    std::vector<UWindow*> allWindows() const;
    // The windows that pass the test (every window without one) and answer the model comparison.
    UWindow* findForModel(WindowTest test, const void* kind, const char* attribute, CmObject* model,
                          CmContainer* collect) const;

    int32_t monitorCount_ = 1;
    UWindow* activeWindow_ = nullptr;
    bool closingAll_ = false;
};

// A rectangle with a number; registered for the stored forms that name it. Not shared; any thread
// that owns one.
class USubView : public CmObject {
    OX_CLASS(USubView, CmObject)
public:
    USubView() = default;
    USubView(int32_t value, const URect& rect) : rect_(rect), value_(value) {}
    USubView(const USubView&) = default;
    int32_t getValue() const { return value_; }
    void setValue(int32_t value) { value_ = value; }
    URect& getRect() { return rect_; }

private:
    URect rect_;
    int32_t value_ = 0;
};
