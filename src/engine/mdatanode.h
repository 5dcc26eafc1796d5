// MDataNode: the model object behind an event's content: name, root, time domain, users,
// activation count, and the range and kinds of change collected since the last announcement.
#pragma once

#include <atomic>
#include <cstdint>

#include "collect/cmlinkedlist.h"
#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/base/gmodel.h"
#include "transport/ttimedomain.h"

class MAccessor;
class MEvent;
class MRoot;

// Reference-counted: the events that use the node hold references; the node holds neither its root
// nor its users. Changed on the main thread, under the root's write lock when through accessors.
// The state word is atomic: the players read the editor mark and rebuild the seek index on the
// transport's threads while the main thread marks nodes.
class MDataNode : public GModel {
    OX_CLASS(MDataNode, GModel)
public:
    // Change flags.
    enum Change : uint32_t {
        kContentChanged = 0x01,
        kNameChanged = 0x02,
        kActivationChanged = 0x04,
        kEventsChanged = 0x08,
        kTrackChanged = 0x10,
        kMuteStatesOnly = 0x20,
        kRehearsalChanged = 0x100,
    };
    // State word bits.
    enum State : uint32_t {
        kOpenInEditor = 0x01,
        kQueued = 0x02,
        kIndexOutOfDate = 0x04,
        kKeepsIndex = 0x08,
    };
    static constexpr double kEmptyRangeStart = 9.0e15;

    explicit MDataNode(const char* name = nullptr);
    // Name, root and domain; no users, no changes, activation count 0.
    MDataNode(const MDataNode& other);
    MDataNode& operator=(const MDataNode&) = delete;
    ~MDataNode() override;

    void changed(int32_t code) override;
    void deferChanged(int32_t code) override;
    void didChange() override;
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

    // The changed range is not empty.
    bool isModified() const override;
    // A different name marks the node and announces a change.
    void setName(const char* name) override;

    virtual int32_t countEvents() const;
    virtual MEvent* getEventAt(int32_t index) const;
    // A new accessor (reference for the caller); none in the base.
    virtual MAccessor* createAccessor(int32_t mode);
    virtual void addUser(MEvent* event);
    virtual bool removeUser(MEvent* event);
    virtual int32_t activate(MDataNode* source);
    virtual int32_t deactivate(MDataNode* source);
    virtual void extendRange(double start, double end, bool mark);
    virtual void extendRangeToEvent(MEvent* event, bool mark);
    virtual bool getRange(double& start, double& end) const;
    virtual void resetRange();
    virtual bool hasChanges() const;
    virtual const TTimeDomain& getDomainRef() const;
    virtual void setDomainValue(const TTimeDomain& domain);
    virtual bool activateNode();
    virtual bool deactivateNode();
    virtual bool removeEvent(MEvent* event);
    virtual bool insertEvent(MEvent* event);
    virtual int32_t nextEventId();
    virtual void setRoot(MRoot* root);
    virtual void notifyOwnerTrack();
    // Changes with every change to the order of the node's events; 0 where the node cannot tell, and
    // nothing worked out from the order may then be kept.
    virtual uint64_t getOrderStamp() const { return 0; }
    // An event's key (what makes it one of a kind with others) changed in place.
    virtual void eventRekeyed() {}

    void setFlags(uint32_t bits) { changeFlags_ |= bits; }
    void clearFlags(uint32_t bits) { changeFlags_ &= ~bits; }
    uint32_t getFlags() const { return changeFlags_; }
    // Acquire / release: a thread that sees the index bit cleared also sees the index built before.
    uint32_t getState() const { return state_.load(std::memory_order_acquire); }
    void setState(uint32_t bits, bool set)
    {
        set ? state_.fetch_or(bits, std::memory_order_acq_rel) : state_.fetch_and(~bits, std::memory_order_acq_rel);
    }
    MRoot* getRoot() const { return root_; }
    int32_t getActivationCount() const { return activationCount_; }
    // The events that use the node; the first is its owner. Null when it has none.
    MEvent* getFirstUser() const;
    const CmLinkedList& getUsers() const { return users_; }

protected:
    // activate / deactivate with a signed increment.
    int32_t changeActivation(MDataNode* source, int32_t sign);

private:
    std::atomic<uint32_t> state_{0};
    uint32_t changeFlags_ = 0;
    double rangeStart_ = kEmptyRangeStart;
    double rangeEnd_ = 0.0;
    MRoot* root_ = nullptr;
    int32_t activationCount_ = 0;
    TTimeDomain domain_;
    CmLinkedList users_; // mode 0: not counted
};
