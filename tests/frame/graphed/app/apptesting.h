// Shared pieces of the editing application's tests: a small document class that archives a text,
// an application for it whose open and save dialogs are scripted, and temporary folders.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "frame/base/fclass.h"
#include "frame/base/gdocument.h"
#include "frame/graphed/app/gapplication.h"
#include "frame/gui/controls/upathchooser.h"
#include "frame/storage/farchive.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fnpath.h"

// A document holding one text of any length (stored in pieces, ended by an empty one).
class TestDocument : public GDocument {
    OX_CLASS(TestDocument, GDocument)
public:
    static constexpr size_t kPiece = 8000;
    TestDocument() = default;
    TestDocument(const TestDocument& other) = default;
    std::string text;
    bool readFrom(FArchive& archive) override
    {
        if (!GDocument::readFrom(archive))
            return false;
        std::string read;
        for (;;) {
            CmCString piece;
            if (!archive.readString(piece))
                return false;
            if (piece.getLength() == 0)
                break;
            read += piece.getText();
        }
        text = read;
        return true;
    }
    bool writeTo(FArchive& archive) override
    {
        if (!GDocument::writeTo(archive))
            return false;
        for (size_t at = 0; at < text.size(); at += kPiece)
            if (!archive.writeString(CmCString(text.substr(at, kPiece).c_str())))
                return false;
        return archive.writeString(CmCString(""));
    }
};

// Documents of the extension "oxt"; the front document is the last one made or opened.
class TestApplication : public GApplication {
public:
    explicit TestApplication(int32_t windowMode = 0) : GApplication(windowMode, "App Test", false) {}
    GDocument* active = nullptr;
    int32_t made = 0;
    FSafeSave::StreamMaker streamMaker;

    GDocument* newDocument(const FNPath*) override
    {
        ++made;
        active = new TestDocument;
        return active;
    }
    GDocument* openDocument(const FNPath* path, bool reopen) override
    {
        GDocument* document = GApplication::openDocument(path, reopen);
        if (document)
            active = document;
        return document;
    }
    GDocument* getActiveDocument() override { return active; }
    const FFileType& getDocumentFileType() override
    {
        static FFileType type("Test Document", "OXTD", "oxt");
        return type;
    }
    using GApplication::openDocument;

protected:
    FSafeSave::StreamMaker getSaveStreamMaker() override { return streamMaker; }
};

// A fresh folder below the temporary folder, removed with its files at the end.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/oxapp-XXXXXX";
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
