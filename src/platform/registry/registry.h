// platform::Registry: the settings store that stands in for the system registry: three roots of
// case-insensitive keys holding typed values, each root kept as one JSON file.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// The one store (get), made on first use and kept until exit. Any thread may call it: one mutex
// serialises the callers, and a lock on a lock file serialises writers in other running instances.
//
// Roots: 0 the machine root, 1 the user root (two files of the user's, read-write) and 2 the classes
// root (a read-only file shipped with the program; every write to it fails). The files live in
// $OXBEAM_HOME when it is set, else in $XDG_CONFIG_HOME/Quillmark (~/.config/Quillmark); the classes
// file in $OXBEAM_HOME, else in the resources folder beside the program. Every change rewrites its
// root's file atomically (temporary file, fsync, rename) under the lock, after re-reading what another
// instance may have written. A file that cannot be read is reported, never replaced silently: the
// next write moves it aside (".damaged", ".damaged.1", ...) before it starts a new store.
//
// Key paths separate their keys with '\' or '/'; empty components are ignored, so "" and "/" name
// the root key. A value name "" is the key's default value. Names compare without regard to ASCII case
// and keep the case they were created with.
class Registry {
public:
    enum Root : int32_t { kLocalMachine = 0, kCurrentUser = 1, kClassesRoot = 2, kRootCount = 3 };
    enum Type : int32_t { kString = 1, kBinary = 3, kDword = 4 };

    static constexpr int32_t kDefaultMaxValueSize = 1 << 20;
    static constexpr int32_t kMaxKeyDepth = 256;

    static Registry& get();

    // Where the store says what a user should learn of (a damaged file kept aside). Without a sink,
    // stderr; the framework's log installs itself here. Answers the sink it replaced.
    using NoticeSink = void (*)(const std::string& text);
    static NoticeSink setNoticeSink(NoticeSink sink);

    Registry() = default;
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // The value's bytes and type; false when the key or value is missing or the root cannot be read.
    bool readValue(int32_t root, const std::string& keyPath, const std::string& valueName, std::vector<uint8_t>& data,
                   int32_t* type);
    // Creates missing keys. False for a read-only root, a type other than the three, a value larger
    // than the setting, names that are not UTF-8, or a file that could not be written.
    bool writeValue(int32_t root, const std::string& keyPath, const std::string& valueName, const void* data,
                    int32_t size, int32_t type);
    bool deleteValue(int32_t root, const std::string& keyPath, const std::string& valueName);
    bool createKey(int32_t root, const std::string& keyPath);
    // Fails for a missing key, the root key, or a key that still has subkeys.
    bool deleteKey(int32_t root, const std::string& keyPath);

    bool keyExists(int32_t root, const std::string& keyPath);
    // -1 for a missing key.
    int32_t countSubKeys(int32_t root, const std::string& keyPath);
    int32_t countValues(int32_t root, const std::string& keyPath);
    // The names of the subkeys in order (case as created); false for a missing key.
    bool listSubKeys(int32_t root, const std::string& keyPath, std::vector<std::string>& names);
    // The largest data size among the key's values; -1 for a missing key.
    int32_t getLargestValueSize(int32_t root, const std::string& keyPath);

    // The largest value the store takes (a setting, so that callers' fall-backs can be tested).
    int32_t getMaxValueSize() const { return maxValueSize_; }
    void setMaxValueSize(int32_t size) { maxValueSize_ = size; }

    std::string getFilePath(int32_t root) const;
    // Why the root's file could not be read or written last; empty when all went well.
    std::string getLastError(int32_t root);
    // Forgets what was read, so the next call reads the files again (from where the environment
    // says they are now).
    void reset();

private:
    struct Value {
        std::string name;
        int32_t type = kBinary;
        std::vector<uint8_t> data;
    };
    struct Key {
        std::string name;
        std::map<std::string, std::unique_ptr<Key>> subKeys; // by folded name
        std::map<std::string, Value> values;                 // by folded name
    };
    struct FileId {
        bool exists = false;
        uint64_t device = 0, inode = 0;
        int64_t size = 0, modified = 0;
        bool operator==(const FileId&) const = default;
    };
    struct RootState {
        bool loaded = false;
        bool swept = false; // stale temporary files of this root's file looked for
        bool damaged = false;
        FileId id;
        std::string path;
        Key top;
        std::string error;
    };

    RootState* load(int32_t root);
    bool readFile(RootState& state);
    Key* findKey(Key& top, const std::string& keyPath, bool create, std::string* failure = nullptr);
    template <class Change>
    bool change(int32_t root, Change&& apply);
    bool writeFile(RootState& state);
    bool moveAside(RootState& state);
    void sweepTemporaries(const std::string& path);
    std::string baseFolder() const;

    std::mutex mutex_;
    RootState roots_[kRootCount];
    bool lockHeld_ = false; // change() holds the store's file lock
    int32_t maxValueSize_ = kDefaultMaxValueSize;
};

} // namespace platform
