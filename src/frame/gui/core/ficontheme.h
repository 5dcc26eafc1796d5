// Small icons from the desktop's icon theme (the freedesktop icon theme folders), as bitmaps.
#pragma once

class UBitmap;

namespace ficontheme {

// A new 16-pixel bitmap of the named icon (the caller releases it), looked up in the icon folders of
// $XDG_DATA_HOME and $XDG_DATA_DIRS, theme Adwaita then hicolor; null when no theme has it.
UBitmap* load(const char* name);

} // namespace ficontheme
