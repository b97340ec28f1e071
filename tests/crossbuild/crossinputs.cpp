// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

// Writes what every system must treat alike, from a fixed seed: ENTRIES, a million lines for tavrenel-table,
// and ARGUMENTS, a million doubles as the 16 hexadecimal digits of their bits for curvebits.
// Usage: crossinputs ENTRIES ARGUMENTS
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace {

std::mt19937_64 random(2026);

double uniform(double from, double to)
{
    return std::uniform_real_distribution<double>(from, to)(random);
}

int between(int from, int to)
{
    return std::uniform_int_distribution<int>(from, to)(random);
}

std::string printed(const char *format, auto... values)
{
    char text[128];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// The double `steps` places of the last digit away from x.
double stepped(double x, std::int64_t steps)
{
    return std::bit_cast<double>(std::bit_cast<std::int64_t>(x) + steps);
}

std::string randomDigits(int count)
{
    std::string digits;
    for (int i = 0; i < count; ++i)
        digits += static_cast<char>('0' + between(0, 9));
    return digits;
}

// A number in the entry's grammar with any number of digits, a point anywhere and any exponent.
std::string randomDecimal()
{
    std::string text = between(0, 2) == 0 ? "-" : between(0, 1) == 0 ? "+" : "";
    const std::string digits = randomDigits(between(1, 25));
    const auto point = static_cast<std::size_t>(between(0, static_cast<int>(digits.size())));
    text += between(0, 1) == 0 ? digits : digits.substr(0, point) + "." + digits.substr(point);
    if (between(0, 1) == 0)
        text += printed("e%d", between(-340, 330));
    return text;
}

std::string badEntry()
{
    static const char *const bad[] = {"", " ", "two", "2%", "2,5", "1,000", "0x10", "inf", "-Infinity", "nan",
                                      "1e", "+-2", "1.2.3", ".", "-", "\xe0\x80\xaf", "\xff\xfe", "2\x1b[31m",
                                      ("\xc2\xa0" "2"), "1\t\t2"};
    return bad[between(0, std::size(bad) - 1)];
}

std::string entry(int kind)
{
    switch (kind) {
    case 0: // what people type: whole and decimal percentages
        return printed("%.*f", between(0, 3), uniform(-100, 1000));
    case 1:
        return randomDecimal();
    case 2: { // any double, written with the digits that read back as it
        const double x = std::bit_cast<double>(random());
        return printed("%.17g", x);
    }
    case 3: // the use level near zero
        return printed("%.17g", stepped(-100.0, between(-100000, 100000)));
    case 4: // the level at which the curve is undefined, and around it
        return printed("%.17g", stepped(246.90666721327142, between(-100000, 100000)));
    case 5: // huge negatives, where the exponential overflows
        return printed("-%.*fe%d", between(0, 6), uniform(1, 10), between(3, 308));
    case 6: // exponents and blanks
        return printed(" %de%d\t", between(-99999, 99999), between(-5, 5));
    case 7:
        return badEntry();
    case 8: { // up to 16 digits times a power of ten that a double holds: one rounding, not two as with x87
        const auto digits = static_cast<unsigned long long>(random() >> between(11, 40));
        return printed("%llue%d", digits, between(-22, 37));
    }
    default: // a line ending in "\r", as from a file written on Windows
        return printed("%.*f\r", between(0, 2), uniform(-100, 400));
    }
}

double argument(int kind)
{
    switch (kind) {
    case 0:
        return std::bit_cast<double>(random());
    case 1: // use levels for entries from -100 to 1000
        return 51.1 * (1 + uniform(-100, 1000) / 100);
    case 2: // around the zero of the curve's exponent term
        return stepped(177.2693069459817, between(-200000, 200000));
    case 3: // the exponents of the curve
        return uniform(-1.3, 0.6);
    default:
        return uniform(-746, 710);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("Usage: crossinputs ENTRIES ARGUMENTS\n", stderr);
        return 2;
    }
    std::FILE *entries = std::fopen(argv[1], "wb");
    std::FILE *arguments = std::fopen(argv[2], "wb");
    if (!entries || !arguments) {
        std::perror("crossinputs");
        return 1;
    }
    constexpr int lines = 1'000'000;
    for (int i = 0; i < lines; ++i) {
        const std::string text = entry(i % 10);
        std::fwrite(text.data(), 1, text.size(), entries);
        std::fputc('\n', entries);
        std::fprintf(arguments, "%016llx\n",
                     static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(argument(i % 5))));
    }
    return std::fclose(entries) == 0 && std::fclose(arguments) == 0 ? 0 : 1;
}
