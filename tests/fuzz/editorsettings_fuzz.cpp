// Fuzz target: the values of a time editor's settings section (zoom, switches, display format, tool,
// snap entries) as a settings file may hold them, read back when an editor opens. Input: records of a
// key byte and eight value bytes (an integer in the low four, or a double).
#include "fuzzsupport.h"

#include <cstring>

#include "frame/base/fdefaults.h"
#include "frame/base/fref.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/ptimescale.h"

namespace {

struct Key {
    const char* name;
    bool isDouble;
};

const Key kKeys[] = {{"Show Info", false},          {"Show Overview", false},      {"Window Zoom Factor", true},
                     {"Auto Scroll OnOff", false},  {"Display Format", false},     {"Snap State", false},
                     {"Tool Selected", false},      {"Tool Option Selected", false}, {"Insert Time", true},
                     {"PPQ Linear", false},         {"Scale Mode Seconds", false}, {"Scale Mode PPQ", false},
                     {"Scale Mode Frames", false},  {"Scale Mode Film", false},    {"Scale Mode Samples", false}};
constexpr size_t kKeyCount = sizeof(kKeys) / sizeof(kKeys[0]);

class Controller : public PTimeEditController {};

std::string record(uint8_t key, int64_t bits)
{
    std::string out(1, char(key));
    out.append(reinterpret_cast<const char*>(&bits), sizeof(bits));
    return out;
}

} // namespace

void fuzz::makeSeeds()
{
    double zoom = 0.02;
    int64_t zoomBits = 0;
    std::memcpy(&zoomBits, &zoom, sizeof(zoom));
    addSeed("stored", record(2, zoomBits) + record(4, 3) + record(5, 1) + record(10, 2) + record(11, 5));
    addSeed("out-of-range", record(4, 99) + record(6, 1000) + record(7, -5) + record(12, -1));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FDefaults settings("Fuzz Time Editor", 1);
    for (size_t at = 0; at + 9 <= size; at += 9) {
        const Key& key = kKeys[data[at] % kKeyCount];
        int64_t bits = 0;
        std::memcpy(&bits, data + at + 1, sizeof(bits));
        if (key.isDouble) {
            double value = 0.0;
            std::memcpy(&value, &bits, sizeof(value));
            settings.setDouble(key.name, value);
        } else {
            settings.setInt(key.name, int32_t(bits));
        }
    }
    auto controller = fAdopt(new Controller);
    controller->getTimeScale()->getSnapValue();
    controller->restoreLayout(&settings);
    controller->storeLayout(&settings);
    return 0;
}
