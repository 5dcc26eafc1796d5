// PPoolWindow: the window of a project's media pool, one for each pool, found again by its pool.
#pragma once

#include <cstdint>

#include "frame/gui/core/udocwindow.h"

class PPool;

// Owned by the desktop like every window; the pool is borrowed (its project outlives the window's
// use of it: the project window closes its companions with itself). Main thread.
class PPoolWindow : public UDocWindow {
    OX_CLASS(PPoolWindow, UDocWindow)
public:
    PPoolWindow() = default;
    PPoolWindow(const PPoolWindow& other) : UDocWindow(other) {}
    PPoolWindow(const URect& rect, PPool* pool);

    // The pool's window of kind 0: the open one brought to the front, else a new one. Null for
    // any other kind. The pool's editor opener.
    static CmObject* openFor(PPool* pool, int32_t kind);

    PPool* getPool() const { return pool_; }
    // "ModelCompare": whether its "Model" is this window's pool.
    int32_t handleMessage(FMessage& message) override;

private:
    PPool* pool_ = nullptr; // borrowed
};
