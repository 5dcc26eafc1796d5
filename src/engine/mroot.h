// MRoot: the engine root of one project: the top event of its tree, owning the project's undo
// history, media pool, tempo and signature tracks, marker device, track-list model and updater,
// with the readers-writer lock over the whole tree.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "engine/mgroupevent.h"
#include "frame/base/fref.h"
#include "frame/base/frwlock.h"

class CmContainer;
class FMemoryStream;
class FMessage;
class FNPath;
class GActionProcessor;
class GDocument;
class MDataNode;
class MEventVisitor;
class MMacroCommand;
class MRootUpdater;
class MSignatureTrackEvent;
class MTempoTrackEvent;
class MTrack;
class MRootMarkerDevice;
class MRootPool;
class MRootPart;
class TSignatureTrack;
class TTempoTrack;

// Told when a root becomes and stops being the active project. Owned by the root it is added to;
// called on the main thread.
class MRootListener {
public:
    virtual ~MRootListener() = default;
    virtual void rootActivated(MRoot* root) = 0;
    virtual void rootDeactivated(MRoot* root) = 0;
};

// Owned by its project document (reference counted as an event); lives on the main thread. Its
// data lock is taken by accessors on any thread; the players read under it on the transport's.
class MRoot : public MGroupEvent {
    OX_CLASS(MRoot, MGroupEvent)
public:
    static constexpr double kDefaultSampleRate = 44100.0;
    static constexpr double kDefaultSampleSize = 16.0;
    // The name of the root part that models the project window's track rows (see MRootPart).
    static constexpr const char* kTrackListPart = "Track List";

    // For reading: only the action processor and the updater; reading supplies the rest.
    MRoot();
    // A new project: pool, tempo track at 120 beats per minute, signature track at 4/4, marker
    // device and track-list model.
    MRoot(GDocument* document, const char* name);
    // Roots are not copied: a copy is an empty root for reading.
    MRoot(const MRoot& other);
    ~MRoot() override;

    void didChange() override;
    void update(CmObject* sender, int32_t code) override;
    int32_t handleMessage(FMessage& message) override;
    // Both stored forms (mrootstorage.cpp).
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;
    void setLength(double length) override;
    bool activateNode() override;
    bool deactivateNode() override;
    // The project file's name; false when there is no file, the name is not a bare file name, or
    // the file system refuses it (a file of that name exists already).
    int32_t setName(const char* name) override;
    const char* getName() const override;
    // The node joins this root (and leaves it when replaced).
    bool setNode(MDataNode* node) override;

    MTempoTrackEvent* getTempoTrack() const { return tempoTrack_.get(); }
    MSignatureTrackEvent* getSignatureTrack() const { return signatureTrack_.get(); }
    // The conversion interfaces its musical domains use (not counted for the caller).
    TTempoTrack* getTempoInterface() const { return tempo_.get(); }
    TSignatureTrack* getSignatureInterface() const { return signature_.get(); }
    // Replaces the interfaces by others (counted); the root's own tracks set theirs.
    void setInterfaces(TTempoTrack* tempo, TSignatureTrack* signature);

    MRootPool* getPool() const { return pool_.get(); }
    MRootMarkerDevice* getMarkerDevice() const { return markerDevice_.get(); }
    GActionProcessor* getActionProcessor() const { return actionProcessor_.get(); }
    // The root part "Track List" (the project window's model of the rows), or null when no subsystem
    // supplies one.
    MRootPart* getTrackListModel() const { return trackListModel_.get(); }
    MRootUpdater* getUpdater() const { return updater_.get(); }
    GDocument* getDocument() const { return document_; }
    void setDocument(GDocument* document) { document_ = document; }
    float getSampleRate() const { return sampleRate_; }
    void setSampleRate(float rate) { sampleRate_ = rate; }
    float getSampleSize() const { return sampleSize_; }
    void setSampleSize(float size) { sampleSize_ = size; }
    FNPath* getProjectFolder() const { return workingDirectory_.get(); }
    void setProjectFolder(FNPath* path);
    FRwLock& getDataLock() { return dataLock_; }

    bool isModified() const;
    void setModified() { modified_ = true; }
    bool isActiveRoot() const;
    void markClosing();
    bool isClosing() const { return getFlags() & kPositionLocked; }
    double getEnd() const { return getStart() + getLength(); }
    // Lengthens the root to cover its content and 10 s more.
    void extendToContent();

    // The tracks whose device connection is up.
    void addTrack(MTrack* track);
    void removeTrack(MTrack* track);
    int32_t countConnectedTracks() const { return connectedTracks_.getCount(); }
    // The root owns a listener from here on; removing hands it back to the caller.
    void addListener(MRootListener* listener);
    bool removeListener(MRootListener* listener);

