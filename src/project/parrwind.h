// PArrangeController: the one edit unit of a project's main window; it builds
// the window's track column, ruler place, event area with its scroll and zoom
// controls and the overview strip, keeps the window's layout attributes and
// asks whether to save when the window closes.
#pragma once

#include <functional>

#include "frame/base/fref.h"
#include "frame/gui/core/umodaldialog.h"
#include "frame/values/uvalue.h"
#include "timeedit/editors/meditunitcontroller.h"

class CmContainer;
class FAttributes;
class FNPath;
class GApplication;
class GToolGroup;
class PArrangement;
class PColorMenuController;
class PInspectorInfoView;
class UIViewTemplate;
class UWindow;
class PTrackControlList;
class PTrackList;
class PTrackViewList;
class USeparatorView;
class UStringValue;
class MMacroCommand;
class MAutomationNode;
class MTrackEvent;
class GAction;
class MRoot;
class MEvent;
class MDataNode;
class UMenu;
class UOptionMenu;
class UValueBox;

// Owned by the project window's edit controller; a dependent of the project
// document while it lives. The views it notes belong to the window's view tree. Main thread.
class PArrangeController : public MEditUnitController {
    OX_CLASS(PArrangeController, MEditUnitController)
public:
    static constexpr int32_t kInspectorTag = 20003;
    static constexpr int32_t kColumnWidth = 194;
    static constexpr int32_t kControlListWidth = 190;
    static constexpr int32_t kRulerHeight = 20;
    static constexpr int32_t kOverviewHeight = 38;
    static constexpr const char* kSettingsKey = "PArrangeWindow";

    PArrangeController();
    // For an edit context of the project's root.
    explicit PArrangeController(MContext* context);
    // Shares the document and track list; builds views of its own.
    PArrangeController(const PArrangeController& other);
    PArrangeController& operator=(const PArrangeController&) = delete;
    ~PArrangeController() override;

    UView* createView(const URect& rect) override;
    using MEditUnitController::createView;
    // The overview strip, shown only when the editor's "Show Overview" setting is on.
    UView* createOverview(const URect& rect, bool& forced) override;
    // The program and project names; " *" follows while the project has changes to save.
    bool getTitle(CmCString& out) override;
    void updateWindowTitle();
    bool getHelpTopic(CmCString& out);
    bool getSettingsKey(CmCString& name, int32_t& number) override;
    void setController(GEditController* controller) override;
    void restoreLayout() override;
    void storeLayout() override;
    // The window-layout attributes, only while the window manager applies or saves a layout.
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;
    // "VerticalScroll", "DataZoom", "InspectorState", "TrackControlsWidth" and
    // "Show Inspector"; restoring takes only those present.
    void storeWindowAttributes(FAttributes& attributes);
    void restoreWindowAttributes(FAttributes& attributes);
    // Asks whether to save a changed project; false keeps the window open.
    bool canClose() override;
    // The first activation applies the layout read with the project.
    void onActivate(bool active) override;

    // ---- Window factories and the project's layout (parrwindfactories.cpp) ----
    // The window's minimum size: 500 wide, 293 high.
    bool getPreferredSize(int32_t& minHeight, int32_t& minWidth) override;
    // Applies the layout the root carries ('WLay') once, taking it off the root.
    void applyProjectLayout();
    // ---- end of the window factories block ----

    PArrangement* getDocument() const { return document_; }
    PTrackList* getTrackList() const { return trackList_.get(); }
    PTrackViewList* getTrackViewList() const { return trackViewList_; }
    PTrackControlList* getTrackControlList() const { return trackControlList_; }
    UView* getTrackColumn() const { return trackColumn_; }
    UView* getEventArea() const { return eventArea_; }
    USeparatorView* getSeparator() const { return separator_; }
    UValue& getInspectorShown() { return inspectorShown_; }
    FAttributes* getInspectorState() const { return inspectorState_.get(); }

    // The save question's answers: the alert's buttons.
    enum class SaveAnswer { kSave = 1, kDontSave = 2, kCancel = 3 };
    // Shows the save question; tests replace it.
    using SaveQuestion = SaveAnswer (*)(const char* message);
    static void setSaveQuestion(SaveQuestion question);
    // Where a project never saved goes when the user chose to save it on closing (null: nowhere);
    // the file selector titled "Save As", which tests replace.
    using SaveAsChooser = FNPath* (*)(GApplication* application, FNPath* startFolder);
    static void setSaveAsChooser(SaveAsChooser chooser);

