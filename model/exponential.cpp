// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "exponential.h"

#include "bitcast.h"
#include "exptable.h"
#include "strictarithmetic.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

// Three paths, in the manner of Ziv. Each computes e^x with a proven bound on its error and returns the
// rounding of its approximation if every value within the bound rounds to the same double; if not, the next
// path, more accurate and slower, takes over. The first two use only double additions and multiplications,
// so they give the same bits wherever doubles are IEEE doubles computed one operation at a time:
// - the first, good to 2^-60.9, decides all but about one argument in 170;
// - the second, good to 2^-68, all but about one in 20,000;
// - the third computes e^x in integer arithmetic to 256 bits, and to twice as many until the rounding is
//   decided. That loop ends for every argument: e^x of a nonzero double is transcendental, so never exactly
//   a midpoint between two doubles. How close it can come is known from Lefevre and Muller's search of the
//   worst cases, whose hardest arguments need far fewer than 256 bits; a tiny x, where e^x is close to
//   1 + x, stays about x^2/2 >= 2^-109 away. So the first round, good to 2^-216, decides, and the loop only
//   makes the result certain without relying on that search.
// Subnormal results, whose rounding the first two do not handle, always take the third. Arguments of
// magnitude 690 and more, whose results lie within about 2^28 of the ends of the normal doubles, skip the
// first.
// The first two paths' budgets below are proven by machine, operation by operation as written here, with these
// constants and this table (model/proof, the test proof; docs/numbers.md says what rests on what).

