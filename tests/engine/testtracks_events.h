// Track events for the tests: one made with a content node and a plain track, and a track event
// that records what reaches it.
#pragma once

#include <string>
#include <vector>

#include "engine/mtrackevent.h"

// A track event with a new list node of the name and a new track of the address kind 2; one
// reference for the caller.
MTrackEvent* newTrackEvent(const char* name);

// Writes its name into the log on activation, deactivation and the record warning.
class LoggingTrackEvent : public MTrackEvent {
    OX_CLASS(LoggingTrackEvent, MTrackEvent)
public:
    LoggingTrackEvent() = default;
    LoggingTrackEvent(MDataNode* node, MTrack* track, std::vector<std::string>* log)
        : MTrackEvent(node, track), log_(log)
    {
    }
    bool activateNode() override;
    bool deactivateNode() override;
    int32_t handleMessage(FMessage& message) override;

private:
    std::vector<std::string>* log_ = nullptr;
};
