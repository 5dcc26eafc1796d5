// The program's application object: start-up and shut-down around the (for now empty) run.
#include "program/papp.h"

#include "frame/base/fclass.h"
#include "frame/base/finitializer.h"

OX_REGISTER_CLASS(PApplication, 0)

int PApplication::start()
{
    FSharedPtr<PApplication> application(new PApplication);
    application->run();
    return 0;
}

bool PApplication::run()
{
    const bool started = FInitializer::runAll();
    FTerminator::runAll();
    return started;
}
