// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "calculationcases.h"
#include "csvreader.h"
#include "quotedtext.h"
#include "tablerow.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QUtf8StringView>

#include <string>

using namespace Qt::StringLiterals;

// Tests the table at two levels: appendRow is called directly for single rows, and the built
// tavrenel-table is run as a process, with its output, its errors and its exit code compared.
// Expected tables are put together from the shared header and sample rows below, and readCsv reads
// rows back where the fields matter more than the exact bytes. The tests that start the program go
// through startTable, most of them by way of runTable, and first skip themselves under an
// emulator, where the direct ones still run. std::string is declared as a metatype for the table
// columns.
Q_DECLARE_METATYPE(std::string)

// tavrenel-table: its rows, and the program as a user runs it.
class TestTable : public QObject
{
    Q_OBJECT

private slots:
    void sameNumbersAsTheWindow_data();
    void sameNumbersAsTheWindow();
    void rows_data();
    void rows();
    void program_data();
    void program();
    void anyInputGivesOneValidRowPerLine_data();
    void anyInputGivesOneValidRowPerLine();
    void inputAndOutputFailures_data();
    void inputAndOutputFailures();
    void rowsComeAsTheirLinesDo();
    void diagnosticsFollowTheRowsBeforeThem();
    void helpListsWhatTheManualLists_data();
    void helpListsWhatTheManualLists();
};

namespace {

// Expected first in the output even when no entry follows, but absent when an option is refused.
const QByteArray header = "entry,opioid_use_level,productivity_change_vs_2017,labor_productivity\n";
const QByteArray zero = "0,51.1,-2.54,72.86\n";
// The level is 51.1 changed by the entry in percent: 51.1 + 2 % of 51.1 = 52.122. The last column
// is the change added to 75.4: 75.4 - 3.16 = 72.24. The entry keeps its plus sign, as it is
// repeated the way it was typed.
const QByteArray plusTwo = "+2,52.122,-3.16,72.24\n";
const QByteArray minusOne = "-1,50.589,-2.22,73.18\n";

// What one finished run left behind. An exit code of -1 with empty texts means that the program
// did not start, did not end in time or crashed.
struct Run
{
    int exitCode;
    QByteArray output;
    QByteArray errors;
};

// Built for another system, these tests run under qemu-user, where QProcess cannot start a program: Qt's
// forkfd makes a clone that Debian 12's qemu-user (7.2) refuses ("fork failure: Invalid argument"). The cross check runs
// tavrenel-table there instead.
#define SKIP_UNDER_AN_EMULATOR()                                                                             \
    if (*TABLE_EMULATOR)                                                                                       \
        QSKIP("QProcess cannot start a program under qemu-user; the cross check runs tavrenel-table here")

// Returns without waiting for the program. Redirections and the channel mode must be set on the
// process before this call, as they take effect at the start. No shell is involved, so arguments
// arrive exactly as given.
void startTable(QProcess &program, const QStringList &arguments)
{
    program.start(QStringLiteral(TABLE_PATH), arguments);
}

Run runTable(const QStringList &arguments, const QByteArray &input)
{
    QProcess program;
    startTable(program, arguments);
    program.write(input);
    // Gives the program its end of input, once what was written has gone out; without it a program
    // reading standard input would wait on until the timeout.
    program.closeWriteChannel();
    // While waiting, QProcess also goes on sending the input and collecting the output, so a
    // megabyte each way does not block on a full pipe.
    if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit)
        return {-1, {}, {}};
    return {program.exitCode(), program.readAllStandardOutput(), program.readAllStandardError()};
}

} // namespace

void TestTable::sameNumbersAsTheWindow_data()
{
    QTest::addColumn<std::string>("entry");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("prediction");
    QTest::addColumn<QString>("failure");

    for (const CalculationCase &row : calculationCases) {
        // A case leaves a text null where it has none; the columns hold an empty string for that.
        QTest::newRow(row.name) << std::string(row.entry) << QString::fromUtf8(row.change ? row.change : "")
                                << QString::fromUtf8(row.prediction ? row.prediction : "")
                                << QString::fromUtf8(row.failure ? row.failure : "");
    }
}

