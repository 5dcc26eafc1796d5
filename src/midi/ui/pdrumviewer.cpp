// The drum viewer's rows as the base answers them: none; the drum editor lays them out.
#include "midi/ui/pdrumviewer.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(PDrumViewer, 0)

MEvent* PDrumViewer::createNote(double, int32_t) { return nullptr; }

double PDrumViewer::getGridTimeAt(const UPoint&) { return -1.0; }

bool PDrumViewer::getGridTimes(int32_t, int32_t, int32_t, std::vector<double>& out)
{
    out.clear();
    return false;
}

int32_t PDrumViewer::getNoteAtY(int32_t) { return -1; }

CmObject* PDrumViewer::getRowQuantize(int32_t) { return nullptr; }
