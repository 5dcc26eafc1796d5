// Where the device layer reads the modifier keys of the last input event.
#include "devices/pinputmodifiers.h"

namespace {

pinput::ModifierSource gSource = nullptr;

} // namespace

pinput::ModifierSource pinput::setModifierSource(ModifierSource source)
{
    const ModifierSource before = gSource;
    gSource = source;
    return before;
}

int32_t pinput::getEventModifiers() { return gSource ? gSource() : 0; }
