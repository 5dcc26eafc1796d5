// PTrackControlMemory: the small pop-up button of the track column that offers the track zoom
// commands and the snapped-heights switch as a menu.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/gui/core/uview.h"

class PTrackList;
class UMenu;
class UUpDownBox;
class UValue;

// Shared like every view; main thread. Holds the track list without a reference: the column that
// owns the button outlives neither.
class PTrackControlMemory : public UView {
    OX_CLASS(PTrackControlMemory, UView)
public:
    // Menu items: the zoom commands by name, then the switch.
    static constexpr int32_t kFirstZoomItem = 1234;
    static constexpr int32_t kSnapItem = 1243;

    PTrackControlMemory() = default;
    PTrackControlMemory(const URect& rect, PTrackList* trackList);
    PTrackControlMemory(const PTrackControlMemory& other);
    PTrackControlMemory& operator=(const PTrackControlMemory&) = delete;
    ~PTrackControlMemory() override;

    // The menu's items for the list's mode (one reference for the caller).
    UMenu* createMenu() const;
    // The name of the zoom command of a menu item, or null.
    static const char* commandOfItem(int32_t item);

    // The box's value turning non-zero opens the menu.
    void update(CmObject* sender, int32_t code) override;
    // Chosen items (message 1002 with "Tag").
    int32_t handleMessage(FMessage& message) override;
    bool draw(const URect& update) override;

private:
    PTrackList* trackList_ = nullptr; // not counted
    FRef<UValue> value_;
};
