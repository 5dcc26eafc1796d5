// Fuzz target: the chunk archive of projects, every root it lists read back by name.
#include "fuzzsupport.h"

#include "frame/base/cmobject.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fchunkarchive.h"
#include "frame/storage/fmemorystream.h"

void fuzz::makeSeeds()
{
    auto* first = new FAttributes;
    first->setCString("name", "Arrangement");
    first->setInt64("length", 300);
    auto* second = new FAttributes;
    second->setFloat("gain", 0.5);
    FMemoryStream stream;
    stream.swapBytes = 1;
    {
        FChunkArchive writer(&stream);
        writer.addRoot("Arrangement1", first);
        writer.addRoot("Devices", second);
        writer.write(FChunkArchive::kProjectForm);
    }
    addSeed("project", stream);
    second->release();
    first->release();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto* stream = new FMemoryStream(data, static_cast<int64_t>(size));
    stream->swapBytes = 1;
    {
        FChunkArchive reader(stream);
        if (reader.open(FChunkArchive::kProjectForm)) {
            for (int32_t i = 0; i < reader.countRoots() && i < 8; ++i)
                if (CmObject* object = reader.readRoot(reader.getRootName(i)))
                    object->release();
        }
    }
    stream->release();
    return 0;
}
