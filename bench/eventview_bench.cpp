// An editor view over a part of 100,000 and 1,000,000 notes scrolled to its end: one full repaint of
// its events through the event images (against one 60 Hz frame, 16.7 ms) and one hit test of the
// mouse, each beside a plain loop over the same notes in an array doing the same work (the peer).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/mcontext.h"
#include "engine/mlistnode.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/values/ucolor.h"
#include "timeedit/editors/meventimage.h"
#include "timeedit/editors/meventviewer.h"
#include "timeedit/editors/ptimescale.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr double kPixelsPerSecond = 100.0;
constexpr double kSpacing = 0.05; // seconds between note starts
constexpr int32_t kRows = 108;    // rows of 10 pixels

class BenchNote : public MEvent {
    OX_CLASS(BenchNote, MEvent)
public:
    BenchNote() = default;
    BenchNote(double start, int32_t value) : start_(start), value_(value) {}
    BenchNote(const BenchNote& other) : MEvent(other), start_(other.start_), value_(other.value_) {}
    void setStart(double start) override { start_ = start; }
    double getStart() const override { return start_; }
    void setLength(double) override {}
    double getLength() const override { return 0.04; }
    int32_t getVerticalValue() const override { return value_; }
    MDataNode* getParentNode() const override { return parent_; }
    void setParentNode(MDataNode* node) override { parent_ = node; }

private:
    double start_ = 0.0;
    int32_t value_ = 0;
    MDataNode* parent_ = nullptr;
};

// Notes in rows of 10 pixels by value, along a scale of 100 pixels per second.
class BenchViewer : public MEventViewer {
    OX_CLASS(BenchViewer, MEventViewer)
public:
    BenchViewer() = default;
    BenchViewer(const URect& rect, MContext* context) : MEventViewer(rect, context, nullptr) {}
    BenchViewer(const BenchViewer& other) = default;
    bool getEventRect(MEvent* event, MContext* context, URect& out) override
    {
        if (!timeToX(TTime(TTimeDomain::seconds(), context->getStartSeconds(event)), out.left) ||
            !timeToX(TTime(TTimeDomain::seconds(), context->getEndSeconds(event)), out.right))
            return false;
        out.top = event->getVerticalValue() * 10;
        out.bottom = out.top + 10;
        return true;
    }
};

// The same notes as plain records, for the peer loops.
struct Note {
    double start;
    double end;
    int32_t value;
};

struct Part {
    explicit Part(int64_t count)
        : node(FRef<MListNode>::adopt(new MListNode)), context(FRef<MContext>::adopt(new MContext(nullptr, node.get()))),
          end(double(count) * kSpacing),
          scale(FRef<PTimeScale>::adopt(
              new PTimeScale(TTimeDomain::seconds(), end - kWidth / kPixelsPerSecond, kPixelsPerSecond, 1.0))),
          viewer(new BenchViewer(URect(0, 0, kWidth, kHeight), context.get())), bitmap(new UBitmap(UPoint(kWidth, kHeight)))
    {
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kWrite));
        notes.reserve(size_t(count));
        for (int64_t i = 0; i < count; ++i) {
            const double start = double(i) * kSpacing;
            const int32_t value = int32_t((i * 7) % kRows);
            accessor->insert(new BenchNote(start, value)); // appended: starts grow
            notes.push_back({start, start + 0.04, value});
        }
        accessor = FRef<MAccessor>();
        viewer->setTimeScale(scale.get());
        viewer->setEventImage(new MEventImage(viewer));
    }
    ~Part()
    {
        viewer->release();
        bitmap->release();
    }
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;

    FRef<MListNode> node;
    FRef<MContext> context;
    double end;
    FRef<PTimeScale> scale;
    BenchViewer* viewer;
    UBitmap* bitmap;
    std::vector<Note> notes;
};

Part& partOf(int64_t count)
{
    static Part* parts[2] = {nullptr, nullptr};
    Part*& part = parts[count > 100000 ? 1 : 0];
    if (!part)
        part = new Part(count); // kept for the other benchmarks of the run
    return *part;
}

void BM_RepaintAtEnd(benchmark::State& state)
{
    Part& part = partOf(state.range(0));
    const URect all(0, 0, kWidth, kHeight);
    for (auto _ : state) {
        UDrawPort port(part.viewer, new UOffscreen(part.bitmap), nullptr, 0);
        port.setBrush(1);
        port.fillRect(all);
        part.viewer->drawEvents(port, all);
    }
}

// The peer: every note of the array in order, its rectangle computed and, when visible, filled.
void BM_RepaintAtEndPlainLoop(benchmark::State& state)
{
    Part& part = partOf(state.range(0));
    const URect all(0, 0, kWidth, kHeight);
    const double origin = part.end - kWidth / kPixelsPerSecond;
    for (auto _ : state) {
        UDrawPort port(part.viewer, new UOffscreen(part.bitmap), nullptr, 0);
        port.setBrush(1);
        port.fillRect(all);
        for (const Note& note : part.notes) {
            const URect r(int32_t((note.start - origin) * kPixelsPerSecond), note.value * 10,
                          int32_t((note.end - origin) * kPixelsPerSecond), note.value * 10 + 10);
            if (!r.overlaps(all))
                continue;
            port.setPen(0);
            port.frameRect(r);
            port.setBrush(7);
            URect body = r;
            body.inset(2);
            port.fillRect(body);
        }
    }
}

void BM_HitTestAtEnd(benchmark::State& state)
{
    Part& part = partOf(state.range(0));
    const UPoint mouse(kWidth - 2, int32_t(((part.notes.back().value)) * 10 + 5));
    MEvent* event = nullptr;
    MContext* context = nullptr;
    for (auto _ : state) {
        benchmark::DoNotOptimize(part.viewer->findEventAt(mouse, event, context));
        benchmark::DoNotOptimize(event);
    }
}

void BM_HitTestAtEndPlainLoop(benchmark::State& state)
{
    Part& part = partOf(state.range(0));
    const double origin = part.end - kWidth / kPixelsPerSecond;
    const UPoint mouse(kWidth - 2, int32_t(((part.notes.back().value)) * 10 + 5));
    for (auto _ : state) {
        const Note* found = nullptr;
        for (const Note& note : part.notes) {
            const int32_t left = int32_t((note.start - origin) * kPixelsPerSecond);
            const int32_t right = int32_t((note.end - origin) * kPixelsPerSecond);
            if (left <= mouse.x && mouse.x <= right && note.value * 10 <= mouse.y && mouse.y <= note.value * 10 + 10)
                found = &note;
        }
        benchmark::DoNotOptimize(found);
    }
}

BENCHMARK(BM_RepaintAtEnd)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintAtEndPlainLoop)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitTestAtEnd)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTestAtEndPlainLoop)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

} // namespace

OX_REGISTER_CLASS(BenchNote, 0)
OX_REGISTER_CLASS(BenchViewer, 0)
