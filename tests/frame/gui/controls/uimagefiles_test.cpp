// Image files: the handler registry and detection, each format written and read back, pictures
// exchanged with independent tools (PIL, pngcheck) both ways, and damaged files of every format.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frame/base/fdefaultpool.h"
#include "frame/base/finitializer.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/ubitmapfilehandler.h"
#include "frame/gui/controls/ugraphicfilehandler.h"
#include "frame/gui/controls/ujpegfilehandler.h"
#include "frame/gui/controls/upngfilehandler.h"
#include "frame/gui/controls/upsdfilehandler.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/storage/fmemorystream.h"
#include "frame/values/uvalue.h"
#include "support/testoutput.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Pixel {
    int r, g, b, a;
};

// The test picture the helper script draws too: 7 x 5, so that BMP rows need padding.
Pixel testColour(int x, int y) { return {(x * 30 + 10) & 255, (y * 40 + 20) & 255, (x * y * 7) & 255, 255}; }

class ImageFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FInitializer::runAll();
        UGraphicFileHandler::initRegistry();
        // Pictures the tests write are kept below the build for a look afterwards.
        folder_ = testsupport::outputFolder("images");
    }

    std::string path(const char* name) const { return (folder_ / name).string(); }
    std::filesystem::path folder_;
};

// A bitmap of the test picture at 24 or 32 bits; at 32 bits the right columns are translucent.
UDIBitmap* makePicture(int32_t depth, bool translucent = false)
{
    auto* bitmap = new UDIBitmap(UPoint(7, 5), depth);
    uint8_t* bits = bitmap->getBits();
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            Pixel c = testColour(x, y);
            uint8_t* p = bits + (4 - y) * bitmap->getRowBytes() + x * (depth / 8);
            const int a = translucent && x >= 3 ? x * 40 : 255;
            // Stored premultiplied.
            p[0] = uint8_t(c.b * a / 255);
            p[1] = uint8_t(c.g * a / 255);
            p[2] = uint8_t(c.r * a / 255);
            if (depth == 32)
                p[3] = uint8_t(a);
        }
    return bitmap;
}

Pixel pixelAt(UDIBitmap* bitmap, int x, int y)
{
    const int step = bitmap->getDepth() / 8;
    const uint8_t* p = bitmap->getBits() + (bitmap->getHeight() - 1 - y) * bitmap->getRowBytes() + x * step;
    return {p[2], p[1], p[0], step == 4 ? p[3] : 255};
}

Bytes encode(UDIBitmap* bitmap, const FFileType& type)
{
    auto* stream = new FMemoryStream;
    stream->setFileType(type);
    Bytes bytes;
    if (writeBitmapToStream(bitmap, stream))
        bytes.assign(stream->getBuffer(), stream->getBuffer() + stream->getSize());
    stream->release();
    return bytes;
}

// The read bitmap, or null when nothing was read.
UDIBitmap* decode(const Bytes& bytes, int32_t depth = 0)
{
    auto* stream = new FMemoryStream(bytes.data(), int64_t(bytes.size()));
    UDIBitmap* bitmap = readBitmapFromStream(stream, depth);
    stream->release();
    return bitmap;
}

Bytes imageFilesReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string run(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    pclose(pipe);
    return output;
}

std::string tool(const std::string& arguments)
{
    return run(std::string("/usr/bin/python3 '") + OXBEAM_IMAGETOOL + "' " + arguments + " 2>&1");
}

struct ToolPicture {
    int width = 0, height = 0;
    std::string mode;
    std::vector<Pixel> pixels;
};

ToolPicture toolPixels(const std::string& path)
{
    std::istringstream in(tool("pixels '" + path + "'"));
    ToolPicture picture;
    in >> picture.width >> picture.height >> picture.mode;
    Pixel p;
    while (in >> p.r >> p.g >> p.b >> p.a)
        picture.pixels.push_back(p);
    return picture;
}

uint32_t le32(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24; }
void put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

