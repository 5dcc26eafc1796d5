// The installed answer to what a tool is to the event images.
#include "timeedit/meventtoolkinds.h"

namespace {
MEventToolKinds::Classifier& installed()
{
    static MEventToolKinds::Classifier classifier = nullptr;
    return classifier;
}
} // namespace

void MEventToolKinds::install(Classifier classifier) { installed() = classifier; }

uint32_t MEventToolKinds::of(const GTool* tool) { return tool && installed() ? installed()(tool) : 0; }
