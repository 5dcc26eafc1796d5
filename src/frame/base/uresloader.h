// UResLoader and UResource: the resources the program ships, named by a type code and a 16-bit id and
// kept as files in the resource folder beside the program (the loader's module).
#pragma once

#include <cstdint>
#include <string>

#include "frame/base/cmobject.h"

// The module a loader reads from is a resource folder: bitmap N is "bitmaps/N.png", cursor N
// "cursors/N.png", and raw data block N the one file "data/N-<name>" (the name only says what it
// holds). Not reference counted; the default loader is made on first use and lives until exit. Set
// up on the main thread before anything loads; loading itself may run on any thread.
class UResLoader : public CmObject {
    OX_CLASS(UResLoader, CmObject)
public:
    enum Type : int16_t { kNone = 0, kBitmap = 1, kCursor = 2, kData = 3 };
    // Bitmap ids are offset as the program's bitmap resources have always been numbered.
    static constexpr int32_t kBitmapIdOffset = 20000;

    UResLoader() = default;
    UResLoader(const UResLoader& other) : CmObject(other), module_(other.module_) {}

    static UResLoader& getDefault();

    // The resource folder (empty: none, everything loads null).
    void setModule(const std::string& folder);
    const std::string& getModule() const { return module_; }

    // The file that holds the resource, or empty when there is none (or the type has no files).
    [[nodiscard]] std::string findFile(int16_t type, int32_t id) const;
    // A handle to the resource's bytes (freed with UResource::free), or null: a missing resource, no
    // module, type 0 or a type outside the table.
    [[nodiscard]] void* load(int16_t type, int32_t id) const;

private:
    std::string module_;
};

// Names one resource; a small value kept on the stack by its reader.
class UResource {
public:
    explicit UResource(int16_t type = UResLoader::kNone, int32_t id = 0, UResLoader* loader = nullptr)
        : loader_(loader ? loader : &UResLoader::getDefault()), type_(type), id_(id)
    {
    }
    virtual ~UResource() = default;

    [[nodiscard]] void* load() const { return loader_->load(type_, id_); }
    // The size of a raw data block in bytes, kept once known; 0 for other types or a missing block.
    [[nodiscard]] uint32_t getSize();
    // The bytes of a handle that load returned (read-only, valid until freed); null for null.
    [[nodiscard]] static const uint8_t* lock(void* handle);
    // Releases a handle that load returned; null is ignored.
    void free(void* handle) const;

    void setId(int32_t id) { id_ = id; }
    int32_t getId() const { return id_; }
    int16_t getType() const { return type_; }
    UResLoader* getLoader() const { return loader_; }

private:
    UResLoader* loader_; // not owned
    int16_t type_;
    int32_t id_;
    uint32_t size_ = 0;
};
