// The standard cursors by number and name with their cache, system cursors, cursor files, and the
// view that shows a cursor.
#include "frame/gui/core/ucursor.h"

#include <array>
#include <cstring>
#include <vector>

#include "frame/base/fclass.h"
#include "frame/base/finitializer.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/uresourcefiles.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fstream.h"
#include "platform/draw/pngpicture.h"

OX_REGISTER_CLASS(UCursor, 0)
OX_REGISTER_CLASS(UCursorView, 0)

namespace {

using platform::PointerShape;

struct StandardCursor {
    const char* name;
    // The window layer's shape where it has one that fits the name; otherwise our picture
    // resources/cursors/<1000 + number>.png with its hot spot.
    bool layerShape;
    PointerShape shape;
    int32_t hotX, hotY;
};

constexpr std::array<StandardCursor, UCursor::kStandardCount> kStandard = {{
    {"arrow", true, PointerShape::Arrow, 0, 0},
    {"thin-cross", true, PointerShape::Cross, 0, 0},
    {"beam", true, PointerShape::IBeam, 0, 0},
    {"cross", true, PointerShape::Cross, 0, 0},
    {"pointhand", true, PointerShape::Hand, 0, 0},
    {"movehand", true, PointerShape::SizeAll, 0, 0},
    {"size-horizontal", true, PointerShape::SizeWE, 0, 0},
    {"size-vertical", true, PointerShape::SizeNS, 0, 0},
    {"split-horizontal", false, PointerShape::Arrow, 15, 15},
    {"split-vertical", false, PointerShape::Arrow, 15, 15},
    {"wait", true, PointerShape::Wait, 0, 0},
    {"pencil", false, PointerShape::Arrow, 2, 29},
    {"erasor", false, PointerShape::Arrow, 4, 27},
    {"scissor", false, PointerShape::Arrow, 15, 2},
    {"brush", false, PointerShape::Arrow, 2, 29},
    {"magnifier", false, PointerShape::Arrow, 12, 12},
    {"paint", false, PointerShape::Arrow, 5, 28},
    {"mute", false, PointerShape::Arrow, 15, 15},
    {"speaker", false, PointerShape::Arrow, 15, 15},
}};

constexpr std::array<PointerShape, UCursor::kSystemCursorCount> kSystemShapes = {
    PointerShape::Arrow,    PointerShape::Cross,    PointerShape::No,      PointerShape::Arrow,
    PointerShape::IBeam,    PointerShape::SizeWE,   PointerShape::SizeNS,  PointerShape::SizeNWSE,
    PointerShape::SizeNESW, PointerShape::SizeAll,  PointerShape::Wait};

struct CacheEntry {
    int32_t id;
    UResLoader* loader;
    UCursor* cursor;
};

// One reference to each cursor in it; kept to the end of the program (the shut-down step empties it).
std::vector<CacheEntry>& cache()
{
    static auto* entries = new std::vector<CacheEntry>;
    return *entries;
}

FTerminator gCursorTerminator([] { UCursor::releaseCache(); return true; }, "UCursor");

std::shared_ptr<const platform::CursorPicture> loadPicture(int32_t resourceId, int32_t hotX, int32_t hotY)
{
    auto picture = std::make_shared<platform::CursorPicture>();
    const std::string path = findResourceFile("cursors/" + std::to_string(resourceId) + ".png");
    if (path.empty() || !platform::readPngPixels(path, UCursor::kFileCursorSize, picture->width, picture->height, picture->argb))
        return nullptr;
    picture->hotX = std::min(hotX, picture->width - 1);
    picture->hotY = std::min(hotY, picture->height - 1);
    return picture;
}

uint32_t cursorLe16(const uint8_t* p) { return p[0] | (uint32_t(p[1]) << 8); }
uint32_t cursorLe32(const uint8_t* p) { return cursorLe16(p) | (cursorLe16(p + 2) << 16); }

bool readAll(FStream& stream, void* buffer, int32_t count) { return stream.read(buffer, count) == count; }

} // namespace

