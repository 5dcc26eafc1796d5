// GKeyCommand: a key binding and its binary record.
#include "frame/graphed/commands/gkeycommand.h"

#include <ostream>

#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(GKeyCommand, 0)

GKeyCommand::GKeyCommand(const char* category, const char* name, const UKeyCode& key)
    : key_(key.lowered()), code_(key_.getPackedCode()), category_(category), name_(name)
{
}

bool GKeyCommand::isCommand(const char* category, const char* name) const
{
    return category_.compare(category) == 0 && name_.compare(name) == 0;
}

void GKeyCommand::dump(std::ostream& out) const
{
    out << "Key Command - " << static_cast<char>(key_.character) << static_cast<char>(key_.code)
        << static_cast<char>(key_.modifiers) << '\n';
}

bool GKeyCommand::readFrom(FArchive& archive)
{
    if (!archive.stream || !category_.read(*archive.stream) || !name_.read(*archive.stream))
        return false;
    uint8_t bytes[3] = {0, 0, 0};
    if (!archive.stream->readBytes(bytes, 3)) {
        if (archive.error == 0)
            archive.error = FArchive::kBadData;
        return false;
    }
    key_.set(bytes[0], bytes[1], bytes[2]);
    code_ = key_.getPackedCode();
    return archive.error == 0;
}

bool GKeyCommand::writeTo(FArchive& archive)
{
    if (!archive.stream || !category_.write(*archive.stream) || !name_.write(*archive.stream))
        return false;
    const uint8_t bytes[3] = {key_.character, key_.code, key_.modifiers};
    if (!archive.stream->writeBytes(bytes, 3))
        return false;
    return archive.error == 0;
}
