// Fuzz target: one MIDI part's events as a project file holds them, in either stored form (the
// leading byte picks it): the part's node from a binary object archive, or the node's attribute
// set. What was read is walked as the players and editors walk it, converted to port messages and
// written again. Seeds are parts holding every kind of event, written by our writers.
#include "fuzzsupport.h"

#include "devices/pmidievent.h"
#include "engine/commands/maccessor.h"
#include "engine/mpartnode.h"
#include "frame/base/fcast.h"
#include "frame/base/fref.h"
#include "midi/mmidievent.h"

namespace {

FRef<MPartNode> everyKind()
{
    FRef<MPartNode> node = FRef<MPartNode>::adopt(new MPartNode("Riff"));
    auto add = [&node](MMidiEvent* event, double start) {
        event->setStart(start);
        (void)node->insertEvent(event);
        return event;
    };
    auto* note = static_cast<MMidiNote*>(add(new MMidiNote(60, 100), 0.0));
    note->setLength(240.0);
    note->setQuantizedStart(10.0);
    note->setData3(0);
    note->getAttributes().setInt64(mFourCC("Farb"), 3);
    add(new MChordEvent, 20.0);
    add(new MMidiPolyPressure(61, 20), 30.0);
    add(new MMidiController(7, 100), 40.0);
    add(new MMidiController(7, 90), 45.0);
    add(new MMidiProgramChange(5), 50.0);
    add(new MMidiAfterTouch(70), 60.0);
    add(new MMidiPitchBend(0, 64), 70.0);
    const uint8_t bytes[] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
    add(new MMidiSysex(bytes, int32_t(sizeof bytes)), 80.0);
    return node;
}

void walk(MDataNode& node)
{
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node.createAccessor(MAccessor::kRead));
    if (!accessor)
        return;
    accessor->toFirst();
    while (MEvent* event = accessor->getNext()) {
        auto* midi = fCast<MMidiEvent>(event);
        if (!midi)
            continue;
        (void)midi->getLength();
        (void)midi->getValue();
        if (FRef<PEvent> port = FRef<PEvent>::adopt(MMidiEvent::createPortEvent(midi))) {
            uint8_t wire[64];
            (void)pmidi::wireBytes(port.get(), wire, int32_t(sizeof wire));
        }
    }
}

} // namespace

void fuzz::makeSeeds()
{
    FRef<MPartNode> node = everyKind();
    addArchivedSeeds(*node);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::useArchivedInput<MPartNode>(data, size, [](MPartNode& node) {
        walk(node);
        FMemoryStream out;
        FObjectArchive writer(&out, true);
        (void)writer.writeObject(&node, true);
    });
    return 0;
}