UCursor* UCursor::make(int32_t resourceId, UResLoader* loader)
{
    if (loader) // modules of others bring no cursor pictures here
        return new UCursor;
    const int32_t number = resourceId - kResourceBase;
    if (number >= 0 && number < kStandardCount) {
        const StandardCursor& standard = kStandard[static_cast<size_t>(number)];
        if (standard.layerShape)
            return new UCursor(standard.shape);
        return new UCursor(loadPicture(resourceId, standard.hotX, standard.hotY));
    }
    // Further pictures of the program point at their centre.
    return new UCursor(loadPicture(resourceId, kFileCursorSize / 2 - 1, kFileCursorSize / 2 - 1));
}

UCursor* UCursor::get(int32_t resourceId, UResLoader* loader)
{
    for (const CacheEntry& entry : cache())
        if (entry.id == resourceId && entry.loader == loader) {
            entry.cursor->retain();
            return entry.cursor;
        }
    UCursor* cursor = make(resourceId, loader);
    cursor->retain(); // the cache's
    cache().push_back({resourceId, loader, cursor});
    return cursor;
}

UCursor* UCursor::get(int32_t number)
{
    if (number < 0)
        return nullptr;
    // Standard cursors are cached under their number, 0 being the arrow of the layer.
    for (const CacheEntry& entry : cache())
        if (entry.id == number && entry.loader == nullptr) {
            entry.cursor->retain();
            return entry.cursor;
        }
    UCursor* cursor = number == 0 ? new UCursor(PointerShape::Arrow) : make(kResourceBase + number, nullptr);
    cursor->retain();
    cache().push_back({number, nullptr, cursor});
    return cursor;
}

UCursor* UCursor::getByName(const char* name)
{
    const int32_t number = findCursorIndex(name);
    return number < 0 ? nullptr : get(number);
}

int32_t UCursor::findCursorIndex(const char* name)
{
    if (!name)
        return -1;
    for (size_t i = 0; i < kStandard.size(); ++i)
        if (std::strcmp(kStandard[i].name, name) == 0)
            return static_cast<int32_t>(i);
    return -1;
}

const char* UCursor::getName(int32_t number)
{
    return number >= 0 && number < kStandardCount ? kStandard[static_cast<size_t>(number)].name : nullptr;
}

UCursor* UCursor::createSystemCursor(int32_t index)
{
    if (index < 0 || index >= kSystemCursorCount)
        return nullptr;
    return new UCursor(kSystemShapes[static_cast<size_t>(index)]);
}

void UCursor::setStandardCursor(int32_t number, UCursor* cursor)
{
    auto& entries = cache();
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (it->id == number && it->loader == nullptr) {
            UCursor* old = it->cursor;
            entries.erase(it);
            old->release();
            break;
        }
    if (!cursor)
        return;
    cursor->retain();
    entries.push_back({number, nullptr, cursor});
}

void UCursor::releaseCache()
{
    std::vector<CacheEntry> entries;
    entries.swap(cache());
    for (const CacheEntry& entry : entries)
        entry.cursor->release();
}

UCursor* UCursor::loadFile(const char* path)
{
    if (!path)
        return nullptr;
    FNFileSystem files;
    FNPath filePath(path, FPath::kFile);
    FStream* stream = files.openStream(&filePath, FNFileSystem::kRead | FNFileSystem::kShareRead);
    if (!stream)
        return nullptr;
    UCursor* cursor = loadStream(*stream);
    files.closeStream(stream);
    return cursor;
}

