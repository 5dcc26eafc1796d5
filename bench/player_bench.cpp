// One refill of a player (a quarter second ahead) over 100 tracks of 10,000 events each, measured
// against the transport's periodic tick of 20 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "devices/pevent.h"
#include "engine/commands/maccessor.h"
#include "engine/mcontext.h"
#include "engine/mlistnode.h"
#include "engine/mpartevent.h"
#include "engine/mpartnode.h"
#include "engine/mplayer.h"
#include "engine/mproject.h"
#include "engine/mroot.h"
#include "engine/mtrack.h"
#include "engine/mtrackevent.h"
#include "engine/mtracklist.h"
#include "transport/tgtransport.h"

namespace {

constexpr int32_t kTracks = 100;
constexpr int32_t kPartsPerTrack = 10;
constexpr int32_t kNotesPerPart = 1000;
constexpr double kPartLength = 60.0;
constexpr double kTick = 0.020;

// A transport that stands still: the benchmark drives the player itself.
class StillTransport : public TGTransport {
public:
    void setTempoTrack(TTempoTrack*) override {}
    void setSignatureTrack(TSignatureTrack*) override {}
    void tempoChanged() override {}
    bool isRecording() const override { return false; }
    double getPosition() const override { return 0.0; }
    void lock() override {}
    void unlock() override {}
};

class Note : public MEvent {
public:
    Note(double start, double length) : start_(start), length_(length) {}
    CmObject* clone() const override { return new Note(*this); }
    void setStart(double start) override { start_ = start; }
    double getStart() const override { return start_; }
    void setLength(double length) override { length_ = length; }
    double getLength() const override { return length_; }
    MDataNode* getParentNode() const override { return parent_; }
    void setParentNode(MDataNode* node) override { parent_ = node; }

private:
    double start_;
    double length_;
    MDataNode* parent_ = nullptr;
};

// Counts what reaches it instead of queueing it, so that the queues do not grow over the runs.
class CountingTrack : public MTrack {
public:
    void queueEvent(PEvent* event) override
    {
        ++count;
        (void)event;
    }
    int64_t count = 0;
};

class NotePlayer : public MPlayer {
public:
    bool playsTrack(MTrackEvent*) override { return true; }
    PEvent* createPlayEvent(const MContext* context, MEvent* event) override
    {
        auto* play = new PEvent;
        play->setTime(context->getStartSeconds(event));
        play->setLength(context->getLengthSeconds(event));
        return play;
    }
};

// 100 tracks, each of 10 parts of a minute holding 1,000 notes.
MRoot* makeSong(std::vector<CountingTrack*>& tracks)
{
    auto* root = new MRoot;
    root->setLength(kPartsPerTrack * kPartLength);
    auto* list = new MTrackList("Tracks");
    root->setNode(list);
    list->release();
    for (int32_t t = 0; t < kTracks; ++t) {
        auto* node = new MListNode("Track");
        auto* track = new CountingTrack;
        auto* trackEvent = new MTrackEvent(node, track);
        node->release();
        track->release();
        tracks.push_back(track);
        for (int32_t p = 0; p < kPartsPerTrack; ++p) {
            auto* part = new MPartEvent;
            part->setStart(p * kPartLength);
            part->setLength(kPartLength);
            auto* content = new MPartNode("Part");
            part->setNode(content);
            content->release();
            const double spacing = kPartLength / kNotesPerPart;
            for (int32_t n = 0; n < kNotesPerPart; ++n)
                content->insertEvent(new Note(n * spacing + 0.001 * (t % 7), spacing * 0.8));
            node->insertEvent(part);
        }
        list->insertEvent(trackEvent);
    }
    return root;
}

void BM_PlayerRefill(benchmark::State& state)
{
    StillTransport transport;
    TGTransport::set(&transport);
    auto* project = new MProject;
    MProject::setInstance(project);
    std::vector<CountingTrack*> tracks;
    MRoot* root = makeSong(tracks);
    auto* rootContext = new MContext(root);
    project->setFocus(rootContext, root);

    NotePlayer player;
    const MPlayWindow start = player.getWindow();
    // Refills in the middle of the song, a period each, moving on so that seeks differ.
    double from = 300.0;
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) {
        MPlayWindow window = start;
        player.collectWindow(from, from + player.getPeriod(), window, 0);
        from = from < 500.0 ? from + 0.37 : 300.0;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - began;
    int64_t delivered = 0;
    for (CountingTrack* track : tracks)
        delivered += track->count;
    state.counters["events_per_refill"] = double(delivered) / double(state.iterations());
    // Real time per refill as a share of the 20 ms tick, in percent.
    state.counters["percent_of_20ms_tick"] = 100.0 * elapsed.count() / double(state.iterations()) / kTick;

    project->setFocus(nullptr, nullptr);
    rootContext->release();
    root->release();
    MProject::setInstance(nullptr);
    project->release();
    TGTransport::set(nullptr);
}

} // namespace

BENCHMARK(BM_PlayerRefill)->Unit(benchmark::kMicrosecond)->UseRealTime();
