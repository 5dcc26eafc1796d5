// The start and stop hooks of services above the application framework.
#include "frame/graphed/app/gappservices.h"

namespace {
GAppServices::Hook gStart = nullptr;
GAppServices::Hook gStop = nullptr;
bool gStarted = false;
} // namespace

void GAppServices::install(Hook start, Hook stop)
{
    gStart = start;
    gStop = stop;
}

void GAppServices::startAll()
{
    if (gStart && !gStarted)
        gStart();
    gStarted = true;
}

void GAppServices::stopAll()
{
    if (gStop && gStarted)
        gStop();
    gStarted = false;
}
