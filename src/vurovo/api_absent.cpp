// SM_ functions of facilities no driver here offers yet: time code and the system link.
// Each answers its failure value, so the calling code takes its "not available" path.
#include "vurovo/vurovo.h"

extern "C" {

int32_t SM_getZORBTimeCode(void) { return 0; }
SM_Bool SM_setZORBTimeCodeRead(int32_t, int32_t) { return 0; }

int32_t SM_ZrtLinkGetUniqueID(void) { return 0; }
SM_Bool SM_ZrtLinkSetActive(int32_t) { return 0; }
SM_Bool SM_ZrtLinkSetOnline(int32_t) { return 0; }
SM_Bool SM_ZrtLinkSetInput(int32_t) { return 0; }
SM_Bool SM_ZrtLinkSetOutput(int32_t) { return 0; }
SM_Bool SM_ZrtLinkSetBitwidth(int32_t) { return 0; }
SM_Bool SM_ZrtLinkSetTransmitTimecode(int32_t) { return 0; }
SM_Bool SM_ZrtLinkSetTimeOffset(int32_t) { return 0; }
SM_Bool SM_ZrtLinkSetReceiverCallback(SM_LinkPacketCallback, void*) { return 0; }
SM_Bool SM_ZrtLinkSetEventCallback(SM_LinkEventCallback, void*) { return 0; }
SM_Bool SM_ZrtLinkWritePacket(const void*, int32_t, int32_t, int32_t, int32_t) { return 0; }
SM_Bool SM_ZrtLinkWriteEvent(double, double, const uint8_t*, int32_t) { return 0; }

} // extern "C"
