// PNG reading and writing through libpng with our own stream, error and warning callbacks. The
// library leaves a failed call through longjmp, so the functions that set the jump point keep only
// plain data (no objects with destructors) between the jump point and the library calls.
#include "frame/gui/controls/upngfilehandler.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/base/fclass.h"
#include "frame/base/fhostenvironment.h"
#include "frame/base/finitializer.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/core/uscheme.h"
#include "frame/storage/fstream.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(PngFileHandler, 0)

namespace {

void onError(png_structp png, png_const_charp message)
{
    static_cast<PngFileHandler*>(png_get_error_ptr(png))->setError(message);
    png_longjmp(png, 1);
}

void onWarning(png_structp png, png_const_charp message)
{
    static_cast<PngFileHandler*>(png_get_error_ptr(png))->setWarning(message);
}

// A stream that ends early ends the decode through the error path instead of handing out stale bytes.
void readData(png_structp png, png_bytep data, size_t length)
{
    auto* stream = static_cast<FStream*>(png_get_io_ptr(png));
    size_t done = 0;
    while (done < length) {
        const size_t ask = length - done > 0x40000000 ? 0x40000000 : length - done;
        const int32_t got = stream->read(data + done, static_cast<int32_t>(ask));
        if (got <= 0)
            png_error(png, "Read error: the file ends early");
        done += static_cast<size_t>(got);
    }
}

void writeData(png_structp png, png_bytep data, size_t length)
{
    auto* stream = static_cast<FStream*>(png_get_io_ptr(png));
    if (length > INT32_MAX || stream->write(data, static_cast<int32_t>(length)) != static_cast<int32_t>(length))
        png_error(png, "Write error");
}

void flushData(png_structp png) { static_cast<FStream*>(png_get_io_ptr(png))->flush(); }

bool registerPngHandler()
{
    static UTranslatableString description("Portable Network Graphics");
    UGraphicFileHandler::registerFormat(PngFileHandler::fileType(), description, &PngFileHandler::detect,
                                        new PngFileHandler);
    return true;
}

const FInitializer pngInitializer(&registerPngHandler, "PngFileHandler");

} // namespace

PngFileHandler::PngFileHandler() : interlaced_(FRef<UValue>::adopt(new UValue)) {}

PngFileHandler::PngFileHandler(const PngFileHandler& other)
    : UGraphicFileHandler(other), errorText_(other.errorText_), warningText_(other.warningText_),
      interlaced_(other.interlaced_)
{
}

PngFileHandler::~PngFileHandler() = default;

const FFileType& PngFileHandler::fileType()
{
    static const FFileType type("Portable Network Graphics", "PNG", "png", "png", "image/png");
    return type;
}

const FFileType* PngFileHandler::detect(const void* bytes, int32_t count)
{
    return count >= 8 && png_sig_cmp(static_cast<png_const_bytep>(bytes), 0, 8) == 0 ? &fileType() : nullptr;
}

UView* PngFileHandler::createOptionsView()
{
    auto* frame = new UFrame(URect(), 3, "Portable Network Graphics");
    UScheme* scheme = frame->getScheme();
    const int32_t m = scheme ? scheme->getMetric(0) : 8;
    if (UControl* box = scheme ? scheme->createControl(UScheme::kCheckBox, URect(UPoint(m, m), 150, 20), 0, interlaced_.get(), "Interlaced")
                               : nullptr)
        frame->addView(box);
    frame->autoSize(m, m);
    return frame;
}

