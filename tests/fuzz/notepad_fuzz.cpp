// Fuzz target: the stored notepad text (text editor buffer: text record, caret, reserved words).
#include "fuzzsupport.h"

#include "frame/gui/skinned/utexteditorbuffer.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"

void fuzz::makeSeeds()
{
    for (const char* text : {"", "Verse, chorus, bridge\nTempo up in the last chorus"}) {
        auto* buffer = new UTextEditorBuffer;
        buffer->setText(text);
        buffer->setCaret(7);
        FMemoryStream stream;
        {
            FObjectArchive out(&stream, true);
            static_cast<void>(buffer->writeTo(out));
        }
        addSeed(*text ? "text" : "empty", stream);
        buffer->release();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto* stream = new FMemoryStream(data, static_cast<int64_t>(size));
    auto* buffer = new UTextEditorBuffer;
    {
        FObjectArchive in(stream, false);
        if (buffer->readFrom(in))
            static_cast<void>(buffer->getText());
    }
    buffer->release();
    stream->release();
    return 0;
}
