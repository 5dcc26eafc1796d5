// Skin files from folders and resource archives, with paths kept inside the skin.
#include "frame/gui/skins/uiskinfiles.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "frame/base/fref.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fpath.h"
#include "frame/storage/fresourcearchive.h"
#include "frame/storage/fstream.h"

namespace fs = std::filesystem;

bool USkinFiles::normalize(const char* skinPath, std::string& out)
{
    out.clear();
    if (!skinPath || !*skinPath)
        return false;
    std::string text = skinPath;
    for (char& c : text)
        if (c == '\\')
            c = '/';
    // "/x", "//server/x" and "C:x" name places outside the skin.
    if (text[0] == '/' || (text.size() > 1 && text[1] == ':'))
        return false;
    size_t start = 0;
    while (start <= text.size()) {
        size_t slash = text.find('/', start);
        if (slash == std::string::npos)
            slash = text.size();
        const std::string part = text.substr(start, slash - start);
        if (part == "..")
            return false;
        if (!part.empty() && part != ".")
            out += (out.empty() ? "" : "/") + part;
        start = slash + 1;
    }
    return !out.empty();
}

namespace {

bool sameWithoutCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

class FolderFiles : public USkinFiles {
public:
    explicit FolderFiles(fs::path root) : root_(std::move(root)) {}

    bool read(const char* skinPath, std::string& out) override
    {
        std::string plain;
        if (!normalize(skinPath, plain))
            return false;
        // Each part found without case, and never through a link that leads out of the folder.
        fs::path at = root_;
        std::error_code error;
        size_t start = 0;
        while (start < plain.size()) {
            size_t slash = plain.find('/', start);
            if (slash == std::string::npos)
                slash = plain.size();
            const std::string part = plain.substr(start, slash - start);
            fs::path next = at / part;
            if (!fs::exists(next, error)) {
                bool found = false;
                for (const auto& entry : fs::directory_iterator(at, error))
                    if (sameWithoutCase(entry.path().filename().string(), part)) {
                        next = entry.path();
                        found = true;
                        break;
                    }
                if (!found)
                    return false;
            }
            at = next;
            start = slash + 1;
        }
        const fs::path real = fs::weakly_canonical(at, error);
        if (error)
            return false;
        const std::string inside = real.string(), rootText = root_.string();
        if (inside.compare(0, rootText.size(), rootText) != 0 || inside.size() <= rootText.size() ||
            inside[rootText.size()] != '/')
            return false;
        if (!fs::is_regular_file(real, error) || fs::file_size(real, error) > kMaxFileSize)
            return false;
        std::ifstream file(real, std::ios::binary);
        out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        return !file.bad();
    }

    std::string describe(const char* skinPath) const override { return (root_ / (skinPath ? skinPath : "")).string(); }

private:
    fs::path root_;
};

class ArchiveFiles : public USkinFiles {
public:
    ArchiveFiles(FResourceArchive* archive, std::string name) : archive_(FRef<FResourceArchive>::adopt(archive)), name_(std::move(name)) {}
    ~ArchiveFiles() override { archive_->close(); }

    bool read(const char* skinPath, std::string& out) override
    {
        std::string plain;
        if (!normalize(skinPath, plain))
            return false;
        FPath entry(("/" + plain).c_str(), FPath::kFile);
        FStream* stream = archive_->openStream(&entry, FFileSystem::kRead);
        if (!stream)
            return false;
        const int64_t size = archive_->getStreamSize(stream);
        bool ok = size >= 0 && static_cast<uint64_t>(size) <= kMaxFileSize;
        if (ok) {
            out.resize(static_cast<size_t>(size));
            ok = size == 0 || stream->read(out.data(), static_cast<int32_t>(size)) == static_cast<int32_t>(size);
        }
        archive_->closeStream(stream);
        return ok;
    }

    std::string describe(const char* skinPath) const override { return name_ + ":" + (skinPath ? skinPath : ""); }

private:
    FRef<FResourceArchive> archive_;
    std::string name_;
};

} // namespace

std::shared_ptr<USkinFiles> USkinFiles::openFolder(const char* folder)
{
    std::error_code error;
    if (!folder || !fs::is_directory(folder, error))
        return nullptr;
    return std::make_shared<FolderFiles>(fs::canonical(folder, error));
}

std::shared_ptr<USkinFiles> USkinFiles::openArchive(const char* archivePath)
{
    std::error_code error;
    if (!archivePath || !fs::is_regular_file(archivePath, error))
        return nullptr;
    FResourceArchive::registerFormat();
    FRef<FNPath> path = FRef<FNPath>::adopt(new FNPath(archivePath, FPath::kFile));
    auto* archive = new FResourceArchive(path.get());
    if (!archive->open()) {
        archive->release();
        return nullptr;
    }
    return std::make_shared<ArchiveFiles>(archive, archivePath);
}

std::shared_ptr<USkinFiles> USkinFiles::openSkin(const char* path, std::string& skinPath)
{
    std::error_code error;
    const fs::path file = path ? path : "";
    if (!fs::is_regular_file(file, error))
        return nullptr;
    if (file.extension() == ".qrf") {
        skinPath = "skin.xml";
        return openArchive(path);
    }
    skinPath = file.filename().string();
    return openFolder(file.parent_path().empty() ? "." : file.parent_path().c_str());
}
