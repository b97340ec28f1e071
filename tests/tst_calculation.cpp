// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "calculation.h"
#include "decimaltext.h"

#include <QTest>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

Q_DECLARE_METATYPE(std::string)

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// Equal to the last bit, so that -0.0 differs from 0.0 and NaN equals NaN.
bool identical(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

QByteArray describe(double value)
{
    return QByteArray::number(value, 'g', 17) + " (" + QByteArray::number(std::bit_cast<std::uint64_t>(value), 16)
        + ")";
}

} // namespace

// The arithmetic behind the Calculate button, without a window.
class TestCalculation : public QObject
{
    Q_OBJECT

private slots:
    void readNumber_data();
    void readNumber();
    void useLevel_data();
    void useLevel();
    void roundTwoDecimals_data();
    void roundTwoDecimals();
    void valueText_data();
    void valueText();
};

void TestCalculation::readNumber_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");

    const auto number = [](const char *name, std::string text, double value) {
        QTest::newRow(name) << text << true << value;
    };
    const auto notNumber = [](const char *name, std::string text) { QTest::newRow(name) << text << false << 0.0; };

    number("start value", "0.0", 0.0);
    number("whole", "2", 2.0);
    number("plus sign", "+2", 2.0);
    number("minus sign", "-1", -1.0);
    number("negative zero", "-0", -0.0);
    number("blanks around", " \t 2.5 \r\n", 2.5);
    number("exponent", "2e0", 2.0);
    number("signed capital exponent", "-1.5E+2", -150.0);
    number("negative exponent", "25e-1", 2.5);
    number("no integer digits", ".5", 0.5);
    number("no fraction digits", "5.", 5.0);
    number("leading zeros are decimal", "007", 7.0);
    number("nearest double", "0.1", 0.1);
    number("failing entry", "246.90666721327142", 246.90666721327142);
    // Exactly scaled with one rounding, not twice as by an x87 unit.
    number("product of exact doubles", "6.224639478161119e+25", 0x1.9be97e94a52b7p+85);
    number("quotient of exact doubles", "0.000123e5", 12.3);
    number("zeros moved into the significand", "123e30", 123e30);
    number("too many zeros to move", "9007199254740993e23", 9007199254740993e23);
    number("a zero too many to move", "9007199254740991e23", 9007199254740991e23);
    number("more digits than an exact double", "1234567890123456789", 1234567890123456789.0);
    number("twenty digits, beyond 64 bits", "18446744073709551621", 18446744073709551621.0);
    number("largest double", "1.7976931348623157e308", 1.7976931348623157e308);
    number("smallest subnormal", "4.9e-324", 4.9e-324);
    number("many digits", "1" + std::string(400, '0') + "e-400", 1.0);
    number("overflow", "1e400", infinity);
    number("negative overflow", "-1e400", -infinity);
    number("overflow without exponent", "1" + std::string(400, '0'), infinity);
    number("overflow despite negative exponent", "1" + std::string(400, '0') + "e-50", infinity);
    number("exponent beyond any integer", "1e99999999999999999999999", infinity);
    number("underflow", "1e-400", 0.0);
    number("negative underflow", "-1e-400", -0.0);
    number("underflow without exponent", "0." + std::string(400, '0') + "1", 0.0);
    number("underflow despite positive exponent", "0." + std::string(400, '0') + "1e50", 0.0);
    number("zero with huge exponent", "0e99999999999999999999999", 0.0);

    notNumber("empty", "");
    notNumber("blanks only", "   ");
    notNumber("sign only", "-");
    notNumber("point only", ".");
    notNumber("exponent only", "e5");
    notNumber("exponent without digits", "1e");
    notNumber("exponent sign without digits", "1e+");
    notNumber("percent sign", "2%");
    notNumber("decimal comma", "2,5");
    notNumber("thousands separator", "1,000");
    notNumber("blank inside", "1 000");
    notNumber("two signs", "+-2");
    notNumber("two points", "1.2.3");
    notNumber("letters", "two");
    notNumber("hexadecimal", "0x10");
    notNumber("inf", "inf");
    notNumber("infinity", "-Infinity");
    notNumber("nan", "nan");
    notNumber("non-breaking space around", "\u00a02");
    notNumber("non-breaking space inside", "1\u00a0000");
    notNumber("fullwidth digit", "\uff12");
    notNumber("nul inside", std::string("2\0", 2));
}

void TestCalculation::readNumber()
{
    QFETCH(std::string, text);
    QFETCH(bool, isNumber);
    QFETCH(double, value);

    const std::optional<double> read = ::readNumber(text);
    QCOMPARE(read.has_value(), isNumber);
    if (isNumber)
        QVERIFY2(identical(*read, value), describe(*read));
}

void TestCalculation::useLevel_data()
{
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("level");

    QTest::newRow("no change") << 0.0 << 51.1;
    QTest::newRow("+2") << 2.0 << 52.122;
    QTest::newRow("no use") << -100.0 << 0.0;
    // Multiplying 51.1 by (1 + p / 100) lands exactly on the level where the curve divides by zero.
    QTest::newRow("failing entry") << 246.90666721327142 << 177.2693069459817;
}

