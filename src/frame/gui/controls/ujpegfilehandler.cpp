// JPEG reading and writing through libjpeg with our own stream source and destination and an error
// manager that leaves the library through longjmp; the functions that set the jump point keep only
// plain data between the jump point and the library calls.
#include "frame/gui/controls/ujpegfilehandler.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/finitializer.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/core/uscheme.h"
#include "frame/storage/fstream.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(JpegFileHandler, 0)

namespace {

constexpr int32_t kBufferSize = 4096;
constexpr long kMaxDecoderMemory = 512L << 20;
JpegFileHandler* settingsInstance = nullptr;

struct ErrorManager {
    jpeg_error_mgr base;
    JpegFileHandler* handler;
    jmp_buf jump;
};

// The message goes into the handler's error or warning text; a fatal error leaves the library.
void outputMessage(j_common_ptr info)
{
    char text[JMSG_LENGTH_MAX] = {};
    (*info->err->format_message)(info, text);
    reinterpret_cast<ErrorManager*>(info->err)->handler->setWarning(text);
}

void errorExit(j_common_ptr info)
{
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    char text[JMSG_LENGTH_MAX] = {};
    (*info->err->format_message)(info, text);
    manager->handler->setError(text);
    std::longjmp(manager->jump, 1);
}

// The library's error manager reporting to the handler: one for every decode and encode.
jpeg_error_mgr* installErrors(ErrorManager& errors, JpegFileHandler* handler)
{
    jpeg_error_mgr* base = jpeg_std_error(&errors.base);
    base->error_exit = errorExit;
    base->output_message = outputMessage;
    errors.handler = handler;
    return base;
}

struct StreamSource {
    jpeg_source_mgr base;
    FStream* stream;
    JOCTET* buffer;
    bool ended; // the stream ran out before the library was done
};

void initSource(j_decompress_ptr) {}

// At the end of the stream an end-of-image marker is handed over, so the library finishes instead of
// asking again for ever; the read is then failed because the picture is incomplete.
boolean fillInput(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<StreamSource*>(info->src);
    const int32_t got = source->stream->read(source->buffer, kBufferSize);
    if (got <= 0) {
        source->ended = true;
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        source->base.next_input_byte = source->buffer;
        source->base.bytes_in_buffer = 2;
        return TRUE;
    }
    source->base.next_input_byte = source->buffer;
    source->base.bytes_in_buffer = static_cast<size_t>(got);
    return TRUE;
}

void skipInput(j_decompress_ptr info, long count)
{
    auto* source = reinterpret_cast<StreamSource*>(info->src);
    if (count <= 0)
        return;
    while (count > static_cast<long>(source->base.bytes_in_buffer)) {
        count -= static_cast<long>(source->base.bytes_in_buffer);
        fillInput(info);
        if (source->ended)
            return; // nothing left to skip: the inserted marker stays for the library
    }
    source->base.next_input_byte += count;
    source->base.bytes_in_buffer -= static_cast<size_t>(count);
}

void termSource(j_decompress_ptr) {}

struct StreamDestination {
    jpeg_destination_mgr base;
    FStream* stream;
    JOCTET* buffer;
};

void initDestination(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<StreamDestination*>(info->dest);
    dest->base.next_output_byte = dest->buffer;
    dest->base.free_in_buffer = kBufferSize;
}

// A write the stream does not take fails the save: a full disk is no saved picture.
boolean emptyOutput(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<StreamDestination*>(info->dest);
    if (dest->stream->write(dest->buffer, kBufferSize) != kBufferSize)
        ERREXIT(info, JERR_FILE_WRITE);
    dest->base.next_output_byte = dest->buffer;
    dest->base.free_in_buffer = kBufferSize;
    return TRUE;
}

void termDestination(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<StreamDestination*>(info->dest);
    const int32_t used = kBufferSize - static_cast<int32_t>(dest->base.free_in_buffer);
    if (used > 0 && dest->stream->write(dest->buffer, used) != used)
        ERREXIT(info, JERR_FILE_WRITE);
}

bool registerJpegHandler()
{
    static UTranslatableString description("JPEG File");
    UGraphicFileHandler::registerFormat(JpegFileHandler::fileType(), description, &JpegFileHandler::detect,
                                        new JpegFileHandler);
    // The stored quality may have been loaded before this handler existed.
    JpegFileHandler::loadSettings();
    return true;
}

const FInitializer jpegInitializer(&registerJpegHandler, "JpegFileHandler");

struct SettingsHooks {
    SettingsHooks()
    {
        FDefaultPool::addLoadHook(&JpegFileHandler::loadSettings);
        FDefaultPool::addSaveHook(&JpegFileHandler::saveSettings);
    }
} settingsHooks;

} // namespace

