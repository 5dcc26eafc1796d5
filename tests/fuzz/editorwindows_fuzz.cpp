// Fuzz target: the stored state of an editor window (its "ContextList" of event ids), as a window
// layout or project file holds it, restored against a small project.
#include "fuzzsupport.h"

#include "engine/commands/maccessor.h"
#include "engine/mlistnode.h"
#include "engine/mpartevent.h"
#include "engine/mpartnode.h"
#include "engine/mroot.h"
#include "engine/mtrack.h"
#include "engine/mtrackevent.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fxmlobjectarchive.h"
#include "timeedit/editors/mwindowfactory.h"

namespace {

constexpr const char* kDocument = "EditorWindow";

// A track with two parts; the parts have ids 1 and 2.
struct SmallProject {
    SmallProject() : root(fAdopt(new MRoot(nullptr, "Fuzz")))
    {
        auto* node = new MListNode("Keys");
        auto* track = new MTrack;
        auto* trackEvent = new MTrackEvent(node, track);
        node->release();
        track->release();
        for (double start : {0.0, 4.0}) {
            auto* part = new MPartEvent;
            part->setStart(start);
            part->setLength(4.0);
            auto* content = new MPartNode("Part");
            part->setNode(content);
            content->release();
            trackEvent->getNode()->insertEvent(part);
            parts.push_back(part);
        }
        FRef<MAccessor>::adopt(root->getNode()->createAccessor(MAccessor::kWrite))->insert(trackEvent);
        for (MPartEvent* part : parts)
            (void)root->getEventId(part);
    }
    FRef<MRoot> root;
    std::vector<MPartEvent*> parts; // the track's
};

} // namespace

void fuzz::makeSeeds()
{
    auto* state = new FAttributes;
    for (int64_t id : {1, 2}) {
        auto* entry = new FAttributes;
        entry->setInt64("EventID", id);
        entry->setInt64("ParentID", 3 - id);
        state->appendAttributes("ContextList", entry);
    }
    FMemoryStream xml;
    {
        FXmlObjectArchive writer(&xml, true);
        writer.writeDocument(kDocument, *state);
    }
    addSeed("contexts", xml);
    state->release();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SmallProject project;
    static MTimeWindowFactory factory("MEditUnitController");
    auto* stream = new FMemoryStream(data, static_cast<int64_t>(size));
    auto* state = new FAttributes;
    {
        FXmlObjectArchive reader(stream, false);
        // No editor kind is registered: every context is read and checked, no window opens.
        if (reader.readDocument(kDocument, *state))
            (void)factory.restoreWindow(*state, project.root.get());
    }
    state->release();
    stream->release();
    return 0;
}
