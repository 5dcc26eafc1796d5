// MTimeEditController, the controller of an event editor window: the contexts it edits (the first
// one's root is the project), the editor commands, the title of single- and multi-part editors,
// the solo switch and following the project's structural changes through its units.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/fref.h"
#include "timeedit/editors/ptimeeditcontroller.h"

class GAction;
class MContext;
class MEditUnitController;
class MEvent;
class MRoot;
class TTime;
class UIViewTemplate;
class UValue;

// Reference counted like every edit controller (its window holds it); holds one reference to each
// of its contexts and, while it has any, one to their root. Main thread.
class MTimeEditController : public PTimeEditController {
    OX_ABSTRACT_CLASS(MTimeEditController, PTimeEditController) // one per window: never copied
public:
    static constexpr int32_t kPlayFocusTag = 1000;
    static constexpr int32_t kSoloTag = 1001;
    // The prefix of the title of a window with several units.
    static constexpr const char* kMultiPartTitle = "Multi Part Editor - Active: ";

    MTimeEditController();
    ~MTimeEditController() override;

    void update(CmObject* sender, int32_t code) override;
    int32_t handleMessage(FMessage& message) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;
    bool getTitle(CmCString& out) override;
    bool getSettingsKey(CmCString& name, int32_t& number) override;
    // A unit's contexts join (and leave) the controller's list with it.
    bool addUnit(GEditUnitController* unit) override;
    bool removeUnit(GEditUnitController* unit) override;
    bool getTimeRange(TTime& start, TTime& end) override;
    // The info line of the selection, from the factory its class installs at start-up; without
    // one, the base's.
    UView* createInfoView(const URect& rect) override;
    using InfoViewFactory = UView* (*)(const URect& rect, MTimeEditController& controller);
    static void setInfoViewFactory(InfoViewFactory factory);
    // The own processor, else the project root's, else the application's.
    GActionProcessorBase* getActionProcessor() const override;
    // Without an own processor the window's undo history becomes the root's, filtered to the
    // actions that touch the edited objects.
    bool buildBottomBar(const URect& eventArea, UView* frame) override;
    void restoreLayout(FDefaults* settings) override;
    void storeLayout(FDefaults* settings) override;

    // Contexts. The first context brings its root: the controller follows the root's changes.
    bool addContext(MContext* context);
    // False when the context was not listed.
    bool removeContext(MContext* context);
    MContext* getContextAt(int32_t index) const;
    int32_t countContexts() const { return int32_t(contexts_.size()); }
    bool hasContextFor(MContext* context) const;
    // The root event of the current context (the project's root), null without contexts.
    MEvent* getEvent() const;
    // The time range of the active unit's selection, in the given times' domains; false without one.
    virtual bool getSelectionRange(TTime& start, TTime& end);
    void toAbsoluteTime(const TTime& relative, TTime& out) const;
    void toRelativeTime(const TTime& absolute, TTime& out) const;

    // The "Solo" switch of the tool bar (created on first use).
    UValue* getSoloValue();
    // The lane header's mute switch: mutes or unmutes the unit's parts directly, outside the undo
    // history; parts that are locked, or whose track is, stay as they are.
    static void setEditedEventsMuted(MEditUnitController* unit, bool mute);
    // The lane header's solo switch: soloing one lane has no meaning yet, so nothing happens.
    void setLaneSolo(MEditUnitController* unit, bool solo);

    // Play focus: the project of the editor the user works in becomes the active one and the
    // transport plays its context. Taking it in another project deactivates every editor of the
    // old project and activates those of the new one.
    void setPlayFocus(bool take);
    // Created on first use; 1 while the root is the play root.
    UValue* getPlayFocusValue();
    int32_t onActivate(bool active) override;
    // Editors of other projects leave the song position alone (unless detached).
    void setPosition(const TTime& time) override;

    // The tool bar from the skin's "MultiEditToolbar", laid out in rows; the controller is the
    // skin's delegate for its values and its "toolGroup" and "standardControls" views.
    UView* createToolBar() override;
    UValue* getValue(const char* name) override;
    UView* createView(UIViewTemplate* description, void* context) override;
    // Lays the built tool bar view out: the children from the tool group up to "standardControls"
    // are spaced 3 gaps apart, each later child opens a row of its own. The number of rows.
    static int32_t layoutToolBar(UView* built, int32_t gap);
    // The units' views draw anew after a change that touches every unit (drawn once at the end).
    void refreshUnits();

    // Editor preferences.
    static bool isDeleteOverlaps();
    static bool isLinkEditors();
    static void setDeleteOverlaps(bool on);
    static void setLinkEditors(bool on);
    // The "Open/Close Editor" key (Return) and the preferences; start-up.
    static bool registerEditorCommands();

protected:
    // The root reported changes: units follow their objects, then the title.
    virtual void rootChanged();
    // "Edit" / "Open": opens editors for the selection of the window (the views answer it).
    virtual int32_t openSelection();
    int32_t handleEditorCommand(GAction& action, bool query, FMessage& message);
    // "Locate", "LoosePlayFocus", "TakePlayFocus" and "Before Open"; false for any other message.
    bool handlePlayFocusMessage(FMessage& message, int32_t& answer);

private:
    std::vector<FRef<MContext>> contexts_;
    FRef<MRoot> root_;
    FRef<UValue> solo_;
    FRef<UValue> playFocus_;
};
