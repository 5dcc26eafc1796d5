// A settings section: cached values by key, read from the store on first request and written back
// when the pool saves.
#include "frame/base/fdefaults.h"

#include <charconv>
#include <cstring>
#include <vector>

#include "frame/base/fclass.h"
#include "frame/base/fdefaultentry.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fref.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/fregistry.h"

OX_REGISTER_CLASS(FDefaults, 0)

namespace {

constexpr int32_t kDefaultsUser = FRegistry::kCurrentUser;
constexpr int32_t kChangedCode = 1;

const char* skipBlanks(const char* text)
{
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    return text;
}

// The number at the start of a text, as the classic scanners read it; false when there is none.
template <class Number>
bool parseNumber(const char* text, Number* value)
{
    const char* start = skipBlanks(text);
    if (*start == '+' && start[1] != '-')
        ++start;
    Number parsed{};
    const auto result = std::from_chars(start, start + std::strlen(start), parsed);
    if (result.ec != std::errc())
        return false;
    *value = parsed;
    return true;
}

} // namespace

FDefaults::FDefaults(const char* name, int32_t version) : name_(name), version_(version)
{
    entries_.ownership = CmOwnership::kOwns;
}

FDefaults::FDefaults(const FDefaults& other)
    : FShared(other), name_(other.name_), entries_(other.entries_), version_(other.version_),
      storePath_(other.storePath_)
{
}

FDefaults::~FDefaults() { FDependencies::removeDependent(this, nullptr); }

bool FDefaults::readIntText(const char* keyPath, const char* valueName, int32_t* value)
{
    CmCString text;
    return FRegistry::getString(kDefaultsUser, keyPath, valueName, text) && parseNumber(text.getText(), value);
}

bool FDefaults::readDoubleText(const char* keyPath, const char* valueName, double* value)
{
    CmCString text;
    return FRegistry::getString(kDefaultsUser, keyPath, valueName, text) && parseNumber(text.getText(), value);
}

CmCString FDefaults::sectionKey(const char* basePath) const { return CmCString(basePath) + name_; }

FDefaultEntry* FDefaults::findEntry(const char* key) const
{
    CmAutoPtr<CmIterator> walk(entries_.createIterator());
    while (!walk->isDone()) {
        auto* entry = static_cast<FDefaultEntry*>(walk->next());
        if (entry->getKey().compare(key) == 0)
            return entry;
    }
    return nullptr;
}

FDefaultEntry* FDefaults::addEntry(const char* key)
{
    auto* entry = new FDefaultEntry(key);
    if (!entries_.add(entry)) {
        entry->release();
        return nullptr;
    }
    return entry;
}

// ---- Objects ----

bool FDefaults::setObject(const char* key, CmObject* object)
{
    FDefaultEntry* entry = findEntry(key);
    if (!object) {
        if (entry)
            entries_.removeObject(entry);
    } else if (entry) {
        entry->setObject(object);
    } else if ((entry = addEntry(key))) {
        entry->setObject(object);
    } else {
        object->release(); // the reference was handed over; nothing keeps it
    }
    changed(kChangedCode);
    return true;
}

CmObject* FDefaults::getObject(const char* key, const char* className)
{
    FDefaultEntry* entry = findEntry(key);
    if (!entry && !storePath_.isEmpty()) {
        // The stored value is the record of a whole entry; anything short of a complete object
        // record leaves nothing cached.
        const CmCString keyPath = sectionKey(storePath_.getText());
        const int32_t size = FRegistry::getMaxValueSize(kDefaultsUser, keyPath.getText());
        if (size > 0) {
            std::vector<char> data(static_cast<size_t>(size));
            const int32_t read = FRegistry::readBinary(kDefaultsUser, keyPath.getText(), key, data.data(), size);
            if (read > 0) {
                FMemoryStream stream(data.data(), read);
                FObjectArchive archive(&stream, false);
                FRef<FDefaultEntry> stored = FRef<FDefaultEntry>::adopt(new FDefaultEntry(key));
                if (stored->readFrom(archive, className) && stored->getType() == FDefaultEntry::kObject && stored->getObject()) {
                    stored->setKey(key); // cached under the name asked for, as the store found it
                    if (entries_.add(stored.get()))
                        entry = stored.release();
                }
            }
        }
    }
    CmObject* object = entry ? entry->getObject() : nullptr;
    if (object && className && !object->isKindOf(className))
        return nullptr;
    return object;
}

// ---- Integers ----

bool FDefaults::setInt(const char* key, int32_t value)
{
    FDefaultEntry* entry = findEntry(key);
    if (!entry)
        entry = addEntry(key);
    if (entry)
        entry->setInt(value);
    changed(kChangedCode);
    return true;
}