    // ---- The tool bar and its values (parrwindtoolbar.cpp) ----
    static constexpr int32_t kPoolTag = 20000;
    static constexpr int32_t kMarkerTag = 20001;
    static constexpr int32_t kMixerTag = 20002;
    static constexpr const char* kToolBarTemplate = "ArrangeWinToolbar";
    // The skin's "ArrangeWinToolbar" in a "Tools" tool bar; null when the skin has no such template.
    UView* createToolBar() override;
    // The value a tool bar control of that name binds to; names the window does not know go to the
    // transport's skin delegate.
    UValue* getValue(const char* name) override;
    // The tool group for "toolGroup", the nudge palette for "nudge"; null for any other name.
    UView* createView(UIViewTemplate* description, void* context) override;
    // Fills the project window's tool group, in the order the tool bar shows them.
    static void fillToolGroup(GToolGroup& group);

    // ---- Companion windows, inspector and record status (parrwindcompanions.cpp) ----
    enum WindowKind : int32_t { kPoolWindow = 0, kMarkerWindow = 1, kMasterTrackWindow = 2, kNotepadWindow = 5 };
    // Opens the companion window of that kind or brings the open one to the front; null for other
    // kinds or when it cannot be made.
    CmObject* openWindow(int32_t kind, bool show);
    void update(CmObject* sender, int32_t code) override;
    // Shows the first selected track of the active project in the inspector.
    void updateInspector();
    // "Rec: <rate> Hz - <bits> Bit - Max: <h>h <mm>min" below the track column.
    void updateRecordInfo();
    // Hands pool objects just imported to the event area as one "Edit"/"Insert" command; with
    // selectedTrack they go onto the selected track. Answers the event area's answer.
    int32_t insertImportedObjects(const CmContainer& objects, UView* eventArea, bool selectedTrack);
    PInspectorInfoView* getInspector() const { return inspector_.get(); }
    const char* getRecordInfo() const;
    // The recording time that fits in freeBytes, as whole hours and minutes; 0 and 0 when the rate,
    // the sample size or the channel count gives nothing to divide by.
    static void computeRecordTime(uint64_t freeBytes, float rate, int32_t bits, int32_t channels, int32_t& hours,
        int32_t& minutes);
    // The mono channels armed for recording; counted by the audio engine once it has a deck.
    using ArmedChannelCounter = int32_t (*)();
    static void setArmedChannelCounter(ArmedChannelCounter counter);

private:
    UValue* makeToggle(FRef<UValue>& value, int32_t tag);
    void showInspector(bool on);
    UWindow* openMasterTrack(bool show);
    UWindow* openNotepad();
    void adoptCompanion(CmObject* window, bool show);

    FRef<UValue> poolValue_;
    FRef<UValue> markerValue_;
    FRef<UValue> mixerValue_;
    FRef<PColorMenuController> colorMenuController_;
    FRef<PInspectorInfoView> inspector_; // while shown
    bool recordInfoDue_ = false;
    // ---- end of the tool bar and companion block ----

private:
    void buildTrackColumn(UView* frame, int32_t height, int32_t scrollBar);
    void buildEventArea(UView* frame, int32_t width, int32_t height, int32_t scrollBar);
    // False keeps the window open; saved tells whether the project was written.
    bool saveBeforeClosing(bool& saved);
    // The auto save's backup beside the project file was written after the project file.
    bool isBackupNewer() const;

    PArrangement* document_ = nullptr; // counted through documentRef_
    FRef<CmObject> documentRef_;
    bool titleShowsChanges_ = false; // the title's mark, compared with the project on each idle step
    UView* eventArea_ = nullptr;
    FRef<PTrackList> trackList_;
    PTrackViewList* trackViewList_ = nullptr;
    UView* trackColumn_ = nullptr;
    UValue inspectorShown_;
    FRef<FAttributes> inspectorState_;
    PTrackControlList* trackControlList_ = nullptr;
    USeparatorView* separator_ = nullptr;
    FRef<UStringValue> recordInfoText_;

