// Mapping points and rectangles through a port's transform and back.
#include "frame/gui/core/utransform2d.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(UTransform2D, 0)

void UTransform2D::apply(int32_t& x, int32_t& y) const
{
    if (scaleX != 1)
        x *= scaleX;
    if (scaleY != 1)
        y *= scaleY;
    x += offsetX;
    y += offsetY;
}

void UTransform2D::apply(UPoint& p) const { apply(p.x, p.y); }

void UTransform2D::apply(URect& r) const
{
    apply(r.left, r.top);
    apply(r.right, r.bottom);
}

void UTransform2D::inverse(UPoint& p) const
{
    p.x -= offsetX;
    p.y -= offsetY;
    if (scaleX != 1 && scaleX != 0)
        p.x /= scaleX;
    if (scaleY != 1 && scaleY != 0)
        p.y /= scaleY;
}

void UTransform2D::inverse(URect& r) const
{
    UPoint a(r.left, r.top), b(r.right, r.bottom);
    inverse(a);
    inverse(b);
    r = URect(a, b);
}
