// Quantizing a part's notes onto the current grid.
#include "midi/mnotequantize.h"

#include <cmath>
#include <random>

#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/mdatanode.h"
#include "engine/meditcontext.h"
#include "frame/base/fref.h"
#include "midi/mmidievent.h"
#include "midi/mnotefilters.h"
#include "midi/mnotequantizecommand.h"
#include "midi/pmidisetup.h"

namespace {

// Positions closer than this are the same place.
constexpr double kSamePlace = 0.00001;

// Global musical time of a local position (and back): linear parts convert through seconds.
double toMusical(const MEditContext& context, double local)
{
    if (context.getDomain().isMusical())
        return context.toGlobal(local);
    return context.secondsToMusical(context.toSeconds(local));
}

double fromMusical(const MEditContext& context, double musical)
{
    if (context.getDomain().isMusical())
        return context.toLocal(musical);
    return context.fromSeconds(context.musicalToSeconds(musical));
}

} // namespace

double mnotequantize::randomOffset(double amount)
{
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_real_distribution<double>(-amount, amount)(generator);
}

void mnotequantize::quantizeNotes(MCommandBuilder& builder, MEditContext& context, bool selectedOnly, bool iterative)
{
    PMidiSetup& setup = PMidiSetup::get();
    const MMidiQuantize& quantize = setup.getQuantize();
    MDataNode* node = context.getNode();
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node ? node->createAccessor(MAccessor::kRead) : nullptr);
    if (!accessor)
        return;
    accessor->setFilter(&mnotefilters::noteKinds());

    double tolerance = double(setup.getNonQuantize());
    if (tolerance < kSamePlace || iterative)
        tolerance = kSamePlace;
    const double keep = 1.0 - double(setup.getIterativeStrength());
    const double randomAmount = double(setup.getRandomQuantize());

    accessor->toFirst();
    while (MEvent* event = accessor->getNext()) {
        auto* note = static_cast<MMidiNote*>(event);
        if (selectedOnly && !note->isSelected())
            continue;
        const double source = toMusical(context, note->getStart() + note->getInitialStartOffset());
        const double current = toMusical(context, note->getStart());
        double target = quantize.quantize(source);
        if (iterative)
            target += (current - target) * keep;
        else if (randomAmount > 0.0)
            target += randomOffset(randomAmount);
        if (std::fabs(current - target) < tolerance)
            continue;
        builder.addCommand(new MNoteQuantizeCommand(note, node, fromMusical(context, target), MNoteQuantizeCommand::kStart));
    }
}
