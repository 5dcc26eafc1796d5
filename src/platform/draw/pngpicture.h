// platform::readPngPixels: the pixels of a PNG file as 0xAARRGGBB words, not premultiplied.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// False (and nothing filled) when the file cannot be read as a PNG or is larger than maxSide on a
// side. Any thread.
bool readPngPixels(const std::string& path, int32_t maxSide, int32_t& width, int32_t& height,
                   std::vector<uint32_t>& argb);

} // namespace platform
