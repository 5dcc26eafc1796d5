// UCursor: a shared mouse cursor (a shape of the window layer or a picture of ours), the cache of
// the standard cursors by number and name, system cursors, and cursors read from cursor files;
// UCursorView: a view that shows its cursor while the mouse is over it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "frame/base/cmobject.h"
#include "frame/base/fref.h"
#include "frame/gui/core/uview.h"
#include "platform/window/wintypes.h"

class FStream;
class UResLoader;

// Reference counted; whoever holds one keeps a reference (the controller holds the current one and
// releases it when another replaces it). Cached cursors live until the "UCursor" shut-down step.
// Main thread.
class UCursor : public FShared {
    OX_CLASS(UCursor, FShared)
public:
    // Numbers of the standard cursors.
    enum Standard : int32_t {
        kArrow = 0,
        kThinCross,
        kIBeam,
        kCross,
        kHand,
        kMove, // over draggable window backgrounds
        kSizeWE,
        kSizeNS,
        kSplitHorizontal,
        kSplitVertical,
        kWait,
        kPencil,
        kEraser,
        kScissors,
        kBrush,
        kMagnifier,
        kPaint,
        kMute,
        kSpeaker,
        kStandardCount
    };
    // The cursor pictures of the program are resources numbered from here (standard n is 1000 + n).
    static constexpr int32_t kResourceBase = 1000;
    static constexpr int32_t kSystemCursorCount = 11;
    // Cursor files hold 32 x 32 pictures.
    static constexpr int32_t kFileCursorSize = 32;

    UCursor() = default;
    explicit UCursor(platform::PointerShape shape) : shape_(shape), hasShape_(true) {}
    explicit UCursor(std::shared_ptr<const platform::CursorPicture> picture) : picture_(std::move(picture)) {}
    // A clone shows the same shape or picture.
    UCursor(const UCursor& other) = default;

    // The cached standard cursor of a number (or of resource 1000 + number above 18), with one
    // reference for the caller; null for a negative number.
    static UCursor* get(int32_t number);
    // The cached cursor of a resource id of a loader (null: the program's own resources).
    static UCursor* get(int32_t resourceId, UResLoader* loader);
    // The standard cursor of a name, null for a name outside the table.
    static UCursor* getByName(const char* name);
    // 0 to 18 for a standard name (exact, case-sensitive), else -1.
    static int32_t findCursorIndex(const char* name);
    static const char* getName(int32_t number);
    // A new, uncached cursor of the system: 0 arrow, 1 cross, 2 not allowed, 3 help, 4 text beam,
    // 5 to 8 sizing arrows (west-east, north-south, north-west/south-east, north-east/south-west),
    // 9 four-way arrow, 10 wait; null outside 0 to 10.
    static UCursor* createSystemCursor(int32_t index);
    // A new, uncached cursor from a cursor file (null when it cannot be opened) or an open stream.
    static UCursor* loadFile(const char* path);
    static UCursor* loadStream(FStream& stream);
    // Replaces the cached standard cursor of a number (skins); the cursor is retained.
    static void setStandardCursor(int32_t number, UCursor* cursor);
    // The "UCursor" shut-down step: every cached cursor is released once.
    static void releaseCache();

    // A cursor with neither shape nor picture shows nothing of its own (the arrow stands in).
    bool hasShape() const { return hasShape_; }
    platform::PointerShape getShape() const { return shape_; }
    const std::shared_ptr<const platform::CursorPicture>& getPicture() const { return picture_; }
    bool isEmpty() const { return !hasShape_ && !picture_; }

private:
    static UCursor* make(int32_t resourceId, UResLoader* loader);

    platform::PointerShape shape_ = platform::PointerShape::Arrow;
    bool hasShape_ = false;
    std::shared_ptr<const platform::CursorPicture> picture_;
};

// A view that shows its cursor while the mouse is over it. Holds one reference to the cursor.
// Main thread.
class UCursorView : public UView {
    OX_CLASS(UCursorView, UView)
public:
    UCursorView() = default;
    UCursorView(const URect& frame, UCursor* cursor, const char* name);
    UCursorView(const UCursorView& other);
    ~UCursorView() override;

    bool onMouseEnter(const UPoint& where) override;
    UCursor* getCursor() const { return cursor_.get(); }

private:
    FRef<UCursor> cursor_;
};
