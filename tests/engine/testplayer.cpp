// The player doubles: transport, recording track, player and the song they play.
#include "engine/testplayer.h"

#include <algorithm>

#include "engine/commands/maccessor.h"
#include "engine/mlistnode.h"
#include "engine/mpartevent.h"
#include "engine/mpartnode.h"
#include "engine/mtrackevent.h"
#include "engine/mtracklist.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"

OX_UNREGISTERED_CLASS(RecordingTrack)
OX_UNREGISTERED_CLASS(TestPlayer)
OX_UNREGISTERED_CLASS(ChaseEvent)

bool PlayTransport::addTransportClient(TTransportClient* client)
{
    clients.push_back(client);
    return true;
}

bool PlayTransport::removeTransportClient(TTransportClient* client)
{
    clients.erase(std::remove(clients.begin(), clients.end(), client), clients.end());
    return true;
}

TransportClientRecord* PlayTransport::addClient(TransportTimeListener* listener, int32_t tag, double period,
                                                int32_t inSeconds, bool clockDriven)
{
    auto record = std::make_unique<TransportClientRecord>();
    record->listener = listener;
    record->tag = tag;
    record->period = period;
    record->inSeconds = inSeconds;
    record->clockDriven = clockDriven;
    records.push_back(std::move(record));
    return records.back().get();
}

bool PlayTransport::removeClient(TransportClientRecord* record)
{
    records.erase(std::remove_if(records.begin(), records.end(), [record](const auto& r) { return r.get() == record; }),
                  records.end());
    return true;
}

void PlayTransport::locateAt(double position)
{
    playTime = position;
    repetitions = 0;
    requestedState = kLocated;
    const TTime time(TTimeDomain::seconds(), position);
    for (TTransportClient* client : clients)
        client->prepareLocate(time);
    for (TTransportClient* client : clients)
        client->locate(time);
    for (TTransportClient* client : clients)
        client->locateDone();
}

void PlayTransport::run(double time)
{
    playTime = time;
    requestedState = kRunning;
    for (const auto& record : records)
        record->listener->onTransportTime(record->tag, time);
}

void RecordingTrack::queueEvent(PEvent* event)
{
    played.push_back(Played{event->getTime(), event->getLength(), event->reserved, event->source, (event->flags & 0x8) != 0});
}

void RecordingTrack::processPlayback(const TTime& position)
{
    processed.push_back(position.getValueIn(TTimeDomain::seconds()));
}

std::vector<double> RecordingTrack::times() const
{
    std::vector<double> result;
    for (const Played& event : played)
        result.push_back(event.time);
    return result;
}

bool TestPlayer::playsTrack(MTrackEvent* track)
{
    return only.empty() || std::find(only.begin(), only.end(), track) != only.end();
}

void TestPlayer::cycleWrapped(MPlayWindow& window) { wraps.push_back(window.count); }

PEvent* TestPlayer::createPlayEvent(const MContext* context, MEvent* event)
{
    auto* play = new PEvent;
    play->setTime(context->getStartSeconds(event));
    play->setLength(context->getLengthSeconds(event));
    return play;
}

PlaySong::PlaySong()
{
    root = fAdopt(new MRoot);
    root->setLength(100.0);
    auto* tracks = new MTrackList("Tracks");
    root->setNode(tracks);
    tracks->release();
    rootContext = fAdopt(new MContext(root.get()));
    list.project->setFocus(rootContext.get(), root.get());
}

PlaySong::~PlaySong() { list.project->setFocus(nullptr, nullptr); }

MTrackEvent* PlaySong::addTrack(const char* name, RecordingTrack** track)
{
    auto* node = new MListNode(name);
    auto* recording = new RecordingTrack;
    recording->setRoot(root.get());
    auto* event = new MTrackEvent(node, recording);
    node->release();
    recording->release(); // the track event holds it
    FRef<MAccessor>::adopt(root->getNode()->createAccessor(MAccessor::kWrite))->insert(event);
    if (track)
        *track = recording;
    return event;
}

MPartEvent* PlaySong::addPart(MTrackEvent* track, double start, double length,
                              const std::vector<std::pair<double, double>>& notes)
{
    auto* part = new MPartEvent;
    part->setStart(start);
    part->setLength(length);
    auto* node = new MPartNode("Part");
    part->setNode(node);
    node->release();
    for (const auto& [noteStart, noteLength] : notes)
        node->insertEvent(new TestEvent(noteStart, noteLength));
    track->getNode()->insertEvent(part);
    return part;
}