bool PngFileHandler::readBitmap(UDIBitmap* bitmap, FStream* stream, int32_t)
{
    if (!bitmap || !stream)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    png_bytep* volatile rows = nullptr;
    volatile bool result = true;
    if (setjmp(png_jmpbuf(png))) {
        result = false;
    } else {
        png_set_user_limits(png, kMaxSide, kMaxSide);
        png_set_read_fn(png, stream, readData);
        png_read_info(png, info);
        png_uint_32 width = 0, height = 0;
        int bitDepth = 0, colorType = 0;
        png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
        if (colorType == PNG_COLOR_TYPE_PALETTE)
            png_set_palette_to_rgb(png);
        if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png);
        if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
            png_set_expand_gray_1_2_4_to_8(png);
        if (png_get_valid(png, info, PNG_INFO_tRNS))
            png_set_tRNS_to_alpha(png);
        else
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        if (bitDepth == 16)
            png_set_strip_16(png);
        png_set_bgr(png);
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        png_get_IHDR(png, info, &width, &height, nullptr, nullptr, nullptr, nullptr, nullptr);
        const size_t rowBytes = png_get_rowbytes(png, info);
        if (height == 0 || rowBytes != size_t(width) * 4 ||
            !prepareBitmap(bitmap, UPoint(int32_t(width), int32_t(height)), 32)) {
            setError("The picture is too large or has no pixels");
            result = false;
        } else {
            uint8_t* bits = bitmap->getBits();
            const size_t stride = static_cast<size_t>(bitmap->getRowBytes());
            rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
            if (!rows)
                png_error(png, "Out of memory");
            for (png_uint_32 i = 0; i < height; ++i)
                rows[i] = bits + (height - 1 - i) * stride;
            png_read_image(png, rows);
            png_read_end(png, nullptr);
            finishBitmap(bitmap);
        }
    }
    std::free(rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
}

bool PngFileHandler::writeBitmap(UDIBitmap* bitmap, FStream* stream)
{
    if (!bitmap || !stream || bitmap->getDepth() < 24 || !bitmap->getBits())
        return false;
    const int32_t depth = bitmap->getDepth();
    const uint32_t width = static_cast<uint32_t>(bitmap->getWidth());
    const uint32_t height = static_cast<uint32_t>(bitmap->getHeight());
    const uint8_t* bits = bitmap->getBits();
    const size_t stride = static_cast<size_t>(bitmap->getRowBytes());

    // Our 32-bit pixels are premultiplied, PNG's alpha is straight: rows are written from a copy whose
    // colours are divided back, so that a picture saved and loaded again keeps its colours.
    FHostEnvironment& host = FHostEnvironment::get();
    const char* name = host.getApplicationName();
    const char* version = host.getApplicationVersion();
    char software[260];
    std::snprintf(software, sizeof software, "Created by %s %s", name ? name : "Oxbeam ZQ", version ? version : "");

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    png_bytep volatile row = nullptr;
    volatile bool result = true;
    if (setjmp(png_jmpbuf(png))) {
        result = false;
    } else {
        png_set_write_fn(png, stream, writeData, flushData);
        const int interlace = interlaced_->getValue() ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE;
        png_set_IHDR(png, info, width, height, 8, depth == 32 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                     interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_text text = {};
        text.compression = PNG_TEXT_COMPRESSION_NONE;
        text.key = const_cast<char*>("Software");
        text.text = software;
        text.text_length = std::strlen(software);
        png_set_text(png, info, &text, 1);
        png_write_info(png, info);
        png_set_bgr(png);
        const int passes = png_set_interlace_handling(png);
        const size_t pixelBytes = static_cast<size_t>(depth / 8);
        row = static_cast<png_bytep>(std::malloc(width * pixelBytes));
        if (!row)
            png_error(png, "Out of memory");
        for (int pass = 0; pass < passes; ++pass) {
            for (uint32_t y = 0; y < height; ++y) {
                const uint8_t* src = bits + (height - 1 - y) * stride;
                std::memcpy(row, src, width * pixelBytes);
                if (depth == 32) {
                    for (uint32_t x = 0; x < width; ++x) {
                        uint8_t* p = row + 4 * x;
                        const uint32_t a = p[3];
                        for (int c = 0; c < 3 && a != 255; ++c)
                            p[c] = a == 0 ? 0 : static_cast<uint8_t>(p[c] >= a ? 255 : (p[c] * 255u + a / 2) / a);
                    }
                }
                png_write_row(png, row);
            }
        }
        png_write_end(png, nullptr);
    }
    std::free(row);
    png_destroy_write_struct(&png, &info);
    return result;
}
