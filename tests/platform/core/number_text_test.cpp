#include "platform/core/number_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace platform {
namespace {

// The browser build's own forms must give exactly what the standard library gives here.
template <typename T>
std::string StandardText(T value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc{} ? std::string(buffer, end) : std::string("error");
}

template <typename T>
std::string PortableText(T value) {
    char buffer[64];
    const auto [end, ec] = PortableToChars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc{} ? std::string(buffer, end) : std::string("error");
}

TEST(NumberText, ShortestTextMatchesTheStandardLibrary) {
    const std::vector<double> values = {0.0,
                                        -0.0,
                                        1.0,
                                        -1.0,
                                        0.5,
                                        0.1,
                                        1.0 / 3.0,
                                        100.0,
                                        1e5,
                                        123456789.0,
                                        1e16,
                                        1e17,
                                        1e21,
                                        1e-4,
                                        1e-5,
                                        0.00012,
                                        2.5e-7,
                                        1e300,
                                        5e-324,
                                        16.666666666666668,
                                        0.016666666666666666,
                                        std::numeric_limits<double>::max(),
                                        std::numeric_limits<double>::infinity(),
                                        -std::numeric_limits<double>::infinity()};
    for (double value : values) EXPECT_EQ(PortableText(value), StandardText(value)) << value;
    for (float value : {0.0f, 1.0f, 0.1f, 60.0f, 1.0f / 60.0f, 3.4e38f, 1e-45f, 123.456f, 1e7f, 1e-4f})
        EXPECT_EQ(PortableText(value), StandardText(value)) << value;

    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 2000; ++i) {
        const double value = mantissa(random) * std::pow(10.0, exponent(random));
        ASSERT_EQ(PortableText(value), StandardText(value)) << value;
        const auto single = static_cast<float>(value);
        ASSERT_EQ(PortableText(single), StandardText(single)) << single;
    }
}

TEST(NumberText, ReadingMatchesTheStandardLibrary) {
    const std::vector<std::string> texts = {"0",
                                            "-0",
                                            "1.5",
                                            "-2.25",
                                            ".5",
                                            "5.",
                                            "1e3",
                                            "1E-3",
                                            "2.5e+2",
                                            "1e",
                                            "1e+",
                                            "+1",
                                            " 1",
                                            "",
                                            "-",
                                            ".",
                                            "0x10",
                                            "inf",
                                            "-Infinity",
                                            "nan",
                                            "1.5x",
                                            "12abc",
                                            "1e400",
                                            "0.016666666666666666",
                                            "3.4028235e38",
                                            "1e39"};
    for (const std::string& text : texts) {
        double standard = -7.0;
        double portable = -7.0;
        const char* first = text.data();
        const char* last = text.data() + text.size();
        const auto expected = std::from_chars(first, last, standard);
        const auto got = PortableFromChars(first, last, portable);
        EXPECT_EQ(got.ec, expected.ec) << "'" << text << "'";
        EXPECT_EQ(got.ptr - first, expected.ptr - first) << "'" << text << "'";
        if (expected.ec == std::errc{} && !std::isnan(standard)) {
            EXPECT_EQ(portable, standard) << text;
        }

        float standardSingle = -7.0f;
        float portableSingle = -7.0f;
        const auto expectedSingle = std::from_chars(first, last, standardSingle);
        const auto gotSingle = PortableFromChars(first, last, portableSingle);
        EXPECT_EQ(gotSingle.ec, expectedSingle.ec) << "'" << text << "' as float";
        if (expectedSingle.ec == std::errc{} && !std::isnan(standardSingle)) {
            EXPECT_EQ(portableSingle, standardSingle) << text;
        }
    }
}

TEST(NumberText, ASmallBufferIsRefusedNotOverrun) {
    char buffer[3] = {'x', 'x', 'x'};
    const auto [end, ec] = PortableToChars(buffer, buffer + 2, 0.125);
    EXPECT_EQ(ec, std::errc::value_too_large);
    EXPECT_EQ(buffer[2], 'x');
    (void)end;
}

}  // namespace
}  // namespace platform