// A BMP file made byte by byte: header size, depth, palette entries and rows as given.
Bytes makeBmp(uint32_t headerSize, int width, int height, int depth, const std::vector<uint32_t>& palette,
              const Bytes& pixels, uint32_t colorsUsed = 0, uint32_t extraGap = 0)
{
    const uint32_t entry = headerSize == 12 ? 3 : 4;
    const uint32_t offset = 14 + headerSize + uint32_t(palette.size()) * entry + extraGap;
    Bytes b(offset, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 10, offset);
    put32(b, 14, headerSize);
    if (headerSize == 12) {
        b[18] = uint8_t(width), b[19] = uint8_t(width >> 8);
        b[20] = uint8_t(height), b[21] = uint8_t(height >> 8);
        b[22] = 1;
        b[24] = uint8_t(depth);
    } else {
        put32(b, 18, uint32_t(width));
        put32(b, 22, uint32_t(height));
        b[26] = 1;
        b[28] = uint8_t(depth);
        put32(b, 46, colorsUsed);
    }
    size_t at = 14 + headerSize;
    for (uint32_t c : palette) {
        b[at] = uint8_t(c), b[at + 1] = uint8_t(c >> 8), b[at + 2] = uint8_t(c >> 16);
        at += entry;
    }
    b.insert(b.end(), pixels.begin(), pixels.end());
    put32(b, 2, uint32_t(b.size()));
    return b;
}

} // namespace

TEST_F(ImageFilesTest, RegistryListsEveryWritableFormatAndRefusesASecondHandler)
{
    std::vector<FFileType> types;
    UGraphicFileHandler::collectFileTypes(types, true);
    for (const FFileType* type : {&UBitmapFileHandler::fileType(), &JpegFileHandler::fileType(),
                                  &PngFileHandler::fileType(), &PsdFileHandler::fileType()})
        EXPECT_NE(std::find(types.begin(), types.end(), *type), types.end()) << type->getDescription().getText();
    EXPECT_FALSE(UGraphicFileHandler::registerHandler(PngFileHandler::fileType(), new PngFileHandler));
    EXPECT_NE(dynamic_cast<PngFileHandler*>(UGraphicFileHandler::findHandler(PngFileHandler::fileType())), nullptr);
}

TEST_F(ImageFilesTest, FilesAreRecognisedByTheirFirstBytes)
{
    struct Case {
        const char* name;
        Bytes head;
        const FFileType* expected;
    };
    const Bytes jfif = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0};
    const Bytes exif = {0xFF, 0xD8, 0xFF, 0xE1, 0, 16, 'E', 'x', 'i', 'f', 0};
    const Bytes bareJpeg = {0xFF, 0xD8, 0xFF, 0xDB, 0, 67, 0, 1, 2, 3, 4};
    const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0};
    Bytes psd = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 5, 0, 0, 0, 7, 0, 8, 0, 3};
    Bytes psd2 = psd;
    psd2[5] = 2; // the large document format
    Bytes psd5 = psd;
    psd5[13] = 5; // more channels than RGB and alpha
    const Case cases[] = {
        {"BM", {'B', 'M', 0, 0}, &UBitmapFileHandler::fileType()},
        {"JFIF", jfif, &JpegFileHandler::fileType()},
        {"Exif", exif, &JpegFileHandler::fileType()},
        {"JPEG without JFIF or Exif", bareJpeg, nullptr},
        {"PNG", png, &PngFileHandler::fileType()},
        {"PSD", psd, &PsdFileHandler::fileType()},
        {"PSD version 2", psd2, nullptr},
        {"PSD with 5 channels", psd5, nullptr},
    };
    for (const Case& c : cases) {
        const FFileType* type = FFileType::detect(c.head.data(), int32_t(c.head.size()));
        if (c.expected) {
            EXPECT_TRUE(type && *type == *c.expected) << c.name;
        } else {
            EXPECT_EQ(type, nullptr) << c.name;
        }
    }
}

