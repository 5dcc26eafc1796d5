// UBaseView: the root content view of a window, which outlives its windows and can move between
// kinds of window, keeping its limits, name, key and controller.
#pragma once

#include <functional>

#include "frame/gui/core/uview.h"

class USkinDelegate;
class UWindow;

// Created by the skin or an editor, which owns it while it lies outside a window; inside a window
// the window's view tree holds it. Main thread.
class UBaseView : public UView {
    OX_CLASS(UBaseView, UView)
public:
    // Window kinds.
    static constexpr int32_t kNoWindow = 0;
    static constexpr int32_t kDocWindow = 1;
    static constexpr int32_t kPanel = 2;
    static constexpr int32_t kPopup = 3;
    static constexpr int32_t kStoredKind = 4;
    static constexpr int32_t kDialog = 5;
    static constexpr int32_t kAlwaysOnTopTag = 111000;

    // Makes a window of a kind (rectangle, window style, name), handing its one reference to the
    // window. Panels, popup windows and dialogs are the controls' classes: they register here.
    using WindowMaker = std::function<UWindow*(const URect&, int32_t, const char*)>;
    static void setWindowMaker(int32_t kind, WindowMaker maker);

    UBaseView();
    UBaseView(const URect& sizeRect, int32_t windowStyle, const char* name);
    UBaseView(const UBaseView& other);
    ~UBaseView() override;

    int32_t getFlags() const { return flags_ & 0xff; }
    bool isSwitchable() const { return switchable_ > 0; }
    UWindow* getWindowIfBase();
    bool bringWindowToFront();
    bool setPosition(const UPoint& where);
    void getPosition(UPoint& out);
    bool setContentSize(const UPoint& size);
    void getContentSize(UPoint& out);
    void setSizeLimits(const URect& limits);
    void setMaxSize(const URect& maxSize);
    void setPlacementApplied(bool applied);
    const char* getKey() const { return key_.getText(); }
    void setController(USkinDelegate* controller);
    USkinDelegate* getController() const { return controller_; }
    bool showNextContentView();

    virtual bool restoreState(int32_t kind, bool centre);
    virtual bool closeWindow();
    virtual void setWindowKey(const char* key);

    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;
    int32_t handleMessage(FMessage& message) override;
    bool show() override;
    bool hide() override;
    void setName(const char* name) override;
    void attached(UView* parent) override;

private:
    // Takes the view out of its window, keeping the window's place in its size rectangle.
    void leaveWindow();

    int32_t windowStyle_ = 0;
    int32_t flags_ = 0;
    int32_t switchable_ = 0;
    CmCString key_;
    USkinDelegate* controller_ = nullptr;
    URect maxSize_;
    URect sizeLimits_;
    bool positioned_ = false;
};
