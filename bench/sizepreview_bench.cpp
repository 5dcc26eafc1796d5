// One step of the live size preview over 20 events: the time the project's write lock is held
// while the events' ends move through direct commands. The peer is a plain loop that sets the same
// events' lengths under the same lock; the preview must stay well under a millisecond.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "engine/mlistnode.h"
#include "engine/mroot.h"
#include "frame/base/fref.h"
#include "frame/base/frwlock.h"
#include "frame/graphed/edit/gsizemanipulator.h"
#include "timeedit/editors/meventviewer.h"
#include "timeedit/editors/psizeeventmanipulator.h"
#include "timeedit/editors/ptimescale.h"

namespace {

constexpr int32_t kEvents = 20;

class BenchNote : public MEvent {
public:
    explicit BenchNote(double start) : start_(start) {}
    CmObject* clone() const override { return new BenchNote(*this); }
    void setStart(double start) override { start_ = start; }
    double getStart() const override { return start_; }
    void setLength(double length) override { length_ = length; }
    double getLength() const override { return length_; }
    int32_t getPriority() const override { return priority_; }
    void setPriority(int32_t priority) override { priority_ = priority; }
    MDataNode* getParentNode() const override { return parent_; }
    void setParentNode(MDataNode* node) override { parent_ = node; }

private:
    double start_;
    double length_ = 0.5;
    int32_t priority_ = 0;
    MDataNode* parent_ = nullptr;
};

// A lane of 20 half-second notes a second apart, an editor over it (100 pixels a second) and a
// size drag of the first note's end with the others sized along.
struct Project {
    Project()
        : root(fAdopt(new MRoot)), lane(fAdopt(new MListNode("Lane"))),
          context(fAdopt(new MContext(root.get(), lane.get()))),
          scale(fAdopt(new PTimeScale(TTimeDomain::seconds(), 0.0, 100.0, 1.0))),
          viewer(fAdopt(new MEventViewer(URect(0, 0, 800, 400), context.get(), nullptr)))
    {
        root->setLength(1e4);
        viewer->setTimeScale(scale.get());
        FRef<MAccessor> accessor = fAdopt(lane->createAccessor(MAccessor::kWrite));
        for (int32_t i = 0; i < kEvents; ++i) {
            events.push_back(new BenchNote(double(i)));
            accessor->insert(events.back());
        }
        accessor.reset();
        sizing = fAdopt(new PSizeEventManipulator(viewer.get(), UPoint(50, 5), GSizeManipulator::kRight,
                                                  URect(0, 0, 50, 10), URect(), events[0], true));
        for (size_t i = 1; i < events.size(); ++i)
            sizing->addEvent(events[i]);
        if (sizing->getLiveCount() != kEvents)
            abort();
    }

    FRef<MRoot> root;
    FRef<MListNode> lane;
    FRef<MContext> context;
    FRef<PTimeScale> scale;
    FRef<MEventViewer> viewer;
    std::vector<MEvent*> events; // the lane holds them
    FRef<PSizeEventManipulator> sizing;
};

void livePreviewStep(benchmark::State& state)
{
    Project project;
    double edge = 0.75;
    for (auto _ : state) {
        project.sizing->previewTo(edge);
        edge = edge == 0.75 ? 0.8 : 0.75;
    }
    project.sizing->restoreLive();
    state.counters["events"] = kEvents;
}

void peerPlainLoop(benchmark::State& state)
{
    Project project;
    double length = 0.75;
    for (auto _ : state) {
        FRwLock& lock = project.root->getDataLock();
        lock.lockWrite();
        for (MEvent* event : project.events)
            event->setLength(length);
        lock.unlockWrite();
        length = length == 0.75 ? 0.8 : 0.75;
    }
    state.counters["events"] = kEvents;
}

} // namespace

BENCHMARK(livePreviewStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(peerPlainLoop)->Unit(benchmark::kMicrosecond);
