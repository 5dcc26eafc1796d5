// PMarkerWindow: the marker window of a project: "Add", "Remove" and "Move" buttons, the "Show"
// menu choosing all markers, the position markers or the cycle markers, and the marker list.
#pragma once

#include <cstdint>

#include "frame/gui/core/ubaseview.h"

class MDataNode;
class MMarkerEvent;
class PMarkerDevice;
class PMarkerListDef;
class PTimeScale;
class UMatrixView;
class UTextButton;

// The window's content view, in its window's view tree; bound to a device it does not retain (the
// device and its project outlive the window). Main thread.
class PMarkerWindow : public UBaseView {
    OX_ABSTRACT_CLASS(PMarkerWindow, UBaseView) // bound to its device and list: a window is not copied
public:
    enum Tag : int32_t { kAddTag = 1000, kRemoveTag, kMoveTag, kShowTag };

    // Empty: no device, no list.
    PMarkerWindow();
    PMarkerWindow(PMarkerDevice* device, PTimeScale* timeScale);
    PMarkerWindow(const PMarkerWindow&) = delete;
    ~PMarkerWindow() override;

    // A marker list view over the device; null when the settings hold no columns.
    static UMatrixView* createMarkerList(const URect& rect, PMarkerDevice* device, PTimeScale* timeScale,
                                         int32_t viewFlags);
    // Opens the device's marker window, or brings the open one to the front (the device's window
    // opener). The time scale of the project window is taken when none is given.
    static CmObject* openFor(PMarkerDevice* device, CmObject* timeScale);
    // Inserts a marker at the song position (a cycle marker over the locators) into the node as one
    // "Insert Marker" step; the marker (held by the node) or null.
    static MMarkerEvent* insertMarkerAtTransport(PMarkerDevice* device, MDataNode* node, bool cycle);

    // A marker of the kind the list shows: a position marker at the song position, or a cycle
    // marker over the locators; its name cell opens for typing.
    void addMarker();
    void removeSelected();
    void moveSelectedToSongPosition();
    void showMode(int32_t mode);

    // The list: "Remove" follows the selection. A button or the menu: its action.
    void update(CmObject* sender, int32_t code) override;
    // "ModelCompare" for its device, the transport's "Insert Marker", and project commands, undo
    // and redo passed to the project window.
    int32_t handleMessage(FMessage& message) override;

    PMarkerDevice* getDevice() const { return device_; }
    UMatrixView* getList() const { return list_; }
    UTextButton* getRemoveButton() const { return removeButton_; }
    PMarkerListDef* getListDef() const;

private:
    void selectionChanged();

    PMarkerDevice* device_ = nullptr; // not retained
    UMatrixView* list_ = nullptr;     // a child view
    UTextButton* removeButton_ = nullptr; // a child view
};
