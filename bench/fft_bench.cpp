// The real FFTs against FFTW3's single-precision real transform, and the Hartley transform against
// FFTW3's own Hartley transform (FFTW_DHT), from 2^8 to 2^19 points. Each iteration times a round of
// our transforms and a round of FFTW's in turn, on the same input with the same copy, so both see the
// same machine; "ratio" is the median over the iterations of our time over FFTW's. The "ours" runs
// use the best instruction set of the processor, the "sse2" runs the x86-64 baseline.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <type_traits>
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

// FFTW's plan for the transform that does the same work as ours: the Hartley transform for the
// Hartley transform, the real-to-complex transform for the real FFTs.
class FftwPeer {
public:
    FftwPeer(int n, bool hartley) : in_(fftwf_alloc_real(size_t(n))), out_(fftwf_alloc_real(size_t(n + 2)))
    {
        plan_ = hartley ? fftwf_plan_r2r_1d(n, in_, out_, FFTW_DHT, FFTW_MEASURE)
                        : fftwf_plan_dft_r2c_1d(n, in_, reinterpret_cast<fftwf_complex*>(out_), FFTW_MEASURE);
    }
    ~FftwPeer()
    {
        fftwf_destroy_plan(plan_);
        fftwf_free(in_);
        fftwf_free(out_);
    }
    void run(const std::vector<float>& input)
    {
        std::copy(input.begin(), input.end(), in_); // both sides pay for the same copy
        fftwf_execute(plan_);
        benchmark::DoNotOptimize(out_);
    }

private:
    float* in_;
    float* out_;
    fftwf_plan plan_;
};

template <class Clock = std::chrono::steady_clock, class Work>
double nanosecondsPer(int rounds, Work&& work)
{
    const auto start = Clock::now();
    for (int i = 0; i < rounds; ++i)
        work();
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / rounds;
}

// One of our transforms and its FFTW peer, timed in turn in every iteration.
template <class Transform>
void measure(benchmark::State& state)
{
    const int n = int(state.range(0));
    Transform transform;
    FftwPeer peer(n, std::is_same_v<Transform, MHartleyTransform>);
    const auto input = noise(n);
    std::vector<float> data = input;
    const auto ours = [&] {
        std::copy(input.begin(), input.end(), data.begin());
        transform.transform(true, data.data(), data.data(), n);
        benchmark::DoNotOptimize(data.data());
    };
    const auto theirs = [&] { peer.run(input); };
    ours();
    theirs(); // tables and caches warm on both sides
    const int rounds = std::max(4, (1 << 18) / n);
    std::vector<double> ratios, oursNs, theirsNs;
    for (auto _ : state) {
        const double a = nanosecondsPer(rounds, ours);
        const double b = nanosecondsPer(rounds, theirs);
        state.SetIterationTime(a * rounds * 1e-9);
        oursNs.push_back(a);
        theirsNs.push_back(b);
        ratios.push_back(a / b);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["ns"] = median(oursNs);
    state.counters["fftw_ns"] = median(theirsNs);
    state.counters["ratio"] = median(ratios);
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

} // namespace

#define FFT_SIZES RangeMultiplier(2)->Range(1 << 8, 1 << 19)->UseManualTime()->MinTime(0.2)
BENCHMARK(ours<MTableRealFFT>)->FFT_SIZES;
BENCHMARK(ours<MRealFFT>)->FFT_SIZES;
BENCHMARK(ours<MHartleyTransform>)->FFT_SIZES;
BENCHMARK(sse2<MTableRealFFT>)->FFT_SIZES;
BENCHMARK(sse2<MRealFFT>)->FFT_SIZES;
BENCHMARK(sse2<MHartleyTransform>)->FFT_SIZES;
