// The translation table reader: element rules, escapes, the encoding of old tables and the string pool.
#include "frame/base/utranslationreader.h"

#include <iconv.h>
#include <strings.h>

#include <cerrno>
#include <cstring>

int32_t UTranslationTable::hashKey(const UStringPair* pair, int32_t buckets)
{
    if (!pair || !pair->key || buckets <= 0)
        return 0;
    uint32_t h = 0;
    const char* key = pair->key;
    // Each byte counts as a signed char, as the stored tables' bucket order has always assumed.
    for (int i = 0; i < 30 && key[i]; ++i)
        h = (h * 63u + uint32_t(int32_t(static_cast<signed char>(key[i])))) % uint32_t(buckets);
    return int32_t(h);
}

namespace {
bool isJapanese(const char* code) { return code && strcasecmp(code, "jp") == 0; }

// Converts with iconv; a byte the encoding does not know becomes '?'.
std::string convert(const char* text, const char* from)
{
    iconv_t cd = iconv_open("UTF-8", from);
    if (cd == iconv_t(-1))
        return text;
    std::string out;
    char* in = const_cast<char*>(text);
    size_t inLeft = std::strlen(text);
    char chunk[1024];
    while (inLeft) {
        char* outPtr = chunk;
        size_t outLeft = sizeof chunk;
        const size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(chunk, size_t(outPtr - chunk));
        if (result == size_t(-1) && errno != E2BIG) {
            out += '?';
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    return out;
}
} // namespace

UTranslationReader::UTranslationReader(const char* bytes, int32_t length) : UXmlTokenizer(bytes, length)
{
    if (char* block = new (std::nothrow) char[kFirstBlockSize]) {
        pool_.add(block);
        write_ = block;
        blockEnd_ = block + kFirstBlockSize;
    }
}

UTranslationReader::~UTranslationReader()
{
    while (pool_.getCount() > 0) {
        delete[] *pool_.at(0);
        pool_.removeAt(0);
    }
}

bool UTranslationReader::parse(CmTArray<UStringPair>& languages, UTranslationTable& strings, const char* activeCode)
{
    languages_ = &languages;
    strings_ = &strings;
    activeCode_ = activeCode;
    const bool ok = parseContent(nullptr);
    if (!ok)
        onParseError();
    return ok;
}

const char* UTranslationReader::storeString(const char* text)
{
    const size_t size = std::strlen(text) + 1;
    if (write_ && size_t(blockEnd_ - write_) >= size) {
        char* copy = write_;
        std::memcpy(copy, text, size);
        write_ += size;
        return copy;
    }
    if (size < size_t(kBlockSize)) {
        // A fresh block; the rest of the old one is not used again.
        char* block = new char[kBlockSize];
        pool_.add(block);
        write_ = block;
        blockEnd_ = block + kBlockSize;
        std::memcpy(write_, text, size);
        write_ += size;
        return block;
    }
    // A large text gets a block of its own; the current block stays current.
    char* block = new char[size];
    pool_.add(block);
    std::memcpy(block, text, size);
    return block;
}

std::string UTranslationReader::toUtf8(const char* text, bool japanese) const
{
    if (encoding_.empty())
        return text;
    const bool windows = strcasecmp(encoding_.c_str(), "windows-1252") == 0;
    return convert(text, japanese && windows ? "CP932" : (windows ? "CP1252" : encoding_.c_str()));
}

bool UTranslationReader::onProcessingInstruction(const char* text)
{
    // <?xml version="1.0" encoding="..." ?>: the encoding of every text that follows.
    if (std::strncmp(text, "xml", 3) != 0)
        return true;
    const char* at = std::strstr(text, "encoding");
    if (!at)
        return true;
    at += 8;
    while (*at == ' ' || *at == '=')
        ++at;
    if (*at != '"' && *at != '\'')
        return true;
    const char quote = *at++;
    const char* close = std::strchr(at, quote);
    if (!close)
        return true;
    encoding_.assign(at, size_t(close - at));
    if (strcasecmp(encoding_.c_str(), "UTF-8") == 0 || strcasecmp(encoding_.c_str(), "us-ascii") == 0)
        encoding_.clear();
    return true;
}

bool UTranslationReader::readContent(const char* name, bool emptyElement)
{
    return emptyElement || parseContent(name);
}

bool UTranslationReader::onElement(const char* name, bool emptyElement, int32_t count, const char* const* names,
                                   const char* const* values)
{
    if (inLanguageTable_) {
        if (std::strcmp(name, "language") != 0) {
            setMessage("This tag is not supported in that context!");
            return false;
        }
        if (count != 1) {
            setMessage("The language tag requires a single key/value pair!");
            return false;
        }
        if (std::strcmp(names[0], "key") != 0) {
            setMessage("This tag doesnt support this attribute name!");
            return false;
        }
        if (activeCode_ && std::strcmp(values[0], activeCode_) == 0)
            activeLanguageDeclared_ = true;
        const char* outer = currentCode_;
        currentCode_ = values[0];
        const bool ok = readContent(name, emptyElement);
        currentCode_ = outer;
        return ok;
    }
    if (inStringTable_) {
        if (std::strcmp(name, "String") == 0) {
            if (currentKey_) {
                setMessage("The string key is already set!");
                return false;
            }
            if (count != 1) {
                setMessage("The string tag requires a single 'key' attribute with value!");
                return false;
            }
            if (std::strcmp(names[0], "Key") != 0) {
                setMessage("The string tag doesn't support this attribute name!");
                return false;
            }
            currentKey_ = values[0];
            const bool ok = readContent(name, emptyElement);
            currentKey_ = nullptr;
            return ok;
        }
        if (!currentKey_) {
            setMessage("You must set the string key first!");
            return false;
        }
        if (count) {
            setMessage("Attribute/value pairs are not supported in that context!");
            return false;
        }
        if (currentCode_) {
            setMessage("You haven't finished the previous translation!");
            return false;
        }
        currentCode_ = name;
        const bool ok = readContent(name, emptyElement);
        currentCode_ = nullptr;
        return ok;
    }
    if (count) {
        setMessage("This tag doesn't support attributes (or unknown tag)!");
        return false;
    }
    if (std::strcmp(name, "LanguageTable") == 0) {
        inLanguageTable_ = true;
        const bool ok = readContent(name, emptyElement);
        inLanguageTable_ = false;
        return ok;
    }
    if (std::strcmp(name, "StringTable") == 0) {
        if (!activeLanguageDeclared_) {
            setMessage("This dictionnary doesn't contain the active language!");
            return false;
        }
        inStringTable_ = true;
        const bool ok = readContent(name, emptyElement);
        inStringTable_ = false;
        return ok;
    }
    setMessage("This tag is not supported in that context!");
    return false;
}

bool UTranslationReader::onText(const char* text)
{
    if (inLanguageTable_) {
        if (!currentCode_) {
            setMessage("The language code is not set! Can't read a language name yet!");
            return false;
        }
        addLanguage(currentCode_, text);
        return true;
    }
    if (!inStringTable_) {
        setMessage("The context is not valid for raw text yet!");
        return false;
    }
    if (!currentKey_) {
        setMessage("The key is not set!");
        return false;
    }
    if (!currentCode_) {
        setMessage("The language is not set!");
        return false;
    }
    addTranslation(currentKey_, currentCode_, text);
    return true;
}

void UTranslationReader::addLanguage(const char* code, const char* name)
{
    UStringPair probe{code, nullptr};
    if (languages_->contains(&probe))
        return; // the first declaration wins
    const char* storedName = storeString(toUtf8(name, isJapanese(code)).c_str());
    UStringPair pair{storeString(code), storedName};
    languages_->add(&pair);
}

void UTranslationReader::addTranslation(const char* key, const char* code, const char* text)
{
    if (!activeCode_ || std::strcmp(code, activeCode_) != 0)
        return;
    const std::string keyText = toUtf8(key, false);
    UStringPair probe{keyText.c_str(), nullptr};
    if (strings_->contains(&probe))
        return; // the first translation of a key wins
    const char* storedKey = storeString(keyText.c_str());
    const char* storedText = std::strcmp(text, "=") == 0 ? storedKey : storeString(toUtf8(text, isJapanese(code)).c_str());
    UStringPair pair{storedKey, storedText};
    strings_->add(&pair);
}

namespace {
// One character of a text or value with the table's backslash escapes. `plainQuotes`: the Japanese
// rule, under which \\, \" and \< are not escapes (their second byte may be part of a character).
void readEscaped(int32_t first, int32_t second, bool plainQuotes, char& out, bool& consumedSecond)
{
    consumedSecond = false;
    out = char(first);
    if (first != '\\')
        return;
    switch (second) {
    case 'n': out = '\n'; consumedSecond = true; return;
    case 't': out = '\t'; consumedSecond = true; return;
    case '\\':
    case '"':
    case '<':
        if (!plainQuotes) {
            out = char(second);
            consumedSecond = true;
        }
        return;
    default: return;
    }
}
} // namespace

char* UTranslationReader::readCharData(char* buffer, char* end)
{
    const bool japanese = isJapanese(currentCode_);
    char* out = buffer;
    while (current() != 0 && current() != '<') {
        if (end - out < 2)
            return nullptr; // longer than a text may be: fails without a message
        bool consumed = false;
        readEscaped(current(), peek(1), japanese, *out, consumed);
        ++out;
        nextChar();
        if (consumed)
            nextChar();
    }
    *out++ = 0;
    return out;
}

char* UTranslationReader::readAttributeValue(char* buffer, char* end)
{
    if (current() != '"') {
        setMessage("Attribute value invalid (or too long)");
        return nullptr;
    }
    nextChar();
    char* out = buffer;
    while (current() != 0 && current() != '"') {
        if (end - out < 2) {
            setMessage("Attribute value invalid (or too long)");
            return nullptr;
        }
        bool consumed = false;
        readEscaped(current(), peek(1), false, *out, consumed);
        ++out;
        nextChar();
        if (consumed)
            nextChar();
    }
    *out++ = 0;
    if (current() == '"')
        nextChar();
    return out;
}
