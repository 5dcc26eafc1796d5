// Key command files: the XML export and import of bindings and macros, and the reader of the older
// text form with its version rules.
#include "frame/graphed/commands/gkeycommandsfile.h"

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "frame/base/fref.h"
#include "frame/graphed/commands/gcommand.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/ffilestream.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fxmlobjectarchive.h"

namespace {
constexpr const char* kKeyRoot = "KeyCommands";
constexpr const char* kMacroRoot = "MacroCommands";
constexpr const char* kHeader = "# Key Commands File";
constexpr const char* kVersionPrefix = "# Version:";
constexpr float kNewestVersion = 1.1f;
// Lines are read in pieces of at most this many bytes; the rest of a longer line is the next line.
constexpr size_t kLineLimit = 1023;

[[maybe_unused]] const bool gTypesRegistered =
    (FFileType::registerType(keyCommandsFileType()), FFileType::registerType(macroCommandsFileType()), true);

// The next non-empty line without its line break; false at the end of the stream. CR, LF and NUL
// end a line, and those before the first character are passed over.
bool readLine(FStream& stream, std::string& line)
{
    line.clear();
    char c = 0;
    while (stream.read(&c, 1) == 1) {
        if (c == '\r' || c == '\n' || c == '\0') {
            if (line.empty())
                continue;
            return true;
        }
        line += c;
        if (line.size() == kLineLimit)
            return true;
    }
    return !line.empty();
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The version of a "# Version: n" line; 0 when the line holds none.
float readVersion(const std::string& line)
{
    if (!startsWith(line, kVersionPrefix))
        return 0.0f;
    const char* p = line.c_str() + std::strlen(kVersionPrefix);
    const char* end = line.c_str() + line.size();
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    if (p < end && *p == '+')
        ++p;
    float version = 0.0f;
    if (std::from_chars(p, end, version).ec != std::errc())
        return 0.0f;
    return version;
}

// The pieces between double quotes; empty pieces (runs of quotes, leading quotes) are dropped.
std::vector<std::string> splitAtQuotes(const std::string& line)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= line.size()) {
        const size_t quote = line.find('"', start);
        const size_t end = quote == std::string::npos ? line.size() : quote;
        if (end > start)
            pieces.push_back(line.substr(start, end - start));
        if (quote == std::string::npos)
            break;
        start = quote + 1;
    }
    return pieces;
}

bool isPadKey(const std::string& text)
{
    return text == "/" || text == "*" || text == "-" || text == "+" || text == ".";
}
} // namespace

const FFileType& keyCommandsFileType()
{
    static const FFileType type("Key Commands File", "TEXT", "key");
    return type;
}

const FFileType& macroCommandsFileType()
{
    static const FFileType type("Macro Commands File", "TEXT", "mac");
    return type;
}

bool exportKeyCommands(const char* path, GCommandManager& manager, bool macros)
{
    if (!path || !*path)
        return false;
    FRef<FFileStream> stream = FRef<FFileStream>::adopt(new FFileStream(FFileStream::kWrite));
    if (!stream->createReplacing(path))
        return false;
    FRef<FAttributes> attributes = FRef<FAttributes>::adopt(new FAttributes);
    bool written = false;
    {
        FXmlObjectArchive archive(stream.get(), true);
        if (macros)
            written = manager.storeMacros(*attributes) && archive.writeDocument(kMacroRoot, *attributes);
        else
            written = manager.store(*attributes) && archive.writeDocument(kKeyRoot, *attributes);
    }
    // Without commit the temporary file goes and an older file of that name stays as it was.
    return written && stream->commit();
}

GKeyCommandsImport importKeyCommands(const char* path, GCommandManager& manager, bool macros)
{
    if (!path || !*path)
        return GKeyCommandsImport::kFailed;
    FRef<FFileStream> stream = FRef<FFileStream>::adopt(new FFileStream(FFileStream::kRead));
    if (!stream->open(path))
        return GKeyCommandsImport::kFailed;
    GKeyCommandsImport result = GKeyCommandsImport::kFailed;
    {
        FRef<FAttributes> attributes = FRef<FAttributes>::adopt(new FAttributes);
        FXmlObjectArchive archive(stream.get(), false);
        if (macros) {
            if (archive.readDocument(kMacroRoot, *attributes) && manager.restore(*attributes))
                result = GKeyCommandsImport::kImported;
        } else if (archive.readDocument(kKeyRoot, *attributes) && manager.restore(*attributes)) {
            result = GKeyCommandsImport::kImported;
        }
    }
    if (!macros && result != GKeyCommandsImport::kImported) {
        stream->rewind();
        result = importKeyCommandsText(*stream, manager);
    }
    stream->close();
    return result;
}

GKeyCommandsImport importKeyCommandsText(FStream& stream, GCommandManager& manager)
{
    std::string line;
    if (!readLine(stream, line) || !readLine(stream, line) || !startsWith(line, kHeader))
        return GKeyCommandsImport::kNotKeyCommandsFile;
    if (!readLine(stream, line))
        return GKeyCommandsImport::kUnsupportedVersion;
    const float version = readVersion(line);
    if (!(version > 0.0f && version <= kNewestVersion))
        return GKeyCommandsImport::kUnsupportedVersion;

    // Fields that a line does not set keep the previous line's values.
    std::string category, name, keyText;
    bool replaced = false;
    while (readLine(stream, line)) {
        if (line[0] == '#')
            continue;
        const std::vector<std::string> pieces = splitAtQuotes(line);
        for (size_t i = 0; i < pieces.size() && i <= 4; ++i) {
            if (i == 0) {
                category = pieces[i];
                name.clear();
            } else if (i == 2) {
                keyText.clear();
                name = pieces[i];
            } else if (i == 4) {
                keyText = pieces[i];
                // Files before 1.1 named the keypad's operator keys by their characters alone.
                if (version <= 1.0f && isPadKey(keyText))
                    keyText = "Pad " + keyText;
            }
        }
        // Shifted arrows select in the editors; they are no longer bound.
        if (keyText.find("Arrow") != std::string::npos && keyText.find("Shift") != std::string::npos)
            keyText.clear();

        GCommand* command = manager.findCommand(category.c_str(), name.c_str());
        if (!command)
            continue;
        if (!replaced) {
            manager.removeAllKeyCommands();
            replaced = true;
        }
        const UKeyCode key = UKeyCode::fromText(keyText.c_str());
        manager.removeKeyCommand(key);
        manager.addKeyCommand(category.c_str(), name.c_str(), key);
        manager.updateMenuShortcut(command, key);
    }
    return GKeyCommandsImport::kImported;
}
