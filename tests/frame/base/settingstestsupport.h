// Helpers for the settings-store tests: a private application name per test, a fresh pool that
// stands for a new run of the program, and direct looks into the store.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "frame/base/fdefaultpool.h"
#include "frame/storage/fregistry.h"
#include "platform/registry/registry.h"

namespace settingstest {

// An application name of the running test's own, so that tests never see each other's settings.
inline std::string applicationName()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string("Test ") + info->test_suite_name() + " " + info->name();
}

inline std::string appKey() { return std::string(FDefaultPool::kPrefix) + applicationName(); }
inline std::string storeKey(int version = 1)
{
    return appKey() + "\\Defaults(" + std::to_string(version) + ")";
}

// What a new process would see: the store files read again, then a pool opened on them.
inline bool startRun(FDefaultPool& pool, int16_t version = 1, bool restore = true)
{
    platform::Registry::get().reset();
    const bool opened = pool.open("Defaults", applicationName().c_str(), version);
    if (restore)
        pool.restoreAll();
    return opened;
}

inline std::string storedText(const std::string& key, const char* name)
{
    CmCString text;
    return FRegistry::getString(FRegistry::kCurrentUser, key.c_str(), name, text) ? text.getText() : "<none>";
}

inline bool setStoredText(const std::string& key, const char* name, const char* text)
{
    return FRegistry::setString(FRegistry::kCurrentUser, key.c_str(), name, text);
}

// Limits the store's value size for one test.
class ValueSizeLimit {
public:
    explicit ValueSizeLimit(int32_t size) : previous_(platform::Registry::get().getMaxValueSize())
    {
        platform::Registry::get().setMaxValueSize(size);
    }
    ~ValueSizeLimit() { platform::Registry::get().setMaxValueSize(previous_); }
    ValueSizeLimit(const ValueSizeLimit&) = delete;
    ValueSizeLimit& operator=(const ValueSizeLimit&) = delete;

private:
    int32_t previous_;
};

} // namespace settingstest
