// Moving 10,000 events of a list node of 100,000 as one edit through the root's history: the time
// of the whole edit and of its undo, and the longest time one step held the root's write lock; and
// 10,000 events inserted at scattered times into a node of 100,000 through one write access.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/commands/mmovecommand.h"
#include "engine/mevent.h"
#include "engine/mlistnode.h"
#include "engine/mroot.h"
#include "frame/base/fdependencies.h"
#include "frame/graphed/actions/gactionprocessor.h"

namespace {

constexpr int32_t kEvents = 100000;
constexpr int32_t kMoved = 10000;

class MoveEvent : public MEvent {
public:
    explicit MoveEvent(double start) : start_(start) {}
    CmObject* clone() const override { return new MoveEvent(*this); }
    void setStart(double start) override { start_ = start; }
    double getStart() const override { return start_; }
    void setLength(double) override {}
    double getLength() const override { return 1.0; }
    MDataNode* getParentNode() const override { return parent_; }
    void setParentNode(MDataNode* node) override { parent_ = node; }

private:
    double start_;
    MDataNode* parent_ = nullptr;
};

// A move step that measures how long its do holds the write lock (the whole do: the accessor is
// taken at its start and released at its end).
class TimedMove : public MMoveInsideCommand {
public:
    using MMoveInsideCommand::MMoveInsideCommand;
    CmObject* clone() const override { return new TimedMove(*this); }
    void doIt() override
    {
        const auto begin = std::chrono::steady_clock::now();
        MMoveInsideCommand::doIt();
        const std::chrono::duration<double, std::micro> held = std::chrono::steady_clock::now() - begin;
        longest = std::max(longest, held.count());
    }
    static double longest;
};
double TimedMove::longest = 0.0;

// A root whose node holds kEvents events at 0, 1, 2 ... s (answered in order, borrowed).
MListNode* fillRoot(MRoot* root, std::vector<MEvent*>& events)
{
    auto* node = new MListNode("Lane");
    root->setNode(node);
    node->release();
    MAccessor* accessor = node->createAccessor(MAccessor::kWrite);
    for (int32_t i = 0; i < kEvents; ++i) {
        events.push_back(new MoveEvent(double(i)));
        accessor->insert(events.back());
    }
    accessor->release();
    return node;
}

void moveTenThousand(benchmark::State& state)
{
    auto* root = new MRoot;
    std::vector<MEvent*> events;
    MListNode* node = fillRoot(root, events);
    double offset = 0.5;
    for (auto _ : state) {
        TimedMove::longest = 0.0;
        auto* macro = new MMacroCommand;
        for (int32_t i = 0; i < kMoved; ++i) {
            MEvent* event = events[size_t(i) * (kEvents / kMoved)];
            macro->addCommand(new TimedMove(event, node, event->getStart() + offset, 0, -1));
        }
        macro->execute("Move", root);
        macro->release();
        root->getActionProcessor()->undo();
        FDependencies::flushDeferred();
        offset += 0.25;
    }
    state.counters["longest_lock_us"] = TimedMove::longest;
    state.counters["events_moved"] = kMoved;
    root->release();
}

BENCHMARK(moveTenThousand)->Unit(benchmark::kMillisecond)->Iterations(5);

// Inserting in the middle of a long list, not only at its end: each time lies somewhere in the
// first nine tenths, in an order that jumps about.
void insertScattered(benchmark::State& state)
{
    auto* root = new MRoot;
    std::vector<MEvent*> events;
    MListNode* node = fillRoot(root, events);
    std::vector<MEvent*> added;
    for (int32_t i = 0; i < kMoved; ++i)
        added.push_back(new MoveEvent(double((int64_t(i) * 7919) % (kEvents * 9 / 10)) + 0.5));
    for (auto _ : state) {
        {
            MAccessor* accessor = node->createAccessor(MAccessor::kWrite);
            for (MEvent* event : added)
                accessor->insert(event);
            for (MEvent* event : added)
                accessor->remove(event);
            accessor->release();
        }
        FDependencies::flushDeferred();
    }
    for (MEvent* event : added)
        event->release();
    state.counters["events_inserted"] = kMoved;
    root->release();
}

BENCHMARK(insertScattered)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
