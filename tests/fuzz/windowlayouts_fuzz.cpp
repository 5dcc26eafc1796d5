// Fuzz target: window layouts, as the settings file of the window manager (first byte 0, XML), the
// manager's binary list (1) and one layout's binary form in a project (2).
#include "fuzzsupport.h"

#include <memory>

#include "frame/gui/core/uwindowlayout.h"
#include "frame/gui/core/uwindowmanager.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/fxmlobjectarchive.h"

namespace {

constexpr const char* kDocument = "Layouts";

std::unique_ptr<UWindowLayout> sampleLayout()
{
    auto* set = new FAttributes;
    for (const char* factory : {"Arranger", "Mixer"}) {
        auto* state = new FAttributes;
        state->setCString("Factory ID", factory);
        auto* window = new FAttributes;
        window->setInt64("Left", 10);
        window->setInt64("Width", 640);
        state->setAttributes("State", window);
        set->appendAttributes("Window States", state);
    }
    set->setCString("Name", "Mixing");
    set->appendInt("Z-Order", 1);
    set->appendInt("Z-Order", 0);
    set->setInt64("ScreenWidth", 1920);
    set->setInt64("ScreenHeight", 1080);
    auto layout = std::make_unique<UWindowLayout>();
    layout->restore(*set);
    set->release();
    return layout;
}

} // namespace

void fuzz::makeSeeds()
{
    std::unique_ptr<UWindowLayout> layout = sampleLayout();
    auto* set = new FAttributes;
    layout->store(*set);
    FMemoryStream xml;
    xml.write("\0", 1);
    {
        FXmlObjectArchive writer(&xml, true);
        writer.writeDocument(kDocument, *set);
    }
    addSeed("xml", xml);
    set->release();

    auto* manager = new UWindowManager;
    FMemoryStream list;
    list.write("\1", 1);
    {
        FObjectArchive writer(&list, true);
        manager->writeTo(writer);
    }
    addSeed("list", list);
    manager->release();

    FMemoryStream single;
    single.write("\2", 1);
    {
        FObjectArchive writer(&single, true);
        layout->writeBinary(writer);
    }
    addSeed("layout", single);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    auto* stream = new FMemoryStream(data + 1, static_cast<int64_t>(size - 1));
    switch (data[0] % 3) {
    case 0: {
        auto* set = new FAttributes;
        {
            FXmlObjectArchive reader(stream, false);
            if (reader.readDocument(kDocument, *set)) {
                UWindowLayout layout;
                layout.restore(*set);
                auto* manager = new UWindowManager;
                manager->restore(*set);
                manager->release();
            }
        }
        set->release();
        break;
    }
    case 1: {
        auto* manager = new UWindowManager;
        {
            FObjectArchive reader(stream, false);
            manager->readFrom(reader);
        }
        manager->release();
        break;
    }
    default: {
        UWindowLayout layout;
        FObjectArchive reader(stream, false);
        layout.readBinary(reader);
        break;
    }
    }
    stream->release();
    return 0;
}
