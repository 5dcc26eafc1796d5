// A small plug-in module for the component tests: one ordinary class and one service. Built in three
// variants: as it is, with caching forbidden (OXBEAM_TEST_NO_CACHE) and without its factory entry
// (OXBEAM_TEST_NO_FACTORY). Each load is counted in the environment variable OXBEAM_TEST_PLUGIN_LOADS.
#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "frame/base/cmpluginterface.h"

namespace {

// {5A1E0C3B-7D24-4F61-9B3A-2C8E1F0D4A57} and {5A1E0C3B-7D24-4F61-9B3A-2C8E1F0D4A58}
const uint8_t kEchoCID[16] = {0x3B, 0x0C, 0x1E, 0x5A, 0x24, 0x7D, 0x61, 0x4F,
                              0x9B, 0x3A, 0x2C, 0x8E, 0x1F, 0x0D, 0x4A, 0x57};
const uint8_t kServiceCID[16] = {0x3B, 0x0C, 0x1E, 0x5A, 0x24, 0x7D, 0x61, 0x4F,
                                 0x9B, 0x3A, 0x2C, 0x8E, 0x1F, 0x0D, 0x4A, 0x58};

int liveInstances = 0;
int terminations = 0;

bool sameId(const uint8_t* a, const uint8_t* b)
{
    return a && std::memcmp(a, b, 16) == 0;
}

__attribute__((constructor)) void countLoad()
{
    const char* text = std::getenv("OXBEAM_TEST_PLUGIN_LOADS");
    char next[16];
    std::snprintf(next, sizeof next, "%d", (text ? std::atoi(text) : 0) + 1);
    ::setenv("OXBEAM_TEST_PLUGIN_LOADS", next, 1);
    std::fesetround(FE_DOWNWARD); // careless with the caller's floating-point state
}

class Echo final : public IUnknown {
public:
    Echo() { ++liveInstances; }
    ~Echo() { --liveInstances; }
    int32_t queryInterface(const uint8_t* iid, void** object) override
    {
        if (sameId(iid, kIUnknownIID)) {
            addRef();
            *object = static_cast<IUnknown*>(this);
            return cmresult::kOk;
        }
        *object = nullptr;
        return cmresult::kNoInterface;
    }
    uint32_t addRef() override { return ++count_; }
    uint32_t release() override
    {
        if (--count_ > 0)
            return count_;
        delete this;
        return 0;
    }

private:
    uint32_t count_ = 1;
};

class Service final : public CmPlugInitInterface {
public:
    Service() { ++liveInstances; }
    ~Service() { --liveInstances; }
    int32_t queryInterface(const uint8_t* iid, void** object) override
    {
        if (sameId(iid, kIUnknownIID) || sameId(iid, kCmPlugInitInterfaceIID)) {
            addRef();
            *object = static_cast<CmPlugInitInterface*>(this);
            return cmresult::kOk;
        }
        *object = nullptr;
        return cmresult::kNoInterface;
    }
    uint32_t addRef() override { return ++count_; }
    uint32_t release() override
    {
        if (--count_ > 0)
            return count_;
        delete this;
        return 0;
    }
    int32_t initialize(IUnknown*) override { return cmresult::kOk; }
    int32_t terminate() override
    {
        ++terminations;
        return cmresult::kOk;
    }

private:
    uint32_t count_ = 1;
};

class Factory final : public CmPlugFactoryInterface {
public:
    int32_t queryInterface(const uint8_t* iid, void** object) override
    {
        if (sameId(iid, kIUnknownIID)) {
            addRef();
            *object = static_cast<IUnknown*>(this);
            return cmresult::kOk;
        }
        *object = nullptr;
        return cmresult::kNoInterface;
    }
    uint32_t addRef() override { return ++count_; }
    uint32_t release() override
    {
        if (--count_ > 0)
            return count_;
        delete this;
        return 0;
    }
    int32_t getFactoryInfo(CmPlugFactoryInfo* info) override
    {
        std::memset(info, 0, sizeof *info);
        std::strcpy(info->vendor, "Test Vendor");
        std::strcpy(info->url, "https://vendor.example/");
        std::strcpy(info->email, "help@vendor.example");
#ifdef OXBEAM_TEST_NO_CACHE
        info->flags = CmPlugFactoryInfo::kDoNotCache;
#endif
        return cmresult::kOk;
    }
    int32_t countClasses() override { return 2; }
    int32_t getClassInfo(int32_t index, CmPlugClassInfo* info) override
    {
        std::memset(info, 0, sizeof *info);
        if (index == 0) {
            std::memcpy(info->cid, kEchoCID, 16);
            info->cardinality = 0x7FFFFFFF;
            std::strcpy(info->category, "Test Plug-in");
            std::strcpy(info->name, "Test Echo");
        } else if (index == 1) {
            std::memcpy(info->cid, kServiceCID, 16);
            info->cardinality = 1;
            std::strcpy(info->category, "Service");
            std::strcpy(info->name, "Test Service");
        } else {
            return cmresult::kInvalidArgument;
        }
        return cmresult::kOk;
    }
    int32_t createInstance(const uint8_t* cid, const uint8_t*, void** object) override
    {
        std::fesetround(FE_UPWARD);
        if (cid && cid[0] == 0x07)
            throw std::runtime_error("no such class");
        if (sameId(cid, kEchoCID)) {
            *object = static_cast<IUnknown*>(new Echo);
            return cmresult::kOk;
        }
        if (sameId(cid, kServiceCID)) {
            *object = static_cast<IUnknown*>(new Service);
            return cmresult::kOk;
        }
        *object = nullptr;
        return cmresult::kInvalidArgument;
    }

private:
    uint32_t count_ = 1;
};

} // namespace

extern "C" {

#ifndef OXBEAM_TEST_NO_FACTORY
__attribute__((visibility("default"))) CmPlugFactoryInterface* GetPluginFactory()
{
    return new Factory;
}
#endif

__attribute__((visibility("default"))) int TestPluginLiveInstances()
{
    return liveInstances;
}

__attribute__((visibility("default"))) int TestPluginTerminations()
{
    return terminations;
}
}
