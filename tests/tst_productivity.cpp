// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "productivity.h"

#include <QTest>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

// Expected bit patterns come from evaluating the same steps in IEEE doubles outside this code, with e^-b
// correctly rounded by GNU MPFR; the six-decimal values are the curve's published reference points.
class TestProductivity : public QObject
{
    Q_OBJECT

private slots:
    void valuesToTheLastBit_data();
    void valuesToTheLastBit();
    void failsWhereTheExponentTermIsZero();
    void overflowGivesInfinity_data();
    void overflowGivesInfinity();
    void nonFiniteLevelGivesNaN_data();
    void nonFiniteLevelGivesNaN();
};

void TestProductivity::valuesToTheLastBit_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("sixDecimals");

    QTest::newRow("baseline level") << 51.1 << 0x1.2374982a55b10p+6 << 72.863862;
    QTest::newRow("zero use") << 0.0 << 0x1.acb9cc0aa2539p+6 << 107.181442;
    QTest::newRow("below the zero of b") << 177.0 << 0x1.5429d714f9000p+3 << 10.630107;
    QTest::newRow("above the zero of b") << 177.5 << 0x1.4de6de1a34000p+3 << 10.434432;
    QTest::newRow("negative productivity") << 562.1 << -0x1.19c22b0ebd692p+6 << -70.439617;
    QTest::newRow("tends to -82") << 1000000.0 << -0x1.480ee338fc42bp+6 << -82.014539;
    QTest::newRow("negative level") << -51.1 << 0x1.288291f04d19cp+7 << 148.255020;
    QTest::newRow("entry +2") << 52.122 << 0x1.20f45d2a6d142p+6 << 72.238637;
    QTest::newRow("entry -1") << 50.589 << 0x1.24b593d7c15c5p+6 << 73.177322;
    QTest::newRow("just below zero productivity") << 205.55486 << -0x1.6b48cae680000p-10 << -0.001386;
    // Next to the zero of b the ratio terms cancel: these last bits show the steps were not rearranged.
    // Here -b is 2^-53, and e^-b = 1 + 2^-53 + 2^-107 rounds up to 1 + 2^-52 (where glibc's exp gives 1,
    // and f 64).
    QTest::newRow("one step below the failing level") << 177.26930694598167 << -0x1p+6 << -64.0;
    QTest::newRow("one step above the failing level") << 177.26930694598173 << 0.0 << 0.0;
    QTest::newRow("largest finite results") << -210300.0 << 0x1.f004339abc057p+1023 << 0x1.f004339abc057p+1023;
}

void TestProductivity::valuesToTheLastBit()
{
    QFETCH(double, x);
    QFETCH(double, expected);
    QFETCH(double, sixDecimals);

    const double value = f(x);
    QCOMPARE(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(expected));
    QVERIFY2(std::fabs(value - sixDecimals) <= 5e-7 * std::fmax(1.0, std::fabs(sixDecimals)),
             qPrintable(QString::number(value, 'f', 6)));
}

void TestProductivity::failsWhereTheExponentTermIsZero()
{
    const double level = 177.2693069459817;
    try {
        f(level);
        QFAIL("f returned a value where it divides by zero");
    } catch (const DivisionByZero &failure) {
        // The diagnostics name the level in decimal text, which the curve has none of (calculationcases.h).
        QCOMPARE(QString::fromUtf8(failure.what()),
                 QStringLiteral("division by zero: the productivity curve is undefined"));
        QCOMPARE(std::bit_cast<std::uint64_t>(failure.level()), std::bit_cast<std::uint64_t>(level));
    }
}

void TestProductivity::overflowGivesInfinity_data()
{
    QTest::addColumn<double>("x");

    QTest::newRow("product overflows") << -210400.0;
    QTest::newRow("exponential overflows") << -211788.0;
    QTest::newRow("far below") << -1e300;
}

void TestProductivity::overflowGivesInfinity()
{
    QFETCH(double, x);
    QCOMPARE(f(x), std::numeric_limits<double>::infinity());
}

void TestProductivity::nonFiniteLevelGivesNaN_data()
{
    QTest::addColumn<double>("x");

    QTest::newRow("+inf") << std::numeric_limits<double>::infinity();
    QTest::newRow("-inf") << -std::numeric_limits<double>::infinity();
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
}

void TestProductivity::nonFiniteLevelGivesNaN()
{
    QFETCH(double, x);
    QVERIFY(std::isnan(f(x)));
}

QTEST_APPLESS_MAIN(TestProductivity)
#include "tst_productivity.moc"
