// The program entry: keeps the command line and hands over to the application object.
#include "frame/base/fentry.h"
#include "program/papp.h"

int main(int argc, char** argv)
{
    FEntry::setCommandLine(argc, argv);
    return PApplication::start(true);
}
