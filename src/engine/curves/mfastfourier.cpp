// The shared FFT tables (one set per size for the whole process) and the choice of the kernels for
// the processor at hand.
#include "engine/curves/mfastfourier.h"

#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/curves/mfourierkernels.h"

namespace mfft {
namespace {

const double kTwoPi = 6.283185307179586;

struct StoredPlan {
    Plan plan;
    std::vector<float> tables;
};

// Plans are published through atomics once complete, so readers never lock; building takes the mutex
// so that two threads asking for a new size at once build it only once.
struct Registry {
    std::mutex building;
    std::array<std::atomic<const Plan*>, kMaxLog2 + 1> ready{};
    std::array<std::unique_ptr<StoredPlan>, kMaxLog2 + 1> owned;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

// cos and sin of 2π t / period in double precision, exact at the quarter turns.
void unitCircle(int64_t t, int64_t period, double* c, double* s)
{
    t %= period;
    if (4 * t == period) {
        *c = 0.0;
        *s = 1.0;
        return;
    }
    if (2 * t == period) {
        *c = -1.0;
        *s = 0.0;
        return;
    }
    const double angle = kTwoPi * double(t) / double(period);
    *c = std::cos(angle);
    *s = std::sin(angle);
}

std::unique_ptr<StoredPlan> build(uint32_t log2n)
{
    auto stored = std::make_unique<StoredPlan>();
    const int32_t n = int32_t(1) << log2n;
    const int32_t quarter = n / 4;
    const size_t twiddleFloats = 2 * size_t(quarter);
    stored->tables.resize(3 * twiddleFloats + 2 * (size_t(n / 2) + 1));
    float* w[3] = {stored->tables.data(), stored->tables.data() + twiddleFloats,
                   stored->tables.data() + 2 * twiddleFloats};
    float* split = stored->tables.data() + 3 * twiddleFloats;
    for (int32_t p = 0; p < quarter; ++p)
        for (int32_t m = 1; m <= 3; ++m) {
            double c, s;
            unitCircle(int64_t(m) * p, n, &c, &s);
            w[m - 1][2 * p] = float(c);
            w[m - 1][2 * p + 1] = float(-s);
        }
    for (int32_t k = 0; k <= n / 2; ++k) {
        double c, s;
        unitCircle(k, 2 * int64_t(n), &c, &s);
        split[2 * k] = float(-s);
        split[2 * k + 1] = float(-c);
    }
    stored->plan = Plan{log2n, n, w[0], w[1], w[2], split};
    return stored;
}

const Kernels* bestKernels() { return isSupported(InstructionSet::avx2) ? &kAvx2Kernels : &kSse2Kernels; }

std::atomic<const Kernels*>& activeKernels()
{
    static std::atomic<const Kernels*> active{bestKernels()};
    return active;
}

const Kernels& kernels() { return *activeKernels().load(std::memory_order_relaxed); }

} // namespace

const Plan* planFor(uint32_t log2n)
{
    if (log2n > kMaxLog2)
        return nullptr;
    Registry& plans = registry();
    if (const Plan* plan = plans.ready[log2n].load(std::memory_order_acquire))
        return plan;
    std::lock_guard<std::mutex> lock(plans.building);
    if (!plans.owned[log2n]) {
        plans.owned[log2n] = build(log2n);
        plans.ready[log2n].store(&plans.owned[log2n]->plan, std::memory_order_release);
    }
    return &plans.owned[log2n]->plan;
}

bool isSupported(InstructionSet set)
{
    if (set == InstructionSet::sse2)
        return true;
    __builtin_cpu_init(); // the processor may be asked during static initialisation, before libgcc did
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

bool select(InstructionSet set)
{
    if (!isSupported(set))
        return false;
    activeKernels().store(set == InstructionSet::avx2 ? &kAvx2Kernels : &kSse2Kernels);
    return true;
}

InstructionSet selected() { return &kernels() == &kAvx2Kernels ? InstructionSet::avx2 : InstructionSet::sse2; }

void complexTransform(const Plan& plan, const float* in, float* out, float* scratch, bool inverse)
{
    kernels().complexTransform(plan, in, out, scratch, inverse);
}

void realForward(const Plan& plan, float* data, float* scratch, bool positiveKernel)
{
    const Kernels& k = kernels();
    k.complexTransform(plan, data, data, scratch, false);
    k.realSplit(plan, data, false, positiveKernel, 1.0f);
}

void realInverse(const Plan& plan, float* data, float* scratch, bool positiveKernel)
{
    const Kernels& k = kernels();
    k.realSplit(plan, data, true, positiveKernel, float(0.5 / double(plan.n)));
    k.complexTransform(plan, data, data, scratch, true);
}

void hartley(const Plan& plan, const float* in, float* out, float* scratch, float scale)
{
    const Kernels& k = kernels();
    float* spectrum = scratch;
    k.complexTransform(plan, in, spectrum, scratch + 2 * plan.n, false);
    k.realSplit(plan, spectrum, false, false, 1.0f);
    k.hartleyFromPacked(spectrum, out, plan.n, scale);
}

} // namespace mfft
