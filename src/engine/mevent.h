// MEvent: the abstract base of everything that lies on a project's time line: flags, its own
// reference count, additional attributes keyed by four-character codes, and both stored forms.
#pragma once

#include <cstdint>

#include "collect/cmidlinkedlist.h"
#include "frame/storage/fattributetable.h"

class CmContainer;
class CmObjectPredicate;
class FMessage;
class MAccessor;
class MContext;
class MDataNode;
class MEventController;
class MEventEditMethods;
class MMacroCommand;
class MRoot;
class TTimeDomain;

// A four-character code with its first character in the lowest byte.
constexpr uint32_t mFourCC(const char (&code)[5])
{
    return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 | uint32_t(uint8_t(code[2])) << 16 |
           uint32_t(uint8_t(code[3])) << 24;
}

// Shared with its own 16-bit count: the creator holds the first reference; a list node that holds
// the event takes over that reference. Changed on the main thread through write accessors (under
// the root's write lock); read on the transport's threads under the root's read lock.
class MEvent : public CmIDLink {
    OX_ABSTRACT_CLASS(MEvent, CmIDLink)
public:
    enum Flags : uint16_t {
        kSelected = 0x0001,
        kMuted = 0x0002,
        kRecording = 0x0004,
        kPositionLocked = 0x0008,
        kOthersFixed = 0x0010,
        kNotDuplicable = 0x0020,
        kSizeLocked = 0x0040,
        kSizeFixed = 0x0080,
        kNotMutable = 0x0100,
        kVirtualGroupMember = 0x0400,
        kSavedMute = 0x0800,
        kExtra = 0x1000,
        kNoShuffle = 0x2000,
        kOthersLocked = 0x4000,
    };
    static constexpr uint16_t kStoredFlagsMask = 0x7BFA;
    static constexpr uint16_t kCopiedFlagsMask = 0xFBFA;
    static constexpr uint32_t kControllerId = mFourCC("Ctrl");

    MEvent() = default;
    // Copies the attributes that are not temporary and the flags without selection, record state
    // and group membership; start, length, offset and node are copied by the subclasses.
    MEvent(const MEvent& other);
    MEvent& operator=(const MEvent&) = delete;
    ~MEvent() override;

    // By start.
    int32_t compare(const CmObject* other) const override;
    void dump(std::ostream& out) const override;
    void release() override;
    void retain() override;
    int32_t getRetainCount() const override;
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

    // Mode 0 clone, 1 clone of a leaf event only, 2 like 1 but an event with a node gives a copy
    // that shares it. The copy carries one reference for the caller; null when the mode refuses.
    virtual MEvent* copyEvent(int32_t mode);
    // Start in the parent node's domain; length and offset in the domain of the event's own content.
    virtual void setStart(double start) = 0;
    virtual double getStart() const = 0;
    virtual void setLength(double length) = 0;
    virtual double getLength() const = 0;
    virtual void setOffset(double offset);
    virtual double getOffset() const;
    virtual double getSnapOffset() const;
    virtual void setSnapOffset(double offset);
    // The range the event plays in its parent node's units, its content's domain converted; with
    // clipToChanges only the part that its node's changed range covers (meventdomain.cpp).
    virtual bool getPlayRange(double& start, double& end, bool clipToChanges) const;
    // Splits at a time in seconds (the context is that of the node holding the event) into two
    // new events, one reference each for the caller; the event itself is not changed. False and
    // nothing produced unless the time lies strictly inside the event and both pieces keep a
    // length. The base splits shallowly.
    virtual bool split(const MContext* context, double seconds, MEvent** left, MEvent** right);
    bool splitShallow(const MContext* context, double seconds, MEvent** left, MEvent** right);
    // Like splitShallow, but each piece gets a new node of its own holding the content on its
    // side; with splitContent the events crossing the time are split as well.
    bool splitWithContent(const MContext* context, double seconds, bool splitContent, MEvent** left,
                          MEvent** right);
    // Moves the start later by the seconds with the content kept in place / shortens the end by
    // the seconds. Refused (false, unchanged) when the event would keep no length.
    virtual bool cropStart(const MContext* context, double seconds);
    virtual bool trimEnd(const MContext* context, double seconds);
    // Adds to the macro, without performing them, the commands that switch the event's node to
    // the domain while everything below keeps its place in seconds; parts below are converted
    // first. Nothing without a node or when the node is already in that domain.
    virtual void convertDomain(const MContext* context, MMacroCommand* macro, const TTimeDomain& newDomain);
    // The limits, in seconds, within which the edges may be dragged; the base ignores the edge.
    virtual bool getHitRange(const MContext* context, bool forStart, double& earliestStart, double& latestStart,
                             double& earliestEnd, double& latestEnd) const;
    virtual bool activateNode();
    virtual bool deactivateNode();
    virtual void setSelected(bool selected);
    virtual void setRecordFlag(bool recording);
    virtual void setMuted(bool muted);
    virtual bool isAudible() const;
    virtual bool isEditable() const;
    virtual void setExtraFlag(bool set);
    virtual int32_t getVerticalValue() const;
    virtual void setVerticalValue(int32_t value);
    virtual int32_t getPriority() const;
    virtual void setPriority(int32_t priority);
    // The name of the data node: 0 without a node; null name without a node.
    virtual int32_t setName(const char* name);
    virtual const char* getName() const;
    // Passes an edit message down to the events of the node, in child contexts built by the
    // context code; the base acts on nothing itself.
    virtual int32_t handleEditMessage(FMessage& message, MContext* context);
    virtual int32_t setRoot(MRoot* root);
    virtual int32_t activate(MDataNode* source);
    virtual int32_t deactivate(MDataNode* source);
    virtual bool isActive() const;
    virtual bool setNode(MDataNode* node);
    virtual MDataNode* getNode() const;
    // A new accessor of the node (reference for the caller); null without a node.
    virtual MAccessor* createNodeAccessor(int32_t mode);
    virtual const TTimeDomain& getDomain() const;
    virtual void setDomain(const TTimeDomain& domain);
    virtual MDataNode* getParentNode() const;
    virtual void setParentNode(MDataNode* node);
    // A new event joining this one and the other (one reference for the caller); null when they
    // cannot be joined.
    virtual MEvent* glue(MContext* context, MEvent* other);
    virtual bool getSnapTime(MContext* context, double* time) const;
    virtual bool getValueRange(MContext* context, double* minimum, double* maximum) const;
    virtual bool isTrack() const;
    virtual bool isPart() const;
    virtual bool queryReserved() const;
    virtual bool isPointEvent() const;
    // Shown as reaching until the start of the following event (markers, tempo and signature
    // events): the events without a length of their own.
    virtual bool lastsUntilNext() const { return isPointEvent(); }
    virtual bool isMidiEvent() const;
    virtual bool passesFilter(int32_t kind) const;
    virtual uint16_t getStoredFlagsMask() const;
    // The operations editors use on events of this kind; the shared default ones in the base.
    virtual MEventEditMethods* getEditMethods();
    // The controller kept in the temporary attribute "Ctrl"; null when there is none.
    virtual MEventController* getController();

