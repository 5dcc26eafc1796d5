// PZoomMemory, the zoom button in the bottom bar of a time editor: its menu zooms to the locators,
// to the whole edit range, to a range marker or to a stored zoom preset, stores the current zoom as
// a preset and organizes the presets; it also runs the "Zoom Preset <n>" key commands. And
// PZoomLocations, which reads and discards the zoom locations older files stored.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/fref.h"
#include "frame/gui/core/uview.h"
#include "frame/gui/skinned/upresetlistvalue.h"

class FAttributes;
class FPresetList;
class GAction;
class MDataNode;
class MEvent;
class PTimeEditController;
class UMenu;

// Lives in its editor's bottom bar; the controller outlives it and is not counted. Holds one
// reference on its preset value; is a command handler while it lives. Main thread.
class PZoomMemory : public UView {
    OX_CLASS(PZoomMemory, UView)
public:
    static constexpr int32_t kWidth = 16;
    // Menu tags.
    static constexpr int32_t kAddTag = 1000;
    static constexpr int32_t kOrganizeTag = 1001;
    static constexpr int32_t kFirstMarkerTag = 1002;

    PZoomMemory();
    PZoomMemory(const URect& rect, PTimeEditController* controller);
    ~PZoomMemory() override;

    // A press of the button (its value turning on) opens the zoom menu.
    void update(CmObject* sender, int32_t code) override;
    // Menu choices and the "Zoom Preset <n>" commands.
    int32_t handleMessage(FMessage& message) override;
    bool draw(const URect& update) override;

    // The zoom menu as the button shows it; the caller releases it.
    UMenu* buildMenu();
    // Shows the zoom menu under the view and carries out the choice.
    void openMenu();

    // A preset of the controller's zoom, in seconds per pixel; null without a time scale. The
    // caller owns it.
    static FAttributes* makePreset(PTimeEditController* controller);
    // Applies a stored preset; false when it is no attribute set. A missing or unusable factor
    // changes nothing.
    static bool applyPreset(PTimeEditController* controller, CmObject* preset);
    // The name of the editor kind's preset list: its settings key followed by "Zoom".
    static void getListName(PTimeEditController* controller, CmCString& name);

    PTimeEditController* getController() const { return controller_; }
    UPresetListValue* getPresetValue() const { return presetValue_.get(); }
    FPresetList* getPresetList() const;
    // The range markers the menu lists, in its order.
    std::vector<MEvent*> getRangeMarkers() const;

private:
    // The preset value's handler: store and restore through the controller.
    class Presets : public UPresetHandler {
    public:
        CmObject* createPresetObject(CmObject* target) override;
        void applyPresetObject(CmObject* target, CmObject* object) override;
    };

    int32_t handleCommand(FMessage& message, bool query);
    int32_t zoomToMarker(int32_t index);
    bool isInFrontWindow();
    MDataNode* getMarkerList() const;

    Presets presets_;
    FRef<UPresetListValue> presetValue_;
    PTimeEditController* controller_ = nullptr; // not counted
    bool menuOpen_ = false;
};

// Read from older files only: its stored zoom locations are read and dropped. Reference counted.
class PZoomLocations : public FShared {
    OX_CLASS(PZoomLocations, FShared)
public:
    // A count, then per entry a name, two times and two integers. False when the data ends early
    // or the count is negative.
    bool readFrom(FArchive& archive) override;
    // An empty list, so that what is written reads back (older layouts are written by tests).
    bool writeTo(FArchive& archive) override;
};