namespace {

// Both double paths reduce x = k ln2/512 + r with k = round(x 512/ln2) and |r| <= ln2/1024 (1 + 2^-30) <
// 2^-10.49: k stepHigh is exact (|k| < 2^20, and 33 bits), and so is x - k stepHigh (Sterbenz). With
// k = 512 m + j, e^x = 2^m 2^(j/512) e^r, where 2^(j/512) = high + low comes from the table (error below
// 2^-106) and e^r = 1 + r + q(r) with q the Taylor polynomial r^2/2 + ... + r^5/120, whose remainder
// |r|^6/720 e^|r| stays below 2^-72.4. The error bounds below are relative to 2^(j/512) >= 1.
struct Reduction
{
    double kd;     // k, as a double
    std::int64_t k;
    double rh0;    // x - k stepHigh, exact
    const exptable::Power *power;
};

// Adding and subtracting 1.5 * 2^52 rounds a double of magnitude below 2^51 to an integer; 1.5 * 2^15 rounds
// one below 2^14 to a multiple of 2^-37.
constexpr double integerShift = 0x1.8p52;
constexpr double gridShift = 0x1.8p15;

// Taylor coefficients 1/3!, 1/4! and 1/5!, rounded.
constexpr double inverseFactorial3 = 1.0 / 6;
constexpr double inverseFactorial4 = 1.0 / 24;
constexpr double inverseFactorial5 = 1.0 / 120;

// The first path, e^x = 2^m (high + high ((r + lowRatio) + q)) in doubles, with 2^(j/512) = high (1 + lowRatio).
// Here |r| < 2^-10.528, and the table has |lowRatio| < 2^-53.02. Its errors, relative to hi = 2^m high:
// - r = rh0 - k stepLow rounded: half an ulp of |r| < 2^-10, so 2^-64, and below 2^-77 from stepLow and from
//   k stepLow rounded; e^r moves by at most e^|r| < 1.001 times as much;
// - q evaluated in doubles: below 2^-71; the remainder of its Taylor series: below 2^-72.4;
// - r + lowRatio, and its sum with q, rounded: each half an ulp of a magnitude below 2^-10, so 2^-64;
// - the product with hi rounded: half an ulp of lo, below 2^-63.52 (2^-64 where high < 2^0.528, since then
//   |lo| < 2^(m - 10); 2^-63 / high above);
// - lowRatio (e^r - 1) left out: below 2^-53.02 2^-10.528 = 2^-63.55;
// - the table's 2^(j/512) = high (1 + lowRatio): below 2^-106.
// In all below 3.002 2^-64 + 2^-63.52 + 2^-63.55 + 2^-70.5 < 2^-61.47. The test computes lo + bound and
// lo - bound, each rounded by at most half an ulp of lo, 2^-63.52, and bound is hi 0x1.1p-61 rounded, at least
// 2^-60.913 (1 - 2^-53); so both ends stay more than 2^-61.18 away from hi + lo, and every value within
// 2^-61.47 of it lies between them. All of it as at m = 0: every value of the path is scaled by 2^m exactly,
// but where it falls below 2^-1022, where its rounding errs by at most 2^-1075, at most 2^-79 of hi >= 2^-996
// (bound's, at least 2^-1057, by at most 2^-18 of itself), which the margins above cover.
constexpr double quickErrorBound = 0x1.1p-61;

// The second path keeps r as rh + rl, where rh is rh0 rounded to a multiple of 2^-37 (at most 27 significant
// bits) and rl the rest, |rl| < 2^-38 + |k stepLow| < 2^-24.47, and splits high rh into high26 rh, exact, and
// (high - high26) rh, so that high + high26 rh is the exact sum s + err (Fast2Sum). Its errors:
// - r = rh + rl: the error of stepHigh + stepLow as ln2/512 times k, k stepLow rounded and rl rounded,
//   below 2^-73.8 in all;
// - q evaluated in doubles at r = rh + rl rounded: below 2^-72.9;
// - (high - high26) rh rounded: below 2^-89;
// - rl + q, high (rl + q), and the three additions that make lo, each below 2^-74: 2^-71.7 in all;
// - low (1 + rh) in place of low e^r: low (e^r - 1 - rh) = low (rl + q + the remainder) is left out, with
//   |low| < 2^-53.002 and |rl + q| < 2^-24.47 + 2^-22.05: below 2^-74.81; and low + low rh rounded: below
//   2^-105.
// With the remainder of q, below 2^-70.43 in all. The test's own roundings of lo + bound and lo - bound move
// each end by at most half an ulp of lo (|lo| < 2^-20.8), 2^-74, and bound = s 2^-68 >= 2^-68.002 (s is at
// least 1 - 2^-10.49): both ends stay more than 2^-68.03 away from s + lo, well beyond 2^-70.43.
constexpr double preciseErrorBound = 0x1p-68;

Reduction reduce(double x)
{
    // k is in the low bits of the shifted sum, whose last place is 1.
    const double shifted = x * exptable::stepsPerLn2 + integerShift;
    const double kd = shifted - integerShift;
    const auto k = portable::bit_cast<std::int64_t>(shifted) - portable::bit_cast<std::int64_t>(integerShift);
    return {kd, k, x - kd * exptable::stepHigh, &exptable::powers[k & (exptable::steps - 1)]};
}

double taylorRemainder(double r)
{
    // In two halves, which the processor can compute side by side.
    const double r2 = r * r;
    return r2 * (0.5 + r * inverseFactorial3) + (r2 * r2) * (inverseFactorial4 + r * inverseFactorial5);
}

// 2^m (hi + lo) if every value within bound of hi + lo rounds to the same double, else NaN.
double roundedIfDecided(double hi, double lo, double bound, std::int64_t m)
{
    const double up = hi + (lo + bound);
    if (up != hi + (lo - bound))
        return std::numeric_limits<double>::quiet_NaN();
    // m is from -1022 to 1024, and up * 2^m a normal double or an overflow to infinity.
    if (m > 1023)
        return (up * 2) * portable::bit_cast<double>(std::uint64_t{2046} << 52);
    return up * portable::bit_cast<double>(static_cast<std::uint64_t>(m + 1023) << 52);
}

double precisePath(const Reduction &reduction)
{
    const double rh = (reduction.rh0 + gridShift) - gridShift;
    const double rl = (reduction.rh0 - rh) - reduction.kd * exptable::stepLow;
    const double q = taylorRemainder(rh + rl);
    const exptable::Power &power = *reduction.power;
    const double product = power.high26 * rh;
    const double s = power.high + product;
    const double err = product - (s - power.high);
    const double lo = err + ((power.high - power.high26) * rh
                             + (power.high * (rl + q) + (power.low + power.low * rh)));
    return roundedIfDecided(s, lo, s * preciseErrorBound, reduction.k >> 9);
}

// Accurate path: unsigned integers as little-endian 32-bit limbs, and fixed-point numbers as such integers
// scaled by 2^-bits.
using Limbs = std::vector<std::uint32_t>;

void trim(Limbs &a)
{
    while (!a.empty() && a.back() == 0)
        a.pop_back();
}

int bitLength(const Limbs &a)
{
    return a.empty() ? 0 : static_cast<int>(32 * (a.size() - 1)) + std::bit_width(a.back());
}

bool bit(const Limbs &a, int index)
{
    const auto limb = static_cast<std::size_t>(index / 32);
    return index >= 0 && limb < a.size() && ((a[limb] >> (index % 32)) & 1) != 0;
}

// Whether any bit below index is set.
bool anyBitBelow(const Limbs &a, int index)
{
    for (std::size_t limb = 0; limb < a.size() && static_cast<int>(32 * limb) < index; ++limb) {
        const int bitsHere = std::min(32, index - static_cast<int>(32 * limb));
        const std::uint32_t mask = bitsHere == 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << bitsHere) - 1;
        if ((a[limb] & mask) != 0)
            return true;
    }
    return false;
}

