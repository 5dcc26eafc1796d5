// The bytes of an event on the wire, and the port filter switch.
#include "midi/pmidiwire.h"

#include <unistd.h>

#include <string>

#include "devices/pmidievent.h"
#include "frame/base/fcast.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fspecialfolders.h"

namespace pmidi {

bool isPortFilterOff()
{
    const std::string path = std::string(getSpecialFolder(FNPath::kProgramFolder).getText()) + "/ignoreportfilter";
    return ::access(path.c_str(), F_OK) == 0;
}

int32_t messageBytes(const PMidiEvent& event, std::vector<uint8_t>& buffer)
{
    if (auto* sysex = fCast<PSysexEvent>(&event)) {
        const int32_t length = sysex->getDataLength();
        if (length <= 0)
            return 0;
        const int32_t lead = sysex->getByte(0) == 0xF0 ? 0 : 1;
        if (buffer.size() < size_t(length + lead))
            buffer.resize(size_t(length + lead));
        buffer[0] = 0xF0;
        return lead + sysex->getChunk()->copyBytes(buffer.data() + lead, length);
    }
    if (fCast<PMidiString>(&event))
        return 0;
    if (buffer.size() < 3)
        buffer.resize(3);
    return event.getWireBytes(buffer.data());
}

const uint8_t* sysexInPlace(const PMidiEvent& event, int32_t& count)
{
    auto* sysex = fCast<PSysexEvent>(&event);
    if (!sysex || sysex->getByte(0) != 0xF0 || sysex->getChunk()->getNext())
        return nullptr;
    count = sysex->getDataLength();
    return sysex->getData();
}

} // namespace pmidi
