// The translator's table and language code, and the cached lookup of translatable texts.
#include "frame/base/utranslator.h"

#include <cstring>
#include <mutex>

#include "frame/base/cmcstring.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(UTranslator, 0)

namespace {
constexpr const char* kKeyLanguage = "us";
}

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

UTranslator::UTranslator(const UTranslator& other) : CmObject(other)
{
    std::shared_lock guard(other.lock_);
    for (const auto& [key, translation] : other.entries_)
        addTranslation(key.c_str(), translation.c_str());
    std::memcpy(codeBuffer_, other.codeBuffer_, sizeof codeBuffer_);
}

UTranslator::~UTranslator() = default;

UTranslator& UTranslator::get()
{
    static UTranslator translator;
    return translator;
}

bool UTranslator::isValid() const
{
    std::shared_lock guard(lock_);
    return !entries_.empty();
}

const char* UTranslator::translate(const char* key) const
{
    if (!key)
        return key;
    std::shared_lock guard(lock_);
    const auto found = index_.find(std::string_view(key));
    return found == index_.end() ? key : found->second->c_str();
}

const char* UTranslator::findUntranslated(const char* text) const
{
    if (!text)
        return nullptr;
    std::shared_lock guard(lock_);
    for (const auto& [key, translation] : entries_) {
        if (translation == text)
            return key.c_str();
    }
    return nullptr;
}

bool UTranslator::addTranslation(const char* key, const char* translation)
{
    if (!key || !translation)
        return false;
    std::unique_lock guard(lock_);
    if (index_.count(std::string_view(key)))
        return false;
    auto& entry = entries_.emplace_back(key, translation);
    index_.emplace(std::string_view(entry.first), &entry.second);
    return true;
}

const char* UTranslator::getLanguageCode() const { return codeBuffer_[0] ? codeBuffer_ : kKeyLanguage; }

bool UTranslator::setLanguageCode(const char* code)
{
    if (!code || std::strlen(code) != 2)
        return false;
    std::memcpy(codeBuffer_, code, 3);
    codeBuffer_[3] = 0;
    return true;
}

const char* getLanguage() { return UTranslator::get().getLanguageCode(); }

bool isLanguage(const char* code) { return code && std::strcmp(getLanguage(), code) == 0; }
