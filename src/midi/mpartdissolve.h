// Dissolve Part: MIDI parts that mix channels (or keys) split into one part per channel (or key),
// each on a new MIDI track at the end of the track list; the dissolved parts are muted.
#pragma once

#include <vector>

class MMacroCommand;
class MMidiPartEvent;
class MRoot;

namespace mpartdissolve {
// Which of the parts mix channels and which mix keys (notes and chord events). With stopEarly the
// scan ends at the first part that mixes either; true when one does.
struct Mixed {
    std::vector<MMidiPartEvent*> channels;
    std::vector<MMidiPartEvent*> keys;
};
bool scan(const std::vector<MMidiPartEvent*>& parts, Mixed& mixed, bool stopEarly);

// The new tracks (holding the new parts) inserted and the parts muted, as one macro for the caller to
// perform and release; null when nothing would change. By key the parts' other events go into every
// new part of theirs. Parts whose track cannot be found get no new parts and stay unmuted.
MMacroCommand* dissolve(MRoot* root, const std::vector<MMidiPartEvent*>& parts, bool byKey);
} // namespace mpartdissolve