    // Commands and messages of the window, adding and removing tracks (parrwindcommands.cpp,
    // parrwindtracks.cpp).
public:
    int32_t handleMessage(FMessage& message) override;
    // "AddTrack" commands: 1 handled (also after an alert), -1 without an audio device or a place.
    int32_t addTracks(GAction& action, bool query);
    // "Project"/"Remove Track": the selected tracks of one folder as one undo step.
    int32_t removeSelectedTracks(bool query);
    // Tracks of exactly the class, folder contents included.
    static int32_t countTracksOfClass(MRoot* root, const char* className);
    // Device tracks of the group-channel kind.
    static int32_t countGroupChannelTracks(MRoot* root);
    static constexpr int32_t kMaxMidiTracks = 64;
    static constexpr int32_t kMaxAudioTracks = 48;
    static constexpr int32_t kMaxGroupChannels = 4;
    // What the audio engine's deck says about adding tracks: whether it records and its free audio
    // and group channels. The engine's deck answers; tests replace it.
    struct DeckState {
        bool recording = false;
        int32_t freeAudioChannels = 0;
        int32_t freeGroupChannels = 0;
    };
    using DeckQuery = DeckState (*)(MRoot* root);
    static void setDeckQuery(DeckQuery query);

private:
    MEvent* makeTrack(const char* kind);
    bool insertNewTrack(MMacroCommand& macro, MEvent* track, bool numbered);
    int32_t addMultipleTracks(MMacroCommand& macro, MEvent*& first);
    void moveIntoAutomationFolder(MMacroCommand& macro, MEvent* track);
    int32_t runFileCommand(const CmCString& name, bool query);
    int32_t importMidiFile();
    int32_t exportMidiFile();
    bool hasMidiTrack() const;
    void forEachAutomatedTrack(const std::function<void(MTrackEvent&, MAutomationNode&)>& visit);
    void showUsedAutomation();
    void hideAllAutomation();
    // The project setup dialog, modal; prepare copies the transport's settings into the setup first.
    void runSetupDialog(bool prepare);
    MDataNode* insertNode_ = nullptr; // where the next added track goes, while adding
    int32_t insertIndex_ = -1;

    // The window's idle refresh of the record status, its pool and range-tool commands
    // (parrwindcommands.cpp).
public:
    // Recomputes the record status when it is due or recording runs, at most every 15 s over all
    // project windows.
    void refreshRecordInfoWhenDue();
    // Tests start the shared 15 s clock afresh.
    static void resetRecordInfoClock();
    bool isRecordInfoDue() const { return recordInfoDue_; }

private:
    // "Audio"/"Find Selected in Pool": the selected events' audio clips, selected in the pool.
    int32_t findSelectedInPool(bool query);
    // "Tool"/"Toggle Range Selection": the range tool's other option, chosen as by the user.
    int32_t toggleRangeSelection(bool query);
    // ---- end of the record status, pool and range-tool block ----
};

// The dialog of "Add Multiple": a kind of track and a count. Made, run and released by
// PArrangeController::addTracks; main thread.
class PAddMultipleTracksDialog : public UModalDialog {
    OX_CLASS(PAddMultipleTracksDialog, UModalDialog)
public:
    PAddMultipleTracksDialog();
    ~PAddMultipleTracksDialog() override;
    // OK (tag 1) confirms and closes; Cancel (tag -1) closes.
    void update(CmObject* sender, int32_t code) override;
    // Runs the dialog; false when cancelled. The kind is "MIDI", "Audio" or "Group Channel".
    static bool ask(CmCString& kind, int32_t& count);
    // Installed by tests: runs the built dialog in place of the modal loop.
    using Runner = void (*)(PAddMultipleTracksDialog& dialog);
    static void setRunner(Runner runner);
    UOptionMenu* getTypeMenu() const { return typeMenu; }
    UValueBox* getCountBox() const { return countBox; }
    bool isConfirmed() const { return confirmed; }

private:
    UOptionMenu* typeMenu = nullptr; // the dialog's view
    UValueBox* countBox = nullptr;   // the dialog's view
    UMenu* typeList = nullptr;       // counted
    bool confirmed = false;
};
