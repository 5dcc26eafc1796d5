// The round trip of an object through a binary object archive, as the tests of every stored class
// make it: written into a memory stream, read back expecting its class.
#pragma once

#include <cstdint>
#include <cstring>

#include "frame/base/cmobject.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"

namespace testsupport {

// Reads an object of the expected class from a written stream: one reference for the caller, or
// null when reading fails.
inline CmObject* archiveReadBack(FMemoryStream& stream, const char* expected)
{
    stream.rewind();
    FObjectArchive reader(&stream, false);
    return reader.readObject(expected, true);
}

// Writes the object into a binary archive (the stream, when given, keeps the bytes) and reads it
// back expecting the class; null when either fails.
inline CmObject* archiveCopy(CmObject* object, const char* expected, FMemoryStream* stream = nullptr)
{
    FMemoryStream local;
    FMemoryStream& target = stream ? *stream : local;
    {
        FObjectArchive writer(&target, true);
        if (!writer.writeObject(object, true))
            return nullptr;
    }
    return archiveReadBack(target, expected);
}

// Stores the object into an attribute set, sends the set through a binary archive and answers
// the set read back (one reference for the caller).
inline FAttributes* storedAttributes(CmObject& object)
{
    auto* attributes = new FAttributes;
    (void)object.store(*attributes);
    CmObject* read = archiveCopy(attributes, "FAttributes");
    attributes->release();
    return static_cast<FAttributes*>(read);
}

// Sets the class version recorded for the class in a written archive.
inline void patchVersion(FMemoryStream& stream, const char* className, int16_t version)
{
    const size_t length = std::strlen(className) + 1; // with its terminator
    for (int64_t i = 0; i + int64_t(length) + 2 <= stream.getSize(); ++i)
        if (std::memcmp(stream.getBuffer() + i, className, length) == 0)
            std::memcpy(stream.getBuffer() + i + length, &version, 2);
}

} // namespace testsupport
