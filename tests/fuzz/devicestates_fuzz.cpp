// Fuzz target: a project's "Devices" data (either layout) handed to a studio with project devices.
#include "fuzzsupport.h"

#include "frame/storage/farchive.h"
#include "frame/storage/fstream.h"
#include "devices/pdevice.h"
#include "devices/pdevicestates.h"
#include "devices/pstudio.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "devices/pstudiosetup.h"

namespace {

// A device whose state is a count and that many numbers.
class ListDevice : public PDevice {
public:
    explicit ListDevice(const char* name) : PDevice(name) {}
    bool writeTo(FArchive& archive) override
    {
        FStream& stream = *archive.stream;
        if (!stream.writeInt32(int32_t(numbers.size())))
            return false;
        for (int32_t number : numbers)
            if (!stream.writeInt32(number))
                return false;
        return true;
    }
    bool readFrom(FArchive& archive) override
    {
        FStream& stream = *archive.stream;
        int32_t count = 0;
        if (!stream.readInt32(&count) || count < 0 || count > 64)
            return false;
        std::vector<int32_t> read(size_t(count), 0);
        for (int32_t& number : read)
            if (!stream.readInt32(&number))
                return false;
        numbers = std::move(read);
        return true;
    }
    std::vector<int32_t> numbers;
};

PStudio& studioWithDevices()
{
    PStudio& studio = PStudio::getInstance();
    if (!studio.findDevice("First")) {
        studio.addDevice(new ListDevice("First"), PDeviceDescription::kProjectDevice);
        studio.addDevice(new ListDevice("Second"), PDeviceDescription::kProjectDevice);
    }
    return studio;
}

} // namespace

std::string writeStates(PStudio& studio)
{
    FMemoryStream stream;
    stream.swapBytes = 1;
    FObjectArchive archive(&stream, true);
    (void)studio.writeProjectDevices(archive);
    return std::string(stream.getBuffer(), size_t(stream.getSize()));
}

void fuzz::makeSeeds()
{
    PStudio& studio = studioWithDevices();
    static_cast<ListDevice*>(studio.findDevice("First"))->numbers = {1, 2, 3};
    addSeed("two-devices", writeStates(studio));
    // The earlier layout: names without their terminator.
    std::string earlier = writeStates(studio);
    earlier.erase(earlier.begin() + 4, earlier.begin() + 14); // "First" with its length and terminator
    earlier.insert(4, std::string("\0\0\0\5First", 9));
    addSeed("earlier-layout", earlier);
    FMemoryStream empty;
    (void)empty.writeInt32(0);
    addSeed("empty", empty);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PStudio& studio = studioWithDevices();
    FMemoryStream stream(data, static_cast<int64_t>(size));
    stream.swapBytes = 1;
    {
        FObjectArchive archive(&stream, false);
        (void)studio.readProjectDevices(archive);
    }
    studio.finishProjectLoad();
    (void)writeStates(studio);
    return 0;
}
