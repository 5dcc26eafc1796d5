// The compiled skin cache: a parsed skin description stored as a binary tree of element nodes in
// "Compiled Skins", valid only for the same language and while neither the skin nor an include changed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

class FStream;
class UIDescription;
class UIElement;

// The cache file of a skin file (a skin.xml or a "qrf" archive): "Compiled Skins" in the user data
// folder (made by the writer), named after a hash of the skin's folder and the skin's file name.
std::string getCompiledSkinPath(const char* skinPath);
// The cached description of the skin (the caller owns it), or null: no cache, a cache older than the
// skin or one of its includes, another language or version, or damage. With headerOnly only the
// header section is read. The pictures not carried in the cache are read from the skin's files; the
// colour scheme is left to the caller.
[[nodiscard]] UIDescription* readCompiledSkin(const char* skinPath, bool headerOnly);
// Writes the description (its pictures decoded and carried) as the skin's cache, through a temporary
// file that takes the cache's name only when complete; false when it could not be written.
[[nodiscard]] bool writeCompiledSkin(UIDescription& description, const char* skinPath);

// A new element of the type code's class with its defaults, or null for a code no node may hold.
UIElement* createSkinElement(int32_t type);

// Writes one description to one stream. Main thread.
class UICompiledSkinWriter {
public:
    explicit UICompiledSkinWriter(FStream& stream) : stream_(stream) {}
    [[nodiscard]] bool write(UIDescription& description);
    [[nodiscard]] bool writeNode(const UIElement& element);

private:
    FStream& stream_;
};

// Reads one description from one stream of outside data: every count, length, size and the depth of
// the tree are bounded. Main thread.
class UICompiledSkinReader {
public:
    static constexpr int32_t kMaxDepth = 64;
    static constexpr int32_t kMaxNodes = 1000000;

    explicit UICompiledSkinReader(FStream& stream) : stream_(stream) {}
    // Includes of the header that changed after the cache was written make the cache stale.
    void setIncludeCheck(std::filesystem::file_time_type cacheTime, const char* skinPath);
    // A new description (the caller owns it), or null.
    [[nodiscard]] UIDescription* read(bool headerOnly);
    // A node with its subtree (the caller owns it), or null.
    [[nodiscard]] UIElement* readNode(int32_t depth);
    // Whether the include, beside the skin file, was written after the cache.
    bool isIncludeNewer(const char* fileName) const;

private:
    bool readSection(UIDescription& description, int32_t code);
    bool readChildren(UIElement& section);

    FStream& stream_;
    bool includeCheck_ = false;
    std::filesystem::file_time_type cacheTime_;
    std::filesystem::path skinFolder_;
    int32_t nodes_ = 0;
};
