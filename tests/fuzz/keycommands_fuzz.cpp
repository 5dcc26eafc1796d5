// Fuzz target: key-command files, the XML settings form (first byte even) and the older binary one
// (odd), read into a command manager that has a few commands, bindings and a macro.
#include "fuzzsupport.h"

#include "frame/gui/core/ukeycode.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/fxmlobjectarchive.h"

namespace {

constexpr const char* kDocument = "KeyCommands";

GCommandManager* newManager()
{
    GCommandManager::setAlertFunction([](const char*) {});
    auto* manager = new GCommandManager;
    const UKeyCode save{'s', 0, 4};
    const UKeyCode undo{'z', 0, 4};
    manager->createCommand("File", "Save", &save, "Save");
    manager->createCommand("Edit", "Undo", &undo, "Undo");
    manager->createCommand("Edit", "Redo", nullptr, "Redo");
    manager->addKeyCommand("Edit", "Redo", UKeyCode{'y', 0, 4});
    manager->addMacro("Twice", UKeyCode{'t', 0, 2});
    return manager;
}

} // namespace

void fuzz::makeSeeds()
{
    GCommandManager* manager = newManager();
    FMemoryStream binary;
    binary.write("\1", 1);
    {
        FObjectArchive writer(&binary, true);
        manager->writeTo(writer);
    }
    addSeed("binary", binary);
    auto* set = new FAttributes;
    manager->store(*set);
    FMemoryStream xml;
    xml.write("\0", 1);
    {
        FXmlObjectArchive writer(&xml, true);
        writer.writeDocument(kDocument, *set);
    }
    addSeed("xml", xml);
    set->release();
    manager->release();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    GCommandManager* manager = newManager();
    auto* stream = new FMemoryStream(data + 1, static_cast<int64_t>(size - 1));
    if (data[0] & 1) {
        FObjectArchive reader(stream, false);
        manager->readFrom(reader);
    } else {
        auto* set = new FAttributes;
        {
            FXmlObjectArchive reader(stream, false);
            if (reader.readDocument(kDocument, *set))
                manager->restore(*set);
        }
        set->release();
    }
    manager->handleKey(UKeyCode{'s', 0, 4});
    stream->release();
    manager->release();
    return 0;
}
