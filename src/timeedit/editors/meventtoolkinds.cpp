// The installed answer to what a tool is to the event images.
#include "timeedit/editors/meventtoolkinds.h"

namespace {
MEventToolKinds::Classifier& installedClassifier()
{
    static MEventToolKinds::Classifier classifier = nullptr;
    return classifier;
}
} // namespace

void MEventToolKinds::install(Classifier classifier) { installedClassifier() = classifier; }

uint32_t MEventToolKinds::of(const GTool* tool) { return tool && installedClassifier() ? installedClassifier()(tool) : 0; }
