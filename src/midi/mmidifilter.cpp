// The standard MIDI file reader's entry points.
#include "midi/mmidifilter.h"

#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"

OX_REGISTER_CLASS(MMidiFilter, 0)

namespace {
UTranslatableString gNotSupported("Reading MIDI files is not supported yet.");
FFileType gMidiType("MIDI File", "Midi", "mid", "mid", "audio/midi");
} // namespace

const FFileType& MMidiFilter::fileType() { return gMidiType; }

bool MMidiFilter::importInto(MRoot&)
{
    setErrorText(gNotSupported.getText());
    return false;
}

bool MMidiFilter::importIntoActiveProject()
{
    setErrorText(gNotSupported.getText());
    return false;
}