void TestCalculation::useLevel()
{
    QFETCH(double, p);
    QFETCH(double, level);
    QVERIFY2(identical(::useLevel(p), level), describe(::useLevel(p)));
}

void TestCalculation::roundTwoDecimals_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("rounded");

    QTest::newRow("tie .125") << 0.125 << 0.13;
    QTest::newRow("tie .375") << 2.375 << 2.38;
    QTest::newRow("tie .625") << 0.625 << 0.63;
    QTest::newRow("tie .875") << 10.875 << 10.88;
    QTest::newRow("tie -.125") << -0.125 << -0.13;
    QTest::newRow("tie -.375") << -2.375 << -2.38;
    QTest::newRow("tie -.625") << -0.625 << -0.63;
    QTest::newRow("tie -.875") << -10.875 << -10.88;
    QTest::newRow("tie in a large value") << 1234567.125 << 1234567.13;
    // Here the nearest double to the multiple 90071992547409.88 is the value itself.
    QTest::newRow("multiple beyond double precision") << 90071992547409.875 << 90071992547409.875;
    // These doubles lie just below the tie their decimal text suggests.
    QTest::newRow("near tie 2.675") << 2.675 << 2.67;
    QTest::newRow("near tie 1.005") << 1.005 << 1.0;
    QTest::newRow("near tie -2.675") << -2.675 << -2.67;
    QTest::newRow("scaling by 100 would round up") << 0.015 << 0.01;
    QTest::newRow("just above a tie") << 0.005 << 0.01;
    QTest::newRow("curve at baseline") << 0x1.2374982a55b10p+6 << 72.86;
    QTest::newRow("change from 75.4") << 72.86 - 75.4 << -2.54;
    QTest::newRow("already whole") << 75.0 << 75.0;
    QTest::newRow("huge") << 1e300 << 1e300;
    QTest::newRow("largest with a fraction") << 4503599627370495.5 << 4503599627370495.5;
    QTest::newRow("whole from 2^52") << 5068701463695308.0 << 5068701463695308.0;
    QTest::newRow("largest double") << 1.7976931348623157e308 << 1.7976931348623157e308;
    QTest::newRow("small negative gives positive zero") << -0.001 << 0.0;
    QTest::newRow("small positive") << 0.004 << 0.0;
    QTest::newRow("smallest subnormal") << -4.9e-324 << 0.0;
    QTest::newRow("zero") << 0.0 << 0.0;
    QTest::newRow("negative zero") << -0.0 << -0.0;
    QTest::newRow("infinity") << infinity << infinity;
    QTest::newRow("negative infinity") << -infinity << -infinity;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << std::numeric_limits<double>::quiet_NaN();
}

void TestCalculation::roundTwoDecimals()
{
    QFETCH(double, value);
    QFETCH(double, rounded);
    QVERIFY2(identical(::roundTwoDecimals(value), rounded), describe(::roundTwoDecimals(value)));
}

void TestCalculation::valueText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("whole") << 75.0 << "75.0";
    QTest::newRow("one decimal") << 3.1 << "3.1";
    QTest::newRow("two decimals") << 72.86 << "72.86";
    QTest::newRow("negative") << -145.84 << "-145.84";
    QTest::newRow("below one") << 0.41 << "0.41";
    QTest::newRow("smallest step") << -0.01 << "-0.01";
    QTest::newRow("no thousands separator") << 1234567.89 << "1234567.89";
    QTest::newRow("zero") << 0.0 << "0.0";
    QTest::newRow("negative zero") << -0.0 << "0.0";
    // From 2^54 on, a shorter text than the exact integer can read back as the same double.
    QTest::newRow("2^54 needs every digit") << 0x1p54 << "18014398509481984.0";
    QTest::newRow("2^56 with fewer digits") << 0x1p56 << "72057594037927940.0";
    QTest::newRow("prediction at entry -19700") << 93032848559301552.0 << "93032848559301550.0";
    QTest::newRow("negative with fewer digits") << -93032848559301552.0 << "-93032848559301550.0";
    QTest::newRow("plain up to 1e17") << 99999999999999984.0 << "99999999999999980.0";
    QTest::newRow("1e16") << 1e16 << "10000000000000000.0";
    QTest::newRow("1e17") << 1e17 << "1e+17";
    QTest::newRow("negative above 1e17") << -2.5e20 << "-2.5e+20";
    QTest::newRow("largest double") << 1.7976931348623157e308 << "1.7976931348623157e+308";
    QTest::newRow("smallest subnormal") << 4.9e-324 << "0." + QString(323, u'0') + "5";
    QTest::newRow("infinity") << infinity << "inf";
    QTest::newRow("negative infinity") << -infinity << "-inf";
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "nan";
}

void TestCalculation::valueText()
{
    QFETCH(double, value);
    QFETCH(QString, text);

    const std::string shown = ::valueText(value);
    QCOMPARE(QString::fromStdString(shown), text);
    if (std::isfinite(value) && value != 0) {
        const std::optional<double> readBack = ::readNumber(shown);
        QVERIFY(readBack);
        QVERIFY2(identical(*readBack, value), describe(*readBack));
    }
}

QTEST_APPLESS_MAIN(TestCalculation)
#include "tst_calculation.moc"
