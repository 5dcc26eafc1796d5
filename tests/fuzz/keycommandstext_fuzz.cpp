// Fuzz target: the older text form of key command files, imported into a command manager that has
// a few commands, bindings and a macro.
#include "fuzzsupport.h"

#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/graphed/commands/gkeycommandsfile.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/storage/fmemorystream.h"

namespace {

GCommandManager* newManager()
{
    auto* manager = new GCommandManager;
    const UKeyCode save{'s', 0, 4};
    manager->createCommand("File", "Save", &save, "Save");
    manager->createCommand("Edit", "Undo", nullptr, "Undo");
    manager->addMacro("Twice", UKeyCode{'t', 0, 2});
    return manager;
}

} // namespace

void fuzz::makeSeeds()
{
    addSeed("v11", std::string("Exported\n# Key Commands File\n# Version: 1.1\n# comment\n"
                               "\"File\" \"Save\" \"Ctrl+S\"\n\"Edit\" \"Undo\" \"*\"\n\"Macro\" \"Twice\" \"\"\n"));
    addSeed("v10", std::string("x\r\n\r\n# Key Commands File\r\n# Version: 1.0\r\n\"Edit\"\"Undo\" \"Shift+Up Arrow\"\r\n"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GCommandManager* manager = newManager();
    auto* stream = new FMemoryStream(data, static_cast<int64_t>(size));
    (void)importKeyCommandsText(*stream, *manager);
    manager->handleKey(UKeyCode{'s', 0, 4});
    stream->release();
    manager->release();
    return 0;
}
