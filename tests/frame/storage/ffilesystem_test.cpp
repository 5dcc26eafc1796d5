// The file system base: neutral answers, copying between file systems (with failures that must leave
// no destination) and counting a folder's entries through the iterator.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "frame/base/fclassregistry.h"
#include "frame/base/fref.h"
#include "frame/storage/ffileiterator.h"
#include "frame/storage/ffilesystem.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fpath.h"

namespace {

std::string textOf(const FPath* path)
{
    CmCString text;
    path->getFullPath(text);
    return text.getText();
}

// A file system in memory: files by full path, folders as a set of full paths.
class MemoryFileSystem : public FFileSystem {
public:
    class Stream : public FMemoryStream {
    public:
        Stream(std::string path, bool writing) : path(std::move(path)), writing(writing) {}
        std::string path;
        bool writing;
        int32_t room = INT32_MAX; // bytes it takes before writes fail
        int32_t write(const void* buffer, int32_t count) override
        {
            if (getPosition() + count > room)
                return 0;
            return FMemoryStream::write(buffer, count);
        }
    };

    class Iterator : public FFileIterator {
    public:
        Iterator(FPath* folder, std::vector<std::pair<std::string, bool>> entries)
            : FFileIterator(folder), entries_(std::move(entries))
        {
        }
        FPath* current() override { return at(index_); }
        FPath* next() override { return at(index_++); }
        void rewind() override { index_ = 0; }

    private:
        FPath* at(size_t index)
        {
            if (index >= entries_.size())
                return nullptr;
            path_ = fAdopt(new FPath(entries_[index].first.c_str(), entries_[index].second ? FPath::kFolder : FPath::kFile));
            return path_.get();
        }
        std::vector<std::pair<std::string, bool>> entries_;
        size_t index_ = 0;
        FRef<FPath> path_;
    };

    FStream* createStream(FPath* path, int32_t, int32_t*, CmObject*) override
    {
        auto* stream = new Stream(textOf(path), true);
        stream->room = room;
        files[textOf(path)] = "";
        return stream;
    }
    FStream* openStream(FPath* path, int32_t, int32_t*, CmObject*) override
    {
        const auto found = files.find(textOf(path));
        if (found == files.end())
            return nullptr;
        auto* stream = new Stream(found->first, false);
        stream->write(found->second.data(), static_cast<int32_t>(found->second.size()));
        stream->rewind();
        return stream;
    }
    bool closeStream(FStream* stream, int32_t*, CmObject*) override
    {
        auto* own = static_cast<Stream*>(stream);
        if (own->writing)
            files[own->path] = std::string(own->getBuffer() ? own->getBuffer() : "", static_cast<size_t>(own->getSize()));
        ++closed;
        stream->release();
        return true;
    }
    bool exists(FPath* path) override { return files.count(textOf(path)) > 0; }
    bool deleteFile(FPath* path) override { return files.erase(textOf(path)) > 0; }
    int64_t getFileSize(FPath* path) override { return exists(path) ? static_cast<int64_t>(files[textOf(path)].size()) : 0; }
    FFileIterator* createIterator(FPath* folder) override
    {
        std::string prefix = textOf(folder);
        prefix += '/';
        std::vector<std::pair<std::string, bool>> entries;
        for (const auto& file : files)
            if (file.first.rfind(prefix, 0) == 0 && file.first.find('/', prefix.size()) == std::string::npos)
                entries.emplace_back(file.first, false);
        for (const auto& sub : folders)
            if (sub.rfind(prefix, 0) == 0 && sub.find('/', prefix.size()) == std::string::npos)
                entries.emplace_back(sub, true);
        return new Iterator(folder, std::move(entries));
    }

    std::map<std::string, std::string> files;
    std::set<std::string> folders;
    int32_t room = INT32_MAX;
    int closed = 0;
};

class BareFileSystem : public FFileSystem {};

} // namespace

