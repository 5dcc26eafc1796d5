// The deck's alerts and its use of the global transport.
#include "zrtmixer/deck/zrtdeckservices.h"

#include <cstdarg>
#include <cstdio>

#include "devices/pstudio.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/flog.h"
#include "transport/tgtransport.h"
#include "zrtmixer/deck/zrtdeck.h"

namespace zrtdeck {

void alert(const char* format, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (PStudioWindows* windows = PStudio::getWindows())
        windows->alert(text);
    else
        fLog(FLog::kGeneral, "%s", text);
}

FDefaults* deckSettings()
{
    FDefaultPool* pool = FDefaultPool::get();
    return pool ? pool->getSection(ZRTDeck::kDeviceName, 0, true) : nullptr;
}

bool isTransportRunning()
{
    TGTransport* transport = TGTransport::get();
    return transport && transport->getRequestedState() == TGTransport::kRunning;
}

bool stopTransport()
{
    TGTransport* transport = TGTransport::get();
    if (!transport)
        return false;
    const bool wasRunning = isTransportRunning();
    (void)transport->stop();
    (void)transport->waitForCommands();
    return wasRunning;
}

void relocateTransport(bool restart)
{
    TGTransport* transport = TGTransport::get();
    if (!transport)
        return;
    (void)transport->forceLocate(transport->getPositionTime());
    if (restart)
        (void)transport->start();
}

double transportPlayTime()
{
    TGTransport* transport = TGTransport::get();
    return transport ? transport->getPlayTime() : 0.0;
}

} // namespace zrtdeck
