// A small model for the command tests: leaf events, virtual groups over a plain member list, a
// track side that counts its messages, and a snapshot of a node's events to compare states.
#pragma once

#include <string>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "engine/mlistnode.h"
#include "engine/mtrack.h"

class MContext;
class MRoot;

// A leaf event with start, length, offset, priority and vertical value; an optional domain of its
// own (as cycle markers keep).
class CmdEvent : public MEvent {
    OX_CLASS(CmdEvent, MEvent)
public:
    explicit CmdEvent(double start = 0.0, double length = 1.0, const char* name = "");
    // A copy stands in no node.
    CmdEvent(const CmdEvent& other) : CmdEvent(other.start_, other.length_, other.name_.c_str())
    {
        offset_ = other.offset_;
        priority_ = other.priority_;
        vertical_ = other.vertical_;
        domain_ = other.domain_;
    }

    void setStart(double start) override { start_ = start; }
    double getStart() const override { return start_; }
    void setLength(double length) override { length_ = length; }
    double getLength() const override { return length_; }
    void setOffset(double offset) override { offset_ = offset; }
    double getOffset() const override { return offset_; }
    int32_t getPriority() const override { return priority_; }
    void setPriority(int32_t priority) override { priority_ = priority; }
    int32_t getVerticalValue() const override { return vertical_; }
    void setVerticalValue(int32_t value) override { vertical_ = value; }
    MDataNode* getParentNode() const override { return parent_; }
    void setParentNode(MDataNode* node) override { parent_ = node; }
    const char* getName() const override { return name_.c_str(); }
    const TTimeDomain& getDomain() const override { return domain_; }
    void setDomain(const TTimeDomain& domain) override { domain_ = domain; }

private:
    double start_;
    double length_;
    double offset_ = 0.0;
    int32_t priority_ = 0;
    int32_t vertical_ = 0;
    MDataNode* parent_ = nullptr;
    std::string name_;
    TTimeDomain domain_;
};

// The node of a virtual group: members by reference, in the order they joined; they stay in
// their own nodes.
class CmdGroupNode : public MDataNode {
    OX_CLASS(CmdGroupNode, MDataNode)
public:
    CmdGroupNode() = default;
    // A copy starts without members.
    CmdGroupNode(const CmdGroupNode& other) : MDataNode(other) {}
    ~CmdGroupNode() override;
    int32_t countEvents() const override { return int32_t(members.size()); }
    MEvent* getEventAt(int32_t index) const override;
    MAccessor* createAccessor(int32_t mode) override;
    bool insertEvent(MEvent* event) override;
    bool removeEvent(MEvent* event) override;

    std::vector<MEvent*> members; // counted
};

// Walks a group's members.
class CmdGroupAccessor : public MAccessor {
    OX_CLASS(CmdGroupAccessor, MAccessor)
public:
    explicit CmdGroupAccessor(CmdGroupNode* node = nullptr) : node_(node) {}
    bool isAtEnd() override { return !node_ || index_ >= node_->countEvents(); }
    MEvent* getNext() override;
    MEvent* getCurrent() override { return isAtEnd() ? nullptr : node_->members[size_t(index_)]; }
    void toFirst() override { index_ = 0; }
    bool contains(MEvent* event) override;
    int32_t count() override { return node_ ? node_->countEvents() : 0; }
    MEvent* getAt(int32_t index) override { return node_ ? node_->getEventAt(index) : nullptr; }

private:
    CmdGroupNode* node_;
    int32_t index_ = 0;
};

// The event that stands for a virtual group; it owns its node.
class CmdGroupEvent : public MEvent {
    OX_CLASS(CmdGroupEvent, MEvent)
public:
    CmdGroupEvent();
    // A copy has a new, empty group.
    CmdGroupEvent(const CmdGroupEvent& other);
    ~CmdGroupEvent() override;
    void setStart(double) override {}
    double getStart() const override { return 0.0; }
    void setLength(double) override {}
    double getLength() const override { return 0.0; }
    MDataNode* getNode() const override { return node_; }
    MAccessor* createNodeAccessor(int32_t mode) override { return node_->createAccessor(mode); }

private:
    CmdGroupNode* node_;
};

// A device side whose connection the test sets; counts "Domain Changed".
class CmdTrack : public MTrack {
    OX_CLASS(CmdTrack, MTrack)
public:
    CmdTrack() = default;
    CmdTrack(const CmdTrack& other) = default;
    bool isConnected() const override { return connectedForTest; }
    int32_t handleMessage(FMessage& message) override;

    bool connectedForTest = false;
    int32_t domainMessages = 0;
};

// "start-length-offset/priority/vertical" of each event of a node, in node order, and of each
// member's group flag.
std::string snapshot(MDataNode* node);
// A new event inserted into the node (the node takes the reference).
CmdEvent* addEvent(MDataNode* node, double start, double length, const char* name = "");

// A node of a root in seconds, with its context; local times are seconds.
struct SecondsTrack {
    SecondsTrack();
    ~SecondsTrack();
    SecondsTrack(const SecondsTrack&) = delete;
    SecondsTrack& operator=(const SecondsTrack&) = delete;
    // "start-end~offset" of every event, sorted as text (events of equal start stand in any order).
    std::string times() const;

    MRoot* root;
    MListNode* node;
    MContext* context;
};
