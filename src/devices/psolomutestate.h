// PSoloMuteState: the solo and mute flags that a track or channel embeds, with the two hooks through
// which the studio's solo handling switches the owner's sound.
#pragma once

#include <cstdint>

// Embedded by value in its owner and destroyed with it; the owner registers it with the studio
// while it is active and removes it before it goes. Main thread only.
class PSoloMuteState {
public:
    enum Flags : uint32_t {
        kSolo = 0x01,
        kMute = 0x02,
        kUserMute = 0x04,
        kSoloSafe = 0x08,
        kMuteSnapshot = 0x10,
    };

    PSoloMuteState() = default;
    PSoloMuteState(const PSoloMuteState&) = default;
    PSoloMuteState& operator=(const PSoloMuteState&) = default;
    virtual ~PSoloMuteState() = default;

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
    // Back to the mute the user set, through the owner.
    void restoreUserMute()
    {
        if (isMute() != getUserMute())
            setMute(applyMute(getUserMute()));
    }

    // The whole word, as owners store it.
    uint32_t getFlags() const { return flags_; }
    void setFlags(uint32_t flags) { flags_ = flags; }

private:
    void setBit(uint32_t bit, bool on) { flags_ = on ? (flags_ | bit) : (flags_ & ~bit); }

    uint32_t flags_ = 0;
};
