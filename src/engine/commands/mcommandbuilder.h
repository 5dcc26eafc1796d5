// MCommandBuilder: gathers the commands of one user edit into a main macro and a post macro and
// performs them as one undo step, adding the shifts of shuffle editing and the removal of whole
// virtual groups.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "collect/cmarray.h"
#include "frame/base/fref.h"

class CmContainer;
class CmObject;
class GAction;
class MCommand;
class MContext;
class MDataNode;
class MEvent;
class MGroupEvent;
class MMacroCommand;
class MRoot;
class MSplitCommand;

// Lives for one edit on the stack of the editor that makes it, on the main thread. Holds one
// reference to each of its macros; the root is not counted.
class MCommandBuilder {
public:
    // The root records the edit (its own root's history) and owns the virtual groups; a given
    // macro is retained and receives the commands.
    MCommandBuilder(MEvent* root, MMacroCommand* macro, bool shuffle);
    MCommandBuilder(const MCommandBuilder&) = delete;
    MCommandBuilder& operator=(const MCommandBuilder&) = delete;
    // Appends a non-empty post macro to the main macro, then releases both.
    virtual ~MCommandBuilder();

    MMacroCommand* getMacro();
    MMacroCommand* getPostMacro();
    // Take over the caller's reference.
    void addCommand(MCommand* command);
    void addPostCommand(MCommand* command);
    // No main macro or an empty one (the post macro is not looked at).
    bool isEmpty() const;

    // Performs the gathered edit as one undo step; false when there was nothing to perform.
    bool commit(const char* title);
    bool commitWithAction(GAction* action, const char* title);
    bool attachToAction(GAction* action, const char* title);
    bool attachAsSubAction(GAction* parent, const char* title);
    // Performs the main macro outside the history and keeps it; always true.
    bool performDirect();

    // Objects the caller wants back after the edit (not counted).
    void addCollected(CmObject* object);
    CmObject* getCollected(int32_t index) const;
    int32_t countCollected() const;

    // The contexts the edit takes part in, as the editor registers them (counted while the builder
    // lives); an edit on a folder's lane needs to know whether it is the only one.
    void addContext(MContext* context);
    int32_t countContexts() const { return int32_t(contexts_.size()); }

    bool isShuffle() const { return shuffle_; }
    void setShuffle(bool shuffle) { shuffle_ = shuffle; }

    virtual void insertTrack(MEvent* track, int32_t index, bool uniqueName);
    // Takes over the caller's reference to the event.
    virtual void insertEvent(MEvent* event, MContext* context, bool newPriority);
    // False, with nothing gathered, when the event may not be removed.
    virtual bool removeEvent(MEvent* event, MContext* context, bool force);
    // Plain insert and remove without hooks; the commands never release the event.
    virtual void addInsertCommand(MEvent* event, MDataNode* node);
    virtual void addRemoveCommand(MEvent* event, MDataNode* node);
    virtual void moveEventToContext(MEvent* event, MContext* source, MContext* target, double start,
                                    int32_t priorityDelta);
    virtual void moveEvent(MEvent* event, MContext* context, double start, bool newPriority, int32_t vertical);
    virtual void sizeStart(MEvent* event, MContext* context, double start);
    virtual void sizeEnd(MEvent* event, MContext* context, double end, const double* startSeconds);
    virtual void moveStart(MEvent* event, MContext* context, double start);
    virtual void moveEnd(MEvent* event, MContext* context, double end);
    // The split command (still open for further times), or null for an event locked for edits.
    virtual MSplitCommand* splitEvent(MEvent* event, MContext* context, double seconds);
    virtual bool addSplitPosition(MSplitCommand* split, double seconds);

    // Block moves, in shuffle mode whatever the switch says; false, with nothing gathered, when an
    // event of the block is locked in place or takes no part in shuffling.
    bool moveEvents(CmContainer* events, MContext* context, double start, bool snap, int32_t verticalDelta);
    bool moveEventsToContext(CmContainer* events, MContext* source, MContext* target, double start, bool snap);
    // Post: shifts the events at or after a time.
    void addShuffleRange(MDataNode* node, double fromTime, double delta);
    // The shuffle target nearest to a time (local to the context's node).
    double snapPosition(double time, MContext* context, CmContainer* events, bool keepLength, bool excludeList);

private:
    bool shuffles(const MEvent* event) const;
    // Appends the post macro to the main macro when it holds anything.
    void appendPostMacro();
    void dropMacro();
    MRoot* historyRoot() const;
    MGroupEvent* groupOwner() const;
    // The members of the event's virtual group that no gathered command touches yet.
    void collectVirtualGroupMembers(MEvent* event, CmContainer& members);

    MEvent* root_;                       // not counted
    FRef<MMacroCommand> macro_;
    FRef<MMacroCommand> postMacro_;
    std::unique_ptr<CmArray> collected_; // elements not counted
    std::vector<MContext*> contexts_;    // counted
    bool shuffle_;
};
