// The translator: its tables and readers, the active language and the user's stored choice, and the
// cached lookup of translatable texts.
#include "frame/base/utranslator.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/base/fclass.h"
#include "frame/base/finitializer.h"
#include "frame/base/uresloader.h"
#include "frame/base/utranslationreader.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fregistry.h"

OX_REGISTER_CLASS(UTranslator, 0)

namespace {
// Plain text files, as the translator's tables and notes are kept.
const bool gTextFileRegistered = FFileType::registerType(FFileType("Text File", "TEXT", "txt", "txt", "text/plain"));
// Nothing to take down: the tables live until the static translator goes.
FTerminator gTerminator([] { return true; }, "UTranslator");

constexpr const char* kKeyLanguage = "us";
// Larger files are not translation tables.
constexpr long kMaxTableSize = 64L << 20;

std::string settingKey(const char* applicationName)
{
    return std::string("Software\\Quillmark\\") + (applicationName ? applicationName : "");
}
} // namespace

const char* UTranslatableString::getText()
{
    if (!key_ || !*key_)
        return CmCString::kEmptyText;
    if (const char* translation = translation_.load(std::memory_order_acquire))
        return translation;
    const char* translation = UTranslator::get().translate(key_);
    translation_.store(translation, std::memory_order_release);
    return translation;
}

UTranslator::UTranslator() : strings_(new UTranslationTable), languages_(new CmTArray<UStringPair>(0, 10)) {}

UTranslator::UTranslator(const UTranslator& other)
    : CmObject(other), strings_(new UTranslationTable), languages_(new CmTArray<UStringPair>(0, 10))
{
    std::shared_lock guard(other.lock_);
    std::unique_ptr<CmTIterator<UStringPair>> it(other.strings_->createIterator());
    while (!it->isDone()) {
        const UStringPair* pair = it->next();
        addTranslation(pair->key, pair->value);
    }
    std::memcpy(codeBuffer_, other.codeBuffer_, sizeof codeBuffer_);
    std::memcpy(systemCode_, other.systemCode_, sizeof systemCode_);
}

UTranslator::~UTranslator()
{
    delete strings_;
    delete languages_;
    while (readers_.getCount() > 0) {
        delete *readers_.at(0);
        readers_.removeAt(0);
    }
}

UTranslator& UTranslator::get()
{
    static UTranslator translator;
    return translator;
}

bool UTranslator::isValid() const { return getCount() > 0; }

int32_t UTranslator::getCount() const
{
    std::shared_lock guard(lock_);
    return strings_->getCount();
}

const char* UTranslator::translate(const char* key) const
{
    if (!key)
        return key;
    std::shared_lock guard(lock_);
    const UStringPair probe{key, nullptr};
    const UStringPair* found = strings_->find(&probe);
    return found->value ? found->value : key;
}

const char* UTranslator::findKey(const char* text) const
{
    if (!text)
        return nullptr;
    std::shared_lock guard(lock_);
    for (int32_t b = 0; b < strings_->getBucketCount(); ++b)
        for (auto* node = strings_->getBucket(b).head; node; node = node->next)
            if (node->element.value && std::strcmp(node->element.value, text) == 0)
                return node->element.key;
    return nullptr;
}

bool UTranslator::addTranslation(const char* key, const char* translation)
{
    if (!key || !translation)
        return false;
    std::unique_lock guard(lock_);
    const UStringPair probe{key, nullptr};
    if (strings_->contains(&probe))
        return false;
    const char* storedKey = added_.emplace_back(key).c_str();
    const char* storedText = added_.emplace_back(translation).c_str();
    const UStringPair pair{storedKey, storedText};
    return strings_->add(&pair);
}

bool UTranslator::loadBuffer(const char* bytes, int32_t length)
{
    if (!bytes || length <= 0)
        return false;
    auto* reader = new UTranslationReader(bytes, length);
    std::unique_lock guard(lock_);
    readers_.add(reader);
    const bool ok = reader->parse(*languages_, *strings_, getLanguageCode());
    if (!ok)
        lastError_ = reader->getMessage();
    return ok;
}

