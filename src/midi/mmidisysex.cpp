// SysEx events: the shared block of message bytes, kept alive by every event and command that
// refers to it.
#include <ostream>

#include "devices/pmidievent.h"
#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "midi/mmidievent.h"

OX_REGISTER_CLASS(MMidiSysex, 0)

namespace {
UTranslatableString sysexText("SysEx");
} // namespace

MMidiSysex::MMidiSysex() { setChannelByte(kSysexChannel); }

MMidiSysex::MMidiSysex(const uint8_t* bytes, int32_t length) : MMidiSysex()
{
    chunk_ = new PSysexChunk(bytes, length);
}

MMidiSysex::MMidiSysex(PSysexChunk* chunk) : MMidiSysex() { setChunk(chunk); }

MMidiSysex::MMidiSysex(const MMidiSysex& other) : MMidiEvent(other) { setChunk(other.chunk_); }

MMidiSysex::~MMidiSysex() { setChunk(nullptr); }

void MMidiSysex::dump(std::ostream& out) const
{
    MMidiEvent::dump(out);
    const auto flags = out.flags();
    out << "Data" << std::hex;
    for (int32_t i = 0; i < getDataLength(); ++i)
        out << ' ' << int(chunk_->getByte(i));
    out << '\n';
    out.flags(flags);
}

const char* MMidiSysex::getName() const { return sysexText.getText(); }

void MMidiSysex::setChunk(PSysexChunk* chunk)
{
    if (chunk == chunk_)
        return;
    if (chunk)
        chunk->retain();
    if (chunk_)
        chunk_->release();
    chunk_ = chunk;
}

int32_t MMidiSysex::getDataLength() const { return chunk_ ? chunk_->getTotalLength() : 0; }
