// The installed machine control master.
#include "transport/tmachinecontrol.h"

namespace {
TMachineControl& installedMachineControl()
{
    static TMachineControl control;
    return control;
}
} // namespace

void TMachineControl::install(const TMachineControl& control) { installedMachineControl() = control; }

const TMachineControl& TMachineControl::get() { return installedMachineControl(); }
