// Helpers for the module and component tests: a fresh "Components" folder with copies of the test
// plug-in modules, a settings store per run, and the module's own counters.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "frame/base/fcomponentregistry.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fmodule.h"
#include "frame/storage/fspecialfolders.h"
#include "frame/storage/fnpath.h"
#include "settingstestsupport.h"

namespace componenttest {

namespace fs = std::filesystem;

inline int loads()
{
    const char* text = std::getenv("OXBEAM_TEST_PLUGIN_LOADS");
    return text ? std::atoi(text) : 0;
}

// One run of the program: a settings store opened on what the previous run saved, and a registry.
struct ProgramRun {
    FDefaultPool pool;
    std::unique_ptr<FComponentRegistry> registry;
    ProgramRun()
    {
        settingstest::startRun(pool);
        FDefaultPool::setGlobal(&pool);
        registry = std::make_unique<FComponentRegistry>();
    }
    ~ProgramRun()
    {
        registry.reset();
        pool.saveAll();
        FDefaultPool::setGlobal(nullptr);
    }
};

class ComponentsFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = getSpecialFolder(FNPath::kProgramFolder).getText();
        folder = fs::path(program) / "Components";
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Test folders are made with the test user's umask; the loader wants them private.
        fs::permissions(fs::path(program).parent_path().parent_path(), fs::perms(0700)); // OXBEAM_HOME
        fs::permissions(program, fs::perms(0755));
        fs::permissions(folder, fs::perms(0755));
    }
    void TearDown() override { fs::remove_all(folder); }

    // Copies a built test module to a name below the folder (a relative path), writable by its owner only.
    fs::path install(const char* built, const std::string& relative)
    {
        const fs::path target = folder / relative;
        fs::create_directories(target.parent_path());
        fs::permissions(target.parent_path(), fs::perms(0755));
        fs::copy_file(built, target, fs::copy_options::overwrite_existing);
        fs::permissions(target, fs::perms(0644));
        return target;
    }

    // Moves the file's modification time by some seconds.
    static void touch(const fs::path& file, int seconds)
    {
        struct stat info {};
        ::stat(file.c_str(), &info);
        struct timeval times[2] = {{info.st_mtime + seconds, 0}, {info.st_mtime + seconds, 0}};
        ::utimes(file.c_str(), times);
    }

    static int liveInstances(FModuleBase* module)
    {
        auto count = reinterpret_cast<int (*)()>(module->getProcAddress("TestPluginLiveInstances"));
        return count ? count() : -1;
    }

    std::string program;
    fs::path folder;
};

} // namespace componenttest