// Every entry the window's tests calculate gives, in the table, the texts the window shows.
void TestTable::sameNumbersAsTheWindow()
{
    QFETCH(std::string, entry);
    QFETCH(QString, change);
    QFETCH(QString, prediction);
    QFETCH(QString, failure);

    std::string csv;
    const std::optional<std::string> reason = appendRow(csv, entry);
    const auto records = readCsv(csv);
    // The count of records and fields is checked before anything is indexed, and the raw CSV is
    // shown if it is wrong.
    QVERIFY2(records && records->size() == 1 && records->front().size() == 4, csv.c_str());
    const std::vector<std::string> &fields = records->front();
    // The level in fields[1] is not compared, as these columns carry none; the rows test checks
    // it.
    QCOMPARE(fields[0], entry);
    QCOMPARE(QString::fromStdString(fields[2]), change);
    QCOMPARE(QString::fromStdString(fields[3]), prediction);
    // A reason must be there exactly when the case names a failure. Only its end is compared,
    // because the table's reason starts with the entry, which the case's text need not contain.
    QCOMPARE(reason.has_value(), !failure.isEmpty());
    if (reason)
        QVERIFY2(QString::fromStdString(*reason).endsWith(failure), reason->c_str());
}

void TestTable::rows_data()
{
    QTest::addColumn<std::string>("entry");
    QTest::addColumn<std::string>("row");
    QTest::addColumn<std::string>("reason");

    QTest::newRow("+2") << std::string("+2") << std::string("+2,52.122,-3.16,72.24\n") << std::string();
    QTest::newRow("blanks kept in the entry") << std::string("  2  ") << std::string("  2  ,52.122,-3.16,72.24\n")
                                              << std::string();
    QTest::newRow("exponent") << std::string("2e0") << std::string("2e0,52.122,-3.16,72.24\n") << std::string();
    // The carriage return does not stop the number from being read, but it does make the field
    // need quotes. The row itself still ends in a bare line feed.
    QTest::newRow("carriage return is a blank")
        << std::string("2\r") << std::string("\"2\r\",52.122,-3.16,72.24\n") << std::string();
    // Too large for a double, the entry counts as infinity, not as an error: the row holds inf and
    // nan, and there is no reason.
    QTest::newRow("overflowing entry") << std::string("1e400") << std::string("1e400,inf,nan,nan\n") << std::string();
    // Too small for a double, the entry becomes zero and gives the numbers of the entry 0.
    QTest::newRow("underflowing entry") << std::string("1e-400") << std::string("1e-400,51.1,-2.54,72.86\n")
                                        << std::string();
    // The level is still finite, 51.1 - 4140 * 51.1 = -211502.9, but the change computed from it
    // is not. This too is a result and not a failure.
    QTest::newRow("exponential overflows") << std::string("-414000") << std::string("-414000,-211502.9,inf,inf\n")
                                           << std::string();
    // The level is known before the curve fails, so it stays in the row and only the last two
    // fields are empty.
    QTest::newRow("curve undefined: level kept")
        << std::string("246.90666721327142") << std::string("246.90666721327142,177.2693069459817,,\n")
        << std::string("the entry \"246.90666721327142\": division by zero: the productivity curve is undefined at "
                       "opioid-use level 177.2693069459817");
    // A comma is no decimal point here. The quotes keep the entry in one field, so the row still
    // has four.
    QTest::newRow("comma") << std::string("2,5") << std::string("\"2,5\",,,\n")
                           << std::string("the entry \"2,5\" is not a number");
    // The two texts escape differently: CSV doubles the quote, while the reason puts a backslash
    // before it.
    QTest::newRow("quote and comma") << std::string("a\"b,c") << std::string("\"a\"\"b,c\",,,\n")
                                     << std::string("the entry \"a\\\"b,c\" is not a number");
    // The row keeps the real line break inside quotes, whereas the reason writes it as \n and so
    // stays on one line.
    QTest::newRow("line break") << std::string("1\n2") << std::string("\"1\n2\",,,\n")
                                << std::string("the entry \"1\\n2\" is not a number");
    QTest::newRow("empty") << std::string() << std::string(",,,\n") << std::string("the entry \"\" is not a number");
}

