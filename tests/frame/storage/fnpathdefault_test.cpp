// Paths remembered per key in the settings section "Default Paths", across a save and a new run.
#include <gtest/gtest.h>

#include <string>

#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/storage/fnpath.h"
#include "platform/registry/registry.h"

namespace {

constexpr const char* kApplication = "Test FNPath defaults";

// A run of the program whose pool every path reaches, from open to the end of the scope.
class PathRun {
public:
    PathRun()
    {
        platform::Registry::get().reset();
        pool_.open("Defaults", kApplication, 1);
        pool_.restoreAll();
        FDefaultPool::setGlobal(&pool_);
    }
    ~PathRun() { FDefaultPool::setGlobal(nullptr); }
    PathRun(const PathRun&) = delete;
    PathRun& operator=(const PathRun&) = delete;
    FDefaultPool& pool() { return pool_; }

private:
    FDefaultPool pool_;
};

void fNPathDefaultExpectPath(const FNPath& path, const char* folder, const char* name)
{
    EXPECT_STREQ(path.folder().getText(), folder);
    EXPECT_STREQ(path.getName().getText(), name);
}

} // namespace

TEST(FNPathDefault, PathsAreRememberedPerKeyAcrossRuns)
{
    const char* waveKey = "Default Path for \".wav\" Files";
    {
        PathRun run;
        FNPath("/home/user/Songs/Demo.oxp", FPath::kFile).storeDefault("Project Path");
        FNPath audio("/home/user/Audio", FPath::kFolder);
        audio.storeDefault(waveKey);
        audio.storeDefault(""); // no key: nothing stored
        audio.storeDefault(nullptr);
        FDefaults* section = run.pool().getSection(FNPath::kDefaultPathsSection, 0, false);
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->getEntries().getCount(), 2);
        EXPECT_TRUE(run.pool().saveAll());
    }

    PathRun run;
    // The stored text replaces name and folder; the kind stays, the file type is found anew.
    FNPath project(FPath::kFile);
    project.setFileType(FFileType("Wave", "WAVE", "wav"));
    EXPECT_TRUE(project.loadDefault("Project Path"));
    fNPathDefaultExpectPath(project, "/home/user/Songs/", "Demo.oxp");
    EXPECT_EQ(project.getKind(), FPath::kFile);
    EXPECT_STREQ(project.getFileType().getExtension().getText(), "oxp");

    FNPath folder("/elsewhere/Name", FPath::kFolder);
    EXPECT_TRUE(folder.loadDefault(waveKey));
    fNPathDefaultExpectPath(folder, "/home/user/", "Audio");
    EXPECT_EQ(folder.getKind(), FPath::kFolder);

    // Missing keys leave the path as it was.
    for (const char* key : {"Never Stored", "", static_cast<const char*>(nullptr)}) {
        FNPath unchanged("/kept/file.txt", FPath::kFile);
        EXPECT_FALSE(unchanged.loadDefault(key));
        fNPathDefaultExpectPath(unchanged, "/kept/", "file.txt");
    }

    // A path stored by the Windows program is read in the POSIX form; a bare name has no folder.
    FDefaults* section = run.pool().getSection(FNPath::kDefaultPathsSection, 0, true);
    section->setString("Old", "C:\\Audio\\Take.wav");
    section->setString("Bare", "Take.wav");
    FNPath old("/somewhere/else.txt", FPath::kFile);
    EXPECT_TRUE(old.loadDefault("Old"));
    fNPathDefaultExpectPath(old, "/C:/Audio/", "Take.wav");
    EXPECT_TRUE(old.loadDefault("Bare"));
    fNPathDefaultExpectPath(old, "", "Take.wav");
}