UCursor* UCursor::loadStream(FStream& stream)
{
    // Little-endian throughout; every size and place is checked against the file before use.
    constexpr int32_t kEntrySize = 16;
    constexpr int32_t kMaskBytes = kFileCursorSize * kFileCursorSize / 8;
    constexpr int32_t kRowBytes = kFileCursorSize / 8;
    // The 40-byte bitmap header and the two-colour palette before the masks.
    constexpr int64_t kMaskOffset = 48;

    const int64_t start = stream.getPosition();
    const int64_t end = stream.seek(0, FSeekMode::kEnd);
    (void)stream.seek(start, FSeekMode::kSet); // a failure shows in the reads that follow
    const int64_t length = end - start;

    uint8_t header[6];
    if (!readAll(stream, header, sizeof header) || cursorLe16(header) != 0 || cursorLe16(header + 2) != 2)
        return new UCursor; // not a cursor file: no picture
    const uint32_t count = cursorLe16(header + 4);
    if (static_cast<int64_t>(sizeof header) + int64_t(count) * kEntrySize > length)
        return new UCursor; // a directory longer than the file
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t entry[kEntrySize];
        if (!readAll(stream, entry, kEntrySize))
            return new UCursor;
        const int32_t width = entry[0] ? entry[0] : 256, height = entry[1] ? entry[1] : 256;
        if (width != kFileCursorSize || height != kFileCursorSize)
            continue;
        const uint32_t colors = entry[2], hotX = cursorLe16(entry + 4), hotY = cursorLe16(entry + 6);
        const int64_t offset = cursorLe32(entry + 12);
        // A monochrome picture with its hot spot inside, whose masks lie inside the file.
        if ((colors != 0 && colors != 2) || hotX >= uint32_t(kFileCursorSize) || hotY >= uint32_t(kFileCursorSize) ||
            offset + kMaskOffset + 2 * kMaskBytes > length)
            return new UCursor;
        uint8_t xorMask[kMaskBytes], andMask[kMaskBytes];
        if (stream.seek(start + offset + kMaskOffset, FSeekMode::kSet) != start + offset + kMaskOffset ||
            !readAll(stream, xorMask, kMaskBytes) || !readAll(stream, andMask, kMaskBytes))
            return new UCursor;
        auto picture = std::make_shared<platform::CursorPicture>();
        picture->width = picture->height = kFileCursorSize;
        picture->hotX = static_cast<int32_t>(hotX);
        picture->hotY = static_cast<int32_t>(hotY);
        picture->argb.resize(size_t(kFileCursorSize) * kFileCursorSize);
        for (int32_t y = 0; y < kFileCursorSize; ++y) {
            // Rows are stored bottom row first.
            const int32_t fileRow = kFileCursorSize - 1 - y;
            for (int32_t x = 0; x < kFileCursorSize; ++x) {
                const int32_t byte = fileRow * kRowBytes + x / 8, bit = 7 - x % 8;
                const bool andBit = (andMask[byte] >> bit) & 1, xorBit = (xorMask[byte] >> bit) & 1;
                // AND set and XOR clear leaves the screen; inverted pixels show black, as pictures
                // cannot invert what lies under them.
                uint32_t pixel = 0;
                if (!andBit)
                    pixel = xorBit ? 0xFFFFFFFFu : 0xFF000000u;
                else if (xorBit)
                    pixel = 0xFF000000u;
                picture->argb[size_t(y) * kFileCursorSize + size_t(x)] = pixel;
            }
        }
        return new UCursor(std::shared_ptr<const platform::CursorPicture>(std::move(picture)));
    }
    // No 32 x 32 picture: the arrow.
    return new UCursor(PointerShape::Arrow);
}

// ---- The cursor view ----------------------------------------------------------------------------

UCursorView::UCursorView(const URect& frame, UCursor* cursor, const char* name)
    : UView(frame, name), cursor_(FRef<UCursor>::retain(cursor))
{
}

UCursorView::UCursorView(const UCursorView& other) : UView(other), cursor_(other.cursor_) {}

UCursorView::~UCursorView() = default;

bool UCursorView::onMouseEnter(const UPoint&)
{
    if (!cursor_)
        return false;
    // The controller takes over the reference it is given.
    cursor_->retain();
    if (UController* controller = UController::get())
        controller->setCursor(cursor_.get(), this);
    else
        cursor_->release();
    return true;
}