TEST(FFileSystem, BaseAnswersNeutrally)
{
    BareFileSystem bare;
    FRef<FPath> path = FRef<FPath>::adopt(new FPath("/a/b", FPath::kFile));
    EXPECT_EQ(bare.createStream(path.get(), 2), nullptr);
    EXPECT_FALSE(bare.exists(path.get()));
    EXPECT_FALSE(bare.deleteFile(path.get()));
    int64_t created = 0, modified = 0;
    EXPECT_TRUE(bare.getFileTimes(path.get(), &created, &modified));
    CmCString name("x");
    EXPECT_TRUE(bare.makeValidName(name));
    EXPECT_EQ(bare.countEntries(path.get(), true, true), 0);
    EXPECT_EQ(bare.copyFile(path.get(), path.get(), nullptr), nullptr);
    // Not made by name; the iterator is, with no folder.
    EXPECT_EQ(FClassRegistry::get()->createObject("FFileSystem"), nullptr);
    CmObject* iterator = FClassRegistry::get()->createObject("FFileIterator");
    ASSERT_NE(iterator, nullptr);
    EXPECT_EQ(static_cast<FFileIterator*>(iterator)->next(), nullptr);
    iterator->release();

    CmCString text;
    EXPECT_STREQ(FFileSystem::formatSize(512, text).getText(), "512 Bytes");
    EXPECT_STREQ(FFileSystem::formatSize(1536, text).getText(), "1.50 KB");
    EXPECT_STREQ(FFileSystem::formatSize(3.0 * 1024 * 1024 * 1024 * 1024, text).getText(), "3072.00 GB");
}

TEST(FFileSystem, CopiesBetweenFileSystems)
{
    MemoryFileSystem source, target;
    source.files["/in/big"] = std::string(200000, 'x') + "end";
    source.files["/in/empty"] = "";
    FRef<FPath> big = FRef<FPath>::adopt(new FPath("/in/big", FPath::kFile));
    FRef<FPath> empty = FRef<FPath>::adopt(new FPath("/in/empty", FPath::kFile));
    FRef<FPath> missing = FRef<FPath>::adopt(new FPath("/in/missing", FPath::kFile));
    FRef<FPath> out = FRef<FPath>::adopt(new FPath("/out/copy", FPath::kFile));

    EXPECT_EQ(FFileSystem::copyStream(&source, big.get(), &target, out.get(), nullptr, false), out.get());
    EXPECT_EQ(target.files["/out/copy"], source.files["/in/big"]);
    // Not over an existing file unless asked; not from a missing one.
    EXPECT_EQ(FFileSystem::copyStream(&source, empty.get(), &target, out.get(), nullptr, false), nullptr);
    EXPECT_EQ(target.files["/out/copy"].size(), 200003u);
    EXPECT_EQ(FFileSystem::copyStream(&source, missing.get(), &target, out.get(), nullptr, true), nullptr);
    EXPECT_EQ(FFileSystem::copyStream(&source, empty.get(), &target, out.get(), nullptr, true), out.get());
    EXPECT_EQ(target.files["/out/copy"], "");

    // A short write: no destination is left behind, and both streams were closed.
    FRef<FPath> partial = FRef<FPath>::adopt(new FPath("/out/partial", FPath::kFile));
    target.room = 70000;
    target.closed = 0;
    source.closed = 0;
    EXPECT_EQ(FFileSystem::copyStream(&source, big.get(), &target, partial.get(), nullptr, false), nullptr);
    EXPECT_EQ(target.files.count("/out/partial"), 0u);
    EXPECT_EQ(target.closed + source.closed, 2);
}

TEST(FFileSystem, CountsEntries)
{
    MemoryFileSystem files;
    files.files["/f/one"] = "1";
    files.files["/f/two"] = "2";
    files.folders.insert("/f/sub");
    for (const char* name : {"/f/sub/a", "/f/sub/b", "/f/sub/c"})
        files.files.emplace(name, std::string(1, 'x'));
    FRef<FPath> folder = FRef<FPath>::adopt(new FPath("/f", FPath::kFolder));
    struct Case {
        bool folders, recursive;
        int32_t count;
    } cases[] = {{false, false, 2}, {true, false, 3}, {false, true, 5}, {true, true, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(files.countEntries(folder.get(), c.folders, c.recursive), c.count) << c.folders << c.recursive;
}
