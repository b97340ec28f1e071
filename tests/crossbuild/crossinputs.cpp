// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

// Writes what every system must treat alike, from a fixed seed: ENTRIES, a million lines for tavrenel-table,
// and ARGUMENTS, a million doubles as the 16 hexadecimal digits of their bits for curvebits. Built for each
// target and run there, it writes the same bytes on every one: the standard fixes every output of the engine,
// std::mt19937_64, but leaves its distributions' algorithms to each library, so the numbers are drawn from
// the engine's raw output here, one draw a statement, since C++ leaves the order of a call's arguments and of
// an operator's operands to the compiler; doubles are written as the program writes them, integers with
// std::to_chars.
// Usage: crossinputs ENTRIES ARGUMENTS
#include "bitcast.h"
#include "decimaltext.h"
#include "hexbits.h"
#include "strictarithmetic.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>

namespace {

std::mt19937_64 engine(2026);

// A double from [0, 1): the raw number's top 53 bits, scaled exactly.
double unitInterval()
{
    return static_cast<double>(engine() >> 11) * 0x1p-53;
}

double uniform(double from, double to)
{
    return from + (to - from) * unitInterval();
}

// An integer from [from, to], each as likely as the others: the remainder of a raw number by the size of the
// range, drawing again while the raw number lies in the last, incomplete run of 2^64 mod size values.
long long between(long long from, long long to)
{
    const auto size = static_cast<std::uint64_t>(to - from) + 1;
    const std::uint64_t incomplete = (0 - size) % size; // 2^64 mod size
    std::uint64_t raw;
    do
        raw = engine();
    while (raw < incomplete);
    return from + static_cast<long long>(raw % size);
}

std::string integerText(long long value)
{
    char text[24];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// units / 10^decimals, written with exactly that many decimals: "-0.05" for -5 and 2.
std::string fixedPoint(long long units, int decimals)
{
    const std::string digits = integerText(units < 0 ? -units : units);
    const auto fraction = static_cast<std::size_t>(decimals);
    std::string text = units < 0 ? "-" : "";
    if (digits.size() <= fraction) {
        text += "0.";
        text.append(fraction - digits.size(), '0');
        return text += digits;
    }
    text.append(digits, 0, digits.size() - fraction);
    if (fraction > 0) {
        text += '.';
        text.append(digits, digits.size() - fraction);
    }
    return text;
}

long long powerOfTen(int exponent)
{
    long long power = 1;
    while (exponent-- > 0)
        power *= 10;
    return power;
}

// A number from [from, to] with 0 to maxDecimals decimals, as people type it.
std::string typedNumber(int from, int to, int maxDecimals)
{
    const auto decimals = static_cast<int>(between(0, maxDecimals));
    const long long scale = powerOfTen(decimals);
    return fixedPoint(between(from * scale, to * scale), decimals);
}

// The double `steps` places of the last digit away from x.
double stepped(double x, std::int64_t steps)
{
    return portable::bit_cast<double>(portable::bit_cast<std::int64_t>(x) + steps);
}

std::string randomDigits(long long count)
{
    std::string digits;
    for (long long i = 0; i < count; ++i)
        digits += static_cast<char>('0' + between(0, 9));
    return digits;
}

// A number in the entry's grammar with any number of digits, a point anywhere and any exponent.
std::string randomDecimal()
{
    std::string text = between(0, 2) == 0 ? "-" : between(0, 1) == 0 ? "+" : "";
    const std::string digits = randomDigits(between(1, 25));
    const auto point = static_cast<std::size_t>(between(0, static_cast<long long>(digits.size())));
    text += between(0, 1) == 0 ? digits : digits.substr(0, point) + "." + digits.substr(point);
    if (between(0, 1) == 0) {
        text += 'e';
        text += integerText(between(-340, 330));
    }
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
        return typedNumber(-100, 1000, 3);
    case 1:
        return randomDecimal();
    case 2: // any double, written with the digits that read back as it
        return valueText(portable::bit_cast<double>(engine()));
    case 3: // the use level near zero
        return valueText(stepped(-100.0, between(-100000, 100000)));
    case 4: // the level at which the curve is undefined, and around it
        return valueText(stepped(246.90666721327142, between(-100000, 100000)));
    case 5: { // huge negatives, where the exponential overflows
        const auto decimals = static_cast<int>(between(0, 6));
        const long long scale = powerOfTen(decimals);
        const std::string significand = fixedPoint(between(scale, 10 * scale - 1), decimals);
        return "-" + significand + "e" + integerText(between(3, 308));
    }
    case 6: { // exponents and blanks
        const std::string significand = integerText(between(-99999, 99999));
        return " " + significand + "e" + integerText(between(-5, 5)) + "\t";
    }
    case 7:
        return badEntry();
    case 8: { // up to 16 digits times a power of ten that a double holds: one rounding, not two as with x87
        const auto shift = between(11, 40);
        const auto digits = static_cast<long long>(engine() >> shift);
        return integerText(digits) + "e" + integerText(between(-22, 37));
    }
    default: // a line ending in "\r", as from a file written on Windows
        return typedNumber(-100, 400, 2) + "\r";
    }
}

double argument(int kind)
{
    switch (kind) {
    case 0:
        return portable::bit_cast<double>(engine());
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
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text = entry(i % 10);
        text += '\n';
        std::fwrite(text.data(), 1, text.size(), entries);
        text.clear();
        appendHexBits(text, portable::bit_cast<std::uint64_t>(argument(i % 5)));
        text += '\n';
        std::fwrite(text.data(), 1, text.size(), arguments);
    }
    return std::fclose(entries) == 0 && std::fclose(arguments) == 0 ? 0 : 1;
}
