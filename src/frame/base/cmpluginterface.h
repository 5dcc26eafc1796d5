// The binary contract between the host and plug-in modules: the base interface, result codes, the
// records that cross the module boundary and the factory interface a module exports.
#pragma once

// Header-only on purpose: plug-in modules include it without linking the framework. Layouts follow
// the x86-64 Itanium C++ ABI (one virtual table pointer first, operations in declaration order).

#include <cstdint>

namespace cmresult {
constexpr int32_t kOk = 0;
constexpr int32_t kFalse = 1;
constexpr int32_t kNoInterface = static_cast<int32_t>(0x80004002u);
constexpr int32_t kInvalidArgument = static_cast<int32_t>(0x80070057u);
constexpr int32_t kNotAttached = static_cast<int32_t>(0x8000FFFFu);
constexpr int32_t kFail = static_cast<int32_t>(0x80004005u);
} // namespace cmresult

// The base interface every interface starts with. Ids are 16 bytes in the COM byte layout.
// No virtual destructor: objects are destroyed only by their own release.
struct IUnknown {
    virtual int32_t queryInterface(const uint8_t* iid, void** object) = 0;
    virtual uint32_t addRef() = 0;
    virtual uint32_t release() = 0;

protected:
    ~IUnknown() = default;
};

// {00000000-0000-0000-C000-000000000046} in byte layout.
inline constexpr uint8_t kIUnknownIID[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};

// What a module says about itself (452 bytes). Texts are zero-terminated within their fields.
struct CmPlugFactoryInfo {
    static constexpr int32_t kDoNotCache = 1; // flags bit 0: the host must load the module every time
    char vendor[64];
    char url[256];
    char email[128];
    int32_t flags;
};
static_assert(sizeof(CmPlugFactoryInfo) == 452, "factory information record is 452 bytes");

// One class a module offers (116 bytes). Cardinality 1 means at most one instance; anything else many.
struct CmPlugClassInfo {
    uint8_t cid[16];
    int32_t cardinality;
    char category[32];
    char name[64];
};
static_assert(sizeof(CmPlugClassInfo) == 116, "class information record is 116 bytes");

// The interface "GetPluginFactory" hands out, with one reference for the host.
struct CmPlugFactoryInterface : IUnknown {
    virtual int32_t getFactoryInfo(CmPlugFactoryInfo* info) = 0;
    virtual int32_t countClasses() = 0;
    virtual int32_t getClassInfo(int32_t index, CmPlugClassInfo* info) = 0;
    // 0 and an interface pointer with one reference for the caller on success.
    virtual int32_t createInstance(const uint8_t* cid, const uint8_t* iid, void** object) = 0;

protected:
    ~CmPlugFactoryInterface() = default;
};

extern "C" {
typedef CmPlugFactoryInterface* (*CmGetPluginFactoryProc)();
}
constexpr const char* kGetPluginFactoryName = "GetPluginFactory";

// The interface a plug-in service answers so the host can start and stop it.
// Id {22888DDB-156E-45AE-8358-B34808190625}.
struct CmPlugInitInterface : IUnknown {
    virtual int32_t initialize(IUnknown* context) = 0;
    virtual int32_t terminate() = 0;

protected:
    ~CmPlugInitInterface() = default;
};
inline constexpr uint8_t kCmPlugInitInterfaceIID[16] = {0xDB, 0x8D, 0x88, 0x22, 0x6E, 0x15, 0xAE, 0x45,
                                                        0x83, 0x58, 0xB3, 0x48, 0x08, 0x19, 0x06, 0x25};
