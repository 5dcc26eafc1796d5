// Signed announcement datagrams and message records of the messenger between instances.
#include "frame/graphed/net/nmessagewire.h"

#include <cstring>
#include <map>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <vector>

#include "frame/base/cmstring.h"
#include "frame/base/fmessage.h"
#include "frame/storage/fattributevalue.h"

namespace nwire {
namespace {

std::string mac(const char* data, size_t length, const std::string& key)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (key.empty() || !HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
                             reinterpret_cast<const unsigned char*>(data), length, digest, &size) ||
        size != kMacSize)
        return {};
    return std::string(reinterpret_cast<char*>(digest), size);
}

bool verify(const char* data, size_t length, const std::string& key)
{
    if (length < kMacSize)
        return false;
    const std::string expected = mac(data, length - kMacSize, key);
    return expected.size() == kMacSize && CRYPTO_memcmp(expected.data(), data + length - kMacSize, kMacSize) == 0;
}

void put32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

void putString(std::string& out, const char* text)
{
    if (!text) {
        put32(out, 0);
        return;
    }
    const size_t length = std::strlen(text) + 1;
    put32(out, static_cast<uint32_t>(length));
    out.append(text, length);
}

// Reads little-endian fields from a bounded block; every read fails once the block is exhausted.
class Reader {
public:
    Reader(const char* data, size_t size) : data_(data), size_(size) {}
    bool get(void* out, size_t count)
    {
        if (count > size_ - at_)
            return false;
        std::memcpy(out, data_ + at_, count);
        at_ += count;
        return true;
    }
    bool get32(uint32_t& value)
    {
        unsigned char bytes[4];
        if (!get(bytes, 4))
            return false;
        value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
        return true;
    }
    bool get16(uint16_t& value)
    {
        unsigned char bytes[2];
        if (!get(bytes, 2))
            return false;
        value = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
        return true;
    }
    bool get64(uint64_t& value)
    {
        uint32_t low = 0, high = 0;
        if (!get32(low) || !get32(high))
            return false;
        value = low | (static_cast<uint64_t>(high) << 32);
        return true;
    }
    // A string of the archive: its length counts the NUL, which must be there; 0 is a null string.
    bool getString(std::string& text, bool& isNull)
    {
        uint32_t length = 0;
        if (!get32(length) || length > size_ - at_)
            return false;
        isNull = length == 0;
        if (isNull) {
            text.clear();
            return true;
        }
        if (data_[at_ + length - 1] != 0)
            return false;
        text.assign(data_ + at_, std::strlen(data_ + at_) < length ? std::strlen(data_ + at_) : length - 1);
        at_ += length;
        return true;
    }

private:
    const char* data_;
    size_t size_;
    size_t at_ = 0;
};

constexpr uint32_t kNewClass = 0xffffffffu;
constexpr uint32_t kClassReference = 0x80000000u;

} // namespace

std::string signBytes(const std::string& bytes, const std::string& key)
{
    const std::string signature = mac(bytes.data(), bytes.size(), key);
    return signature.empty() ? std::string() : bytes + signature;
}

std::string sealDatagram(const std::string& text, const std::string& key)
{
    return signBytes(text + '\0', key);
}

bool openDatagram(const char* data, int32_t length, const std::string& key, std::string& text)
{
    if (!data || length <= static_cast<int32_t>(kMacSize) || length > kMaxDatagram ||
        !verify(data, static_cast<size_t>(length), key))
        return false;
    const size_t body = static_cast<size_t>(length) - kMacSize;
    const void* nul = std::memchr(data, 0, body);
    text.assign(data, nul ? static_cast<const char*>(nul) - data : body);
    return true;
}

