// USelectAllNoneView: a view laid over a matrix view that adds "Select All" and "Select None" to
// its context menu and carries them out, on the list's selection or on a set of marks of its own.
#pragma once

#include <cstdint>

#include "frame/gui/core/uview.h"

class CmBitSet;
class UMatrixView;

// A view (reference counted, main thread) that its creator adds over the matrix view; neither the
// matrix view nor the bit set is owned.
class USelectAllNoneView : public UView {
    OX_CLASS(USelectAllNoneView, UView)
public:
    static constexpr int32_t kSelectAll = 0;
    static constexpr int32_t kSelectNone = 1;

    USelectAllNoneView(UMatrixView* target, CmBitSet* bits);

    int32_t handleMessage(FMessage& message) override;

private:
    UMatrixView* target_;
    CmBitSet* bits_;
};
