// Track events for the tests.
#include "testtracks_events.h"

#include "engine/mlistnode.h"
#include "engine/mtrack.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"

OX_REGISTER_CLASS(LoggingTrackEvent, 2)

MTrackEvent* newTrackEvent(const char* name)
{
    auto* node = new MListNode(name);
    auto* track = new MTrack;
    auto* event = new MTrackEvent(node, track);
    node->release();
    track->release();
    return event;
}

bool LoggingTrackEvent::activateNode()
{
    if (log_)
        log_->push_back(std::string("+") + getName());
    return MTrackEvent::activateNode();
}

bool LoggingTrackEvent::deactivateNode()
{
    if (log_)
        log_->push_back(std::string("-") + getName());
    return MTrackEvent::deactivateNode();
}

int32_t LoggingTrackEvent::handleMessage(FMessage& message)
{
    if (log_ && message.isName("WriteAccessInRecord"))
        log_->push_back(std::string("record ") + getName());
    return MTrackEvent::handleMessage(message);
}
