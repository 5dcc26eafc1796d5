// Small numeric helpers of the curves and of many other subsystems: rounding, decibels, the
// nearer of two values, tolerant comparison and the line through two points.
#pragma once

#include <cstdint>

double roundToNearest(double x);
float roundToNearest(float x);
// −1000 dB for a gain of 0 or less.
double gainToDb(double gain);
double dbToGain(double db);
// a when it is at least as near to target as b (a tie gives a), else b.
double nearerOf(double a, double b, double target);
int32_t nearerOf(int32_t a, int32_t b, int32_t target);
int64_t nearerOf(int64_t a, int64_t b, int64_t target);
bool isNearlyEqual(double a, double b, double tolerance);
// The line y = slope × x + intercept through (x1, y1) and (x2, y2).
void lineThrough(double x1, double y1, double x2, double y2, double& slope, double& intercept);
