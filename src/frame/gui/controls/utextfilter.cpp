// The text filter: texts to and from plain text streams, in chunks of up to 255 bytes.
#include "frame/gui/controls/utextfilter.h"

#include <cstring>

#include "frame/base/cmstring.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(UTextFilter, 0)

namespace {
constexpr int32_t kChunk = 255;
} // namespace

const FFileType& UTextFilter::getTextFileType()
{
    static const FFileType type("Text File", "TEXT", "txt", "txt", "text/plain");
    return type;
}

UTextFilter::UTextFilter() : UFileFilter(nullptr, "CmString", getTextFileType()) {}

bool UTextFilter::readObject(CmObject* object)
{
    auto* text = fCast<CmString>(object);
    FStream* stream = getStream();
    if (!text || !stream)
        return false;
    char chunk[kChunk + 1];
    for (bool more = true; more;) {
        int32_t count = 0;
        while (count < kChunk) {
            int8_t byte = 0;
            if (!stream->readInt8(&byte)) {
                more = false;
                break;
            }
            chunk[count++] = static_cast<char>(byte);
        }
        chunk[count] = '\0';
        text->getString().append(chunk, static_cast<int32_t>(std::strlen(chunk)));
    }
    return true;
}

bool UTextFilter::writeObject(CmObject* object)
{
    auto* text = fCast<CmString>(object);
    FStream* stream = getStream();
    if (!text || !stream)
        return false;
    const CmCString& string = text->getString();
    return stream->writeBytes(string.getText(), string.getLength());
}