void TestTable::rows()
{
    QFETCH(std::string, entry);
    QFETCH(std::string, row);
    QFETCH(std::string, reason);

    std::string csv;
    const std::optional<std::string> failure = appendRow(csv, entry);
    QCOMPARE(csv, row);
    QCOMPARE(failure.value_or(std::string()), reason);
}

// Exit codes: 0 when each entry gave its numbers, 1 when at least one could not be calculated, 2
// when an option was refused.
void TestTable::program_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output"); // all of standard output
    QTest::addColumn<QByteArray>("errors"); // all of standard error

    const QByteArray usageHint = "Try 'tavrenel-table --help' for more information.\n";

    QTest::newRow("lines in") << QStringList() << QByteArray("0\n+2\n") << 0 << header + zero + plusTwo
                              << QByteArray();
    QTest::newRow("last line without a line end") << QStringList() << QByteArray("0\n+2") << 0
                                                  << header + zero + plusTwo << QByteArray();
    // Only the line feed ends a line, so the carriage return stays part of the entry and puts it
    // in quotes.
    QTest::newRow("lines from Windows") << QStringList() << QByteArray("0\r\n+2\r\n") << 0
                                        << header + "\"0\r\",51.1,-2.54,72.86\n\"+2\r\",52.122,-3.16,72.24\n"
                                        << QByteArray();
    QTest::newRow("no input") << QStringList() << QByteArray() << 0 << header << QByteArray();
    // A lone line feed is one empty line and gets a row and a diagnostic, unlike an input with no
    // bytes.
    QTest::newRow("one empty line") << QStringList() << QByteArray("\n") << 1 << header + ",,,\n"
                                    << QByteArray("tavrenel-table: line 1: cannot calculate: the entry \"\" is not a "
                                                  "number\n");
    // A failed line does not stop the run: the row for +2 still follows, and only the exit code
    // keeps the failure.
    QTest::newRow("a failure among lines")
        << QStringList() << QByteArray("0\n2,5\n+2\n") << 1 << header + zero + "\"2,5\",,,\n" + plusTwo
        << QByteArray("tavrenel-table: line 2: cannot calculate: the entry \"2,5\" is not a number\n");
    QTest::newRow("curve undefined")
        << QStringList() << QByteArray("246.90666721327142\n") << 1
        << header + "246.90666721327142,177.2693069459817,,\n"
        << QByteArray("tavrenel-table: line 1: cannot calculate: the entry \"246.90666721327142\": division by zero: "
                      "the productivity curve is undefined at opioid-use level 177.2693069459817\n");
    // The lengths 6 and 16 are given because a QByteArray made from the bare literal would end at
    // the NUL. In the table the two bytes that are not UTF-8 become one U+FFFD each (three bytes,
    // EF BF BD), while the diagnostics show the original bytes as \xFF\xFE.
    QTest::newRow("NUL and bytes that are not UTF-8")
        << QStringList() << QByteArray("2\0\n\xff\xfe\n", 6) << 1
        << header + QByteArray("2\0,,,\n\xef\xbf\xbd\xef\xbf\xbd,,,\n", 16)
        << QByteArray("tavrenel-table: line 1: cannot calculate: the entry \"2\\x00\" is not a number\n"
                      "tavrenel-table: line 2: cannot calculate: the entry \"\\xFF\\xFE\" is not a number\n");
    // Once there are entries among the arguments, the waiting -1 must not appear in the table.
    QTest::newRow("arguments, standard input unread") << QStringList{u"0"_s, u"+2"_s} << QByteArray("-1\n") << 0
                                                      << header + zero + plusTwo << QByteArray();
    // A leading hyphen does not make an option when a number follows, even one that starts with
    // its decimal point. -2.5e1 is -25, so the level is 51.1 - 12.775 = 38.325.
    QTest::newRow("negative numbers are entries") << QStringList{u"-1"_s, u"-2.5e1"_s, u"-.5"_s} << QByteArray()
                                                  << 0
                                                  << header + minusOne + "-2.5e1,38.325,5.47,80.87\n"
                                                         + "-.5,50.844500000000004,-2.38,73.02\n"
                                                  << QByteArray();
    // The "--" gives no row but is counted, so --help is argument 2 in the diagnostic.
    QTest::newRow("-- ends the options")
        << QStringList{u"--"_s, u"--help"_s, u"-x"_s} << QByteArray() << 1 << header + "--help,,,\n-x,,,\n"
        << QByteArray("tavrenel-table: argument 2: cannot calculate: the entry \"--help\" is not a number\n"
                      "tavrenel-table: argument 3: cannot calculate: the entry \"-x\" is not a number\n");
    QTest::newRow("- alone is an entry")
        << QStringList{u"-"_s} << QByteArray() << 1 << header + "-,,,\n"
        << QByteArray("tavrenel-table: argument 1: cannot calculate: the entry \"-\" is not a number\n");
    // With nothing after it, "--" leaves no entries, and the program reads its input as if started
    // without arguments.
    QTest::newRow("-- alone reads standard input") << QStringList{u"--"_s} << QByteArray("-1\n") << 0
                                                   << header + minusOne << QByteArray();
    QTest::newRow("unknown short option") << QStringList{u"-x"_s, u"2"_s} << QByteArray() << 2 << QByteArray()
                                          << "tavrenel-table: unrecognized option \"-x\"\n" + usageHint;
    // The option is refused although a good entry comes before it, and nothing is written, not
    // even the header: the arguments are checked before any output.
    QTest::newRow("unknown long option") << QStringList{u"2"_s, u"--rows"_s} << QByteArray() << 2 << QByteArray()
                                         << "tavrenel-table: unrecognized option \"--rows\"\n" + usageHint;
}

