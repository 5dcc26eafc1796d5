// The program's icon for the desktop: the pictures "bitmaps/program-icon-<size>.png" of the program's
// resources in the layout window systems take for a window's icon.
#pragma once

#include <cstdint>
#include <vector>

// Each picture found as its width, its height and its pixels row by row as 0xAARRGGBB (not
// premultiplied), smallest first; empty when the resources hold none.
std::vector<uint32_t> readProgramIcon();