Limbs fromInteger(std::uint64_t value)
{
    Limbs a{static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)};
    trim(a);
    return a;
}

Limbs shiftedLeft(const Limbs &a, int bits)
{
    Limbs result(a.size() + static_cast<std::size_t>(bits / 32) + 1, 0);
    const int limbs = bits / 32, offset = bits % 32;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::uint64_t moved = static_cast<std::uint64_t>(a[i]) << offset;
        result[i + static_cast<std::size_t>(limbs)] |= static_cast<std::uint32_t>(moved);
        result[i + static_cast<std::size_t>(limbs) + 1] |= static_cast<std::uint32_t>(moved >> 32);
    }
    trim(result);
    return result;
}

Limbs shiftedRight(const Limbs &a, int bits)
{
    const auto limbs = static_cast<std::size_t>(bits / 32);
    const int offset = bits % 32;
    if (limbs >= a.size())
        return {};
    Limbs result(a.size() - limbs);
    for (std::size_t i = 0; i < result.size(); ++i) {
        std::uint64_t window = a[i + limbs];
        if (i + limbs + 1 < a.size())
            window |= static_cast<std::uint64_t>(a[i + limbs + 1]) << 32;
        result[i] = static_cast<std::uint32_t>(window >> offset);
    }
    trim(result);
    return result;
}

Limbs sum(const Limbs &a, const Limbs &b)
{
    Limbs result(std::max(a.size(), b.size()) + 1, 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < result.size(); ++i) {
        carry += (i < a.size() ? a[i] : 0) + static_cast<std::uint64_t>(i < b.size() ? b[i] : 0);
        result[i] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    trim(result);
    return result;
}

// a - b, for a >= b.
Limbs difference(const Limbs &a, const Limbs &b)
{
    Limbs result(a.size(), 0);
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::int64_t value = static_cast<std::int64_t>(a[i]) - (i < b.size() ? b[i] : 0) - borrow;
        borrow = value < 0;
        if (value < 0)
            value += std::int64_t{1} << 32;
        result[i] = static_cast<std::uint32_t>(value);
    }
    trim(result);
    return result;
}

Limbs product(const Limbs &a, const Limbs &b)
{
    Limbs result(a.size() + b.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.size(); ++j) {
            carry += static_cast<std::uint64_t>(a[i]) * b[j] + result[i + j];
            result[i + j] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        result[i + b.size()] = static_cast<std::uint32_t>(carry);
    }
    trim(result);
    return result;
}

Limbs quotient(const Limbs &a, std::uint32_t divisor)
{
    Limbs result(a.size());
    std::uint64_t rest = 0;
    for (std::size_t i = a.size(); i-- > 0;) {
        rest = (rest << 32) | a[i];
        result[i] = static_cast<std::uint32_t>(rest / divisor);
        rest %= divisor;
    }
    trim(result);
    return result;
}

// ln 2 at `bits` fraction bits, as the sum of 1/(n 2^n) for n >= 1, each term truncated: at most bits + 1
// units of the last place below ln 2.
Limbs ln2(int bits)
{
    Limbs total;
    for (int n = 1; n <= bits; ++n)
        total = sum(total, quotient(shiftedLeft(fromInteger(1), bits - n), static_cast<std::uint32_t>(n)));
    return total;
}

// The double nearest to w 2^scale, ties to even; w > 0.
double nearestDouble(const Limbs &w, int scale)
{
    const int leading = bitLength(w) - 1 + scale; // exponent of the leading bit
    if (leading > 1023)
        return HUGE_VAL;
    const int unit = std::max(leading - 52, -1074); // exponent of the last place kept
    const int dropped = unit - scale;
    std::uint64_t significand = 0;
    for (int i = 52; i >= 0; --i)
        significand = (significand << 1) | static_cast<std::uint64_t>(bit(w, dropped + i));
    if (bit(w, dropped - 1) && (anyBitBelow(w, dropped - 1) || (significand & 1) != 0))
        ++significand;
    // A significand of 2^52 or more is a normal double; a carry to 2^53 moves it to the next binade.
    std::uint64_t biasedExponent = 0;
    if (significand >> 52 != 0)
        biasedExponent = static_cast<std::uint64_t>(unit + 52 + 1023) + (significand >> 53);
    if (biasedExponent >= 2047)
        return HUGE_VAL;
    if (significand >> 53 != 0)
        significand >>= 1;
    return portable::bit_cast<double>((biasedExponent << 52) | (significand & ((std::uint64_t{1} << 52) - 1)));
}

