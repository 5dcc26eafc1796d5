// platform::DrawSurface: a picture of 32-bit pixels held in memory, with a drawing context (clip
// rectangle, pen, brush, font, text and raster state) and the aliased drawing the GUI core relies on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace platform {

// Rectangles of pixels: right and bottom exclusive.
struct PixelRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool isEmpty() const { return left >= right || top >= bottom; }
    PixelRect intersected(const PixelRect& o) const;
};

enum class PenStyle { Solid, Dot, Null };
enum class LineCap { Round, Flat };

// Colours here are 0xRRGGBB.
struct DrawPen {
    PenStyle style = PenStyle::Solid;
    int32_t width = 1;
    uint32_t color = 0;
    LineCap cap = LineCap::Round;
};

struct DrawBrush {
    bool null = false;
    uint32_t color = 0xFFFFFF;
};

// A font as text drawing asks for it; the family goes through fontconfig (the Liberation faces
// stand for the common Windows ones).
struct DrawFont {
    std::string family;
    int32_t pixelSize = 12; // the character (em) height
    bool bold = false, italic = false, underline = false, strikeOut = false;
    bool antialias = true;
};

struct TextMetrics {
    int32_t height = 0, ascent = 0, descent = 0, leading = 0;
};

// Raster operations on pen pixels (pen P, destination D).
enum class Rop2 { Copy, Merge /* D|P */, NotXor /* ~(D^P) */, Xor /* D^P */, Not /* ~D */ };
// Raster operations of block copies (source S, destination D).
enum class BlitRop : uint32_t { SrcCopy = 0x00CC0020, SrcInvert = 0x00660046, NotXor = 0x00990066 };

enum class TextAlign { Top, Bottom, Baseline };

// Owned by the object that draws into it (a device, a bitmap); single thread (the main thread).
// A surface is opaque (RGB, 24 of its 32 bits used) unless made with alpha; bitwise raster
// operations work on the pixel words directly, so they give the exact results of bitwise logic.
class DrawSurface {
public:
    DrawSurface(int32_t width, int32_t height, bool withAlpha = false);
    ~DrawSurface();
    DrawSurface(const DrawSurface&) = delete;
    DrawSurface& operator=(const DrawSurface&) = delete;

    bool isValid() const { return data_ != nullptr; }
    int32_t getWidth() const { return width_; }
    int32_t getHeight() const { return height_; }
    bool hasAlpha() const { return withAlpha_; }
    PixelRect getBounds() const { return {0, 0, width_, height_}; }

    // Drawing state, as a device context holds it.
    void setClip(const PixelRect& clip) { clip_ = clip; }
    void resetClip() { clip_ = getBounds(); }
    const PixelRect& getClip() const { return clip_; }
    void setPen(const DrawPen& pen) { pen_ = pen; }
    const DrawPen& getPen() const { return pen_; }
    void setBrush(const DrawBrush& brush) { brush_ = brush; }
    const DrawBrush& getBrush() const { return brush_; }
    void setFont(const DrawFont& font) { font_ = font; }
    const DrawFont& getFont() const { return font_; }
    void setTextColor(uint32_t color) { textColor_ = color; }
    void setBackColor(uint32_t color) { backColor_ = color; }
    void setBackOpaque(bool opaque) { backOpaque_ = opaque; }
    void setRop2(Rop2 rop) { rop2_ = rop; }
    void setTextAlign(TextAlign align) { textAlign_ = align; }

    // Lines leave out their end pixel; the current position becomes the end.
    void moveTo(int32_t x, int32_t y);
    void lineTo(int32_t x, int32_t y);
    // Points as x, y pairs.
    void polyline(const int32_t* xy, int32_t points);
    // Filled with the brush (even-odd), outlined with the pen.
    void polygon(const int32_t* xy, int32_t points);
    void fillRect(const PixelRect& r, uint32_t color);
    void roundRect(const PixelRect& r, int32_t cornerWidth, int32_t cornerHeight);
    void ellipse(const PixelRect& r);
    // The whole outline of the inscribed ellipse.
    void arc(const PixelRect& r);
    void invertRect(const PixelRect& r);
    void setPixel(int32_t x, int32_t y, uint32_t color);
    uint32_t getPixel(int32_t x, int32_t y) const; // 0xRRGGBB (alpha in the top byte with alpha)

    // Text with the font, text colour and background mode; y is taken per the text alignment.
    void textOut(int32_t x, int32_t y, const char* text);
    int32_t textWidth(const char* text);
    TextMetrics textMetrics();

    // Block copies from another surface (or this one), clipped to this surface's clip and the extra
    // clip when given.
    void bitBlt(const PixelRect& dest, const DrawSurface& source, int32_t sx, int32_t sy, BlitRop rop,
                const PixelRect* extraClip = nullptr);
    void stretchBlt(const PixelRect& dest, const DrawSurface& source, const PixelRect& src);
    void transparentBlt(const PixelRect& dest, const DrawSurface& source, const PixelRect& src,
                        uint32_t transparent);
    // Source over with a constant alpha; with perPixelAlpha the source is premultiplied ARGB.
    void alphaBlend(const PixelRect& dest, const DrawSurface& source, const PixelRect& src, uint8_t alpha,
                    bool perPixelAlpha);
    // Moves the pixels of r by (dx, dy) inside r; answers the uncovered part's bounding rectangles.
    std::vector<PixelRect> scroll(const PixelRect& r, int32_t dx, int32_t dy);

    // Device-independent pixel rows: 24 or 32 bits per pixel, bytes blue, green, red (, alpha).
    void putBits(const PixelRect& dest, const uint8_t* bits, int32_t width, int32_t height, int32_t rowBytes,
                 int32_t bitsPerPixel, bool bottomUp, int32_t sx, int32_t sy);
    void getBits(const PixelRect& src, uint8_t* bits, int32_t width, int32_t height, int32_t rowBytes,
                 int32_t bitsPerPixel, bool bottomUp, int32_t dx, int32_t dy) const;

    bool writePng(const std::string& path) const;
    // Whether a system alpha blend is present: ours always is.
    static bool hasAlphaBlend() { return true; }

private:
    uint32_t* row(int32_t y) const { return reinterpret_cast<uint32_t*>(data_ + static_cast<size_t>(y) * stride_); }
    bool inClip(int32_t x, int32_t y) const
    {
        return x >= clip_.left && x < clip_.right && y >= clip_.top && y < clip_.bottom;
    }
    PixelRect drawableClip() const { return clip_.intersected(getBounds()); }
    void plot(int32_t x, int32_t y, uint32_t color, Rop2 rop);
    void thinLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // Runs a path built by `build` through cairo (aliased) into a mask and combines the covered
    // pixels with the colour through the raster operation.
    template <class Build>
    void paintPath(Build build, bool stroke, double lineWidth, LineCap cap, uint32_t color, Rop2 rop);
    cairo_t* textContext();

    cairo_surface_t* surface_ = nullptr;
    unsigned char* data_ = nullptr;
    int32_t width_ = 0, height_ = 0, stride_ = 0;
    bool withAlpha_ = false;

    PixelRect clip_;
    DrawPen pen_;
    DrawBrush brush_;
    DrawFont font_;
    uint32_t textColor_ = 0, backColor_ = 0xFFFFFF;
    bool backOpaque_ = true;
    Rop2 rop2_ = Rop2::Copy;
    TextAlign textAlign_ = TextAlign::Top;
    int32_t posX_ = 0, posY_ = 0;
};

} // namespace platform