TEST_F(ImageFilesTest, EveryFormatReadsBackWhatItWrote)
{
    struct Case {
        const FFileType* type;
        int32_t depth;
        int tolerance;
        int32_t readDepth; // what the reader gives
    };
    const Case cases[] = {
        {&UBitmapFileHandler::fileType(), 24, 0, 24}, {&UBitmapFileHandler::fileType(), 32, 0, 24},
        {&PngFileHandler::fileType(), 24, 0, 32},     {&PngFileHandler::fileType(), 32, 0, 32},
        {&PsdFileHandler::fileType(), 24, 0, 24},     {&PsdFileHandler::fileType(), 32, 0, 32},
        {&JpegFileHandler::fileType(), 24, 40, 24},   {&JpegFileHandler::fileType(), 32, 40, 24},
    };
    static_cast<UIntValue*>(static_cast<JpegFileHandler*>(UGraphicFileHandler::findHandler(JpegFileHandler::fileType()))
                                ->getOption(0))
        ->setValue(95);
    for (const Case& c : cases) {
        const std::string name = std::string(c.type->getDescription().getText()) + " " + std::to_string(c.depth);
        UDIBitmap* original = makePicture(c.depth);
        const Bytes bytes = encode(original, *c.type);
        ASSERT_FALSE(bytes.empty()) << name;
        UDIBitmap* back = decode(bytes);
        ASSERT_NE(back, nullptr) << name;
        EXPECT_EQ(back->getWidth(), 7) << name;
        EXPECT_EQ(back->getHeight(), 5) << name;
        EXPECT_EQ(back->getDepth(), c.readDepth) << name;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                Pixel want = testColour(x, y), got = pixelAt(back, x, y);
                ASSERT_NEAR(got.r, want.r, c.tolerance) << name << " at " << x << "," << y;
                ASSERT_NEAR(got.g, want.g, c.tolerance) << name << " at " << x << "," << y;
                ASSERT_NEAR(got.b, want.b, c.tolerance) << name << " at " << x << "," << y;
                ASSERT_EQ(got.a, 255) << name;
            }
        original->release();
        back->release();
    }
}

TEST_F(ImageFilesTest, TranslucentPixelsKeepTheirColourAcrossRepeatedPngSaves)
{
    UDIBitmap* bitmap = makePicture(32, true);
    const Pixel first = pixelAt(bitmap, 4, 2);
    for (int round = 0; round < 5; ++round) {
        UDIBitmap* next = decode(encode(bitmap, PngFileHandler::fileType()));
        ASSERT_NE(next, nullptr);
        bitmap->release();
        bitmap = next;
    }
    const Pixel last = pixelAt(bitmap, 4, 2);
    EXPECT_EQ(last.a, 160);
    EXPECT_NEAR(last.r, first.r, 1);
    EXPECT_NEAR(last.g, first.g, 1);
    bitmap->release();
}

TEST_F(ImageFilesTest, IndependentToolsReadWhatWeWrite)
{
    static_cast<UIntValue*>(static_cast<JpegFileHandler*>(UGraphicFileHandler::findHandler(JpegFileHandler::fileType()))
                                ->getOption(0))
        ->setValue(95);
    struct Case {
        const char* file;
        const FFileType* type;
        int32_t depth;
        bool translucent;
        int tolerance;
    };
    const Case cases[] = {
        {"ours24.png", &PngFileHandler::fileType(), 24, false, 0},
        {"ours32.png", &PngFileHandler::fileType(), 32, true, 1},
        {"ours.bmp", &UBitmapFileHandler::fileType(), 24, false, 0},
        {"ours.jpg", &JpegFileHandler::fileType(), 24, false, 40},
    };
    for (const Case& c : cases) {
        UDIBitmap* bitmap = makePicture(c.depth, c.translucent);
        writeFile(path(c.file), encode(bitmap, *c.type));
        bitmap->release();
        const ToolPicture seen = toolPixels(path(c.file));
        ASSERT_EQ(seen.width, 7) << c.file << ": " << tool("pixels '" + path(c.file) + "'");
        ASSERT_EQ(seen.height, 5) << c.file;
        ASSERT_EQ(seen.pixels.size(), 35u) << c.file;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                const Pixel want = testColour(x, y);
                const Pixel got = seen.pixels[size_t(y * 7 + x)];
                const int alpha = c.translucent && x >= 3 ? x * 40 : 255;
                EXPECT_EQ(got.a, alpha) << c.file;
                if (alpha < 80)
                    continue; // too little alpha to carry the colour exactly
                EXPECT_NEAR(got.r, want.r, c.tolerance + (alpha < 255 ? 3 : 0)) << c.file << " " << x << "," << y;
                EXPECT_NEAR(got.g, want.g, c.tolerance + (alpha < 255 ? 3 : 0)) << c.file << " " << x << "," << y;
                EXPECT_NEAR(got.b, want.b, c.tolerance + (alpha < 255 ? 3 : 0)) << c.file << " " << x << "," << y;
            }
    }
    const std::string check = run("pngcheck -v '" + path("ours32.png") + "' 2>&1");
    EXPECT_NE(check.find("No errors detected"), std::string::npos) << check;
    EXPECT_NE(check.find("Software"), std::string::npos) << check;
}

