// The messenger between instances as a service of the application: started with the program's
// start-up when the settings switch it on, stopped at its shut-down.
#include "frame/graphed/app/gappservices.h"
#include "frame/graphed/net/nmessenger.h"

namespace {
struct MessengerService {
    MessengerService()
    {
        GAppServices::install(
            [] {
                if (gNetMessenger)
                    (void)gNetMessenger->start();
            },
            [] {
                if (gNetMessenger)
                    gNetMessenger->stop();
            });
    }
} gMessengerService;
} // namespace
