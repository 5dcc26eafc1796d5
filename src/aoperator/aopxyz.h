// AOpXYZ, the panner registry: the audio operators offered as channel panners and, for each mixer
// channel that uses one, the channel's own copy of it; with the lookups from a channel or a loaded
// plug-in instance to that list.
#pragma once

#include <cstdint>
#include <memory>

#include "frame/base/cmobject.h"
#include "frame/base/fref.h"

class AOperator;
class FStream;
class ZRTChannel;

// One instance for the whole run (getInstance). Holds one reference to each entry's operators;
// channels are compared by identity and not counted. Main thread: the lookups take no lock and must
// not overlap a change of the list.
class AOpXYZ : public CmObject {
    OX_ABSTRACT_CLASS(AOpXYZ, CmObject) // the one registry is never copied
public:
    AOpXYZ() = default;
    AOpXYZ(const AOpXYZ&) = delete;
    AOpXYZ& operator=(const AOpXYZ&) = delete;
    ~AOpXYZ() override;

    static AOpXYZ& getInstance();

    // Appends a panner entry for the operator.
    void addPanner(AOperator* panner);
    // Replaces the channel's entries by one for its copy of the panner, which is marked as a
    // channel copy.
    void setChannelPanner(ZRTChannel* channel, AOperator* source, AOperator* copy);
    // Removes every entry of the channel.
    void removeChannel(ZRTChannel* channel);
    // Removes every entry.
    void clear();

    // The operator of the channel's first channel entry, or null.
    AOperator* findChannelPanner(ZRTChannel* channel) const;
    // The channel's panner copy writes (or reads) its plug-in state; false without a copy.
    bool writeChannelPannerState(ZRTChannel* channel, FStream& stream) const;
    bool readChannelPannerState(ZRTChannel* channel, FStream& stream) const;
    // Whether any entry's operator holds the plug-in instance.
    bool hasEffect(const void* effect) const;
    // The channel whose panner copy holds the instance (not retained for the caller), or null.
    ZRTChannel* findChannelOfEffect(const void* effect) const;

private:
    struct Entry {
        std::unique_ptr<Entry> next;
        FRef<AOperator> source;   // a channel entry's panner
        FRef<AOperator> op;       // never null
        ZRTChannel* channel = nullptr;
        int32_t busId = 0;
        int32_t registration = -1;
        bool panner = false;
        bool stereo = false;
    };
    void append(std::unique_ptr<Entry> entry);

    std::unique_ptr<Entry> head_;
};