    // Queues a node's change with the updater; false when the root takes none (fresh, closing or
    // without updater), and the node then drops its change at once.
    bool deferNodeChange(MDataNode* node, int32_t code);
    bool queueChange(MDataNode* node, int32_t code) { return deferNodeChange(node, code); }
    bool hasPendingChanges() const;
    void forgetNode(MDataNode* node);
    // The project has no auto-fade settings of its own here.
    CmObject* getAutoFadeSettings() const { return nullptr; }

    // ---- Editing services across the project (mrootediting.cpp) ----
    // Gives an event about to be inserted the name "<name> NN" that no event of exactly its class
    // below the root bears; the marker track keeps its name.
    void makeUniqueName(MEvent* event);
    // Numbers the tracks below the root 1, 2, 3 ... in tree order (folders' tracks included, the
    // tempo, signature and marker tracks not); answers the number that would come next.
    int32_t renumberTracks();
    // The tracks below the root, then the tempo and signature tracks and a marker track that lies
    // in no track list.
    void collectTracks(std::vector<MTrackEvent*>& tracks, bool deep) override;
    // The macro shared by every recorder of one take (a reference for the caller).
    MMacroCommand* beginRecordMacro();
    // Gives back a recorder's reference; the last one records the take as one step "Record" when
    // anything was recorded.
    void endRecordMacro(MMacroCommand* macro);
    // Marks the nodes of the edit contexts (of MEditContext) as open in the active editor while on;
    // answers whether the switch changed. Main thread; the players read the switch and the marks
    // on the transport's threads.
    bool setEditorMarking(bool on, CmContainer& contexts);
    bool isEditorMarking() const { return editorMarking_.load(std::memory_order_acquire); }
    // Removes the tracks for good, with every history entry that refers to them or their content.
    void purgeTracks(const std::vector<MTrackEvent*>& tracks);
    // Every event of the project (with the special tracks when asked); false when the visitor
    // stopped the walk.
    bool visitEvents(MEventVisitor& visitor, bool withContexts, bool specialTracks);
    int32_t sendEditMessage(FMessage& message);

    // Persistent event ids (mrootstorage.cpp): 0 for none; ids stay within 1 to 32767, and an id
    // freed by pruning is given out again.
    int32_t getEventId(MEvent* event);
    // With inTree, only an event that is still part of this root's tree.
    MEvent* findEventById(int32_t id, bool inTree);
    int32_t countEventIds() const { return int32_t(eventIds_.size()); }
    // Drops the events of the table that are no longer in the tree.
    void pruneEventIds();
    // Every root's table forgets an event that is destroyed.
    static void eventDestroyed(MEvent* event);

    // The studio's per-project device states: set from the project file, handed back when saving.
    void setDevices(FMemoryStream* stream);
    FMemoryStream* getDevices();

    // While an auto save runs, saving does not mark the root as saved.
    static void setAutoSaving(bool running);
    static bool isAutoSaving();

private:
    struct EventId {
        int32_t id;
        MEvent* event; // not counted; removed when the event dies
    };

    void releaseMembers();
    void setTempoTrack(MTempoTrackEvent* track);
    void setSignatureTrack(MSignatureTrackEvent* track);
    void setTrackListModel(MRootPart* model);
    void setPool(MRootPool* pool);
    void setMarkerDevice(MRootMarkerDevice* device);
    void setAutoFadeSettings(CmObject* settings);
    // Step 11 of reading in either form.
    bool finishReading();
    void markSaved();
    void addEventId(int32_t id, MEvent* event);
    void clearEventIds();

    // The destructor lets go of the counted members in a fixed order: the updater first (no
    // change is delivered while the root comes apart), then those reading replaces, and the action
    // processor last, emptied first (its actions point at the root).
    FRef<MRootPool> pool_;
    FRef<MRootMarkerDevice> markerDevice_;
    FRef<FNPath> workingDirectory_;
    FRef<GActionProcessor> actionProcessor_;
    float sampleRate_ = float(kDefaultSampleRate);
    float sampleSize_ = float(kDefaultSampleSize);
    GDocument* document_ = nullptr;           // not counted: the document owns the root
    FRef<MRootPart> trackListModel_;
    FRef<MRootUpdater> updater_;
    MMacroCommand* recordMacro_ = nullptr;    // not counted: the running recorders hold it
    FRef<CmObject> autoFadeSettings_;
    std::vector<EventId> eventIds_;           // in increasing id order
    FRef<MTempoTrackEvent> tempoTrack_;
    FRef<MSignatureTrackEvent> signatureTrack_;
    FRef<TTempoTrack> tempo_;
    FRef<TSignatureTrack> signature_;
    CmLinkedList connectedTracks_;            // not counted
    bool modified_ = false;
    const CmObject* savedUndoAction_ = nullptr; // compared only
    std::atomic<bool> editorMarking_{false}; // written on the main thread only
    FMemoryStream* devices_ = nullptr;        // owned
    FRwLock dataLock_{"FRwLock"};
    std::vector<MRootListener*> listeners_;   // owned
};
