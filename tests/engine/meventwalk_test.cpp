// The event walk: what a visitor's answers reach, in order, with and without contexts.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/mautomationnode.h"
#include "engine/mcontext.h"
#include "engine/meventwalk.h"
#include "engine/mpartevent.h"
#include "engine/mpartnode.h"
#include "engine/mroot.h"
#include "engine/mtracklist.h"
#include "frame/base/fref.h"
#include "testevents.h"
#include "testtracks_events.h"

namespace {

// Names the events it visits (events without a name by their start) and answers per name.
class Recorder : public MEventVisitor {
public:
    int32_t visit(MEvent* event, MContext* context) override
    {
        const char* name = event->getName();
        const std::string key = name ? name : std::to_string(int(event->getStart()));
        visited.push_back(key);
        if (context)
            seconds.push_back(context->getStartSeconds(event));
        auto answer = answers.find(key);
        return answer == answers.end() ? kDescend : answer->second;
    }
    std::vector<std::string> visited;
    std::vector<double> seconds;
    std::map<std::string, int32_t> answers;
};

// A project at 5 s: track "Keys" with an event at 1 and a part "Riff" at 2 holding an event at its
// 0.5, and an automation lane holding an event at 3; track "Bass" with an event at 4.
struct WalkFixture {
    WalkFixture()
    {
        root = fAdopt(new MRoot);
        root->setStart(5.0);
        auto* list = new MTrackList("Tracks");
        root->setNode(list);
        list->release();
        MTrackEvent* keys = newTrackEvent("Keys");
        keys->getNode()->insertEvent(new TestEvent(1.0));
        auto* riff = new MPartEvent;
        riff->setStart(2.0);
        riff->setLength(1.0);
        auto* riffNode = new MPartNode("Riff");
        riff->setNode(riffNode);
        riffNode->release();
        riffNode->insertEvent(new TestEvent(0.5));
        keys->getNode()->insertEvent(riff);
        auto* automation = new MAutomationNode;
        MTrackEvent* lane = newTrackEvent("Lane");
        lane->getNode()->insertEvent(new TestEvent(3.0));
        automation->insertEvent(lane);
        keys->setAutomationNode(automation);
        automation->release();
        list->insertEvent(keys);
        MTrackEvent* bass = newTrackEvent("Bass");
        bass->getNode()->insertEvent(new TestEvent(4.0));
        list->insertEvent(bass);
    }
    FRef<MRoot> root;
};

} // namespace

TEST(MEventWalk, VisitorAnswersDecideHowDeepTheWalkGoes)
{
    struct Case {
        std::map<std::string, int32_t> answers;
        std::vector<std::string> visited;
        bool result;
    };
    using A = MEventVisitor;
    const Case cases[] = {
        {{}, {"Keys", "1", "Riff", "0", "Lane", "3", "Bass", "4"}, true},
        {{{"Riff", A::kSkip}}, {"Keys", "1", "Riff", "Lane", "3", "Bass", "4"}, true},
        {{{"Keys", A::kSkip}, {"Bass", A::kSkip}}, {"Keys", "Bass"}, true},
        {{{"Keys", A::kAutomationOnly}}, {"Keys", "Lane", "3", "Bass", "4"}, true},
        {{{"Riff", A::kStop}}, {"Keys", "1", "Riff"}, false},
    };
    WalkFixture fixture;
    for (const Case& c : cases) {
        Recorder recorder;
        recorder.answers = c.answers;
        EXPECT_EQ(walkNodeEvents(fixture.root->getNode(), nullptr, recorder), c.result);
        EXPECT_EQ(recorder.visited, c.visited);
    }
}

TEST(MEventWalk, ContextsFollowTheWalkDown)
{
    WalkFixture fixture;
    MContext rootContext(fixture.root.get());
    Recorder recorder;
    EXPECT_TRUE(walkNodeEvents(fixture.root->getNode(), &rootContext, recorder));
    EXPECT_EQ(recorder.seconds, (std::vector<double>{5, 6, 7, 7.5, 5, 8, 5, 9}));
    EXPECT_TRUE(walkNodeEvents(nullptr, &rootContext, recorder)) << "a missing node is walked at once";
}
