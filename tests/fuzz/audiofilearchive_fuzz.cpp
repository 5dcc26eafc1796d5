// Fuzz target: audio files and their attributes read from binary object archives (a project's
// saved state), checked by class before use.
#include "fuzzsupport.h"

#include <string>

#include "audiofile/audioattribute.h"
#include "audiofile/audiofile.h"
#include "audiofile/audioregionlist.h"
#include "frame/base/fref.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fobjectarchive.h"

void fuzz::makeSeeds()
{
    const std::string path = fuzz::home() + "/a.wav";
    auto native = FRef<FNPath>::adopt(new FNPath(path.c_str(), FPath::kFile));
    auto file = FRef<AudioFile>::adopt(new AudioFile(native.get()));
    file->setChannels(2);
    file->create();
    file->close();
    auto* number = new AudioAttribute("WMAFormatIndex", int32_t(3));
    auto* value = new AudioAttribute("Origin Time Attribute", 12.5);
    auto* object = new AudioAttribute("RexAttribute", static_cast<CmObject*>(new AudioRegionList));
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        writer.writeObject(file.get(), true);
        writer.writeObject(number, true);
        writer.writeObject(value, true);
        writer.writeObject(object, true);
    }
    addSeed("file-and-attributes", stream);
    number->release();
    value->release();
    object->release();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FMemoryStream stream(data, static_cast<int64_t>(size));
    FObjectArchive reader(&stream, false);
    const char* expected[] = {"AudioFile", "AudioAttribute", "AudioAttribute", "AudioAttribute"};
    for (const char* className : expected) {
        CmObject* object = reader.readObject(className, true);
        if (!object) {
            if (reader.ranOutOfData())
                break;
            continue;
        }
        if (auto* file = dynamic_cast<AudioFile*>(object)) {
            file->isValid();
            file->getLength();
        }
        object->release();
    }
    return 0;
}
