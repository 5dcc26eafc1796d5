// Fuzz target: the track list's record in older projects (a count of rows, each a track and five
// numbers), read through the binary object archive.
#include "fuzzsupport.h"

#include "engine/mtrackevent.h"
#include "frame/base/fref.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "timeedit/rows/ptracklist.h"

void fuzz::makeSeeds()
{
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        (void)stream.writeInt32(2);
        FRef<MTrackEvent> track = fAdopt(new MTrackEvent);
        for (int row = 0; row < 2; ++row) {
            (void)writer.writeObject(track.get(), true); // the second a reference to the first
            for (int32_t value : {36, 0, 1, -1, row})
                (void)stream.writeInt32(value);
        }
    }
    addSeed("rows", stream);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FMemoryStream stream(data, static_cast<int64_t>(size));
    FObjectArchive reader(&stream, false);
    PTrackList model;
    (void)model.readFrom(reader);
    return 0;
}
