// The interfaces through which a plug-in shows its editor: its own view in a native child window,
// the view factory and controller behind a skin description, the description itself and the
// plug-in's parameter list (its initialisation is in cmpluginterface.h).
#pragma once

// Header-only on purpose, like cmhostinterfaces.h: plug-in modules include it without linking us.

#include <cstdint>

#include "frame/base/cmhostinterfaces.h"

// Objects die by their own release, never through an interface pointer.
#define CM_INTERFACE_END(Name)                                                                     \
protected:                                                                                         \
    ~Name() = default;

// The native child window handed to a plug-in's view: the X11 display (a `Display*`, null on a
// display without native windows) and the window id on it. Valid from `attached` to `removed`.
struct CmPlugWindow {
    void* display;
    uintptr_t window;
};

// A plug-in's own editor view. Keys: 0 means the plug-in took the key.
struct CmPlugViewInterface : IUnknown {
    virtual int32_t attached(const CmPlugWindow* window) = 0;
    virtual int32_t removed() = 0;
    virtual int32_t onIdle() = 0;
    virtual int32_t onWheel(float distance) = 0;
    virtual int32_t onKeyDown(uint8_t character, uint8_t virtualKey, uint8_t modifiers) = 0;
    // Left, top, right, bottom of the view's rectangle.
    virtual int32_t onSize(const int32_t* rect) = 0;
    CM_INTERFACE_END(CmPlugViewInterface)
};

// Asked of a controller: views of the plug-in's own that a description places by name.
struct CmViewFactoryInterface : IUnknown {
    // 0 with a view whose reference passes to the caller.
    virtual int32_t createView(const char* name, const int32_t* rect, CmPlugViewInterface** view) = 0;
    // 0 when the plug-in offers a view of that name.
    virtual int32_t hasView(const char* name) = 0;
    CM_INTERFACE_END(CmViewFactoryInterface)
};

// The controller that serves a description's controls.
struct CmPlugControllerInterface : IUnknown {
    // 0 with the parameter, handed out without a reference of the caller's.
    virtual int32_t findValue(const char* name, CmValueInterface** value) = 0;
    CM_INTERFACE_END(CmPlugControllerInterface)
};

struct CmEditorDescriptionInterface : IUnknown {
    static constexpr int32_t kNameSize = 128;
    // The controller for the named description, with a reference for the caller, or null.
    virtual int32_t getController(const char* viewName, CmPlugControllerInterface** controller) = 0;
    // 0 when the plug-in has that description: the template name (kNameSize bytes), the skin text
    // and its size with the terminator, as far as each place is given.
    virtual int32_t getDescription(const char* viewName, char* name, char* text, int32_t* size) = 0;
    CM_INTERFACE_END(CmEditorDescriptionInterface)
};


struct CmParameterListInterface : IUnknown {
    static constexpr int32_t kNameSize = 128;
    // Not called by the host; their meaning is the plug-in's.
    virtual int32_t reserved1() = 0;
    virtual int32_t reserved2() = 0;
    virtual int32_t countParameters() = 0;
    // 0 when the index names a parameter; the name goes to a kNameSize-byte buffer.
    virtual int32_t getParameterName(int32_t index, char* name) = 0;
    CM_INTERFACE_END(CmParameterListInterface)
};

#undef CM_INTERFACE_END