TEST_F(ImageFilesTest, WeReadWhatIndependentToolsWrite)
{
    struct Case {
        const char* kind;
        int32_t depth;
        int tolerance;
    };
    const Case cases[] = {
        {"png-rgba", 0, 0},   {"png-palette-trns", 0, 0}, {"png-16", 0, 0}, {"png-gray1", 0, 0},
        {"bmp-24", 0, 0},     {"bmp-8", 32, 0},           {"jpeg-rgb", 0, 8}, {"jpeg-gray", 32, 8},
    };
    for (const Case& c : cases) {
        const std::string file = path(c.kind);
        tool(std::string("make ") + c.kind + " '" + file + "'");
        const ToolPicture want = toolPixels(file);
        ASSERT_EQ(want.pixels.size(), 35u) << c.kind << ": " << tool(std::string("make ") + c.kind + " '" + file + "'");
        // The tool clips 16-bit grey; the file's own samples keep their high bytes.
        const bool sixteen = std::string(c.kind) == "png-16";
        UDIBitmap* bitmap = decode(imageFilesReadFile(file), c.depth);
        ASSERT_NE(bitmap, nullptr) << c.kind;
        EXPECT_EQ(bitmap->getWidth(), 7) << c.kind;
        EXPECT_EQ(bitmap->getHeight(), 5) << c.kind;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                Pixel w = want.pixels[size_t(y * 7 + x)];
                if (sixteen)
                    w.r = w.g = w.b = (x * 9000 + y * 100) >> 8;
                const Pixel got = pixelAt(bitmap, x, y);
                // Ours are premultiplied.
                ASSERT_EQ(got.a, w.a) << c.kind << " " << x << "," << y;
                ASSERT_NEAR(got.r, w.r * w.a / 255, c.tolerance + 1) << c.kind << " " << x << "," << y;
                ASSERT_NEAR(got.g, w.g * w.a / 255, c.tolerance + 1) << c.kind << " " << x << "," << y;
                ASSERT_NEAR(got.b, w.b * w.a / 255, c.tolerance + 1) << c.kind << " " << x << "," << y;
                if (std::string(c.kind) == "jpeg-gray") {
                    ASSERT_TRUE(got.r == got.g && got.g == got.b) << x << "," << y;
                }
            }
        bitmap->release();
    }
}

TEST_F(ImageFilesTest, BmpVariantsOfHeaderAndPalette)
{
    const std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    // 4 bits: one row of three pixels, indices 1, 2, 3: the odd pixel comes from the low nibble.
    UDIBitmap* four = decode(makeBmp(40, 3, 1, 4, palette, {0x12, 0x30, 0, 0}, 4), 32);
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(pixelAt(four, 0, 0).r, 255);
    EXPECT_EQ(pixelAt(four, 1, 0).g, 255);
    EXPECT_EQ(pixelAt(four, 2, 0).b, 255);
    EXPECT_EQ(pixelAt(four, 2, 0).a, 255);
    four->release();
    // A 12-byte header has 3-byte palette entries; extra bytes before the pixels are skipped.
    std::vector<uint32_t> full(256, 0x102030);
    full[7] = 0xABCDEF;
    UDIBitmap* core = decode(makeBmp(12, 2, 1, 8, full, {7, 0, 0, 0}, 0, 9));
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(pixelAt(core, 0, 0).r, 0xAB);
    EXPECT_EQ(pixelAt(core, 0, 0).b, 0xEF);
    EXPECT_EQ(pixelAt(core, 1, 0).r, 0x10);
    core->release();
    // Writing a 32-bit bitmap of width 3: rows of 12 bytes, three of them padding.
    auto* narrow = new UDIBitmap(UPoint(3, 2), 32);
    const Bytes written = encode(narrow, UBitmapFileHandler::fileType());
    EXPECT_EQ(written.size(), 12u * 2 + 54);
    EXPECT_EQ(le32(written, 2), 12u * 2 + 54);
    narrow->release();
}

