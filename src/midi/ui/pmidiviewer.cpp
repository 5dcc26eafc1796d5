// The MIDI viewers' note preview: what every MIDI viewer shares.
#include "midi/ui/pmidiviewer.h"

#include "engine/mevent.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(PMidiViewer, 0)

bool PMidiViewer::canPreview() { return false; }

void PMidiViewer::previewNote(int32_t, MEvent*) {}

void PMidiViewer::setPreviewedNote(MEvent* note) { previewed_ = FRef<MEvent>::retain(note); }