std::string sealMessage(const char* receiverName, FMessage& message, const std::string& key)
{
    std::string records;
    uint32_t count = 0;
    int32_t numbered = 0;      // classes and objects, counted together from 1
    int32_t stringClass = 0;   // the number of the CmString class once written
    CmOrderedArray* items = message.getAttributes().items;
    for (int32_t i = 0; items && i < items->getCount(); ++i) {
        auto* entry = static_cast<FIntIDAttribute*>(items->at(i));
        if (!entry || entry->isTransient())
            continue;
        const char* text = nullptr;
        if (entry->kind() == FAttributeValue::kString)
            text = entry->getText();
        else if (entry->kind() == FAttributeValue::kObject && entry->getObject() &&
                 entry->getObject()->isKindOf<CmString>())
            text = static_cast<CmString*>(entry->getObject())->getText();
        if (entry->kind() == FAttributeValue::kInteger) {
            put32(records, entry->getID());
            records += std::string("\x01\x00", 2);
            const auto value = static_cast<uint64_t>(entry->getInt64());
            put32(records, static_cast<uint32_t>(value));
            put32(records, static_cast<uint32_t>(value >> 32));
        } else if (entry->kind() == FAttributeValue::kFloat) {
            put32(records, entry->getID());
            records += std::string("\x04\x00", 2);
            uint64_t bits = 0;
            const double value = entry->getFloat();
            std::memcpy(&bits, &value, sizeof bits);
            put32(records, static_cast<uint32_t>(bits));
            put32(records, static_cast<uint32_t>(bits >> 32));
        } else if (text) {
            put32(records, entry->getID());
            records += entry->kind() == FAttributeValue::kString ? std::string("\x08\x00", 2) : std::string("\x02\x00", 2);
            if (stringClass == 0) {
                put32(records, kNewClass);
                putString(records, "CmString");
                records += std::string("\x00\x00", 2);
                stringClass = ++numbered;
            } else {
                put32(records, kClassReference | static_cast<uint32_t>(stringClass));
            }
            ++numbered;
            putString(records, text);
        } else {
            continue;
        }
        ++count;
    }
    std::string out;
    putString(out, receiverName);
    put32(out, static_cast<uint32_t>(message.getId()));
    put32(out, count);
    out += records;
    return signBytes(out, key);
}

FMessage* openMessage(const char* data, int32_t length, const std::string& key, CmCString& receiverName)
{
    if (!data || length <= static_cast<int32_t>(kMacSize) || length > kMaxMessageBytes ||
        !verify(data, static_cast<size_t>(length), key))
        return nullptr;
    Reader reader(data, static_cast<size_t>(length) - kMacSize);
    std::string name;
    bool isNull = false;
    uint32_t id = 0, count = 0;
    if (!reader.getString(name, isNull) || isNull || !reader.get32(id) || !reader.get32(count))
        return nullptr;
    receiverName.assign(name.c_str());
    auto* message = new FMessage(static_cast<int32_t>(id));
    int32_t numbered = 0, stringClass = 0;
    std::map<int32_t, std::string> strings; // objects already read, for references to them
    for (uint32_t i = 0; i < count && i < static_cast<uint32_t>(kMaxAttributes); ++i) {
        uint32_t attributeKey = 0;
        uint16_t flags = 0;
        if (!reader.get32(attributeKey) || !reader.get16(flags))
            break;
        const uint16_t kind = flags & FAttributeValue::kKindMask;
        if (kind == FAttributeValue::kInteger || kind == FAttributeValue::kFloat) {
            uint64_t bits = 0;
            if (!reader.get64(bits))
                break;
            if (kind == FAttributeValue::kInteger) {
                message->getAttributes().setInt64(attributeKey, static_cast<int64_t>(bits));
            } else {
                double value = 0;
                std::memcpy(&value, &bits, sizeof value);
                message->getAttributes().setFloat(attributeKey, value);
            }
            continue;
        }
        if (kind != FAttributeValue::kString && kind != FAttributeValue::kObject)
            break;
        uint32_t tag = 0;
        if (!reader.get32(tag))
            break;
        std::string text;
        if (tag == 0) {
            continue; // no object
        } else if (tag == kNewClass) {
            std::string className;
            uint16_t classFlags = 0;
            // Only strings may come from a peer: any other class ends the reading.
            if (!reader.getString(className, isNull) || className != "CmString" || !reader.get16(classFlags))
                break;
            stringClass = ++numbered;
        } else if (tag & kClassReference) {
            if (static_cast<int32_t>(tag & ~kClassReference) != stringClass || stringClass == 0)
                break;
        } else {
            const auto found = strings.find(static_cast<int32_t>(tag));
            if (found == strings.end())
                break;
            text = found->second;
        }
        if (tag == kNewClass || (tag & kClassReference)) {
            if (!reader.getString(text, isNull))
                break;
            strings[++numbered] = text;
        }
        if (kind == FAttributeValue::kString)
            message->getAttributes().setString(attributeKey, text.c_str(), false);
        else
            message->getAttributes().setObject(attributeKey, new CmString(text.c_str()),
                                               FIntIDAttributeTable::kOwned);
    }
    return message;
}

CmCString textOf(const FMessage& message, const char* name)
{
    const FIntIDAttribute* entry = message.getAttributes().find(FMessage::hashName(name));
    if (!entry)
        return {};
    if (entry->kind() == FAttributeValue::kString)
        return CmCString(entry->getText());
    if (entry->kind() == FAttributeValue::kObject && entry->getObject() && entry->getObject()->isKindOf<CmString>())
        return CmCString(static_cast<CmString*>(entry->getObject())->getText());
    return {};
}

} // namespace nwire
