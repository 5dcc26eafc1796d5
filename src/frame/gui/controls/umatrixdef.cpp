// The defaults of the matrix content: nothing drawn, nothing edited, every cell selectable.
#include "frame/gui/controls/umatrixdef.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(UMatrixDef, 0)

bool UMatrixDef::drawCell(UDrawPort&, const URect&, int32_t, int32_t) { return true; }
bool UMatrixDef::editCell(const URect&, int32_t, int32_t, bool) { return false; }
bool UMatrixDef::canSelectCell(int32_t, int32_t) { return true; }
bool UMatrixDef::selectRow(int32_t) { return true; }
bool UMatrixDef::deselectRow(int32_t) { return true; }
bool UMatrixDef::isRowSelected(int32_t) { return true; }
bool UMatrixDef::prepare() { return true; }
bool UMatrixDef::refresh() { return true; }
bool UMatrixDef::canAcceptDrop(UDragPack*, int32_t, int32_t) { return false; }
bool UMatrixDef::drop(UDragPack*, int32_t, int32_t) { return false; }
bool UMatrixDef::handleKey(UKeyCode) { return false; }
bool UMatrixDef::onMouseOver(int32_t, int32_t) { return false; }
const char* UMatrixDef::getRowText(int32_t) { return nullptr; }
void UMatrixDef::beginRows() {}
void UMatrixDef::nextRow() {}
void UMatrixDef::endRows() {}
