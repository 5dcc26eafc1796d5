// Moving and pasting events through an event editor as one undoable command, with its undo and redo,
// for 1,250 to 10,000 events: the time against the event count (fitted to a complexity). The peer is
// the engine's own path for the same change, without the editor: one macro of plain move commands,
// and plain clones inserted through one write access.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/commands/mmovecommand.h"
#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "engine/mlistnode.h"
#include "engine/mroot.h"
#include "engine/mtransfermatrix.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/gui/core/upoint.h"
#include "timeedit/editors/meventviewer.h"
#include "timeedit/editors/ptimescale.h"

namespace {

class BenchNote : public MEvent {
public:
    explicit BenchNote(double start) : start_(start) {}
    CmObject* clone() const override { return new BenchNote(*this); }
    void setStart(double start) override { start_ = start; }
    double getStart() const override { return start_; }
    void setLength(double) override {}
    double getLength() const override { return 0.5; }
    int32_t getPriority() const override { return priority_; }
    void setPriority(int32_t priority) override { priority_ = priority; }
    MDataNode* getParentNode() const override { return parent_; }
    void setParentNode(MDataNode* node) override { parent_ = node; }

private:
    double start_;
    int32_t priority_ = 0;
    MDataNode* parent_ = nullptr;
};

// A project whose lane holds `count` events a second apart, and an editor over the lane (100
// pixels a second) with every event selected.
struct Project {
    explicit Project(int32_t count)
        : root(fAdopt(new MRoot)), lane(fAdopt(new MListNode("Lane"))),
          context(fAdopt(new MContext(root.get(), lane.get()))),
          scale(fAdopt(new PTimeScale(TTimeDomain::seconds(), 0.0, 100.0, 1.0))),
          viewer(fAdopt(new MEventViewer(URect(0, 0, 800, 400), context.get(), nullptr)))
    {
        root->setLength(1e7);
        viewer->setTimeScale(scale.get());
        FRef<MAccessor> accessor = fAdopt(lane->createAccessor(MAccessor::kWrite));
        for (int32_t i = 0; i < count; ++i) {
            events.push_back(new BenchNote(double(i)));
            accessor->insert(events.back());
        }
        accessor.reset();
        viewer->selectAll(true);
    }
    GActionProcessor* history() const { return root->getActionProcessor(); }

    FRef<MRoot> root;
    FRef<MListNode> lane;
    FRef<MContext> context;
    FRef<PTimeScale> scale;
    FRef<MEventViewer> viewer;
    std::vector<MEvent*> events; // the lane holds them
};

// A drag of the selection one second later, as the drop handler hands it to the editor.
void dragOneSecond(MEventViewer& viewer)
{
    FRef<GAction> action = fAdopt(new GAction("Edit", "Move"));
    action->addObject("Origin", new UPoint(100, 5), true);
    action->addObject("Destination", new UPoint(200, 5), true);
    FMessage message(FMessageId::kActionExecute);
    message.setObject("Action", action.get(), false);
    if (viewer.handleMessage(message) != 1)
        abort();
}

void editorMove(benchmark::State& state)
{
    Project project(int32_t(state.range(0)));
    for (auto _ : state) {
        dragOneSecond(*project.viewer);
        project.history()->undo();
        project.history()->redo();
        FDependencies::flushDeferred();
    }
    state.SetComplexityN(state.range(0));
}

void peerMove(benchmark::State& state)
{
    Project project(int32_t(state.range(0)));
    for (auto _ : state) {
        auto* macro = new MMacroCommand;
        for (MEvent* event : project.events)
            macro->addCommand(new MMoveInsideCommand(event, project.lane.get(), event->getStart() + 1.0,
                                                     event->getPriority(), -1));
        macro->execute("Move", project.root.get());
        macro->release();
        project.history()->undo();
        project.history()->redo();
        FDependencies::flushDeferred();
    }
    state.SetComplexityN(state.range(0));
}

void editorPaste(benchmark::State& state)
{
    Project project(int32_t(state.range(0)));
    FRef<MTransferMatrix> matrix = fAdopt(project.viewer->createTransferMatrix(false));
    const double at = double(state.range(0)) + 10.0;
    for (auto _ : state) {
        FRef<MMacroCommand> macro = fAdopt(new MMacroCommand);
        project.viewer->pasteTransferMatrix(*matrix, at, macro.get(), -1, 0, nullptr);
        macro->execute("Paste", project.root.get());
        project.history()->undo();
        project.history()->redo();
        FDependencies::flushDeferred();
        state.PauseTiming(); // the lane goes back to its size for the next round
        project.history()->undo();
        FDependencies::flushDeferred();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void peerPaste(benchmark::State& state)
{
    Project project(int32_t(state.range(0)));
    const double at = double(state.range(0)) + 10.0;
    for (auto _ : state) {
        std::vector<MEvent*> copies;
        copies.reserve(project.events.size());
        FRef<MAccessor> accessor = fAdopt(project.lane->createAccessor(MAccessor::kWrite));
        for (MEvent* event : project.events) {
            copies.push_back(static_cast<MEvent*>(event->clone()));
            copies.back()->setStart(event->getStart() + at);
            accessor->insert(copies.back());
        }
        accessor.reset();
        FDependencies::flushDeferred();
        state.PauseTiming();
        accessor = fAdopt(project.lane->createAccessor(MAccessor::kWrite));
        for (MEvent* copy : copies) {
            accessor->remove(copy);
            copy->release();
        }
        accessor.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(editorMove)->RangeMultiplier(2)->Range(1250, 10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(peerMove)->RangeMultiplier(2)->Range(1250, 10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(editorPaste)->RangeMultiplier(2)->Range(1250, 10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(peerPaste)->RangeMultiplier(2)->Range(1250, 10000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
