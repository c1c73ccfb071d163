#include "experiment/fft_plans.h"

#include <fftw3.h>

#include <map>
#include <mutex>
#include <new>
#include <utility>

namespace pelik::experiment {
namespace {

enum class Direction { Forward, Backward };

using PlanKey = std::pair<Direction, int>;

// A batch's runs mostly share a few lengths; a run cut short by --stop-when
// brings another. The plans kept are few, and all go when there are too
// many. Never destroyed, so that no plan outlives the lock at exit.
struct Planner {
    static constexpr std::size_t MostKept = 64;
    std::mutex lock;
    std::map<PlanKey, std::shared_ptr<fftw_plan_s>> kept;
};

Planner& ThePlanner()
{
    static Planner& planner = *new Planner;
    return planner;
}

struct PlanDeleter {
    void operator()(fftw_plan_s* plan) const
    {
        const std::lock_guard lock(ThePlanner().lock);
        fftw_destroy_plan(plan);
    }
};

using SharedPlan = std::shared_ptr<fftw_plan_s>;

// Chosen by the size alone, never by timing; and without the SIMD codelets,
// which FFTW picks by what the processor offers (SSE2, AVX, AVX2): another
// machine would add in another order and round the last bits otherwise.
constexpr unsigned PlanFlags = FFTW_ESTIMATE | FFTW_NO_SIMD;

// Planned on arrays of its own, which the new-array execute functions then
// replace: any arrays from fftw_malloc have the alignment planned for.
// Called with the planner's lock held.
SharedPlan MakePlan(Direction direction, int n)
{
    RealBuffer real(static_cast<std::size_t>(n));
    ComplexBuffer complex(static_cast<std::size_t>(n / 2 + 1));
    auto* const coefficients = reinterpret_cast<fftw_complex*>(complex.data());
    fftw_plan plan = direction == Direction::Forward
                         ? fftw_plan_dft_r2c_1d(n, real.data(), coefficients, PlanFlags)
                         : fftw_plan_dft_c2r_1d(n, coefficients, real.data(), PlanFlags);
    if (plan == nullptr) throw std::bad_alloc();
    return SharedPlan(plan, PlanDeleter{});
}

SharedPlan PlanFor(Direction direction, int n)
{
    Planner& planner = ThePlanner();
    // Let go after the lock is released, since the deleters take it.
    std::map<PlanKey, SharedPlan> dropped;
    const std::lock_guard lock(planner.lock);
    const auto found = planner.kept.find({direction, n});
    if (found != planner.kept.end()) return found->second;
    if (planner.kept.size() >= Planner::MostKept) dropped.swap(planner.kept);
    SharedPlan plan = MakePlan(direction, n);
    planner.kept.emplace(PlanKey{direction, n}, plan);
    return plan;
}

}  // namespace

template <class Value>
FftBuffer<Value>::FftBuffer(std::size_t size)
    : data_(static_cast<Value*>(fftw_malloc(sizeof(Value) * std::max<std::size_t>(size, 1)))), size_(size)
{
    if (data_ == nullptr) throw std::bad_alloc();
}

template <class Value>
FftBuffer<Value>::~FftBuffer()
{
    fftw_free(data_);
}

template class FftBuffer<double>;
template class FftBuffer<std::complex<double>>;

void ForwardTransform(RealBuffer& series, ComplexBuffer& coefficients)
{
    const SharedPlan plan = PlanFor(Direction::Forward, static_cast<int>(series.size()));
    fftw_execute_dft_r2c(plan.get(), series.data(), reinterpret_cast<fftw_complex*>(coefficients.data()));
}

void BackwardTransform(ComplexBuffer& coefficients, RealBuffer& series)
{
    const SharedPlan plan = PlanFor(Direction::Backward, static_cast<int>(series.size()));
    fftw_execute_dft_c2r(plan.get(), reinterpret_cast<fftw_complex*>(coefficients.data()), series.data());
}

std::size_t SmoothSize(std::size_t n)
{
    for (std::size_t size = std::max<std::size_t>(n, 1);; ++size) {
        std::size_t rest = size;
        for (const std::size_t prime : {2, 3, 5, 7}) {
            while (rest % prime == 0) rest /= prime;
        }
        if (rest == 1) return size;
    }
}

}  // namespace pelik::experiment
