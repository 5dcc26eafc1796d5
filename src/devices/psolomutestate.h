// PSoloMuteState: the solo and mute flags that a track or channel embeds, its relations to other
// states (followers and a parent, a shared link group), and the two hooks through which the
// studio's solo handling switches the owner's sound.
#pragma once

#include <cstdint>
#include <vector>

// Embedded by value in its owner and destroyed with it; the owner registers it with the studio
// while it is active and removes it before it goes. The destructor unties every relation, so no
// other state keeps a pointer to a destroyed one. Main thread.
class PSoloMuteState {
public:
    enum Flags : uint32_t {
        kSolo = 0x01,
        kMute = 0x02,      // the mute in force: the user's, or the one a solo of others imposes
        kUserMute = 0x04,  // the mute the user set, kept while a solo overrides the mute
        kSoloSafe = 0x08,  // never muted by the solo of others
        kMuteSnapshot = 0x10,
    };
    // The states of a relation, in the order they joined; not owned.
    using List = std::vector<PSoloMuteState*>;

    PSoloMuteState() = default;
    // A copy has the flags only: relations belong to the original.
    PSoloMuteState(const PSoloMuteState& other) : flags_(other.flags_) {}
    PSoloMuteState& operator=(const PSoloMuteState& other);
    virtual ~PSoloMuteState();

    // The owner switches its real object and answers the state that holds afterwards.
    virtual bool applyMute(bool mute) = 0;
    virtual bool applySolo(bool solo) { return solo; }

    // The setters change only their bit; they do not call the hooks.
    bool isSolo() const { return flags_ & kSolo; }
    void setSolo(bool on) { setBit(kSolo, on); }
    bool isMute() const { return flags_ & kMute; }
    void setMute(bool on) { setBit(kMute, on); }
    bool getUserMute() const { return flags_ & kUserMute; }
    bool isSoloSafe() const { return flags_ & kSoloSafe; }
    void setSoloSafe(bool on) { setBit(kSoloSafe, on); }
    bool getMuteSnapshot() const { return flags_ & kMuteSnapshot; }

    void saveUserMute() { setBit(kUserMute, isMute()); }
    void saveMuteSnapshot() { setBit(kMuteSnapshot, isMute()); }
    // Back to the mute the user set, through the owner; nothing when it is in force already.
    void restoreUserMute();

    // The whole word, as owners store it.
    uint32_t getFlags() const { return flags_; }
    void setFlags(uint32_t flags) { flags_ = flags; }

    // ---- Followers (the channels routed into a group channel follow it) ----
    // Nothing for this state itself; the follower's parent becomes this state.
    void addFollower(PSoloMuteState* state);
    void removeFollower(PSoloMuteState* state);
    void setParent(PSoloMuteState* state);
    void clearParentIf(PSoloMuteState* state);
    PSoloMuteState* getParent() const { return parent_; }
    const List* getFollowers() const { return followers_; }
    bool hasSoloedFollower() const;

    // ---- Link groups (soloed and muted together; a track and its mixer channel form one) ----
    // Nothing for this state itself. A state in another group (or already in this one) leaves it
    // first, so no group ever lists a state twice or a state another group holds.
    void link(PSoloMuteState* state);
    void unlink(PSoloMuteState* state);
    bool isLinkedWith(const PSoloMuteState* state) const;
    const List* getLinkGroup() const { return linkGroup_; }

    // ---- Propagation through the studio ----
    void soloLinked(bool on);
    void muteLinked(bool on);
    void soloFollowers(bool on);
    void muteFollowers(bool on);
    // After this state's own solo changed: a parent is soloed with its first soloed follower and
    // released with its last.
    void updateParentSolo(bool on);

private:
    void setBit(uint32_t bit, bool on) { flags_ = on ? (flags_ | bit) : (flags_ & ~bit); }
    // Leaves the link group it is in, deleting the list with its last member.
    void leaveLinkGroup();
    // The other members of the link group, as they are now (a step may change the group).
    List otherLinked() const;

    uint32_t flags_ = 0;
    List* followers_ = nullptr; // owned; deleted with its last follower
    List* linkGroup_ = nullptr; // shared by every member; deleted by the last to leave
    PSoloMuteState* parent_ = nullptr;
};
