// Reading a PNG file into a 32-bit device-independent bitmap through the PNG support of the drawing
// library, with the picture's size checked before anything is allocated.
#pragma once

#include <cstdint>

class UDIBitmap;

// A new bitmap (one reference for the caller) of the file's pixels, premultiplied, opaque pictures
// with alpha 255; null when the file is missing, is no PNG, or either side exceeds maxSide.
UDIBitmap* readPngPicture(const char* path, int32_t maxSide);
