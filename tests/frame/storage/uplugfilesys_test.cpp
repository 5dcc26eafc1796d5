// Reading a plug-in's resources through the file system over its resource interface.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "frame/base/fclassregistry.h"
#include "frame/base/fref.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fpath.h"
#include "frame/storage/uplugfilesys.h"

namespace {

// A plug-in's resources, counting its references like a plug-in object does.
struct Resources : CmResourceInterface {
    int32_t queryInterface(const uint8_t*, void** object) override
    {
        *object = nullptr;
        return cmresult::kNoInterface;
    }
    uint32_t addRef() override { return static_cast<uint32_t>(++count); }
    uint32_t release() override { return static_cast<uint32_t>(--count); }
    int32_t reserved1() override { return 0; }
    int32_t reserved2() override { return 0; }
    int32_t getResource(const char* name, void* buffer, int32_t* size) override
    {
        ++calls;
        if (throws)
            throw 1;
        auto found = entries.find(name);
        if (found == entries.end())
            return cmresult::kFalse;
        if (!buffer) {
            *size = static_cast<int32_t>(found->second.size()) + overstate;
            return cmresult::kOk;
        }
        std::memcpy(buffer, found->second.data(), static_cast<size_t>(*size) < found->second.size() ? *size : found->second.size());
        *size += overstate;
        return cmresult::kOk;
    }

    int count = 1;
    int calls = 0;
    int32_t overstate = 0;
    bool throws = false;
    std::map<std::string, std::string> entries{{"skin/knob.png", "PNGDATA"}, {"empty", ""}};
};

FPath* pathOf(const char* text)
{
    return new FPath(text, FPath::kFile);
}

} // namespace

TEST(UPlugFileSys, OpensResourcesAsMemoryStreams)
{
    Resources resources;
    FRef<UPlugFileSys> files = FRef<UPlugFileSys>::adopt(new UPlugFileSys(&resources));
    EXPECT_EQ(resources.count, 2);
    FRef<FPath> knob = FRef<FPath>::adopt(pathOf("skin/knob.png"));
    FStream* stream = files->openStream(knob.get(), 5);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(files->getStreamSize(stream), 7);
    char text[16] = {};
    EXPECT_EQ(stream->read(text, sizeof text), 7);
    EXPECT_STREQ(text, "PNGDATA");
    EXPECT_EQ(files->getFileSize(knob.get()), 7);
    EXPECT_TRUE(files->closeStream(stream));
    EXPECT_FALSE(files->closeStream(stream)); // once only

    FRef<FMemoryStream> foreign = FRef<FMemoryStream>::adopt(new FMemoryStream);
    EXPECT_FALSE(files->closeStream(foreign.get()));
    EXPECT_EQ(files->getStreamSize(foreign.get()), 0);

    // A copy holds the same resources with its own reference.
    std::unique_ptr<CmObject> copy(files->clone());
    EXPECT_EQ(resources.count, 3);
    copy.reset();
    files.reset();
    EXPECT_EQ(resources.count, 1);
}

TEST(UPlugFileSys, RefusesWhatItCannotServe)
{
    Resources resources;
    FRef<UPlugFileSys> files = FRef<UPlugFileSys>::adopt(new UPlugFileSys(&resources));
    FRef<FPath> knob = FRef<FPath>::adopt(pathOf("skin/knob.png"));
    FRef<FPath> empty = FRef<FPath>::adopt(pathOf("empty"));
    FRef<FPath> missing = FRef<FPath>::adopt(pathOf("missing"));
    EXPECT_EQ(files->openStream(knob.get(), 2), nullptr); // writing
    EXPECT_EQ(files->openStream(knob.get(), 1 | 8), nullptr);
    EXPECT_EQ(files->openStream(empty.get(), 1), nullptr);
    EXPECT_EQ(files->openStream(missing.get(), 1), nullptr);
    EXPECT_EQ(files->getFileSize(missing.get()), 0);
    EXPECT_TRUE(files->exists(missing.get()));

    // A plug-in that claims more than it was given a block for is held to the block.
    resources.overstate = 1000;
    FStream* stream = files->openStream(knob.get(), 1);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(files->getStreamSize(stream), 1007);
    files->closeStream(stream);
    resources.overstate = 0;

    // A plug-in that throws gives no stream and no crash.
    resources.throws = true;
    EXPECT_EQ(files->openStream(knob.get(), 1), nullptr);
    EXPECT_EQ(files->getFileSize(knob.get()), 0);

    FRef<FPath> any = FRef<FPath>::adopt(pathOf("x"));
    FRef<UPlugFileSys> bare = FRef<UPlugFileSys>::adopt(static_cast<UPlugFileSys*>(FClassRegistry::get()->createObject("UPlugFileSys")));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->openStream(any.get(), 1), nullptr);
    EXPECT_EQ(bare->getFileSize(any.get()), 0);
}