bool UTranslator::loadFile(const char* path)
{
    if (!path)
        return false;
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    std::vector<char> bytes;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size > 0 && size <= kMaxTableSize && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(size_t(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    return ok && loadBuffer(bytes.data(), int32_t(bytes.size()));
}

bool UTranslator::loadResource(int32_t id)
{
    UResource resource(UResLoader::kData, id);
    const uint32_t size = resource.getSize();
    if (!size)
        return false;
    void* handle = resource.load();
    if (!handle)
        return false;
    const uint8_t* data = UResource::lock(handle);
    // The block has no terminator of its own: exactly its size is parsed.
    const bool ok = data && loadBuffer(reinterpret_cast<const char*>(data), int32_t(size));
    resource.free(handle);
    return ok;
}

const char* UTranslator::getLanguageCode() const { return codeBuffer_[0] ? codeBuffer_ : systemCode_; }

bool UTranslator::setLanguageCode(const char* code)
{
    if (!code || std::strlen(code) != 2)
        return false;
    std::memcpy(codeBuffer_, code, 3);
    codeBuffer_[3] = 0;
    return true;
}

const char* UTranslator::systemLanguageCode(int32_t index)
{
    switch (index) {
    case 1: return "de";
    case 2: return "fr";
    case 3: return "jp";
    case 4: return "es";
    case 5: return "it";
    default: return kKeyLanguage;
    }
}

void UTranslator::setSystemLanguage(int32_t index) { std::memcpy(systemCode_, systemLanguageCode(index), 3); }

void UTranslator::readLanguageSetting(const char* applicationName)
{
    codeBuffer_[0] = 0;
    CmCString stored;
    if (FRegistry::getString(FRegistry::kCurrentUser, settingKey(applicationName).c_str(), "Language", stored) &&
        stored.getLength() == 2)
        setLanguageCode(stored.getText());
}

void UTranslator::applyLanguage()
{
    const char* code = getLanguageCode();
    std::shared_lock guard(lock_);
    for (int32_t i = 0; i < languages_->getCount(); ++i)
        if (std::strncmp(languages_->at(i)->key, code, 2) == 0)
            return;
    guard.unlock();
    setLanguageCode(kKeyLanguage);
}

int32_t UTranslator::countLanguages() const
{
    std::shared_lock guard(lock_);
    return languages_->getCount();
}

const UStringPair* UTranslator::getLanguage(int32_t index) const
{
    std::shared_lock guard(lock_);
    return index >= 0 && index < languages_->getCount() ? languages_->at(index) : nullptr;
}

int32_t UTranslator::getLanguageIndex() const
{
    const char* code = getLanguageCode();
    std::shared_lock guard(lock_);
    for (int32_t i = 0; i < languages_->getCount(); ++i)
        if (std::strcmp(languages_->at(i)->key, code) == 0)
            return i;
    return 0;
}

bool UTranslator::setLanguageIndex(int32_t index, const char* applicationName)
{
    const UStringPair* language = getLanguage(index < 0 ? 0 : index);
    if (!language || std::strcmp(language->key, getLanguageCode()) == 0)
        return false;
    // A failed write still asks for the restart: the caller cannot do better.
    FRegistry::setString(FRegistry::kCurrentUser, settingKey(applicationName).c_str(), "Language", language->key);
    return true;
}

bool addTranslations(const char* bytes, int32_t length) { return UTranslator::get().loadBuffer(bytes, length); }

const char* findTranslationKey(const char* text) { return UTranslator::get().findKey(text); }

const char* getLanguage() { return UTranslator::get().getLanguageCode(); }

bool isLanguage(const char* code) { return code && std::strcmp(getLanguage(), code) == 0; }
