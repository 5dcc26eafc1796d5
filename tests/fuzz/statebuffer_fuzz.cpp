// Fuzz target: a state buffer read from bytes, skipped, written back and given to an object; and
// a thread statistics line read from the same bytes.
#include "fuzzsupport.h"

#include <string>

#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/base/fthreadtimes.h"
#include "frame/graphed/app/fstatebuffer.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fmemorystream.h"

// An object whose state is a text and a number.
class FuzzState : public CmObject {
    OX_CLASS(FuzzState, CmObject)
public:
    FuzzState() = default;
    FuzzState(const FuzzState&) = default;
    CmCString text;
    bool readFrom(FArchive& archive) override { return archive.readString(text); }
    bool writeTo(FArchive& archive) override { return archive.writeString(text); }
};

OX_REGISTER_CLASS(FuzzState, 0)

void fuzz::makeSeeds()
{
    FuzzState state;
    state.text = "a saved channel";
    FStateBuffer buffer;
    buffer.store(&state);
    auto stream = FRef<FMemoryStream>::adopt(new FMemoryStream());
    if (buffer.writeTo(*stream) && buffer.writeTo(*stream))
        addSeed("two-states", *stream);
    addSeed("empty", std::string(4, '\0'));
    addSeed("stat", std::string("1234 (a (b) c) S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint64_t user = 0, kernel = 0;
    (void)parseThreadStat(reinterpret_cast<const char*>(data), size, user, kernel);

    auto input = FRef<FMemoryStream>::adopt(new FMemoryStream(data, static_cast<int64_t>(size)));
    FStateBuffer buffer;
    if (buffer.readFrom(*input)) {
        FuzzState state;
        (void)buffer.restore(&state);
        auto output = FRef<FMemoryStream>::adopt(new FMemoryStream());
        (void)buffer.writeTo(*output);
    }
    (void)buffer.skip(*input);
    return 0;
}
