// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "quotedtext.h"

#include <QTest>

#include <string>

Q_DECLARE_METATYPE(std::string)

// Outside text as a diagnostic line quotes it, and as the table writes it.
class TestQuotedText : public QObject
{
    Q_OBJECT

private slots:
    void quotedText_data();
    void quotedText();
    void wellFormedUtf8_data();
    void wellFormedUtf8();
};

void TestQuotedText::quotedText_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<QString>("quoted");

    QTest::newRow("plain") << std::string("2,5") << "\"2,5\"";
    QTest::newRow("empty") << std::string() << "\"\"";
    QTest::newRow("quotes and backslashes") << std::string("a\"b\\c") << "\"a\\\"b\\\\c\"";
    QTest::newRow("line breaks and tab") << std::string("1\n2\r3\t") << "\"1\\n2\\r3\\t\"";
    QTest::newRow("other controls") << std::string("\x07\x1b\x7f\u0085", 5) << "\"\\x07\\x1B\\x7F\\x85\"";
    QTest::newRow("nul") << std::string("2\0", 2) << "\"2\\x00\"";
    QTest::newRow("right-to-left mark") << std::string("\u200f2") << "\"\\u200F2\"";
    QTest::newRow("line separator") << std::string("1\u20282") << "\"1\\u20282\"";
    QTest::newRow("right-to-left override") << std::string("a\u202Eb") << "\"a\\u202Eb\"";
    QTest::newRow("byte-order mark") << std::string("\uFEFF2") << "\"\\uFEFF2\"";
    QTest::newRow("visible non-ASCII kept") << std::string("2\u00a05 \U0001F600") << "\"2\u00a05 \U0001F600\"";
    QTest::newRow("not UTF-8") << std::string("\xff\xc3") << "\"\\xFF\\xC3\"";
    // Malformed UTF-8 is shown byte by byte, so that nothing invalid reaches a terminal.
    QTest::newRow("overlong 2-byte form") << std::string("\xc0\xaf") << "\"\\xC0\\xAF\"";
    QTest::newRow("overlong 3-byte NUL") << std::string("\xe0\x80\x80") << "\"\\xE0\\x80\\x80\"";
    QTest::newRow("overlong 3-byte slash") << std::string("\xe0\x80\xaf") << "\"\\xE0\\x80\\xAF\"";
    QTest::newRow("overlong 4-byte form") << std::string("\xf0\x80\x80\xaf") << "\"\\xF0\\x80\\x80\\xAF\"";
    QTest::newRow("encoded surrogate") << std::string("\xed\xa0\x80") << "\"\\xED\\xA0\\x80\"";
    QTest::newRow("encoded last surrogate") << std::string("\xed\xbf\xbf") << "\"\\xED\\xBF\\xBF\"";
    QTest::newRow("lead byte for a continuation") << std::string("\xc3\xc3") << "\"\\xC3\\xC3\"";
    QTest::newRow("above U+10FFFF") << std::string("\xf4\x90\x80\x80") << "\"\\xF4\\x90\\x80\\x80\"";
    QTest::newRow("truncated before a digit") << std::string("\xe2\x82" "2") << "\"\\xE2\\x822\"";
    QTest::newRow("truncated at the end") << std::string("2\xe2\x82") << "\"2\\xE2\\x82\"";
    // The edges of the C0 and C1 controls.
    QTest::newRow("U+001F") << std::string("\x1f") << "\"\\x1F\"";
    QTest::newRow("U+0020") << std::string(" ") << "\" \"";
    QTest::newRow("U+007E") << std::string("~") << "\"~\"";
    QTest::newRow("U+007F") << std::string("\x7f") << "\"\\x7F\"";
    QTest::newRow("U+0080") << std::string("\xc2\x80") << "\"\\x80\"";
    QTest::newRow("U+009F") << std::string("\xc2\x9f") << "\"\\x9F\"";
    QTest::newRow("U+00A0") << std::string("\xc2\xa0") << "\"\u00a0\"";
    QTest::newRow("forty characters kept") << std::string(40, '7') << "\"" + QString(40, u'7') + "\"";
    QTest::newRow("long text cut") << std::string(32767, '7')
                                   << "\"" + QString(40, u'7') + "\"... (32767 characters)";
    QTest::newRow("cut between characters") << std::string(39, 'a') + "\u00e9\u00e9"
                                            << "\"" + QString(39, u'a') + u'\u00e9' + "\"... (41 characters)";
}

void TestQuotedText::quotedText()
{
    QFETCH(std::string, text);
    QFETCH(QString, quoted);
    QCOMPARE(QString::fromStdString(::quotedText(text)), quoted);
}

void TestQuotedText::wellFormedUtf8_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("wellFormed");

    const std::string replacement = "\xef\xbf\xbd";
    QTest::newRow("ASCII") << std::string("2,5\t\"x\"") << std::string("2,5\t\"x\"");
    QTest::newRow("NUL is UTF-8") << std::string("2\0", 2) << std::string("2\0", 2);
    QTest::newRow("every length of sequence") << std::string("\u00e9\u20ac\U0001F600") << std::string("\u00e9\u20ac\U0001F600");
    QTest::newRow("replacement character itself") << replacement << replacement;
    // Each byte that is not part of a well-formed sequence, one replacement character each, as the diagnostic
    // shows one escaped byte each.
    QTest::newRow("lone bytes") << std::string("\xff" "2" "\xfe") << replacement + "2" + replacement;
    QTest::newRow("truncated at the end") << std::string("2\xe2\x82") << "2" + replacement + replacement;
    QTest::newRow("overlong") << std::string("\xc0\xaf") << replacement + replacement;
    QTest::newRow("encoded surrogate") << std::string("\xed\xa0\x80") << replacement + replacement + replacement;
    QTest::newRow("above U+10FFFF") << std::string("\xf4\x90\x80\x80") << replacement + replacement + replacement + replacement;
}

void TestQuotedText::wellFormedUtf8()
{
    QFETCH(std::string, text);
    QFETCH(std::string, wellFormed);
    QCOMPARE(::wellFormedUtf8(text), wellFormed);
}

QTEST_APPLESS_MAIN(TestQuotedText)
#include "tst_quotedtext.moc"