TEST_F(ImageFilesTest, DamagedFilesFailWithoutHarm)
{
    UDIBitmap* picture = makePicture(24);
    const Bytes bmp = encode(picture, UBitmapFileHandler::fileType());
    const Bytes png = encode(picture, PngFileHandler::fileType());
    const Bytes jpeg = encode(picture, JpegFileHandler::fileType());
    const Bytes psd = encode(picture, PsdFileHandler::fileType());
    picture->release();

    struct Case {
        std::string name;
        Bytes bytes;
        const char* bmpError = nullptr;
    };
    std::vector<Case> cases;
    for (auto [name, source] : {std::pair<const char*, const Bytes*>{"bmp", &bmp}, {"png", &png}, {"jpeg", &jpeg},
                                {"psd", &psd}})
        for (size_t cut : {size_t(12), size_t(30), source->size() / 2, source->size() - 3})
            cases.push_back({std::string(name) + " cut at " + std::to_string(cut),
                             Bytes(source->begin(), source->begin() + std::ptrdiff_t(cut))});
    auto patched = [](Bytes b, size_t at, std::initializer_list<uint8_t> values) {
        for (uint8_t v : values)
            b[at++] = v;
        return b;
    };
    cases.push_back({"bmp 1 bit", patched(bmp, 28, {1}), "Bit depth not supported!"});
    cases.push_back({"bmp run-length", patched(bmp, 30, {1}), "Bitmap decompression not supported!"});
    cases.push_back({"bmp 108-byte header", patched(bmp, 14, {108}), "Invalid info header size!"});
    cases.push_back({"bmp huge width", patched(bmp, 18, {0xFF, 0xFF, 0xFF, 0x7F}), "Invalid bitmap size!"});
    cases.push_back({"bmp huge height", patched(bmp, 22, {0xFF, 0xFF, 0xFF, 0x7F}),
                     "The file is shorter than its pixels!"});
    cases.push_back({"bmp negative height", patched(bmp, 22, {0xFB, 0xFF, 0xFF, 0xFF}), "Invalid bitmap size!"});
    cases.push_back({"bmp data offset before header", patched(bmp, 10, {4, 0, 0, 0}), "Invalid pixel data offset!"});
    cases.push_back({"bmp 8-bit with 1000 colours", makeBmp(40, 2, 1, 8, {}, Bytes(1200, 0), 1000),
                     "Invalid colour table!"});
    cases.push_back({"png bad header checksum", patched(png, 29, {0x55, 0x55})});
    cases.push_back({"png huge size", patched(png, 16, {0x7F, 0xFF, 0xFF, 0xFF})});
    // A frame header of 12-bit samples, which the library we build on does not decode.
    size_t frame = 2;
    while (frame + 1 < jpeg.size() && !(jpeg[frame] == 0xFF && jpeg[frame + 1] == 0xC0))
        ++frame;
    cases.push_back({"jpeg 12-bit frame", patched(jpeg, frame + 4, {12})});
    cases.push_back({"psd huge width", patched(psd, 18, {0x7F, 0xFF, 0xFF, 0xFF})});
    cases.push_back({"psd section longer than the file", patched(psd, 34, {0x7F, 0xFF, 0xFF, 0xFF})});
    cases.push_back({"psd unknown compression", patched(psd, 38, {0, 7})});
    // Run-length data whose packet runs past the row: 7 pixels a row, a run of 100.
    Bytes rle(psd.begin(), psd.begin() + 38);
    rle.insert(rle.end(), {0, 1});
    rle.insert(rle.end(), size_t(3 * 5 * 2), 0);
    rle.insert(rle.end(), {uint8_t(-99), 0x42});
    cases.push_back({"psd run past the row", rle});

    auto* handler = static_cast<UBitmapFileHandler*>(UGraphicFileHandler::findHandler(UBitmapFileHandler::fileType()));
    for (const Case& c : cases) {
        UDIBitmap* bitmap = decode(c.bytes);
        EXPECT_EQ(bitmap, nullptr) << c.name;
        if (bitmap)
            bitmap->release();
        if (c.bmpError) {
            EXPECT_STREQ(handler->getErrorText(), c.bmpError) << c.name;
        }
    }
}

