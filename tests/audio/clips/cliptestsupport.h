// Shared by the clip tests: a project folder with a root and its pool, WAVE files made by sox with
// loops added by Python's struct, and the oracle script beside the tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "audio/clips/paudioclip.h"
#include "audiofile/audiotestsupport.h"
#include "engine/mproject.h"
#include "engine/mroot.h"
#include "frame/base/fref.h"
#include "frame/storage/fnpath.h"
#include "media/ppool.h"

namespace cliptest {

inline const std::string kOracle = std::string(OXBEAM_SOURCE_TESTS) + "/audio/clips/cliporacle.py";

// A project folder with a root whose pool files clips; the tools the file checks need.
class ClipFolder : public audiotest::FileFolder {
protected:
    void SetUp() override
    {
        FileFolder::SetUp();
        project_ = new MProject;
        MProject::setInstance(project_);
        root_ = FRef<MRoot>::adopt(new MRoot(nullptr, "Song"));
        auto folder = FRef<FNPath>::adopt(new FNPath((folder_ + "/").c_str(), FPath::kFolder));
        root_->setProjectFolder(folder.get());
    }
    void TearDown() override
    {
        root_ = nullptr;
        MProject::setInstance(nullptr);
        project_->release();
        FileFolder::TearDown();
    }

    PPool* pool() const { return PPool::of(root_.get()); }
    static bool haveTools()
    {
        return audiotest::haveTool("sox --version") && audiotest::haveTool("sndfile-info --version") &&
               audiotest::haveTool("/usr/bin/python3 -c 'import numpy, soundfile'");
    }
    // A 16-bit WAVE file of sox's at the rate, with a sine that varies from block to block.
    void soxWave(const std::string& name, int32_t rate, double seconds, int32_t channels = 1)
    {
        int status = 0;
        const std::string out = audiotest::run("sox -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) +
                                                   " -b 16 '" + path(name) + "' synth " + std::to_string(seconds) +
                                                   " sine 300-2000 gain -2 2>&1",
                                               &status);
        ASSERT_EQ(status, 0) << out;
    }
    std::string oracle(const std::string& arguments)
    {
        int status = 0;
        std::string out = audiotest::run("/usr/bin/python3 " + kOracle + " " + arguments + " 2>&1", &status);
        EXPECT_EQ(status, 0) << out;
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }
    void addLoop(const std::string& name, int64_t start, int64_t end)
    {
        (void)oracle("addloop '" + path(name) + "' " + std::to_string(start) + " " + std::to_string(end));
    }
    FRef<PAudioClip> clipOf(const std::string& name)
    {
        return FRef<PAudioClip>::adopt(new PAudioClip(nativePath(name).get()));
    }

    MProject* project_ = nullptr;
    FRef<MRoot> root_;
};

} // namespace cliptest
