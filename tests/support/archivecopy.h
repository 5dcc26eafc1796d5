// The round trip of an object through a binary object archive, as the tests of every stored class
// make it: written into a memory stream, read back expecting its class.
#pragma once

#include "frame/base/cmobject.h"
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

} // namespace testsupport
