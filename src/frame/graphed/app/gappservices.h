// GAppServices: services of libraries above the application framework (the messenger between
// instances) that start with the program's start-up and stop at its shut-down.
#pragma once

namespace GAppServices {
using Hook = void (*)();
// A service installs its start and stop at static initialisation; the last one installed wins.
void install(Hook start, Hook stop);
// Called by the program's application at the end of its start-up and at its shut-down.
void startAll();
void stopAll();
} // namespace GAppServices