// e^x rounded to nearest, for 2^-54 < |x| < 746.
[[gnu::noinline]] double accurateExponential(double x)
{
    constexpr int firstBits = 256;
    static const Limbs firstLn2 = ln2(firstBits);

    int exponent = 0;
    const auto significand = static_cast<std::uint64_t>(std::ldexp(std::frexp(std::fabs(x), &exponent), 53));
    exponent -= 53; // |x| = significand 2^exponent, exponent >= -107
    // k = floor(x / ln 2) - 1 puts r = x - k ln 2 in [ln2 (1 - 2^-40), ln2 (2 + 2^-40)]: positive, below 1.39.
    const double k = std::floor(x * 0x1.71547652b82fep0) - 1;
    const auto multiple = static_cast<std::uint32_t>(std::fabs(k));

    for (int bits = firstBits;; bits *= 2) {
        const Limbs log2 = bits == firstBits ? firstLn2 : ln2(bits);
        const Limbs scaledX = shiftedLeft(fromInteger(significand), exponent + bits);
        const Limbs kLn2 = product(log2, fromInteger(multiple));
        // r, at most |k| (bits + 1) < 2^24 units of 2^-bits off while bits <= 8192.
        Limbs r;
        if (x > 0)
            r = k < 0 ? sum(scaledX, kLn2) : difference(scaledX, kLn2);
        else
            r = difference(kLn2, scaledX);

        // e^r = (e^(r / 2^8))^(2^8); the Taylor series of e^(r / 2^8) converges by 7.5 bits a term.
        constexpr int halvings = 8;
        const Limbs reduced = shiftedRight(r, halvings);
        const Limbs one = shiftedLeft(fromInteger(1), bits);
        Limbs term = one, series = one;
        for (std::uint32_t n = 1; !term.empty(); ++n) {
            term = quotient(shiftedRight(product(term, reduced), bits), n);
            series = sum(series, term);
        }
        for (int i = 0; i < halvings; ++i)
            series = shiftedRight(product(series, series), bits);

        // Relative errors in units of 2^-bits: the series is off by at most 2^24 / 2^8 from the error of r,
        // 1 from the truncation of reduced, and 2 a term plus 1 for its tail from its own truncations, below
        // 2^17 in all; each squaring doubles that and adds 1. So e^r < 4 is off by less than 4 2^25 units,
        // and 2^40 leaves room.
        const Limbs bound = shiftedLeft(fromInteger(1), 40);
        const int scale = static_cast<int>(k) - bits;
        const double low = nearestDouble(difference(series, bound), scale);
        const double high = nearestDouble(sum(series, bound), scale);
        if (low == high)
            return low;
    }
}

// The second path, and the third where the second does not decide. Apart from the first, so that the first
// keeps nothing in memory.
[[gnu::noinline]] double slowerPaths(double x)
{
    if (std::fabs(x) <= 0x1p-54) // 1 - 2^-54 < e^x < 1 + 2^-53: rounds to 1
        return 1.0;
    if (const double precise = precisePath(reduce(x)); !std::isnan(precise))
        return precise;
    return accurateExponential(x);
}

// Every other argument.
[[gnu::noinline]] double exponentialOutsideRange(double x)
{
    if (std::isnan(x))
        return x;
    if (x < -746.0) // e^x < 2^-1076: rounds to 0
        return 0.0;
    if (x > 709.79) // e^x > 2^1024
        return HUGE_VAL;
    if (x < -708.3) // the result may be subnormal
        return accurateExponential(x);
    return slowerPaths(x); // results near the ends of the normal doubles
}

} // namespace

double exponential(double x)
{
    // The common arguments, |x| < 690. Those of at most 2^-54 need no path, but the first takes them as well.
    const std::uint64_t magnitude = portable::bit_cast<std::uint64_t>(x) & 0x7fff'ffff'ffff'ffff;
    if (magnitude >= portable::bit_cast<std::uint64_t>(690.0))
        return exponentialOutsideRange(x);

    // The first path, with high scaled by 2^m from the start, exactly (m is from -996 to 996), so that no
    // multiplication follows the rounding of the result.
    const Reduction reduction = reduce(x);
    const double scale = portable::bit_cast<double>(static_cast<std::uint64_t>((reduction.k >> 9) + 1023) << 52);
    const double hi = reduction.power->high * scale;
    const double r = reduction.rh0 - reduction.kd * exptable::stepLow;
    const double lo = hi * ((r + reduction.power->lowRatio) + taylorRemainder(r));
    const double bound = hi * quickErrorBound;
    if (hi + (lo + bound) != hi + (lo - bound))
        return slowerPaths(x);
    // hi + lo rounds between the two ends, so to the same double; the processor goes on with it while it
    // compares them.
    return hi + lo;
}
