#pragma once

// FFTW's real transforms, planned once per size and shared by every thread.
// Plans are made with FFTW_ESTIMATE, which chooses by the size alone and
// never times anything, and FFTW_NO_SIMD, so that the code chosen does not
// hang on the processor either: a transform gives the same bits on every
// run and every machine; its arrays come from fftw_malloc, so that every
// transform of a size takes the same aligned code. FFTW's planner is not thread-safe:
// plans are made and destroyed here under one lock, and only executed
// outside it.

#include <complex>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace pelik::experiment {

// Memory fftw_malloc gave, freed with fftw_free.
template <class Value>
class FftBuffer {
public:
    explicit FftBuffer(std::size_t size);
    ~FftBuffer();
    FftBuffer(const FftBuffer&) = delete;
    FftBuffer& operator=(const FftBuffer&) = delete;

    Value* data() { return data_; }
    std::size_t size() const { return size_; }
    Value& operator[](std::size_t k) { return data_[k]; }

private:
    Value* data_;
    std::size_t size_;
};

using RealBuffer = FftBuffer<double>;
using ComplexBuffer = FftBuffer<std::complex<double>>;

// The n / 2 + 1 coefficients of the real series' discrete Fourier
// transform, X_k = sum_t x_t exp(-2 pi i k t / n).
void ForwardTransform(RealBuffer& series, ComplexBuffer& coefficients);

// The real series of n values whose transform the n / 2 + 1 coefficients
// are, times n (FFTW's transforms are not normalised). The coefficients are
// overwritten.
void BackwardTransform(ComplexBuffer& coefficients, RealBuffer& series);

// The least size at or above n whose only prime factors are 2, 3, 5 and 7,
// which FFTW transforms fastest.
std::size_t SmoothSize(std::size_t n);

}  // namespace pelik::experiment
