// MRoot: the engine root of one project: the top event of its tree, with the readers-writer lock
// over the project's data and the queue through which its nodes announce their changes.
#pragma once

#include "engine/mevent.h"
#include "frame/base/frwlock.h"

class GActionProcessor;
class MDataNode;
class TSignatureTrack;
class TTempoTrack;

// Owned by its project document (reference counted as an event); lives on the main thread; its
// data lock is taken by accessors on any thread.
class MRoot : public MEvent {
    OX_CLASS(MRoot, MEvent)
public:
    MRoot();
    MRoot(const MRoot& other);
    ~MRoot() override;

    void setStart(double start) override { start_ = start; }
    double getStart() const override { return start_; }
    void setLength(double length) override { length_ = length; }
    double getLength() const override { return length_; }
    bool setNode(MDataNode* node) override;
    MDataNode* getNode() const override { return node_; }

    // Passes the messages of an action (do, undo, redo, uniting, description, "SetPerformed") to
    // the action's "Command"; 1 when the action has none, 0 for other messages.
    int32_t handleMessage(FMessage& message) override;

    // The project's undo history, created empty with the root.
    GActionProcessor* getActionProcessor() const { return actionProcessor_; }
    FRwLock& getDataLock() { return dataLock_; }
    // Queues a node's change for delivery from the main loop; false when the root takes none, and
    // the node then drops its changes at once.
    bool queueChange(MDataNode* node, int32_t code);

    // The conversion interfaces its musical domains use (not counted for the caller).
    TTempoTrack* getTempoInterface() const { return tempo_; }
    TSignatureTrack* getSignatureInterface() const { return signature_; }
    void setInterfaces(TTempoTrack* tempo, TSignatureTrack* signature);

private:
    FRwLock dataLock_{"Root Data"};
    GActionProcessor* actionProcessor_; // owned
    MDataNode* node_ = nullptr; // counted
    TTempoTrack* tempo_ = nullptr;         // counted
    TSignatureTrack* signature_ = nullptr; // counted
    double start_ = 0.0;
    double length_ = 0.0;
};
