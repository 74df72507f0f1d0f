// A double written with a fixed number of decimals, as std::to_chars with
// std::chars_format::fixed writes it (the exact binary value rounded to the
// nearest, ties to even), without its general-purpose machinery: the decoders'
// JSON and texts write millions of positions, speeds and courses.
#pragma once

#include <cstddef>

namespace norq::base {

// The longest text WriteFixed writes: sign, ten integer digits, point, six decimals.
inline constexpr std::size_t kFixedDecimalMaxLength = 18;

// Writes v with `decimals` (0-6) digits after the point into out and returns
// the length, or 0 when v is not finite, |v| >= 2^31, decimals is out of range
// or the text does not fit; the caller then falls back to std::to_chars.
std::size_t WriteFixed(char* out, std::size_t capacity, double v, int decimals);

}  // namespace norq::base
