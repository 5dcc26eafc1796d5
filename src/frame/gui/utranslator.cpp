// The translator's table and language code, and the cached lookup of translatable texts.
#include "frame/gui/utranslator.h"

#include <cstring>

#include "frame/base/cmcstring.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(UTranslator, 0)

namespace {
constexpr const char* kKeyLanguage = "us";
}

const char* UTranslatableString::getText()
{
    if (!text_ || !*text_)
        return CmCString::kEmptyText;
    if (!translated_) {
        text_ = UTranslator::get().translate(text_);
        translated_ = true;
    }
    return text_;
}

UTranslator::UTranslator(const UTranslator& other) : CmObject(other)
{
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

bool UTranslator::isValid() const { return !entries_.empty(); }

const char* UTranslator::translate(const char* key) const
{
    if (!key)
        return key;
    const auto found = index_.find(std::string_view(key));
    return found == index_.end() ? key : found->second->c_str();
}

const char* UTranslator::findUntranslated(const char* text) const
{
    if (!text)
        return nullptr;
    for (const auto& [key, translation] : entries_) {
        if (translation == text)
            return key.c_str();
    }
    return nullptr;
}

bool UTranslator::addTranslation(const char* key, const char* translation)
{
    if (!key || !translation || index_.count(std::string_view(key)))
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