void TestTable::program()
{
    // QSKIP returns from the function it stands in, which is why this is a macro; in a helper
    // function it would leave the test running.
    SKIP_UNDER_AN_EMULATOR();
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, errors);

    const Run run = runTable(arguments, input);
    // The first mismatch ends the test, so the errors are compared before the rest: the program's
    // own words tell more than a wrong exit code.
    QCOMPARE(run.errors, errors);
    QCOMPARE(run.output, output);
    QCOMPARE(run.exitCode, exitCode);
}

void TestTable::anyInputGivesOneValidRowPerLine_data()
{
    QTest::addColumn<QByteArray>("input");

    QByteArray binary;
    QFile program(QStringLiteral(TABLE_PATH));
    // If the file cannot be opened, the input stays empty and the test's own check for that fails,
    // so the row does not pass without testing anything.
    if (program.open(QIODevice::ReadOnly))
        binary = program.readAll();
    QTest::newRow("a megabyte of digits") << QByteArray(1 << 20, '7') + '\n';
    // Half quotes and half commas: the field must be quoted and each of its 524288 quotes doubled.
    QTest::newRow("a megabyte of quotes and commas") << QByteArray(1 << 19, '"') + QByteArray(1 << 19, ',') + '\n';
    QTest::newRow("a binary file") << binary;
}

