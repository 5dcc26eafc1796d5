// The digital filter's set-up, frequency response and block filtering.
#include "engine/curves/mdigitalfilter.h"

#include <algorithm>
#include <cmath>

MDigitalFilter::MDigitalFilter(int32_t numeratorOrder, int32_t denominatorOrder)
{
    setOrders(numeratorOrder, denominatorOrder);
}

MDigitalFilter::MDigitalFilter(int32_t kind, double f1, double f2, double sampleRate, int32_t length)
    : sampleRate(sampleRate), kind(kind)
{
    if (kind == 6) {
        structure = kFir;
        windowedSincDesign(f2 / sampleRate, 0.5, std::max(length, 1));
    } else {
        allocate(3);
        biquadDesign(f1, f2);
    }
}

MDigitalFilter::~MDigitalFilter() = default;

void MDigitalFilter::setOrders(int32_t newNumeratorOrder, int32_t newDenominatorOrder)
{
    numeratorOrder = std::max(newNumeratorOrder, 0);
    denominatorOrder = std::max(newDenominatorOrder, 0);
    length = numeratorOrder + 1;
    // Defined from the start: a pass-through until a design writes the coefficients.
    numerator.assign(size_t(numeratorOrder) + 1, 0.0);
    denominator.assign(size_t(denominatorOrder) + 1, 0.0);
    numerator[0] = 1.0;
    denominator[0] = 1.0;
    inputHistory.clear();
    outputHistory.clear();
}

void MDigitalFilter::allocate(int32_t count)
{
    count = std::max(count, 1);
    setOrders(count - 1, count - 1);
    inputHistory.assign(size_t(count), 0.0f);
    outputHistory.assign(size_t(count) - 1, 0.0f);
}

void MDigitalFilter::setNumerator(const double* values)
{
    if (values)
        std::copy(values, values + numeratorOrder + 1, numerator.begin());
}

void MDigitalFilter::setDenominator(const double* values)
{
    if (values)
        std::copy(values, values + denominatorOrder + 1, denominator.begin());
}

void MDigitalFilter::loadHistoryMirrored(const float* values)
{
    if (!values)
        return;
    const int32_t n = length;
    const int32_t m = n / 2;
    inputHistory.resize(size_t(n), 0.0f);
    for (int32_t i = 0; i < m; ++i) {
        inputHistory[size_t(i)] = values[m - i];
        inputHistory[size_t(m + i)] = values[i];
    }
    inputHistory[size_t(n - 1)] = values[m];
}

void MDigitalFilter::getResponse(MComplex* output, double fLow, double fHigh, int32_t count, double* minimum,
                                 double* maximum) const
{
    double low = 3.4028234663852886e38;
    double high = -3.4028234663852886e38;
    for (int32_t i = 0; i < count; ++i) {
        const double f = count > 1 ? fLow + (double(i) / double(count - 1)) * (fHigh - fLow) : fLow;
        const MComplex z(std::cos(2.0 * M_PI * f), std::sin(2.0 * M_PI * f));
        MComplex n;
        for (int32_t k = numeratorOrder; k >= 0; --k)
            n = n * z + MComplex(numerator[size_t(k)], 0.0);
        MComplex d;
        for (int32_t k = denominatorOrder; k >= 0; --k)
            d = d * z + MComplex(-denominator[size_t(k)], 0.0);
        output[i] = n / d;
        const double magnitude = std::hypot(output[i].re, output[i].im);
        high = std::max(high, magnitude);
        low = std::min(low, magnitude);
    }
    if (minimum)
        *minimum = low;
    if (maximum)
        *maximum = high;
}

bool MDigitalFilter::process(float* samples, int32_t count)
{
    if (structure == kFir)
        return processFir(samples, count);
    if (structure == kIir)
        return processIir(samples, count);
    return false;
}

bool MDigitalFilter::processFir(float* samples, int32_t count)
{
    const int32_t n = length;
    if (!samples || count < n)
        return samples != nullptr; // nothing lies far enough from both edges
    inputHistory.assign(samples, samples + n);
    const int32_t half = n / 2;
    for (int32_t i = half; i <= count - half - 1; ++i) {
        double sum = 0.0;
        for (int32_t j = 0; j < n; ++j)
            sum += numerator[size_t(j)] * inputHistory[size_t(j)];
        const int32_t next = i - half + n; // the sample that enters the window for i + 1
        if (next < count) {
            std::copy(inputHistory.begin() + 1, inputHistory.end(), inputHistory.begin());
            inputHistory[size_t(n - 1)] = samples[next];
        }
        samples[i] = float(sum);
    }
    return true;
}

bool MDigitalFilter::processIir(float* samples, int32_t count)
{
    if (!samples || denominator[0] == 0.0)
        return false;
    const int32_t n = length;
    if (count < n)
        return true;
    inputHistory.assign(samples, samples + n);
    outputHistory.assign(size_t(denominatorOrder), 0.0f);
    for (int32_t i = n - 1; i < count; ++i) {
        // Entry n − 1 is the newest input and meets b0; output history entry 0 is the newest output.
        double sum = 0.0;
        for (int32_t j = 0; j <= numeratorOrder && j < n; ++j)
            sum += double(inputHistory[size_t(n - 1 - j)]) * numerator[size_t(j)];
        for (int32_t j = 0; j < denominatorOrder; ++j)
            sum -= double(outputHistory[size_t(j)]) * denominator[size_t(j) + 1];
        if (i + 1 < count) {
            std::copy(inputHistory.begin() + 1, inputHistory.end(), inputHistory.begin());
            inputHistory[size_t(n - 1)] = samples[i + 1];
        }
        const float out = float(sum / denominator[0]);
        samples[i] = out;
        if (denominatorOrder > 0) {
            std::copy_backward(outputHistory.begin(), outputHistory.end() - 1, outputHistory.end());
            outputHistory[0] = out;
        }
    }
    return true;
}
