// BroadcastAttributes: the broadcast metadata of a recording (description, originator, reference,
// origination date and time, time reference), kept on a file as "Broadcast Attributes".
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmobject.h"

class CmDate;
class CmTime;

// Shared by retaining; owned by the file attribute that holds it. Texts sit in fixed-width fields,
// zero-filled behind, the date and time without a terminator.
class BroadcastAttributes : public FShared {
    OX_CLASS(BroadcastAttributes, FShared)
public:
    static constexpr const char* kAttributeName = "Broadcast Attributes";
    static constexpr int32_t kFixedSize = 602;

    BroadcastAttributes();
    BroadcastAttributes(const BroadcastAttributes& other) = default;

    // Clears every field, copies the texts and stamps today's date and the time of day.
    void init(const char* description = nullptr, const char* originator = nullptr, const char* reference = nullptr);
    bool setCodingHistory(const void* data, int32_t length);
    // "yyyy:mm:dd" and "hh:mm:ss", as the recording code stamps them.
    void setOriginationDate(const CmDate& date);
    void setOriginationTime(const CmTime& time);
    // Leaves the text as it is: the clip information has nothing to add from this record.
    void getInfoText(CmCString&) const {}

    char description[256] = {};
    char originator[32] = {};
    char originatorReference[32] = {};
    char originationDate[10] = {};
    char originationTime[8] = {};
    uint32_t timeReferenceLow = 0;
    uint32_t timeReferenceHigh = 0;
    uint16_t version = 0;
    uint8_t reserved[254] = {};
    std::vector<uint8_t> codingHistory;
    int32_t size = kFixedSize;
};
