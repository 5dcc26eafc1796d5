// The window tables: symmetric windows that reach their ends at 0 and N − 1.
#include "engine/curves/mwindowfilter.h"

#include <cmath>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MWindowFilter, 1)

MWindowFilter::MWindowFilter(uint32_t kind, int32_t length) : length(length), kind(kind) { buildTable(length); }

MWindowFilter::~MWindowFilter() = default;

bool MWindowFilter::changeKind(uint32_t newKind)
{
    if (newKind == kind)
        return false;
    kind = newKind;
    buildTable(length);
    return true;
}

bool MWindowFilter::buildTable(int32_t count)
{
    table.assign(count > 0 ? size_t(count) : 0, 1.0f);
    // A single value, and kinds we do not know, stay rectangular: the window has no width to shape.
    if (count < 2 || kind > kBlackmanHarris)
        return true;
    const float c = float(6.283185307179586 / (count - 1));
    const float h = float(count - 1) / 2.0f;
    for (int32_t n = 0; n < count; ++n) {
        const float i = float(n);
        const double a = double(c) * double(i);
        double w = 1.0;
        switch (kind) {
        case kHamming: w = 0.54 - 0.46 * std::cos(a); break;
        case kHann: w = 0.5 - 0.5 * std::cos(a); break;
        case kTriangular: w = 1.0f - std::fabs(i - h) / h; break;
        case kBlackman: w = 0.42 - 0.5 * std::cos(a) + 0.08 * std::cos(2 * a); break;
        case kBlackmanHarris:
            w = 0.35875 - 0.48829 * std::cos(a) + 0.14128 * std::cos(2 * a) - 0.01168 * std::cos(3 * a);
            break;
        default: break;
        }
        table[size_t(n)] = float(w);
    }
    return true;
}

bool MWindowFilter::apply(const float* input, float* output, int32_t count)
{
    if (count <= 0)
        return true;
    if (!input || !output)
        return false;
    if (count != length || table.size() != size_t(count))
        buildTable(count);
    for (int32_t i = 0; i < count; ++i)
        output[i] = input[i] * table[size_t(i)];
    return true;
}
