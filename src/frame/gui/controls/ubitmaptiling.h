// Repeating a bitmap over an area of a draw port: one row, one column, or rows and columns.
#pragma once

class UDrawPort;
class UBitmap;
class URect;

// Copies are never scaled; the last copy of a row or column is cut at the area's edge, and copies
// that cannot reach the clip rectangle are stepped over. All draw with the plain copy mode.
void drawBitmapTiledX(UDrawPort* port, UBitmap* bitmap, const URect& area, const URect& clip);
void drawBitmapTiledY(UDrawPort* port, UBitmap* bitmap, const URect& area, const URect& clip);
void drawBitmapTiled(UDrawPort* port, UBitmap* bitmap, const URect& area, const URect& clip);
