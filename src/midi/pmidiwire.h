// What the MIDI drivers share about the bytes they send and the ports they list.
#pragma once

#include <cstdint>
#include <vector>

class PMidiEvent;

namespace pmidi {

// The program folder holds "ignoreportfilter": the drivers then list every port.
bool isPortFilterOff();

// The bytes one event puts on the wire, into a buffer that grows only for a long SysEx. A SysEx
// without its leading 0xF0 gets one; an empty one and a string of messages give 0.
int32_t messageBytes(const PMidiEvent& event, std::vector<uint8_t>& buffer);

// A whole SysEx that lies in one block beginning with 0xF0 can go out from where it lies: its
// bytes, or null.
const uint8_t* sysexInPlace(const PMidiEvent& event, int32_t& count);

} // namespace pmidi