    uint16_t getFlags() const { return flags_; }
    bool isSelected() const { return flags_ & kSelected; }
    bool hasRecordFlag() const { return flags_ & kRecording; }
    bool isMuted() const { return flags_ & kMuted; }
    bool hasExtraFlag() const { return flags_ & kExtra; }
    void saveMuteState() { setFlag(kSavedMute, flags_ & kMuted); }
    void restoreMuteState() { setMuted(flags_ & kSavedMute); }
    bool hasEditLock() const { return flags_ & (kPositionLocked | kSizeLocked | kOthersLocked); }
    bool canEditOthers() const { return isEditable() && !(flags_ & (kOthersLocked | kOthersFixed)); }
    bool canDuplicate() const { return isEditable() && !(flags_ & kNotDuplicable); }
    bool canEditSize() const { return isEditable() && !(flags_ & (kSizeLocked | kSizeFixed)); }
    bool canMute() const { return !(flags_ & (kOthersLocked | kNotMutable)); }
    void setOthersEditable(bool editable) { setFlag(kOthersFixed, !editable); }
    void setDuplicable(bool duplicable) { setFlag(kNotDuplicable, !duplicable); }
    void setSizeEditable(bool editable) { setFlag(kSizeFixed, !editable); }
    void setMutable(bool canBeMuted) { setFlag(kNotMutable, !canBeMuted); }
    void setFlag(uint16_t bits, bool set) { flags_ = set ? uint16_t(flags_ | bits) : uint16_t(flags_ & ~bits); }

    // The root the data node belongs to; null without node or root.
    MRoot* getRoot() const;
    bool hasController() const;
    FIntIDAttributeTable& getAttributes() { return attributes_; }
    const FIntIDAttributeTable& getAttributes() const { return attributes_; }

    // Adds this event (when accepted) and the events below it to the container, breadth or depth
    // first; with stopAtFirst the walk ends at the first added event. True when the container is
    // not empty afterwards.
    bool collectEvents(CmObjectPredicate& predicate, CmContainer& container, bool depthFirst,
                       bool stopAtFirst = false);
    // This event or the first event below it that the predicate accepts; null when none.
    MEvent* findEvent(CmObjectPredicate& predicate, bool depthFirst);

protected:
    // Copies the other's attributes that are not temporary.
    void copyStoredAttributes(const MEvent& other);
    // The count of the attributes that are not temporary, then each of them. Reading replaces the
    // attributes when the count is above 0 and steps over an entry of an unknown class.
    bool writeStoredAttributes(FArchive& archive);
    bool readStoredAttributes(FArchive& archive);

private:
    bool collectBelow(CmObjectPredicate& predicate, CmContainer& container, bool depthFirst, bool stopAtFirst);
    int32_t countStoredAttributes() const;

    FIntIDAttributeTable attributes_; // entries created on first use, owned
    uint16_t flags_ = 0;
    int16_t retainCount_ = 1;
};
