// MComplex: the double-precision complex value of the filter responses.
#pragma once

// A plain value, copied freely.
struct MComplex {
    double re = 0.0;
    double im = 0.0;

    MComplex() = default;
    MComplex(double re, double im) : re(re), im(im) {}

    MComplex operator+(const MComplex& b) const { return {re + b.re, im + b.im}; }
    MComplex operator*(const MComplex& b) const { return {re * b.re - im * b.im, re * b.im + im * b.re}; }
    // A zero divisor gives the largest single-precision value in both parts, so a curve drawn from
    // the response stays finite.
    MComplex operator/(const MComplex& b) const
    {
        const double n = b.re * b.re + b.im * b.im;
        if (n == 0.0)
            return {3.4028234663852886e38, 3.4028234663852886e38};
        return {(re * b.re + im * b.im) / n, (im * b.re - re * b.im) / n};
    }
};
