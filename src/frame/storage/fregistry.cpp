// Registry access over the settings store: values, strings, numbers as text, counting and deleting.
#include "frame/storage/fregistry.h"

#include <charconv>
#include <cstring>
#include <string>
#include <vector>

#include "frame/storage/fpath.h"
#include "platform/registry/registry.h"

namespace {

platform::Registry& store() { return platform::Registry::get(); }
std::string text(const char* value) { return value ? value : ""; }

// Leading white space and a '+' are passed over, as the classic scanners do.
const char* skipToNumber(const char* text)
{
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    if (*text == '+' && text[1] != '-')
        ++text;
    return text;
}

} // namespace

int32_t FRegistry::readValue(int32_t root, const char* keyPath, const char* valueName, void* buffer, int32_t size,
                             int32_t expectedType)
{
    if (!isValidRoot(root) || size < 0 || (size > 0 && !buffer))
        return 0;
    std::vector<uint8_t> data;
    int32_t type = 0;
    if (!store().readValue(root, text(keyPath), text(valueName), data, &type))
        return 0;
    if ((expectedType != kAnyType && type != expectedType) || data.size() > static_cast<size_t>(size))
        return 0;
    if (!data.empty())
        std::memcpy(buffer, data.data(), data.size());
    return static_cast<int32_t>(data.size());
}

int32_t FRegistry::readBinary(int32_t root, const char* keyPath, const char* valueName, void* buffer, int32_t size)
{
    return readValue(root, keyPath, valueName, buffer, size, kBinary);
}

int32_t FRegistry::writeValue(int32_t root, const char* keyPath, const char* valueName, const void* data, int32_t size,
                              int32_t type)
{
    if (!isValidRoot(root) || !store().writeValue(root, text(keyPath), text(valueName), data, size, type))
        return 0;
    return size;
}

int32_t FRegistry::writeBinary(int32_t root, const char* keyPath, const char* valueName, const void* data, int32_t size)
{
    return writeValue(root, keyPath, valueName, data, size, kBinary);
}

bool FRegistry::getInt(int32_t root, const char* keyPath, const char* valueName, int32_t* value)
{
    int32_t read = 0;
    if (readValue(root, keyPath, valueName, &read, 4, kDword) != 4)
        return false;
    *value = read;
    return true;
}

bool FRegistry::setInt(int32_t root, const char* keyPath, const char* valueName, int32_t value)
{
    return writeValue(root, keyPath, valueName, &value, 4, kDword) == 4;
}

int32_t FRegistry::getMaxValueSize(int32_t root, const char* keyPath)
{
    if (!isValidRoot(root))
        return 0;
    const int32_t size = store().getLargestValueSize(root, text(keyPath));
    return size < 0 ? 0 : size;
}

bool FRegistry::getString(int32_t root, const char* keyPath, const char* valueName, CmCString& out)
{
    const int32_t size = getMaxValueSize(root, keyPath);
    if (size <= 0)
        return false;
    std::vector<char> buffer(static_cast<size_t>(size) + 1, 0);
    const int32_t read = readValue(root, keyPath, valueName, buffer.data(), size, kString);
    if (read <= 0)
        return false;
    // A stored string may lack its terminator: the extra byte of the buffer ends it.
    out.assign(buffer.data(), static_cast<int32_t>(strnlen(buffer.data(), static_cast<size_t>(read))));
    return true;
}

bool FRegistry::setString(int32_t root, const char* keyPath, const char* valueName, const char* value)
{
    const char* written = value ? value : "";
    const size_t size = std::strlen(written) + 1;
    if (size > INT32_MAX)
        return false;
    return writeValue(root, keyPath, valueName, written, static_cast<int32_t>(size), kString) ==
           static_cast<int32_t>(size);
}

bool FRegistry::getIntText(int32_t root, const char* keyPath, const char* valueName, int32_t* value)
{
    CmCString stored;
    if (!getString(root, keyPath, valueName, stored))
        return false;
    const char* start = skipToNumber(stored.getText());
    int32_t parsed = 0;
    const auto result = std::from_chars(start, start + std::strlen(start), parsed);
    if (result.ec == std::errc())
        *value = parsed;
    return true;
}

bool FRegistry::setIntText(int32_t root, const char* keyPath, const char* valueName, int32_t value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
    *result.ptr = 0;
    return setString(root, keyPath, valueName, buffer);
}

bool FRegistry::getDouble(int32_t root, const char* keyPath, const char* valueName, double* value)
{
    CmCString stored;
    if (!getString(root, keyPath, valueName, stored))
        return false;
    const char* start = skipToNumber(stored.getText());
    double parsed = 0;
    const auto result = std::from_chars(start, start + std::strlen(start), parsed);
    *value = result.ec == std::errc() ? parsed : 0.0;
    return true;
}

bool FRegistry::setDouble(int32_t root, const char* keyPath, const char* valueName, double value)
{
    char buffer[400]; // the widest double in fixed notation fits
    const auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::fixed, 6);
    if (result.ec != std::errc())
        return false;
    *result.ptr = 0;
    return setString(root, keyPath, valueName, buffer);
}

int32_t FRegistry::countSubKeys(int32_t root, const char* keyPath)
{
    if (!isValidRoot(root))
        return 0;
    const int32_t count = store().countSubKeys(root, text(keyPath));
    return count < 0 ? 0 : count;
}

bool FRegistry::isKeyEmpty(int32_t root, const char* keyPath)
{
    if (!isValidRoot(root))
        return true;
    const int32_t subKeys = store().countSubKeys(root, text(keyPath));
    if (subKeys < 0)
        return true;
    return subKeys == 0 && store().countValues(root, text(keyPath)) <= 1;
}

