// The tempo track editor: PMasterTrackEditController, the one unit of the "Tempo Track" window
// (signature lane, tempo lane, BPM ruler, tempo under the mouse, tool bar and its values, the master
// switch), PMasterTrackActionFilter, which keeps the window's undo history to tempo and signature
// edits, and the functions that open and recognise the window.
#pragma once

#include <cstdint>

#include "engine/mcontext.h"
#include "frame/graphed/actions/gaction.h"
#include "timeedit/editors/meditunitcontroller.h"

class MRoot;
class MTempoTrackEvent;
class PTimeScale;
class UFloatValue;
class UIntValue;
class URationalValue;
class UStringListValue;
class UWindow;

// Lets through the actions whose commands touch the tempo track's or the signature track's node.
// Owned by the window's filtered action processor; the root is borrowed (it outlives its windows).
class PMasterTrackActionFilter : public GActionFilter {
public:
    explicit PMasterTrackActionFilter(MRoot* root) : root_(root) {}
    bool matches(GAction* action) override { return accept(action); }
    bool accept(GAction* action);

private:
    MRoot* root_;
};

// The unit of the tempo track editor window; owned by the window's controller. Owns the tool bar's
// values (made on first request) and watches the tempo track for changes of its rehearsal mode.
// Main thread.
class PMasterTrackEditController : public MEditUnitController {
    OX_CLASS(PMasterTrackEditController, MEditUnitController)
public:
    // The master switch's tag.
    static constexpr int32_t kMasterTag = 10000;
    static constexpr int32_t kHeaderWidth = 25;
    static constexpr int32_t kSignatureHeight = 20;

    PMasterTrackEditController() = default;
    // For an edit context of the project's root.
    explicit PMasterTrackEditController(MContext* context);
    // Shares the other's values (the copy adds no references of its own and releases none).
    PMasterTrackEditController(const PMasterTrackEditController& other);
    ~PMasterTrackEditController() override;

    // The master switch and the tempo track's rehearsal mode kept in step.
    void update(CmObject* sender, int32_t code) override;
    // "ModelCompare": 1 for the tempo or signature track.
    int32_t handleMessage(FMessage& message) override;
    bool getPreferredSize(int32_t& minHeight, int32_t& minWidth) override;
    // The skin template "MasterEditToolBar" in a "Tools" tool bar; null without the template.
    UView* createToolBar() override;
    bool getTitle(CmCString& out) override;
    // "tempotrackeditor".
    bool getSettingsKey(CmCString& name, int32_t& number) override;
    UView* createEventViewer(const URect& rect, int32_t left, int32_t right) override;
    // The tempo under the mouse, beside the ruler.
    UView* createTopView(const URect& rect) override;
    int32_t getHeaderSize() override { return kHeaderWidth; }
    // The edited range is the project's, from 0 to its length, and at least 10 seconds past the
    // last tempo or signature change.
    bool getRangeStart(TTime& out) override;
    bool getRangeEnd(TTime& out) override;

    // The values the tool bar and the lanes bind to by name; null for another name.
    UValue* getValue(const char* name) override;
    // The tool group for a template named "toolGroup"; null for any other.
    UView* createView(UIViewTemplate* description, void* context) override;
    using MEditUnitController::createView;

    MRoot* getRoot() const;
    MTempoTrackEvent* getTempoTrack() const;

private:
    UValue* masterOnOff_ = nullptr;
    UIntValue* mouseBpm_ = nullptr;
    UStringListValue* tempoKind_ = nullptr;
    UStringListValue* newTempoKind_ = nullptr;
    URationalValue* selectedBar_ = nullptr;
    UFloatValue* tempo_ = nullptr;
    MTempoTrackEvent* watched_ = nullptr; // the tempo track this unit is a dependent of, with its node
    bool ownsValues_ = true;
};

// Opens the tempo track editor of the project; with a time scale, the editor takes over its zoom.
// The answer is the new window (owned by the desktop), or null.
UWindow* openTempoTrackEditor(MRoot* root, PTimeScale* timeScale);
// Whether the window is a tempo track editor.
bool isTempoTrackEditorWindow(UWindow* window);