JpegFileHandler::JpegFileHandler() : quality_(FRef<UIntValue>::adopt(new UIntValue(0, 100)))
{
    if (!settingsInstance)
        settingsInstance = this;
    quality_->setValue(50);
}

JpegFileHandler::JpegFileHandler(const JpegFileHandler& other)
    : UGraphicFileHandler(other), quality_(other.quality_), errorText_(other.errorText_),
      warningText_(other.warningText_)
{
}

JpegFileHandler::~JpegFileHandler()
{
    if (settingsInstance == this)
        settingsInstance = nullptr;
}

UValue* JpegFileHandler::getOption(int32_t index) const { return index == 0 ? quality_.get() : nullptr; }

JpegFileHandler* JpegFileHandler::getSettingsInstance() { return settingsInstance; }

void JpegFileHandler::loadSettings()
{
    FDefaultPool* pool = FDefaultPool::get();
    int32_t quality = 0;
    if (settingsInstance && pool && pool->findInt("JpegFileHandler", "Quality", &quality))
        settingsInstance->quality_->setValue(quality);
}

void JpegFileHandler::saveSettings()
{
    FDefaultPool* pool = FDefaultPool::get();
    if (settingsInstance && pool)
        pool->setInt("JpegFileHandler", "Quality", settingsInstance->quality_->getValue());
}

const FFileType& JpegFileHandler::fileType()
{
    static const FFileType type("JPEG File", "JPEG", "jpg", "jpg", "image/jpeg");
    return type;
}

const FFileType* JpegFileHandler::detect(const void* bytes, int32_t count)
{
    const auto* b = static_cast<const uint8_t*>(bytes);
    if (count < 10)
        return nullptr;
    return std::memcmp(b + 6, "JFIF", 4) == 0 || std::memcmp(b + 6, "Exif", 4) == 0 ? &fileType() : nullptr;
}

UView* JpegFileHandler::createOptionsView()
{
    auto* frame = new UFrame(URect(), 3, "JPEG File");
    UScheme* scheme = frame->getScheme();
    const int32_t m = scheme ? scheme->getMetric(0) : 8;
    if (UControl* slider = scheme ? scheme->createControl(UScheme::kSlider, URect(UPoint(m, 2 * m + 20), 150, 20), 520, quality_.get(), nullptr)
                                  : nullptr)
        frame->addView(slider);
    frame->autoSize(m, m);
    return frame;
}

bool JpegFileHandler::readBitmap(UDIBitmap* bitmap, FStream* stream, int32_t depth)
{
    if (!bitmap || !stream)
        return false;
    return depth == 32 ? decode<32>(bitmap, stream) : decode<24>(bitmap, stream);
}