bool FRegistry::deleteSingleKey(int32_t root, const char* keyPath)
{
    return isValidRoot(root) && store().deleteKey(root, text(keyPath));
}

bool FRegistry::deleteKey(int32_t root, const char* keyPath)
{
    if (!isValidRoot(root))
        return false;
    if (deleteSingleKey(root, keyPath))
        return true;
    if (countSubKeys(root, keyPath) <= 0)
        return false;
    std::vector<std::string> names;
    if (!store().listSubKeys(root, text(keyPath), names))
        return false;
    bool ok = true;
    const std::string parent = text(keyPath);
    for (const std::string& name : names)
        ok = deleteKey(root, (parent + "/" + name).c_str()) && ok;
    return deleteSingleKey(root, keyPath) && ok;
}

bool FRegistry::deleteValue(int32_t root, const char* keyPath, const char* valueName)
{
    return isValidRoot(root) && store().deleteValue(root, text(keyPath), text(valueName));
}

// ---- By path ----

bool FRegistry::splitPath(int32_t root, const FPath* path, CmCString& keyPath, CmCString& valueName)
{
    if (!isValidRoot(root) || !path)
        return false;
    CmCString key;
    CmCString name;
    if (path->isFolder()) {
        path->getFullPath(key);
    } else {
        path->getFolder(key);
        const int32_t length = key.getLength();
        if (length >= 2 && (key.getText()[length - 1] == '/' || key.getText()[length - 1] == '\\'))
            key.remove(length - 1, 1);
        name = path->getName();
    }
    if (key.isEmpty())
        return false;
    keyPath = key;
    valueName = name;
    return true;
}

namespace {

// Runs an operation on the key path and value name of a path; `failed` when the split fails.
template <class Result, class Operation>
Result withSplit(int32_t root, const FPath* path, Result failed, Operation operation)
{
    CmCString key;
    CmCString name;
    if (!FRegistry::splitPath(root, path, key, name))
        return failed;
    return operation(key.getText(), name.getText());
}

CmCString fullPathOf(const FPath* path)
{
    CmCString text;
    if (path)
        path->getFullPath(text);
    return text;
}

} // namespace

int32_t FRegistry::readValue(int32_t root, const FPath* path, void* buffer, int32_t size, int32_t expectedType)
{
    return withSplit(root, path, 0, [&](const char* key, const char* name) {
        return readValue(root, key, name, buffer, size, expectedType);
    });
}

int32_t FRegistry::readBinary(int32_t root, const FPath* path, void* buffer, int32_t size)
{
    return readValue(root, path, buffer, size, kBinary);
}

int32_t FRegistry::writeValue(int32_t root, const FPath* path, const void* data, int32_t size, int32_t type)
{
    return withSplit(root, path, 0, [&](const char* key, const char* name) {
        return writeValue(root, key, name, data, size, type);
    });
}

int32_t FRegistry::writeBinary(int32_t root, const FPath* path, const void* data, int32_t size)
{
    return writeValue(root, path, data, size, kBinary);
}

bool FRegistry::getInt(int32_t root, const FPath* path, int32_t* value)
{
    return withSplit(root, path, false, [&](const char* key, const char* name) { return getInt(root, key, name, value); });
}

bool FRegistry::setInt(int32_t root, const FPath* path, int32_t value)
{
    return withSplit(root, path, false, [&](const char* key, const char* name) { return setInt(root, key, name, value); });
}

int32_t FRegistry::getMaxValueSize(int32_t root, const FPath* path)
{
    return withSplit(root, path, 0, [&](const char* key, const char*) { return getMaxValueSize(root, key); });
}

bool FRegistry::getString(int32_t root, const FPath* path, CmCString& text)
{
    return withSplit(root, path, false, [&](const char* key, const char* name) { return getString(root, key, name, text); });
}

bool FRegistry::setString(int32_t root, const FPath* path, const char* text)
{
    return withSplit(root, path, false, [&](const char* key, const char* name) { return setString(root, key, name, text); });
}

bool FRegistry::getIntText(int32_t root, const FPath* path, int32_t* value)
{
    return withSplit(root, path, false,
                     [&](const char* key, const char* name) { return getIntText(root, key, name, value); });
}

bool FRegistry::setIntText(int32_t root, const FPath* path, int32_t value)
{
    return withSplit(root, path, false,
                     [&](const char* key, const char* name) { return setIntText(root, key, name, value); });
}

bool FRegistry::getDouble(int32_t root, const FPath* path, double* value)
{
    return withSplit(root, path, false, [&](const char* key, const char* name) { return getDouble(root, key, name, value); });
}

bool FRegistry::setDouble(int32_t root, const FPath* path, double value)
{
    return withSplit(root, path, false, [&](const char* key, const char* name) { return setDouble(root, key, name, value); });
}

bool FRegistry::deleteValue(int32_t root, const FPath* path)
{
    return withSplit(root, path, false, [&](const char* key, const char* name) { return deleteValue(root, key, name); });
}

int32_t FRegistry::countSubKeys(int32_t root, const FPath* path)
{
    return path ? countSubKeys(root, fullPathOf(path).getText()) : 0;
}

bool FRegistry::isKeyEmpty(int32_t root, const FPath* path)
{
    return !path || isKeyEmpty(root, fullPathOf(path).getText());
}

bool FRegistry::deleteKey(int32_t root, const FPath* path)
{
    if (!path)
        return false;
    const CmCString key = fullPathOf(path);
    return path->isFile() ? deleteSingleKey(root, key.getText()) : deleteKey(root, key.getText());
}
