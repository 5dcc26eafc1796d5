// The two event filters the MIDI functions walk a part's events with.
#pragma once

class CmObjectPredicate;

namespace mnotefilters {
// Exactly notes: chord events stay out.
CmObjectPredicate& notes();
// Notes and chord events.
CmObjectPredicate& noteKinds();
} // namespace mnotefilters