// Whatever comes in, every line gets its row, the rows are CSV with four fields in UTF-8, and each entry reads
// back as its line, where that is UTF-8, and otherwise with each byte that is not as U+FFFD.
void TestTable::anyInputGivesOneValidRowPerLine()
{
    SKIP_UNDER_AN_EMULATOR();
    QFETCH(QByteArray, input);
    QVERIFY(!input.isEmpty());

    const Run run = runTable({}, input);
    // Entries that are not numbers are expected here, so 1 is as good as 0; 2 or the -1 of a
    // failed run is not.
    QVERIFY(run.exitCode == 0 || run.exitCode == 1);
    const auto records = readCsv(run.output.toStdString());
    QVERIFY(records);
    // Splitting "a\nb\n" gives "a", "b" and an empty piece after the last line feed. That piece is
    // no line and is dropped; without a final line feed the last piece is a line and stays.
    QList<QByteArray> lines = input.split('\n');
    if (input.endsWith('\n'))
        lines.removeLast();
    // One record more than there are lines, for the header; for the same reason line i is found in
    // record i + 1 below.
    QCOMPARE(records->size(), std::size_t(lines.size()) + 1);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> &fields = (*records)[std::size_t(i) + 1];
        QCOMPARE(fields.size(), std::size_t(4));
        // wellFormedUtf8 makes the same replacements in the expected line, and leaves a line that
        // is UTF-8 already as it is.
        QCOMPARE(QByteArray::fromStdString(fields[0]), QByteArray::fromStdString(wellFormedUtf8(lines[i].toStdString())));
    }
    QVERIFY(QUtf8StringView(run.output).isValidUtf8());
}

void TestTable::inputAndOutputFailures_data()
{
    QTest::addColumn<QString>("input");  // a file for standard input, or empty for none
    QTest::addColumn<QString>("output"); // a file for standard output, or empty for a pipe
    QTest::addColumn<QByteArray>("errors");

    // Linux refuses each write to /dev/full as if no space were left.
    QTest::newRow("a full disk") << QString() << "/dev/full"
                                 << QByteArray("tavrenel-table: cannot write the table to standard output\n");
    // A directory can be opened for reading, but reading from it as a file fails, so the error
    // arises in the program and not at its start.
    QTest::newRow("input that cannot be read") << "/" << QString()
                                               << QByteArray("tavrenel-table: cannot read standard input\n");
}

void TestTable::inputAndOutputFailures()
{
    SKIP_UNDER_AN_EMULATOR();
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(QByteArray, errors);

    QProcess program;
    if (!input.isEmpty())
        program.setStandardInputFile(input);
    if (!output.isEmpty())
        program.setStandardOutputFile(output);
    // Without an input file the entry is given as an argument, since nobody closes the input pipe
    // here and a program reading it would not end. With a file there must be no entry, or the file
    // would not be read.
    startTable(program, input.isEmpty() ? QStringList{u"+2"_s} : QStringList());
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.readAllStandardError(), errors);
    QCOMPARE(program.exitCode(), 1);
}

// Someone typing entries, or a program feeding them one at a time through a pipe, gets each row as soon as
// its line is in, not at the end of the input.
void TestTable::rowsComeAsTheirLinesDo()
{
    SKIP_UNDER_AN_EMULATOR();
    QProcess program;
    startTable(program, {});
    QVERIFY(program.waitForStarted());
    // The header is expected together with the first row, so it may not be held back either.
    QByteArray expected = header, output;
    for (const auto &[line, row] : {std::pair{QByteArray("0\n"), zero}, std::pair{QByteArray("+2\n"), plusTwo}}) {
        program.write(line);
        expected += row;
        // Output can arrive in pieces, so this reads on until enough is there or nothing comes for
        // ten seconds. The first round waits for 89 bytes, 70 of header and 19 of row. The input
        // is still open, so a program that keeps its rows until the end of input fails here.
        while (output.size() < expected.size() && program.waitForReadyRead(10000))
            output += program.readAllStandardOutput();
        QCOMPARE(output, expected);
    }
    program.closeWriteChannel();
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 0);
}