TEST_F(ImageFilesTest, PsdRunLengthAndChannelLayouts)
{
    // 3 x 1, run-length: channel 0 a run of three 200s, channel 1 literal 1 2 3, channel 2 a run of 9,
    // with a no-op packet (-128) in front of it.
    Bytes b = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 3, 0, 8, 0, 3};
    b.insert(b.end(), 12, 0); // three empty sections
    b.insert(b.end(), {0, 1, 0, 2, 0, 4, 0, 3});
    b.insert(b.end(), {uint8_t(-2), 200, 2, 1, 2, 3, 0x80, uint8_t(-2), 9});
    UDIBitmap* bitmap = decode(b);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->getDepth(), 24);
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(pixelAt(bitmap, x, 0).r, 200);
        EXPECT_EQ(pixelAt(bitmap, x, 0).g, x + 1);
        EXPECT_EQ(pixelAt(bitmap, x, 0).b, 9);
    }
    bitmap->release();
    // Four channels: the alpha is taken as it stands, not premultiplied.
    Bytes four = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0, 1, 0, 8, 0, 3};
    four.insert(four.end(), 12, 0);
    four.insert(four.end(), {0, 0, 100, 110, 120, 7});
    bitmap = decode(four);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->getDepth(), 32);
    const Pixel p = pixelAt(bitmap, 0, 0);
    EXPECT_EQ(p.r, 100);
    EXPECT_EQ(p.b, 120);
    EXPECT_EQ(p.a, 7);
    bitmap->release();
}

TEST_F(ImageFilesTest, PngOptionsAndWrittenForm)
{
    auto* handler = static_cast<PngFileHandler*>(UGraphicFileHandler::findHandler(PngFileHandler::fileType()));
    UDIBitmap* picture = makePicture(24);
    handler->getOption(0)->setValue(1);
    const Bytes interlaced = encode(picture, PngFileHandler::fileType());
    handler->getOption(0)->setValue(0);
    const Bytes plain = encode(picture, PngFileHandler::fileType());
    ASSERT_GT(interlaced.size(), 29u);
    EXPECT_EQ(interlaced[28], 1); // Adam7
    EXPECT_EQ(plain[28], 0);
    EXPECT_EQ(plain[25], 2);      // RGB for a 24-bit bitmap
    UDIBitmap* back = decode(interlaced);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(pixelAt(back, 6, 4).r, testColour(6, 4).r);
    back->release();
    picture->release();
}

TEST_F(ImageFilesTest, JpegQualityComesFromTheSettingsStoreAndGoesBack)
{
    JpegFileHandler* handler = JpegFileHandler::getSettingsInstance();
    ASSERT_NE(handler, nullptr);
    FDefaultPool* pool = FDefaultPool::get();
    ASSERT_TRUE(pool->setInt("JpegFileHandler", "Quality", 90));
    JpegFileHandler::loadSettings();
    EXPECT_EQ(handler->getOption(0)->getValue(), 90);
    handler->getOption(0)->setValue(33);
    JpegFileHandler::saveSettings();
    int32_t stored = 0;
    ASSERT_TRUE(pool->findInt("JpegFileHandler", "Quality", &stored));
    EXPECT_EQ(stored, 33);
    // A copy shares the quality; a new handler starts at 50.
    FRef<CmObject> copy = FRef<CmObject>::adopt(handler->clone());
    EXPECT_EQ(static_cast<JpegFileHandler*>(copy.get())->getOption(0), handler->getOption(0));
    JpegFileHandler fresh;
    EXPECT_EQ(fresh.getOption(0)->getValue(), 50);
    // Lower quality makes smaller files of the same picture.
    UDIBitmap* picture = makePicture(24);
    const Bytes small = encode(picture, JpegFileHandler::fileType());
    handler->getOption(0)->setValue(100);
    const Bytes large = encode(picture, JpegFileHandler::fileType());
    EXPECT_LT(small.size(), large.size());
    picture->release();
}
