// Events and their queues: edges that move, copies, time order with equal times kept in arrival
// order, the queue that never waits with its deferred requests, and the ramp read-out.
#include <gtest/gtest.h>

#include <vector>

#include "devices/peventqueue.h"
#include "devices/pparamevent.h"
#include "frame/base/cmstring.h"
#include "frame/base/fref.h"

namespace {

PEvent* eventAt(double time, double length = 0.0)
{
    auto* event = new PEvent;
    event->setTime(time);
    event->setLength(length);
    return event;
}

std::vector<PEvent*> order(const PEventQueue& queue)
{
    std::vector<PEvent*> events;
    for (PEvent* event = queue.first(); event; event = static_cast<PEvent*>(event->getNext()))
        events.push_back(event);
    return events;
}

} // namespace

TEST(PEvent, EdgesMoveAndNeverLeaveANegativeLength)
{
    FRef<PEvent> event = FRef<PEvent>::adopt(eventAt(2.0, 3.0));
    event->setOffset(0.5);
    event->moveStart(1.5);
    EXPECT_EQ(event->getTime(), 3.5);
    EXPECT_EQ(event->getLength(), 1.5);
    EXPECT_EQ(event->getOffset(), 2.0);
    EXPECT_EQ(event->getEnd(), 5.0);
    event->setEnd(1.0); // before the start
    EXPECT_EQ(event->getLength(), 0.0);
    event->setLength(1.0);
    event->trimEnd(5.0);
    EXPECT_EQ(event->getLength(), 0.0);
}

TEST(PEvent, CopyHasItsOwnCountAndSharesTheAttachment)
{
    FRef<CmString> clip = FRef<CmString>::adopt(new CmString("clip"));
    FRef<PEvent> event = FRef<PEvent>::adopt(eventAt(1.0, 2.0));
    event->setAttachment(clip.get());
    event->order = 5;
    event->layer = 3;
    event->retain();
    FRef<PEvent> copy = FRef<PEvent>::adopt(static_cast<PEvent*>(event->clone()));
    EXPECT_EQ(copy->getRetainCount(), 1);
    EXPECT_EQ(copy->order, 0);
    EXPECT_EQ(copy->layer, 3);
    EXPECT_FALSE(copy->isLinked());
    EXPECT_EQ(copy->getAttachment(), clip.get());
    EXPECT_EQ(clip->getRetainCount(), 3);
    event->release();
}

TEST(PEvent, ResolvesItsTimeOnceThroughTheTransport)
{
    PEvent::setTimeConverter([](double time) { return time + 100.0; });
    FRef<PEvent> event = FRef<PEvent>::adopt(eventAt(1.0));
    event->resolveTime(); // no flag: stays
    EXPECT_EQ(event->getTime(), 1.0);
    event->flags = PEvent::kNeedsClockTime;
    event->resolveTime();
    event->resolveTime();
    EXPECT_EQ(event->getTime(), 101.0);
    FRef<PEvent> atOnce = FRef<PEvent>::adopt(eventAt(-1.0));
    atOnce->flags = PEvent::kNeedsClockTime;
    atOnce->resolveTime();
    EXPECT_EQ(atOnce->getTime(), -1.0);
    EXPECT_EQ(atOnce->flags & PEvent::kNeedsClockTime, 0);
    PEvent::setTimeConverter(nullptr);
}

