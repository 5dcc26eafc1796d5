// CmCString's ways in and out: formatting in the C locale, the stream form on FStream and on object
// archives, and assigning a translated text.
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

#include "frame/base/cmcstring.h"
#include "frame/base/cmcstringtext.h"
#include "frame/base/utranslator.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fstream.h"

namespace {

constexpr int32_t kFormatBufferSize = 1024;
// Stored texts are read in pieces of this size, so a length word promising more than the stream holds
// costs no more memory than the bytes that actually arrive.
constexpr int32_t kReadChunk = 4096;

// The C locale, made once and never freed: numbers are formatted with '.' whatever the user's locale.
locale_t cLocale()
{
    static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

CmCString& CmCString::format(const char* formatText, ...)
{
    if (!formatText)
        return *this;
    char buffer[kFormatBufferSize];
    const locale_t c = cLocale();
    const locale_t previous = c ? ::uselocale(c) : static_cast<locale_t>(nullptr);
    va_list arguments;
    va_start(arguments, formatText);
    const int written = std::vsnprintf(buffer, sizeof buffer, formatText, arguments);
    va_end(arguments);
    if (c)
        ::uselocale(previous);
    if (written < 0)
        return *this;
    int32_t length = written;
    if (length >= kFormatBufferSize)
        length = cmtext::utf8Boundary(buffer, kFormatBufferSize - 1);
    return assign(buffer, length);
}

bool CmCString::write(FStream& stream) const { return stream.writeString(block_); }

bool CmCString::read(FStream& stream)
{
    int32_t length = 0;
    if (!stream.readInt32(&length) || length < 0 || length > kMaxStoredSize)
        return false;
    if (length == 0) {
        resize(0);
        return true;
    }
    // The new text is read beside the old one, which stays until the whole text has arrived.
    char* block = nullptr;
    int32_t received = 0;
    while (received < length) {
        const int32_t chunk = length - received < kReadChunk ? length - received : kReadChunk;
        char* grown = static_cast<char*>(std::realloc(block, static_cast<size_t>(received) + chunk));
        if (!grown || !stream.readBytes(grown + received, chunk)) {
            std::free(grown ? grown : block);
            return false;
        }
        block = grown;
        received += chunk;
    }
    block[length - 1] = 0;
    std::free(block_);
    block_ = block;
    return true;
}

bool CmCString::writeTo(FArchive& archive) const { return archive.stream && write(*archive.stream); }
bool CmCString::readFrom(FArchive& archive) { return archive.stream && read(*archive.stream); }

CmCString& CmCString::assignTranslated(UTranslatableString& text) { return assign(text.getText()); }
