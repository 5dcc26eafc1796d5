// The installed machine control master.
#include "transport/tmachinecontrol.h"

namespace {
TMachineControl& installed()
{
    static TMachineControl control;
    return control;
}
} // namespace

void TMachineControl::install(const TMachineControl& control) { installed() = control; }

const TMachineControl& TMachineControl::get() { return installed(); }