TEST(PEventQueue, KeepsTimeOrderAndArrivalOrderForEqualTimes)
{
    struct {
        std::vector<double> times;
        std::vector<int> expected; // indices into times, head first
    } const cases[] = {
        {{1, 3, 2, 2}, {0, 2, 3, 1}},
        {{5, 4}, {1, 0}}, // earlier than all: the head
        {{7}, {0}},
        {{2, 2, 2}, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        PEventQueue queue;
        std::vector<PEvent*> events;
        for (double time : c.times) {
            events.push_back(eventAt(time));
            ASSERT_TRUE(queue.insert(events.back()));
            events.back()->release(); // the queue holds its own reference
        }
        std::vector<PEvent*> expected;
        for (int index : c.expected)
            expected.push_back(events[size_t(index)]);
        EXPECT_EQ(order(queue), expected);
    }
}

TEST(PEventQueue, TakesReferencesAndRefusesWhatIsNotItsOwn)
{
    PEventQueue queue;
    PEventQueue other;
    FRef<PEvent> event = FRef<PEvent>::adopt(eventAt(1.0));
    ASSERT_TRUE(queue.insert(event.get()));
    EXPECT_EQ(event->getRetainCount(), 2);
    EXPECT_FALSE(queue.insert(nullptr));
    EXPECT_FALSE(other.insert(event.get())); // linked already
    EXPECT_FALSE(other.remove(event.get()));
    EXPECT_FALSE(queue.add(event.get()));
    EXPECT_FALSE(queue.contains(event.get()));
    EXPECT_TRUE(queue.remove(event.get()));
    EXPECT_EQ(event->getRetainCount(), 1);
    ASSERT_TRUE(queue.insert(event.get()));
    PEvent* first = queue.removeFirst(); // the queue's reference passes to the caller
    EXPECT_EQ(first, event.get());
    EXPECT_EQ(event->getRetainCount(), 2);
    first->release();
    EXPECT_EQ(queue.removeFirst(), nullptr);

    // A copy links copies: an event stands in one list at a time.
    ASSERT_TRUE(queue.insert(event.get()));
    PEventQueue copy(queue);
    ASSERT_EQ(copy.getCount(), 1);
    EXPECT_NE(copy.first(), event.get());
    EXPECT_EQ(copy.first()->getTime(), 1.0);
}

TEST(PEventQueueLocked, ReadsARampThroughAWindow)
{
    PEventQueueLocked queue;
    auto* ramp = new PParamEvent(nullptr, 7, 0.0f, 10.0f);
    ramp->setTime(0.0);
    ramp->setLength(10.0);
    ASSERT_TRUE(queue.insertLocked(ramp));
    ramp->release();

    double from = 5.0, to = 7.0;
    float start = 0, end = 0;
    int32_t tag = 0;
    ASSERT_TRUE(queue.readRamp(from, to, start, end, tag));
    EXPECT_FLOAT_EQ(start, 5.0f);
    EXPECT_FLOAT_EQ(end, 7.0f);
    EXPECT_EQ(tag, 7);
    EXPECT_EQ(from, 5.0);
    EXPECT_EQ(to, 7.0);
    EXPECT_EQ(ramp->getTime(), 7.0);
    EXPECT_FLOAT_EQ(ramp->startValue, 7.0f);

    // Nothing starts before the window's end.
    from = 1.0;
    to = 6.0;
    EXPECT_FALSE(queue.readRamp(from, to, start, end, tag));

    // A ramp without length gives its start value twice and goes; one already over is dropped.
    queue.removeAll();
    auto* step = new PParamEvent(nullptr, 3, 0.25f, 0.75f);
    step->setTime(2.0);
    auto* over = new PParamEvent(nullptr, 4, 0.0f, 1.0f);
    over->setTime(0.0);
    over->setLength(1.0);
    ASSERT_TRUE(queue.insertLocked(step));
    ASSERT_TRUE(queue.insertLocked(over));
    step->release();
    over->release();
    from = 1.5;
    to = 4.0;
    ASSERT_TRUE(queue.readRamp(from, to, start, end, tag));
    EXPECT_EQ(tag, 3);
    EXPECT_FLOAT_EQ(start, 0.25f);
    EXPECT_FLOAT_EQ(end, 0.25f);
    EXPECT_EQ(queue.getCount(), 0);
}

TEST(PParamEvent, MovesItsValuesAlongTheRamp)
{
    FRef<PParamEvent> ramp = FRef<PParamEvent>::adopt(new PParamEvent(nullptr, 1, 0.0f, 1.0f));
    ramp->setTime(0.0);
    ramp->setLength(4.0);
    ramp->moveStart(1.0);
    EXPECT_FLOAT_EQ(ramp->startValue, 0.25f);
    ramp->trimEnd(1.0);
    EXPECT_FLOAT_EQ(ramp->endValue, 0.75f);
    ramp->trimEnd(10.0);
    EXPECT_FLOAT_EQ(ramp->endValue, ramp->startValue);
}

TEST(PEventQueueLocked, RequestsWhileBusyWaitForTheNextParty)
{
    // A second party finds the queue busy while the first reads: it is asked from inside the
    // read through the event's target, as another thread would at that moment.
    struct Reentrant : PParamEvent {
        PEventQueueLocked* queue = nullptr;
        bool refused = false;
        double getTime() const override
        {
            if (queue && !refused) {
                auto* self = const_cast<Reentrant*>(this);
                self->refused = true;
                auto* late = new PParamEvent(nullptr, 9, 0, 0);
                self->refused = !queue->insertLocked(late); // busy: refused
                late->release();
                queue->removeTag(5); // busy: left pending
                queue->removeAll();  // busy: left pending
            }
            return PParamEvent::getTime();
        }
    };
    PEventQueueLocked queue;
    auto* event = new Reentrant;
    event->tag = 5;
    event->setTime(0.0);
    event->setLength(1.0);
    ASSERT_TRUE(queue.insertLocked(event));
    event->queue = &queue;
    double from = 0.0, to = 0.5;
    float start = 0, end = 0;
    int32_t tag = 0;
    EXPECT_TRUE(queue.readRamp(from, to, start, end, tag));
    EXPECT_TRUE(event->refused);
    EXPECT_TRUE(queue.isClearPending());
    EXPECT_TRUE(queue.isTagRemovalPending());
    event->queue = nullptr;
    event->release();
    // The next party applies both.
    auto* next = new PParamEvent(nullptr, 1, 0, 0);
    ASSERT_TRUE(queue.insertLocked(next));
    next->release();
    EXPECT_FALSE(queue.isClearPending());
    EXPECT_EQ(queue.getCount(), 1);
}