// The depth is a template argument: a plain variable live across the jump point could be clobbered.
template <int32_t depth>
bool JpegFileHandler::decode(UDIBitmap* bitmap, FStream* stream)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = installErrors(errors, this);
    JOCTET buffer[kBufferSize];
    StreamSource source = {};
    source.stream = stream;
    source.buffer = buffer;
    source.base.init_source = initSource;
    source.base.fill_input_buffer = fillInput;
    source.base.skip_input_data = skipInput;
    source.base.resync_to_restart = jpeg_resync_to_restart;
    source.base.term_source = termSource;
    JSAMPLE* volatile row = nullptr;
    volatile bool result = true;
    jpeg_create_decompress(&info);
    if (setjmp(errors.jump)) {
        result = false;
    } else {
        info.src = &source.base;
        // Progressive pictures keep all their coefficients in memory: a bound turns a header that
        // asks for more into the library's error instead of an unbounded allocation.
        info.mem->max_memory_to_use = kMaxDecoderMemory;
        jpeg_read_header(&info, TRUE);
        info.out_color_space = JCS_RGB;
        info.dct_method = JDCT_IFAST;
        if (info.image_width > kMaxSide || info.image_height > kMaxSide)
            ERREXIT1(&info, JERR_IMAGE_TOO_BIG, kMaxSide);
        jpeg_start_decompress(&info);
        const uint32_t width = info.output_width;
        const uint32_t height = info.output_height;
        if (info.output_components != 3 || !prepareBitmap(bitmap, UPoint(int32_t(width), int32_t(height)), depth))
            ERREXIT1(&info, JERR_IMAGE_TOO_BIG, kMaxSide);
        row = static_cast<JSAMPLE*>(std::malloc(size_t(width) * 3));
        if (!row)
            ERREXIT1(&info, JERR_OUT_OF_MEMORY, 0);
        uint8_t* bits = bitmap->getBits();
        const size_t stride = static_cast<size_t>(bitmap->getRowBytes());
        const size_t step = static_cast<size_t>(depth / 8);
        JSAMPROW rows[1] = {row};
        while (info.output_scanline < height) {
            const uint32_t y = info.output_scanline;
            if (jpeg_read_scanlines(&info, rows, 1) != 1)
                break;
            uint8_t* target = bits + (height - 1 - y) * stride;
            for (uint32_t x = 0; x < width; ++x) {
                uint8_t* p = target + x * step;
                p[0] = row[3 * x + 2];
                p[1] = row[3 * x + 1];
                p[2] = row[3 * x];
                if (step == 4)
                    p[3] = 255;
            }
        }
        jpeg_finish_decompress(&info);
        if (source.ended) {
            setError("The JPEG data end before the picture is complete");
            result = false;
        } else {
            finishBitmap(bitmap);
        }
    }
    std::free(row);
    jpeg_destroy_decompress(&info);
    return result;
}

bool JpegFileHandler::writeBitmap(UDIBitmap* bitmap, FStream* stream)
{
    if (!bitmap || !stream || bitmap->getDepth() < 24 || !bitmap->getBits())
        return false;
    const uint32_t width = static_cast<uint32_t>(bitmap->getWidth());
    const uint32_t height = static_cast<uint32_t>(bitmap->getHeight());
    const uint8_t* bits = bitmap->getBits();
    const size_t stride = static_cast<size_t>(bitmap->getRowBytes());
    const size_t step = static_cast<size_t>(bitmap->getDepth() / 8);
    const int quality = quality_->getValue();

    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = installErrors(errors, this);
    JOCTET buffer[kBufferSize];
    StreamDestination dest = {};
    dest.stream = stream;
    dest.buffer = buffer;
    dest.base.init_destination = initDestination;
    dest.base.empty_output_buffer = emptyOutput;
    dest.base.term_destination = termDestination;
    JSAMPLE* volatile row = nullptr;
    volatile bool result = true;
    jpeg_create_compress(&info);
    if (setjmp(errors.jump)) {
        result = false;
    } else {
        info.dest = &dest.base;
        info.image_width = width;
        info.image_height = height;
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, quality, TRUE);
        jpeg_start_compress(&info, TRUE);
        row = static_cast<JSAMPLE*>(std::malloc(size_t(width) * 3));
        if (!row)
            ERREXIT1(&info, JERR_OUT_OF_MEMORY, 0);
        JSAMPROW rows[1] = {row};
        while (info.next_scanline < height) {
            const uint8_t* src = bits + (height - 1 - info.next_scanline) * stride;
            for (uint32_t x = 0; x < width; ++x) {
                row[3 * x] = src[x * step + 2];
                row[3 * x + 1] = src[x * step + 1];
                row[3 * x + 2] = src[x * step];
            }
            jpeg_write_scanlines(&info, rows, 1);
        }
        jpeg_finish_compress(&info);
    }
    std::free(row);
    jpeg_destroy_compress(&info);
    return result;
}
