// WriteFixed against std::to_chars(fixed): the same text for every value the
// decoders write (AIS positions, speeds, courses, rates of turn), for random
// values at every precision, and for the exact ties where rounding rules show.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "base/FixedDecimal.h"

using norq::base::WriteFixed;

namespace {

std::string Reference(double v, int decimals) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return {buf, r.ptr};
}

std::string Fast(double v, int decimals) {
    char buf[norq::base::kFixedDecimalMaxLength];
    const std::size_t n = WriteFixed(buf, sizeof buf, v, decimals);
    return {buf, n};
}

}  // namespace

TEST(FixedDecimal, EveryAisPositionStepWritesAsToChars) {
    // 1/10000 minute steps over several whole degrees, both signs, and the ends.
    for (std::int64_t raw = -108600000; raw <= 108600000; raw += 997) {
        const double degrees = static_cast<double>(raw) / 600000.0;
        ASSERT_EQ(Fast(degrees, 6), Reference(degrees, 6)) << raw;
    }
    for (std::int64_t raw = 30000000; raw < 30600000; ++raw) {
        const double degrees = static_cast<double>(raw) / 600000.0;
        ASSERT_EQ(Fast(degrees, 6), Reference(degrees, 6)) << raw;
    }
}

TEST(FixedDecimal, SpeedsCoursesAndRatesAsFloatsWriteAsToChars) {
    for (int raw = -1300; raw <= 3600; ++raw) {
        const float tenths = static_cast<float>(raw) / 10.0f;
        ASSERT_EQ(Fast(tenths, 1), Reference(tenths, 1)) << raw;
        ASSERT_EQ(Fast(tenths, 0), Reference(tenths, 0)) << raw;
        const float rate = std::copysign(std::pow(raw / 4.733f, 2.0f), static_cast<float>(raw));
        ASSERT_EQ(Fast(rate, 3), Reference(rate, 3)) << raw;
    }
}

TEST(FixedDecimal, RandomValuesAtEveryPrecision) {
    std::mt19937_64 random(20261213);
    std::uniform_real_distribution<double> wide(-2.0e9, 2.0e9);
    std::uniform_real_distribution<double> narrow(-200.0, 200.0);
    std::uniform_real_distribution<double> tiny(-1.0e-5, 1.0e-5);
    for (int i = 0; i < 200000; ++i) {
        const int decimals = i % 7;
        for (double v : {wide(random), narrow(random), tiny(random)}) {
            ASSERT_EQ(Fast(v, decimals), Reference(v, decimals)) << v << " " << decimals;
        }
    }
}

TEST(FixedDecimal, ExactTiesSignsAndLimits) {
    // Ties exactly representable in binary: 0.5, 2.5, 0.125, 0.0625 ...
    for (int k = -40; k <= 40; ++k) {
        for (double step : {0.5, 0.25, 0.125, 0.0625, 0.03125, 1.0 / 1024, 1.0 / 65536}) {
            const double v = k * step;
            for (int decimals = 0; decimals <= 6; ++decimals)
                ASSERT_EQ(Fast(v, decimals), Reference(v, decimals)) << v << " " << decimals;
        }
    }
    EXPECT_EQ(Fast(-0.0, 6), Reference(-0.0, 6));
    EXPECT_EQ(Fast(-1e-9, 3), Reference(-1e-9, 3));
    EXPECT_EQ(Fast(2147483647.75, 1), Reference(2147483647.75, 1));
    EXPECT_EQ(Fast(std::numeric_limits<double>::denorm_min(), 6), "0.000000");

    char buf[norq::base::kFixedDecimalMaxLength];
    EXPECT_EQ(WriteFixed(buf, sizeof buf, 2147483648.0, 0), 0u);  // left to to_chars
    EXPECT_EQ(WriteFixed(buf, sizeof buf, std::nan(""), 1), 0u);
    EXPECT_EQ(WriteFixed(buf, sizeof buf, INFINITY, 1), 0u);
    EXPECT_EQ(WriteFixed(buf, sizeof buf, 1.0, 7), 0u);
    EXPECT_EQ(WriteFixed(buf, 4, 123.5, 1), 0u);  // "123.5" does not fit
    EXPECT_EQ(WriteFixed(buf, 5, 123.5, 1), 5u);
}
