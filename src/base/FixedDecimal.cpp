#include "base/FixedDecimal.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace norq::base {

std::size_t WriteFixed(char* out, std::size_t capacity, double v, int decimals) {
    static constexpr std::uint64_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    if (decimals < 0 || decimals > 6 || !std::isfinite(v)) return 0;
    const double magnitude = std::fabs(v);
    if (magnitude >= 2147483648.0) return 0;

    // |v| = mantissa * 2^-shift exactly; the scaled value mantissa * 10^decimals
    // needs at most 53 + 20 bits, so the quotient and remainder are exact.
    std::uint64_t q = 0;
    if (magnitude != 0.0) {
        const auto bits = std::bit_cast<std::uint64_t>(magnitude);
        const auto biased = static_cast<int>(bits >> 52);  // the sign bit is clear
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
        const std::uint64_t mantissa =
            biased == 0 ? fraction : (fraction | (std::uint64_t{1} << 52));
        const int shift = biased == 0 ? 1074 : 1075 - biased;  // > 21, as |v| < 2^31
        const unsigned __int128 scaled =
            static_cast<unsigned __int128>(mantissa) * kPow10[decimals];
        if (shift < 127) {
            const unsigned __int128 one = 1;
            const auto whole = static_cast<std::uint64_t>(scaled >> shift);
            const unsigned __int128 rest = scaled & ((one << shift) - 1);
            const unsigned __int128 half = one << (shift - 1);
            q = whole + ((rest > half || (rest == half && (whole & 1) != 0)) ? 1 : 0);
        }
    }

    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + q % 10);
        q /= 10;
    } while (q != 0 || n <= decimals);  // at least one digit before the point
    const std::size_t length =
        (std::signbit(v) ? 1u : 0u) + static_cast<std::size_t>(n) + (decimals > 0 ? 1u : 0u);
    if (length > capacity) return 0;
    char* p = out;
    if (std::signbit(v)) *p++ = '-';
    for (int i = n - 1; i >= 0; --i) {
        *p++ = digits[i];
        if (i == decimals && decimals > 0) *p++ = '.';
    }
    return length;
}

}  // namespace norq::base
