// PTrackControls: the control area at the left of a track row: it holds the track kind's skin-built
// controls, draws the row's background, outline, folder indentation and selected and record states,
// and offers the track's context menu.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/uview.h"

class MTrackEvent;
class PTrackListEntry;
class UBitmap;

// Shared like every view; made by the track column, which binds it to its entry and registers it
// with the entry's views. Main thread. Holds its entry with a reference.
class PTrackControls : public UView {
    OX_CLASS(PTrackControls, UView)
public:
    static constexpr int32_t kDefaultWidth = 160;
    static constexpr int32_t kDefaultHeight = 35;
    // Pixels the client area moves right per level of indentation.
    static constexpr int32_t kIndentStep = 11;
    // Context menu items.
    static constexpr int32_t kRemoveTrack = 1500;
    static constexpr int32_t kSelectAllEvents = 1501;
    static constexpr int32_t kDuplicateTrack = 1502;
    static constexpr int32_t kToggleAutomation = 1503;
    static constexpr int32_t kShowUsedAutomation = 1504;

    PTrackControls() : PTrackControls(URect(kDefaultWidth, kDefaultHeight)) {}
    explicit PTrackControls(const URect& rect);
    // 160 x 35 around the template (none: a plain area): its full-size repeated image becomes the
    // background, and the area takes the template's client size.
    explicit PTrackControls(UView* templateView);
    PTrackControls(const PTrackControls& other);
    PTrackControls& operator=(const PTrackControls&) = delete;
    ~PTrackControls() override;

    virtual void setTrackEntry(PTrackListEntry* entry);
    // The brush of the plain background (without a template image).
    void setBackgroundBrush(const UBrush& brush) { fill_ = brush; }
    PTrackListEntry* getTrackEntry() const { return entry_.get(); }
    MTrackEvent* getTrack() const;
    // One for an automation track plus one per enclosing folder; 0 without an entry.
    int32_t getIndentLevel() const;

    int32_t handleMessage(FMessage& message) override;
    bool drawFrame(const URect& update) override;
    void updateSize() override;
    void updateClientRect() override;

private:
    bool fillContextMenu(FMessage& message);
    int32_t runMenuItem(int32_t item);
    void removeTrack();
    void duplicateTrack();
    void showUsedAutomation();

    UBrush fill_{0};
    FRef<UBitmap> background_;
    FRef<UBitmap> selectedBackground_;
    FRef<UBitmap> indentBackground_;
    FRef<PTrackListEntry> entry_;
};