bool FDefaults::findInt(const char* key, int32_t* value)
{
    if (const FDefaultEntry* entry = findEntry(key)) {
        *value = entry->getInt();
        return true;
    }
    int32_t stored = 0;
    if (storePath_.isEmpty() || !readIntText(sectionKey(storePath_.getText()).getText(), key, &stored))
        return false;
    if (FDefaultEntry* entry = addEntry(key))
        entry->setInt(stored);
    *value = stored;
    return true;
}

int32_t FDefaults::getInt(const char* key)
{
    int32_t value = 0;
    findInt(key, &value);
    return value;
}

bool FDefaults::setDefaultInt(const char* key, int32_t value)
{
    int32_t existing = 0;
    if (findInt(key, &existing))
        return false;
    return setInt(key, value);
}

// ---- Doubles ----

bool FDefaults::setDouble(const char* key, double value)
{
    FDefaultEntry* entry = findEntry(key);
    if (!entry)
        entry = addEntry(key);
    if (entry)
        entry->setDouble(value);
    changed(kChangedCode);
    return true;
}

bool FDefaults::findDouble(const char* key, double* value)
{
    if (const FDefaultEntry* entry = findEntry(key)) {
        *value = entry->getDouble();
        return true;
    }
    double stored = 0.0;
    if (storePath_.isEmpty() || !readDoubleText(sectionKey(storePath_.getText()).getText(), key, &stored))
        return false;
    if (FDefaultEntry* entry = addEntry(key))
        entry->setDouble(stored);
    *value = stored;
    return true;
}

double FDefaults::getDouble(const char* key)
{
    double value = 0.0;
    findDouble(key, &value);
    return value;
}

bool FDefaults::setDefaultDouble(const char* key, double value)
{
    double existing = 0.0;
    if (findDouble(key, &existing))
        return false;
    return setDouble(key, value);
}

// ---- Texts ----

bool FDefaults::setString(const char* key, const char* text)
{
    FDefaultEntry* entry = findEntry(key);
    if (!entry)
        entry = addEntry(key);
    if (entry)
        entry->setString(text);
    changed(kChangedCode);
    return true;
}

const char* FDefaults::getString(const char* key)
{
    if (const FDefaultEntry* entry = findEntry(key))
        return entry->getString();
    CmCString stored;
    if (storePath_.isEmpty() || !FRegistry::getString(kDefaultsUser, sectionKey(storePath_.getText()).getText(), key, stored))
        return nullptr;
    FDefaultEntry* entry = addEntry(key);
    if (!entry)
        return nullptr;
    entry->setString(stored.getText());
    return entry->getString();
}

bool FDefaults::setDefaultString(const char* key, const char* text)
{
    if (getString(key))
        return false;
    return setString(key, text);
}

// ---- The store ----

bool FDefaults::isEmpty() const
{
    if (!entries_.isEmpty())
        return false;
    return storePath_.isEmpty() || FRegistry::isKeyEmpty(kDefaultsUser, sectionKey(storePath_.getText()).getText());
}

bool FDefaults::checkVersion(const char* basePath)
{
    if (!basePath || !*basePath)
        return false;
    const CmCString keyPath = sectionKey(basePath);
    CmCString text;
    if (!FRegistry::getString(kDefaultsUser, keyPath.getText(), nullptr, text))
        return false;
    // A version that does not read as a number cannot be this section's either.
    int32_t stored = 0;
    if (!parseNumber(text.getText(), &stored) || stored != version_)
        FRegistry::deleteKey(kDefaultsUser, keyPath.getText());
    return true;
}

bool FDefaults::save(const char* basePath)
{
    if (entries_.isEmpty())
        return true;
    const CmCString keyPath = sectionKey(basePath);
    const char* key = keyPath.getText();
    if (!FRegistry::setIntText(kDefaultsUser, key, nullptr, version_))
        return false;
    // A value that cannot be written keeps what the store held before.
    CmAutoPtr<CmIterator> walk(entries_.createIterator());
    while (!walk->isDone()) {
        auto* entry = static_cast<FDefaultEntry*>(walk->next());
        const char* name = entry->getKey().getText();
        switch (entry->getType()) {
        case FDefaultEntry::kInt:
            FRegistry::setIntText(kDefaultsUser, key, name, entry->getInt());
            break;
        case FDefaultEntry::kDouble:
            FRegistry::setDouble(kDefaultsUser, key, name, entry->getDouble());
            break;
        case FDefaultEntry::kString:
            FRegistry::setString(kDefaultsUser, key, name, entry->getString());
            break;
        case FDefaultEntry::kObject: {
            FMemoryStream stream;
            bool written = false;
            {
                FObjectArchive archive(&stream, true);
                written = entry->writeTo(archive);
            }
            if (written && stream.getSize() > 0 && stream.getSize() <= INT32_MAX)
                FRegistry::writeBinary(kDefaultsUser, key, name, stream.getBuffer(), static_cast<int32_t>(stream.getSize()));
            break;
        }
        default:
            break;
        }
    }
    return true;
}