// With standard error joined to standard output, as in a terminal or with 2>&1, a diagnostic comes after the
// rows of the lines before it, its own included, even when all the lines arrive at once.
void TestTable::diagnosticsFollowTheRowsBeforeThem()
{
    SKIP_UNDER_AN_EMULATOR();
    QProcess program;
    // Both streams then share one channel, and the order in which the program wrote to them is
    // kept. It has to be set before the start.
    program.setProcessChannelMode(QProcess::MergedChannels);
    startTable(program, {});
    program.write("0\n+2\n2,5\n-1\n");
    program.closeWriteChannel();
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.readAll(),
             header + zero + plusTwo + "\"2,5\",,,\n"
                 + "tavrenel-table: line 3: cannot calculate: the entry \"2,5\" is not a number\n" + minusOne);
    QCOMPARE(program.exitCode(), 1);
}

void TestTable::helpListsWhatTheManualLists_data()
{
    // What to find in --help, and in the manual page's section of that name, as ".TP" items.
    QTest::addColumn<QString>("inHelp");
    QTest::addColumn<QString>("section");

    // An option counts where it begins an indented line and a blank follows it, so options
    // mentioned within a sentence are not taken.
    QTest::newRow("options") << u"^ +(-[-a-z]*) "_s << u"OPTIONS"_s;
    // Takes a single digit after a blank or comma when "if" or "for" comes next, which leaves out
    // other numbers in the help.
    QTest::newRow("exit statuses") << u"[ ,]([0-9]) (?:if|for) "_s << u"EXIT STATUS"_s;
}

void TestTable::helpListsWhatTheManualLists()
{
    SKIP_UNDER_AN_EMULATOR();
    QFETCH(QString, inHelp);
    QFETCH(QString, section);

    const Run help = runTable({u"--help"_s}, {});
    QCOMPARE(help.exitCode, 0);
    QStringList helpItems;
    // The multiline option lets ^ match at the start of each line and not just at the start of the
    // text.
    const QRegularExpression helpItem(inHelp, QRegularExpression::MultilineOption);
    for (const auto &match : helpItem.globalMatch(QString::fromUtf8(help.output)))
        helpItems.append(match.captured(1));

    QFile manual(QStringLiteral(MANUAL_PATH));
    QVERIFY(manual.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString page = QString::fromUtf8(manual.readAll());
    // Takes the text from the section's heading up to the next ".SH" line or the end of the page.
    // The match is lazy, so it stops at the first such heading, and the dot must match line ends
    // for it to span lines. The section name goes into the pattern unescaped, so it may hold no
    // special characters.
    const QRegularExpression sectionText(u"^\\.SH "_s + section + u"\n(.*?)(?=^\\.SH |\\z)"_s,
                                         QRegularExpression::MultilineOption
                                             | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch found = sectionText.match(page);
    QVERIFY2(found.hasMatch(), qPrintable(section));
    QStringList manualItems;
    // An item is a ".TP" line followed directly by a ".B" line with a single word; an item set in
    // another way is not found.
    const QRegularExpression manualItem(u"^\\.TP\n\\.B (\\S+)$"_s, QRegularExpression::MultilineOption);
    // The manual page writes a hyphen as \-, so \-\-help is turned into --help to compare with the
    // help text.
    for (const auto &match : manualItem.globalMatch(found.captured(1)))
        manualItems.append(match.captured(1).replace(u"\\-"_s, u"-"_s));

    // Two empty lists would be equal, so patterns that no longer match anything would otherwise
    // pass.
    QVERIFY(!helpItems.isEmpty());
    // Order and repetition count as well: both texts must list the same items in the same
    // sequence.
    QCOMPARE(helpItems, manualItems);
}

// Sets up an application object without a GUI, so these tests need no display.
QTEST_GUILESS_MAIN(TestTable)
#include "tst_table.moc"
