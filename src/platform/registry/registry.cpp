// The settings store: key trees in memory, their JSON files, and the locked, atomic rewrite of a
// root's file after every change.
#include "platform/registry/registry.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/registry/jsonvalue.h"

namespace platform {

namespace {

constexpr const char* kFormatName = "Oxbeam settings store";
constexpr int64_t kMaxFileSize = 256LL << 20;

std::string fold(const std::string& name)
{
    std::string folded = name;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

std::vector<std::string> splitKeyPath(const std::string& keyPath)
{
    std::vector<std::string> parts;
    std::string part;
    for (const char c : keyPath) {
        if (c == '\\' || c == '/') {
            if (!part.empty())
                parts.push_back(std::move(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(std::move(part));
    return parts;
}

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string encodeBase64(const std::vector<uint8_t>& data)
{
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    for (size_t i = 0; i < data.size(); i += 3) {
        uint32_t group = static_cast<uint32_t>(data[i]) << 16;
        if (i + 1 < data.size())
            group |= static_cast<uint32_t>(data[i + 1]) << 8;
        if (i + 2 < data.size())
            group |= data[i + 2];
        out += kBase64[(group >> 18) & 63];
        out += kBase64[(group >> 12) & 63];
        out += i + 1 < data.size() ? kBase64[(group >> 6) & 63] : '=';
        out += i + 2 < data.size() ? kBase64[group & 63] : '=';
    }
    return out;
}

bool decodeBase64(const std::string& text, std::vector<uint8_t>& out)
{
    if (text.size() % 4 != 0)
        return false;
    out.clear();
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t group = 0;
        int padding = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            uint32_t digit = 0;
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                ++padding;
            } else if (padding > 0) {
                return false; // data after padding
            } else if (const char* at = std::strchr(kBase64, c); c != 0 && at) {
                digit = static_cast<uint32_t>(at - kBase64);
            } else {
                return false;
            }
            group = (group << 6) | digit;
        }
        out.push_back(static_cast<uint8_t>(group >> 16));
        if (padding < 2)
            out.push_back(static_cast<uint8_t>(group >> 8));
        if (padding < 1)
            out.push_back(static_cast<uint8_t>(group));
    }
    return true;
}

const char* typeName(int32_t type)
{
    switch (type) {
    case Registry::kString:
        return "string";
    case Registry::kDword:
        return "dword";
    default:
        return "binary";
    }
}

// A string value is kept readable when it is UTF-8 text with exactly its one terminator.
bool isPlainText(const std::vector<uint8_t>& data)
{
    if (data.empty() || data.back() != 0 || std::memchr(data.data(), 0, data.size() - 1))
        return false;
    return isValidUtf8(std::string(data.begin(), data.end() - 1));
}

bool isKnownType(int32_t type) { return type == Registry::kString || type == Registry::kBinary || type == Registry::kDword; }

bool writeAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string systemError(const char* what, const std::string& path)
{
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

bool makeFolders(const std::string& folder)
{
    if (folder.empty())
        return false;
    std::string partial;
    for (size_t i = 0; i <= folder.size(); ++i) {
        if (i == folder.size() || (folder[i] == '/' && i > 0)) {
            partial = folder.substr(0, i);
            if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
                return false;
        }
    }
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string programFolder()
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return ".";
    std::string path(buffer, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::atomic<Registry::NoticeSink> noticeSink{nullptr};

void notice(const std::string& text)
{
    if (Registry::NoticeSink sink = noticeSink.load())
        sink(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}
} // namespace

Registry::NoticeSink Registry::setNoticeSink(NoticeSink sink) { return noticeSink.exchange(sink); }

Registry& Registry::get()
{
    static Registry registry;
    return registry;
}

std::string Registry::baseFolder() const
{
    if (const char* home = std::getenv("OXBEAM_HOME"); home && *home)
        return home;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::string(config) + "/Quillmark";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/Quillmark";
    return std::string();
}

std::string Registry::getFilePath(int32_t root) const
{
    switch (root) {
    case kLocalMachine:
        return baseFolder() + "/registry-machine.json";
    case kCurrentUser:
        return baseFolder() + "/registry-user.json";
    case kClassesRoot:
        if (const char* home = std::getenv("OXBEAM_HOME"); home && *home)
            return std::string(home) + "/registry-classes.json";
        return programFolder() + "/resources/registry-classes.json";
    default:
        return std::string();
    }
}

std::string Registry::getLastError(int32_t root)
{
    std::lock_guard<std::mutex> hold(mutex_);
    return root >= 0 && root < kRootCount ? roots_[root].error : std::string("no such root");
}

void Registry::reset()
{
    std::lock_guard<std::mutex> hold(mutex_);
    for (RootState& state : roots_)
        state = RootState();
}

// ---- Reading files ----

Registry::RootState* Registry::load(int32_t root)
{
    if (root < 0 || root >= kRootCount)
        return nullptr;
    RootState& state = roots_[root];
    const std::string path = getFilePath(root);
    FileId id;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        id.exists = true;
        id.device = info.st_dev;
        id.inode = info.st_ino;
        id.size = info.st_size;
        id.modified = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    }
    if (!state.swept) {
        state.swept = true;
        sweepTemporaries(path);
    }
    if (!state.loaded || state.path != path || !(state.id == id)) {
        state.path = path;
        state.id = id;
        state.loaded = true;
        state.damaged = !readFile(state);
    }
    return &state;
}

bool Registry::readFile(RootState& state)
{
    state.top = Key();
    state.error.clear();
    const int fd = ::open(state.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return true; // no file yet: an empty store
        state.error = systemError("cannot open", state.path);
        return false;
    }
    std::string text;
    char block[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            state.error = systemError("cannot read", state.path);
            ok = false;
            break;
        }
        if (n == 0)
            break;
        if (static_cast<int64_t>(text.size()) + n > kMaxFileSize) {
            state.error = state.path + ": file too large";
            ok = false;
            break;
        }
        text.append(block, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!ok)
        return false;

    JsonValue document;
    std::string error;
    if (!JsonValue::parse(text, document, error)) {
        state.error = state.path + ": " + error;
        return false;
    }
    const JsonValue* format = document.find("format");
    const JsonValue* version = document.find("version");
    const JsonValue* top = document.find("key");
    if (!format || !format->isString() || format->getString() != kFormatName || !version || !version->isInteger() ||
        version->getInteger() != 1 || !top) {
        state.error = state.path + ": not a settings store of this program";
        return false;
    }

    // Keys are read with an explicit stack: the depth of the file decides nothing about ours.
    struct Pending {
        const JsonValue* json;
        Key* key;
        int depth;
    };
    std::vector<Pending> pending{{top, &state.top, 0}};
    while (!pending.empty()) {
        const Pending item = pending.back();
        pending.pop_back();
        const JsonValue& json = *item.json;
        if (!json.isObject() || item.depth > kMaxKeyDepth) {
            state.error = state.path + ": bad key";
            return false;
        }
        if (const JsonValue* values = json.find("values")) {
            if (values->getKind() != JsonValue::Kind::Array) {
                state.error = state.path + ": bad value list";
                return false;
            }
            for (const JsonValue& entry : values->getElements()) {
                const JsonValue* name = entry.find("name");
                const JsonValue* type = entry.find("type");
                const JsonValue* text = entry.find("text");
                const JsonValue* number = entry.find("value");
                const JsonValue* base64 = entry.find("base64");
                Value value;
                bool good = name && name->isString() && type && type->isString() && (!!text + !!number + !!base64) == 1;
                if (good) {
                    value.name = name->getString();
                    const std::string& kind = type->getString();
                    value.type = kind == "string" ? kString : kind == "dword" ? kDword : kind == "binary" ? kBinary : -1;
                    good = value.type >= 0;
                }
                if (good && text) {
                    good = text->isString() && value.type == kString;
                    if (good) {
                        value.data.assign(text->getString().begin(), text->getString().end());
                        value.data.push_back(0);
                    }
                } else if (good && number) {
                    const int64_t n = number->isInteger() ? number->getInteger() : INT64_MIN;
                    good = value.type == kDword && n >= INT32_MIN && n <= UINT32_MAX;
                    const auto bits = static_cast<uint32_t>(n);
                    value.data = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                                  static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
                } else if (good) {
                    good = base64->isString() && decodeBase64(base64->getString(), value.data);
                }
                if (!good || !item.key->values.emplace(fold(value.name), value).second) {
                    state.error = state.path + ": bad or repeated value in key \"" + item.key->name + "\"";
                    return false;
                }
            }
        }
        if (const JsonValue* keys = json.find("keys")) {
            if (keys->getKind() != JsonValue::Kind::Array) {
                state.error = state.path + ": bad key list";
                return false;
            }
            for (const JsonValue& entry : keys->getElements()) {
                const JsonValue* name = entry.find("name");
                if (!name || !name->isString() || name->getString().empty() ||
                    name->getString().find_first_of("\\/") != std::string::npos) {
                    state.error = state.path + ": bad key name";
                    return false;
                }
                auto child = std::make_unique<Key>();
                child->name = name->getString();
                Key* raw = child.get();
                if (!item.key->subKeys.emplace(fold(child->name), std::move(child)).second) {
                    state.error = state.path + ": repeated key \"" + name->getString() + "\"";
                    return false;
                }
                pending.push_back({&entry, raw, item.depth + 1});
            }
        }
    }
    return true;
}

// ---- Writing files ----

bool Registry::writeFile(RootState& state)
{
    struct Pending {
        const Key* key;
        JsonValue* json;
    };
    JsonValue document = JsonValue::makeObject();
    document.add("format", JsonValue::makeString(kFormatName));
    document.add("version", JsonValue::makeInteger(1));
    JsonValue& top = document.add("key", JsonValue::makeObject());
    // Breadth by breadth: each key's JSON object is complete before its children are filled in, and
    // the children live in the parent's list, which is not touched again.
    std::vector<Pending> pending{{&state.top, &top}};
    while (!pending.empty()) {
        const Pending item = pending.back();
        pending.pop_back();
        JsonValue& json = *item.json;
        if (!item.key->name.empty())
            json.add("name", JsonValue::makeString(item.key->name));
        JsonValue values = JsonValue::makeArray();
        for (const auto& entry : item.key->values) {
            const Value& value = entry.second;
            JsonValue record = JsonValue::makeObject();
            record.add("name", JsonValue::makeString(value.name));
            record.add("type", JsonValue::makeString(typeName(value.type)));
            if (value.type == kString && isPlainText(value.data)) {
                record.add("text", JsonValue::makeString(std::string(value.data.begin(), value.data.end() - 1)));
            } else if (value.type == kDword && value.data.size() == 4) {
                const uint32_t bits = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                                      (static_cast<uint32_t>(value.data[3]) << 24);
                record.add("value", JsonValue::makeInteger(static_cast<int32_t>(bits)));
            } else {
                record.add("base64", JsonValue::makeString(encodeBase64(value.data)));
            }
            values.push(std::move(record));
        }
        json.add("values", std::move(values));
        JsonValue& keys = json.add("keys", JsonValue::makeArray());
        for (size_t i = 0; i < item.key->subKeys.size(); ++i)
            keys.push(JsonValue::makeObject());
        // The list is complete: its elements keep their addresses from here on.
        size_t index = 0;
        for (const auto& entry : item.key->subKeys)
            pending.push_back({entry.second.get(), &keys.elements()[index++]});
    }
    const std::string text = document.serialize();

    const std::string& path = state.path;
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        state.error = systemError("cannot create", temporary);
        return false;
    }
    bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, text) && ::fsync(fd) == 0;
    if (!ok)
        state.error = systemError("cannot write", temporary);
    if (::close(fd) != 0 && ok) {
        state.error = systemError("cannot write", temporary);
        ok = false;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        state.error = systemError("cannot replace", path);
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself is made durable through the folder.
    if (const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        state.id.exists = true;
        state.id.device = info.st_dev;
        state.id.inode = info.st_ino;
        state.id.size = info.st_size;
        state.id.modified = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    }
    state.error.clear();
    return true;
}

// Removes the temporary files that a save left when the program was killed in the middle of it
// ("<file>.XXXXXX" beside the file). Writers make them only under the store's lock, so a file seen
// while holding the lock is stale; when another instance holds it, they are left for a later start.
void Registry::sweepTemporaries(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return;
    const std::string folder = path.substr(0, slash);
    const std::string prefix = path.substr(slash + 1) + ".";
    int lockFd = -1;
    if (!lockHeld_) {
        lockFd = ::open((folder + "/registry.lock").c_str(), O_RDWR | O_CLOEXEC);
        if (lockFd < 0)
            return; // nothing was ever saved here
        if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
            ::close(lockFd);
            return;
        }
    }
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            const bool temporary = name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
                                   std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                                               [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
            if (temporary)
                ::unlinkat(::dirfd(dir), name.c_str(), 0);
        }
        ::closedir(dir);
    }
    if (lockFd >= 0) {
        ::flock(lockFd, LOCK_UN);
        ::close(lockFd);
    }
}

// Keeps a file that could not be read under a new name before a new store replaces it.
bool Registry::moveAside(RootState& state)
{
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string target = state.path;
        target += ".damaged";
        if (attempt > 0)
            target.append(".").append(std::to_string(attempt));
        if (::renameat2(AT_FDCWD, state.path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno == EEXIST)
            continue;
        if (errno == EINVAL && ::link(state.path.c_str(), target.c_str()) == 0) {
            ::unlink(state.path.c_str());
            return true;
        }
        if (errno == EEXIST)
            continue;
        if (errno == ENOENT)
            return true; // another instance already moved it
        state.error = systemError("cannot move aside", state.path);
        return false;
    }
    state.error = state.path + ": too many damaged copies kept";
    return false;
}

template <class Change>
bool Registry::change(int32_t root, Change&& apply)
{
    if (root != kLocalMachine && root != kCurrentUser)
        return false; // the classes root is read-only, like a key we have no rights to
    const std::string folder = baseFolder();
    if (!makeFolders(folder)) {
        roots_[root].error = systemError("cannot create folder", folder);
        return false;
    }
    const std::string lockPath = folder + "/registry.lock";
    const int lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0) {
        roots_[root].error = systemError("cannot open", lockPath);
        return false;
    }
    while (::flock(lockFd, LOCK_EX) != 0 && errno == EINTR) {
    }
    // Under the lock: read what another instance may have written since.
    lockHeld_ = true;
    RootState* state = load(root);
    lockHeld_ = false;
    bool ok = state != nullptr;
    if (ok && state->damaged) {
        ok = moveAside(*state);
        if (ok) {
            notice("Settings store: " + state->path + " could not be read (" + state->error +
                   "); it was kept as a damaged copy");
            state->top = Key();
            state->damaged = false;
        }
    }
    ok = ok && apply(state->top);
    if (ok && !writeFile(*state))
        ok = false;
    if (!ok && state)
        state->loaded = false; // what is in memory may differ from the file: read it again
    ::flock(lockFd, LOCK_UN);
    ::close(lockFd);
    return ok;
}

// ---- Keys ----

Registry::Key* Registry::findKey(Key& top, const std::string& keyPath, bool create, std::string* failure)
{
    const std::vector<std::string> parts = splitKeyPath(keyPath);
    if (static_cast<int32_t>(parts.size()) > kMaxKeyDepth) {
        if (failure)
            *failure = "key path too deep";
        return nullptr;
    }
    Key* key = &top;
    for (const std::string& part : parts) {
        const std::string folded = fold(part);
        auto found = key->subKeys.find(folded);
        if (found == key->subKeys.end()) {
            if (!create)
                return nullptr;
            if (!isValidUtf8(part)) {
                if (failure)
                    *failure = "key name is not UTF-8";
                return nullptr;
            }
            auto child = std::make_unique<Key>();
            child->name = part;
            found = key->subKeys.emplace(folded, std::move(child)).first;
        }
        key = found->second.get();
    }
    return key;
}

bool Registry::readValue(int32_t root, const std::string& keyPath, const std::string& valueName,
                         std::vector<uint8_t>& data, int32_t* type)
{
    std::lock_guard<std::mutex> hold(mutex_);
    RootState* state = load(root);
    if (!state || state->damaged)
        return false;
    Key* key = findKey(state->top, keyPath, false);
    if (!key)
        return false;
    const auto found = key->values.find(fold(valueName));
    if (found == key->values.end())
        return false;
    data = found->second.data;
    if (type)
        *type = found->second.type;
    return true;
}

bool Registry::writeValue(int32_t root, const std::string& keyPath, const std::string& valueName, const void* data,
                          int32_t size, int32_t type)
{
    if (!isKnownType(type) || size < 0 || size > maxValueSize_ || (size > 0 && !data) || !isValidUtf8(valueName))
        return false;
    std::lock_guard<std::mutex> hold(mutex_);
    return change(root, [&](Key& top) {
        if (!isValidUtf8(keyPath))
            return false;
        Key* key = findKey(top, keyPath, true);
        if (!key)
            return false;
        Value& value = key->values[fold(valueName)];
        if (value.name.empty())
            value.name = valueName;
        value.type = type;
        const auto* bytes = static_cast<const uint8_t*>(data);
        value.data.assign(bytes, bytes + size);
        return true;
    });
}

bool Registry::deleteValue(int32_t root, const std::string& keyPath, const std::string& valueName)
{
    std::lock_guard<std::mutex> hold(mutex_);
    return change(root, [&](Key& top) {
        Key* key = findKey(top, keyPath, false);
        return key && key->values.erase(fold(valueName)) == 1;
    });
}

bool Registry::createKey(int32_t root, const std::string& keyPath)
{
    std::lock_guard<std::mutex> hold(mutex_);
    return change(root, [&](Key& top) { return isValidUtf8(keyPath) && findKey(top, keyPath, true) != nullptr; });
}

bool Registry::deleteKey(int32_t root, const std::string& keyPath)
{
    std::lock_guard<std::mutex> hold(mutex_);
    std::vector<std::string> parts = splitKeyPath(keyPath);
    if (parts.empty())
        return false;
    const std::string last = fold(parts.back());
    parts.pop_back();
    std::string parentPath;
    for (const std::string& part : parts)
        parentPath += part + "/";
    return change(root, [&](Key& top) {
        Key* parent = findKey(top, parentPath, false);
        if (!parent)
            return false;
        const auto found = parent->subKeys.find(last);
        if (found == parent->subKeys.end() || !found->second->subKeys.empty())
            return false;
        parent->subKeys.erase(found);
        return true;
    });
}

bool Registry::keyExists(int32_t root, const std::string& keyPath)
{
    std::lock_guard<std::mutex> hold(mutex_);
    RootState* state = load(root);
    return state && !state->damaged && findKey(state->top, keyPath, false) != nullptr;
}

int32_t Registry::countSubKeys(int32_t root, const std::string& keyPath)
{
    std::lock_guard<std::mutex> hold(mutex_);
    RootState* state = load(root);
    Key* key = state && !state->damaged ? findKey(state->top, keyPath, false) : nullptr;
    return key ? static_cast<int32_t>(key->subKeys.size()) : -1;
}

int32_t Registry::countValues(int32_t root, const std::string& keyPath)
{
    std::lock_guard<std::mutex> hold(mutex_);
    RootState* state = load(root);
    Key* key = state && !state->damaged ? findKey(state->top, keyPath, false) : nullptr;
    return key ? static_cast<int32_t>(key->values.size()) : -1;
}

bool Registry::listSubKeys(int32_t root, const std::string& keyPath, std::vector<std::string>& names)
{
    std::lock_guard<std::mutex> hold(mutex_);
    RootState* state = load(root);
    Key* key = state && !state->damaged ? findKey(state->top, keyPath, false) : nullptr;
    if (!key)
        return false;
    names.clear();
    for (const auto& entry : key->subKeys)
        names.push_back(entry.second->name);
    return true;
}

int32_t Registry::getLargestValueSize(int32_t root, const std::string& keyPath)
{
    std::lock_guard<std::mutex> hold(mutex_);
    RootState* state = load(root);
    Key* key = state && !state->damaged ? findKey(state->top, keyPath, false) : nullptr;
    if (!key)
        return -1;
    size_t largest = 0;
    for (const auto& entry : key->values)
        largest = std::max(largest, entry.second.data.size());
    return static_cast<int32_t>(largest);
}

} // namespace platform
