// The real FFTs against FFTW3's single-precision real transform from 2^8 to 2^19 points; the
// "ratio" counter of each of our runs is its time per transform over FFTW's at the same size. The
// "ours" runs use the best instruction set of the processor, the "sse2" runs the x86-64 baseline.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <vector>

#include "engine/curves/mfastfourier.h"
#include "engine/curves/mhartleytransform.h"
#include "engine/curves/mrealfft.h"
#include "engine/curves/mtablerealfft.h"

namespace {

std::vector<float> noise(int n)
{
    std::mt19937 random(1);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> block(static_cast<size_t>(n));
    for (float& v : block)
        v = value(random);
    return block;
}

// Nanoseconds per FFTW forward transform, measured once per size.
double fftwNanoseconds(int n)
{
    static std::map<int, double> known;
    auto found = known.find(n);
    if (found != known.end())
        return found->second;
    auto input = noise(n);
    auto* in = fftwf_alloc_real(size_t(n));
    auto* out = fftwf_alloc_complex(size_t(n / 2 + 1));
    fftwf_plan plan = fftwf_plan_dft_r2c_1d(n, in, out, FFTW_MEASURE);
    std::copy(input.begin(), input.end(), in);
    const int rounds = std::max(4, (1 << 22) / n);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        std::copy(input.begin(), input.end(), in); // both sides pay for the same copy
        fftwf_execute(plan);
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / rounds;
    fftwf_destroy_plan(plan);
    fftwf_free(in);
    fftwf_free(out);
    known[n] = ns;
    return ns;
}

// One of our transforms timed like FFTW above, with the ratio of the two.
template <class Transform>
void measure(benchmark::State& state)
{
    const int n = int(state.range(0));
    Transform transform;
    const auto input = noise(n);
    std::vector<float> data = input;
    for (auto _ : state) {
        std::copy(input.begin(), input.end(), data.begin());
        transform.transform(true, data.data(), data.data(), n);
        benchmark::DoNotOptimize(data.data());
    }
    const auto start = std::chrono::steady_clock::now();
    const int rounds = std::max(4, (1 << 22) / n);
    for (int i = 0; i < rounds; ++i) {
        std::copy(input.begin(), input.end(), data.begin());
        transform.transform(true, data.data(), data.data(), n);
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / rounds;
    state.counters["ns"] = ns;
    state.counters["fftw_ns"] = fftwNanoseconds(n);
    state.counters["ratio"] = ns / fftwNanoseconds(n);
}

template <class Transform>
void ours(benchmark::State& state)
{
    measure<Transform>(state);
}

// The same with the baseline kernels, for processors without AVX2.
template <class Transform>
void sse2(benchmark::State& state)
{
    const mfft::InstructionSet best = mfft::selected();
    mfft::select(mfft::InstructionSet::sse2);
    measure<Transform>(state);
    mfft::select(best);
}

void fftw(benchmark::State& state)
{
    const int n = int(state.range(0));
    auto* in = fftwf_alloc_real(size_t(n));
    auto* out = fftwf_alloc_complex(size_t(n / 2 + 1));
    fftwf_plan plan = fftwf_plan_dft_r2c_1d(n, in, out, FFTW_MEASURE);
    auto input = noise(n);
    std::copy(input.begin(), input.end(), in);
    for (auto _ : state) {
        std::copy(input.begin(), input.end(), in);
        fftwf_execute(plan);
        benchmark::DoNotOptimize(out);
    }
    fftwf_destroy_plan(plan);
    fftwf_free(in);
    fftwf_free(out);
}

} // namespace

BENCHMARK(fftw)->RangeMultiplier(2)->Range(1 << 8, 1 << 19);
BENCHMARK(ours<MTableRealFFT>)->RangeMultiplier(2)->Range(1 << 8, 1 << 19);
BENCHMARK(ours<MRealFFT>)->RangeMultiplier(2)->Range(1 << 8, 1 << 19);
BENCHMARK(ours<MHartleyTransform>)->RangeMultiplier(2)->Range(1 << 8, 1 << 19);
BENCHMARK(sse2<MTableRealFFT>)->RangeMultiplier(2)->Range(1 << 8, 1 << 19);
BENCHMARK(sse2<MRealFFT>)->RangeMultiplier(2)->Range(1 << 8, 1 << 19);
BENCHMARK(sse2<MHartleyTransform>)->RangeMultiplier(2)->Range(1 << 8, 1 << 19);
