// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "calculationcases.h"
#include "projapp.h"
#include "stderrcapture.h"
#include "textcolour.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <clocale>
#include <cmath>
#include <memory>
#include <tuple>

using namespace Qt::StringLiterals;

// The calculator window driven as a user drives it: keys into the entry, clicks on the button.
class TestProjapp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formAtStart_data();
    void formAtStart();
    void headingIsInHelvetica();
    void entryIsTwentyCharactersWide();
    void calculation_data();
    void calculation();
    void firstCalculationFailingInTheCurve();
    void returnInTheEntryDoesNothing();
    void keyboardReachesAndPressesTheButton();
    void entryIsAnnouncedWithItsPrompt();
    void valuesAreReadAsNumbersWithTheirCaptions_data();
    void valuesAreReadAsNumbersWithTheirCaptions();
    void valuesCanBeCopiedFromTheKeyboard();
    void valuesCanBeSelectedWithTheMouse();
    void laterResultsReplaceEarlierOnes();
    void pastedEntries_data();
    void pastedEntries();
    void thousandPressesInARow();
    void readingIgnoresTheLocale();
    void emptyRowsTakeNoHeight();
    void contrastRatioAsWcagDefinesIt_data();
    void contrastRatioAsWcagDefinesIt();
    void coloursAreReadable_data();
    void coloursAreReadable();
    void coloursTieTowardsTheText_data();
    void coloursTieTowardsTheText();
    void coloursFollowAPaletteChange();
    void paintedColourIsTheChosenOne();
    void standardKeysClose_data();
    void standardKeysClose();
    void formKeepsItsShapeInALargerWindow();
    void largeFontScrollsWithinTheScreen();
    void focusedValueHasARing();
    void valueMenu_data();
    void valueMenu();
    void accessibleTree_data();
    void accessibleTree();
    void outcomesAreAnnounced();
    void failureChangesNoPixel_data();
    void failureChangesNoPixel();

private:
    QGridLayout *form() const;
    QWidget *widgetAt(int row, int column = 0) const;
    QString labelText(int row) const;
    QLineEdit *entry() const;
    QPushButton *button() const;
    QScrollArea *scroller() const;
    void calculate(const QString &entryText);
    void paste(const QString &text);
    void openWindow();
    void closeWindow();

    std::unique_ptr<QWidget> root;
    std::unique_ptr<Projapp> projapp;
    QPalette startPalette;
    QFont startFont;
};

namespace {

const QString diagnosticPrefix = QStringLiteral("tavrenel: cannot calculate: ");

int frameWidgetCount(const QGridLayout *form)
{
    return form->parentWidget()->findChildren<QWidget *>().size();
}

// A dark look: light text on a dark window.
QPalette paletteOf(const QColor &window, const QColor &text)
{
    QPalette palette(QApplication::palette());
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, window);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, text);
    return palette;
}

const QColor red(255, 0, 0);
const QColor blue(0, 0, 255);

// Counts the events of one type that reach the objects it filters.
class EventCounter : public QObject
{
public:
    EventCounter(QEvent::Type type, int &count)
        : type(type)
        , count(count)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        count += event->type() == type;
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type type;
    int &count;
};

// Makes the window the application's active one at once, as Qt's own tests do: activateWindow() would ask the
// window system, which on Wayland is the compositor's to grant or not. Qt 6.5 deprecated this for
// applications, which should ask.
void makeActive(QWidget *window)
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(window);
    QT_WARNING_POP
}

} // namespace

void TestProjapp::initTestCase()
{
    startPalette = QApplication::palette();
    startFont = QApplication::font();
}

void TestProjapp::init()
{
    openWindow();
}

void TestProjapp::openWindow()
{
    closeWindow();
    root = std::make_unique<QWidget>();
    projapp = std::make_unique<Projapp>(root.get());
    root->show();
    QVERIFY(QTest::qWaitForWindowExposed(root.get()));
    // A run with a scale factor must really draw at it.
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        QCOMPARE(root->devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    // And a run on a Wayland compositor must really be a Wayland client.
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == u"wayland")
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
}

void TestProjapp::cleanup()
{
    QApplication::setPalette(startPalette);
    QApplication::setFont(startFont);
    closeWindow();
}

// Qt 6.4's Wayland client (Debian 12) destroys a window's frame callback without the lock that its own thread
// takes to run the callback, so a window that goes as the compositor's callback comes in can crash the test
// (seen now and then among many tests at once). There the window goes once Qt has had its callbacks: it
// delivers an update request only after the last one, twice, the second after the first has drawn what was
// pending.
void TestProjapp::closeWindow()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    if (root && root->isVisible() && QGuiApplication::platformName() == u"wayland") {
        QWindow *window = root->windowHandle();
        int updates = 0;
        EventCounter counter(QEvent::UpdateRequest, updates);
        window->installEventFilter(&counter);
        for (int round = 1; round <= 2; ++round) {
            window->requestUpdate();
            if (!QTest::qWaitFor([&] { return updates >= round; }, 5000))
                break; // the compositor sends no frame: the window goes as it would without the wait
        }
        window->removeEventFilter(&counter);
    }
#endif
    projapp.reset();
    root.reset();
}

QScrollArea *TestProjapp::scroller() const
{
    return qobject_cast<QScrollArea *>(qobject_cast<QGridLayout *>(root->layout())->itemAtPosition(0, 0)->widget());
}

QGridLayout *TestProjapp::form() const
{
    return qobject_cast<QGridLayout *>(scroller()->widget()->layout());
}

QWidget *TestProjapp::widgetAt(int row, int column) const
{
    QLayoutItem *item = form()->itemAtPosition(row, column);
    return item ? item->widget() : nullptr;
}

QString TestProjapp::labelText(int row) const
{
    const auto *label = qobject_cast<QLabel *>(widgetAt(row));
    return label ? label->text() : QStringLiteral("<no label>");
}

QLineEdit *TestProjapp::entry() const
{
    return qobject_cast<QLineEdit *>(widgetAt(7, 1));
}

QPushButton *TestProjapp::button() const
{
    return qobject_cast<QPushButton *>(widgetAt(7, 2));
}

void TestProjapp::calculate(const QString &entryText)
{
    entry()->clear();
    QTest::keyClicks(entry(), entryText);
    QTest::mouseClick(button(), Qt::LeftButton);
}

// As a user gets text that cannot be typed into the entry: through the clipboard.
void TestProjapp::paste(const QString &text)
{
    entry()->clear();
    QApplication::clipboard()->setText(text);
    QTest::keySequence(entry(), QKeySequence::Paste);
}

void TestProjapp::formAtStart_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("colour");

    const QString blank = QStringLiteral("  ");
    QTest::newRow("blank 0") << 0 << 0 << blank << QString();
    QTest::newRow("heading") << 1 << 0 << QStringLiteral("   Tavrenel ") << QStringLiteral("red");
    QTest::newRow("version") << 2 << 0 << QStringLiteral("  Version " TAVRENEL_VERSION ", by the Tavrenel developers")
                             << QStringLiteral("red");
    QTest::newRow("blank 5") << 5 << 0 << blank << QString();
    QTest::newRow("blank 6") << 6 << 0 << blank << QString();
    QTest::newRow("prompt") << 7 << 0 << QStringLiteral("Enter Changes to Opioid Use in %, for example, +2 or -1: ")
                            << QStringLiteral("red");
    QTest::newRow("entry") << 7 << 1 << QStringLiteral("0.0") << QString();
    QTest::newRow("button") << 7 << 2 << QStringLiteral("Calculate") << QString();
}

void TestProjapp::formAtStart()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, colour);

    QCOMPARE(root->windowTitle(), QStringLiteral("Tavrenel"));
    QWidget *widget = widgetAt(row, column);
    QVERIFY(widget);
    QVERIFY(widget->isVisible());
    QCOMPARE(widget->property("text").toString(), text);
    // A coloured text in its hue, readable on the window (the shade is coloursAreReadable's to check).
    const QColor used = widget->palette().color(QPalette::WindowText);
    if (colour.isEmpty()) {
        QCOMPARE(used, QApplication::palette(widget).color(QPalette::WindowText));
    } else {
        QCOMPARE(used.hslHue(), QColor(colour).hslHue());
        QVERIFY2(contrastRatio(used, root->palette().color(QPalette::Window)) >= 4.5, qPrintable(used.name()));
    }
    // Centred in its cell at its natural size.
    QCOMPARE(form()->itemAtPosition(row, column)->alignment(), Qt::AlignCenter);

    for (int absent = 8; absent <= 14; ++absent)
        QVERIFY2(!widgetAt(absent), qPrintable(QStringLiteral("row %1 present at start").arg(absent)));
}

// The heading in the font that the desktop gives for "Helvetica", at 16 points. Only where that font is not the
// default one can a heading that never asks for Helvetica be told apart.
void TestProjapp::headingIsInHelvetica()
{
    const QFontInfo heading(widgetAt(1)->font());
    QCOMPARE(heading.pointSize(), 16);
    const QFontInfo helvetica(QFont(QStringLiteral("Helvetica"), 16));
    if (helvetica.family() == QFontInfo(QApplication::font()).family())
        QSKIP("the desktop gives its default font for Helvetica too, so the heading's font cannot be checked; "
              "fonts-liberation has one apart from it");
    QCOMPARE(heading.family(), helvetica.family());
}

void TestProjapp::entryIsTwentyCharactersWide()
{
    const QFontMetrics metrics = entry()->fontMetrics();
    const int frame = entry()->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, entry());
    const int textArea = entry()->width() - 2 * frame;
    QVERIFY(textArea >= metrics.horizontalAdvance(QString(20, QLatin1Char('0'))));
    QVERIFY(textArea < metrics.horizontalAdvance(QString(22, QLatin1Char('0'))));
}

void TestProjapp::calculation_data()
{
    QTest::addColumn<QString>("entryText");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("prediction");
    QTest::addColumn<QString>("diagnostic");

    // Each row follows a calculation at the start value, which shows -2.54 and 72.86, and a failed
    // calculation leaves them.
    for (const CalculationCase &row : calculationCases) {
        QTest::newRow(row.name) << QString::fromUtf8(row.entry)
                                << QString::fromUtf8(row.change ? row.change : "-2.54")
                                << QString::fromUtf8(row.prediction ? row.prediction : "72.86")
                                << QString::fromUtf8(row.failure ? row.failure : "");
    }
}

void TestProjapp::calculation()
{
    QFETCH(QString, entryText);
    QFETCH(QString, change);
    QFETCH(QString, prediction);
    QFETCH(QString, diagnostic);

    calculate(QStringLiteral("0.0"));
    const int widgetCount = frameWidgetCount(form());

    StderrCapture errors;
    calculate(entryText);

    QCOMPARE(labelText(11), QStringLiteral("Productivity Changes Compared to 2017 ($ per Hour): "));
    QCOMPARE(labelText(12), change);
    QCOMPARE(labelText(13), QStringLiteral("Labor Productivity, Prediction($ per Hour): "));
    QCOMPARE(labelText(14), prediction);
    QCOMPARE(errors.text(), diagnostic.isEmpty() ? QString() : diagnosticPrefix + diagnostic + u'\n');
    QCOMPARE(frameWidgetCount(form()), widgetCount);
    QCOMPARE(entry()->text(), entryText);
}

void TestProjapp::firstCalculationFailingInTheCurve()
{
    StderrCapture errors;
    calculate(QStringLiteral("246.90666721327142"));

    QCOMPARE(labelText(8), QStringLiteral("  "));
    for (int row = 9; row <= 14; ++row)
        QVERIFY2(!widgetAt(row), qPrintable(QStringLiteral("row %1 present").arg(row)));
    QCOMPARE(errors.text().count(u'\n'), 1);
    QVERIFY(errors.text().startsWith(diagnosticPrefix + QStringLiteral("division by zero")));

    calculate(QStringLiteral("0.0"));
    QCOMPARE(labelText(12), QStringLiteral("-2.54"));
    QCOMPARE(labelText(14), QStringLiteral("72.86"));
    QCOMPARE(errors.text().count(u'\n'), 1);
}

void TestProjapp::returnInTheEntryDoesNothing()
{
    StderrCapture errors;
    entry()->clear();
    QTest::keyClicks(entry(), QStringLiteral("2"));
    QTest::keyClick(entry(), Qt::Key_Return);
    QTest::keyClick(entry(), Qt::Key_Enter);

    for (int row = 8; row <= 14; ++row)
        QVERIFY2(!widgetAt(row), qPrintable(QStringLiteral("row %1 present").arg(row)));
    QCOMPARE(errors.text(), QString());
    QCOMPARE(entry()->text(), QStringLiteral("2"));
}

void TestProjapp::keyboardReachesAndPressesTheButton()
{
    // The entry has the focus from the start, with its start value selected, so typing replaces it.
    makeActive(root.get());
    QVERIFY(QTest::qWaitForWindowActive(root.get()));
    QCOMPARE(QApplication::focusWidget(), entry());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("+2"));
    QCOMPARE(entry()->text(), QStringLiteral("+2"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), button());
    QTest::keyClick(button(), Qt::Key_Space);
    QCOMPARE(labelText(12), QStringLiteral("-3.16"));
    QCOMPARE(labelText(14), QStringLiteral("72.24"));
}

void TestProjapp::entryIsAnnouncedWithItsPrompt()
{
    QAccessibleInterface *entryInterface = QAccessible::queryAccessibleInterface(entry());
    QVERIFY(entryInterface);
    QCOMPARE(entryInterface->role(), QAccessible::EditableText);
    QCOMPARE(entryInterface->text(QAccessible::Name).trimmed(),
             QStringLiteral("Enter Changes to Opioid Use in %, for example, +2 or -1:"));
    QCOMPARE(entryInterface->text(QAccessible::Value), QStringLiteral("0.0"));

    const auto labelledBy = entryInterface->relations(QAccessible::Label);
    QCOMPARE(labelledBy.size(), 1);
    QCOMPARE(labelledBy.first().first->object(), widgetAt(7, 0));
}

void TestProjapp::valuesAreReadAsNumbersWithTheirCaptions_data()
{
    QTest::addColumn<int>("valueRow");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("caption");

    QTest::newRow("change") << 12 << "-3.16" << "Productivity Changes Compared to 2017 ($ per Hour): ";
    QTest::newRow("prediction") << 14 << "72.24" << "Labor Productivity, Prediction($ per Hour): ";
}

void TestProjapp::valuesAreReadAsNumbersWithTheirCaptions()
{
    QFETCH(int, valueRow);
    QFETCH(QString, number);
    QFETCH(QString, caption);

    calculate(QStringLiteral("+2"));
    QAccessibleInterface *value = QAccessible::queryAccessibleInterface(widgetAt(valueRow));
    QVERIFY(value);
    QCOMPARE(value->text(QAccessible::Name), number);

    const auto labelledBy = value->relations(QAccessible::Label);
    QCOMPARE(labelledBy.size(), 1);
    QCOMPARE(labelledBy.first().first->object(), widgetAt(valueRow - 1));
    QCOMPARE(labelledBy.first().first->text(QAccessible::Name), caption);
}

void TestProjapp::valuesCanBeCopiedFromTheKeyboard()
{
    makeActive(root.get());
    QVERIFY(QTest::qWaitForWindowActive(root.get()));
    calculate(QStringLiteral("+2"));
    QApplication::clipboard()->clear();

    // Past the button, Tab reaches each value in turn; select-all and copy put the number on the clipboard.
    entry()->setFocus();
    QTest::keyClick(entry(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), button());
    for (const auto &[row, number] : {std::pair{12, u"-3.16"_s}, std::pair{14, u"72.24"_s}}) {
        QTRY_VERIFY(widgetAt(row)->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), widgetAt(row));
        QTest::keySequence(widgetAt(row), QKeySequence::SelectAll);
        QTest::keySequence(widgetAt(row), QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), number);
        // The caret moves too, and Shift with the arrows selects part of the number.
        QTest::keyClick(widgetAt(row), Qt::Key_Home);
        QTest::keyClick(widgetAt(row), Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(widgetAt(row), Qt::Key_Right, Qt::ShiftModifier);
        QTest::keySequence(widgetAt(row), QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), number.left(2));
    }
}

void TestProjapp::valuesCanBeSelectedWithTheMouse()
{
    calculate(QStringLiteral("+2"));
    auto *prediction = qobject_cast<QLabel *>(widgetAt(14));
    QTRY_COMPARE(prediction->width(), prediction->sizeHint().width());

    const int middle = prediction->height() / 2;
    QTest::mousePress(prediction, Qt::LeftButton, {}, QPoint(0, middle));
    QTest::mouseMove(prediction, QPoint(prediction->width() - 1, middle));
    QTest::mouseRelease(prediction, Qt::LeftButton, {}, QPoint(prediction->width() - 1, middle));
    QCOMPARE(prediction->selectedText(), QStringLiteral("72.24"));
}

void TestProjapp::laterResultsReplaceEarlierOnes()
{
    calculate(QStringLiteral("300"));
    QCOMPARE(labelText(12), QStringLiteral("-74.99"));
    const int widgetCount = frameWidgetCount(form());

    calculate(QStringLiteral("0.0"));
    QCOMPARE(labelText(12), QStringLiteral("-2.54"));
    for (int repeat = 0; repeat < 100; ++repeat)
        calculate(repeat % 2 ? QStringLiteral("1000") : QStringLiteral("0.0"));
    QCOMPARE(frameWidgetCount(form()), widgetCount);

    // The short text alone is visible: its label shrinks to it and nothing else shares the cell.
    calculate(QStringLiteral("0.0"));
    auto *change = qobject_cast<QLabel *>(widgetAt(12));
    QTRY_COMPARE(change->width(), change->sizeHint().width());
    const QList<QLabel *> labels = form()->parentWidget()->findChildren<QLabel *>();
    for (const QLabel *other : labels) {
        if (other != change && other->isVisible())
            QVERIFY(!other->geometry().intersects(change->geometry()));
    }
}

void TestProjapp::pastedEntries_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("entryLength");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("prediction");
    QTest::addColumn<QString>("diagnostic");

    const int limit = 32767; // the entry's maximum length
    const QString unchangedChange = QStringLiteral("-2.54");
    const QString unchangedPrediction = QStringLiteral("72.86");
    // Each row follows a calculation at the start value, which shows -2.54 and 72.86.
    QTest::newRow("longest number") << QString(limit, u'9') << limit << "nan" << "nan" << "";
    QTest::newRow("longest fraction") << "2." + QString(limit - 2, u'0') << limit << "-3.16" << "72.24" << "";
    QTest::newRow("longer than the entry takes") << QString(limit + 1000, u'9') << limit << "nan" << "nan" << "";
    QTest::newRow("longest word") << QString(limit, u'x') << limit << unchangedChange << unchangedPrediction
                                  << "the entry \"" + QString(40, u'x') + "\"... (32767 characters) is not a number";
    QTest::newRow("number then garbage") << "2" + QString(limit - 1, u'%') << limit << unchangedChange
                                         << unchangedPrediction
                                         << "the entry \"2" + QString(39, u'%')
                                                + "\"... (32767 characters) is not a number";
    QTest::newRow("control characters") << "2\n\t\x01" << 4 << unchangedChange << unchangedPrediction
                                        << "the entry \"2\\n\\t\\x01\" is not a number";
    QTest::newRow("right-to-left mark") << "\u200f2" << 2 << unchangedChange << unchangedPrediction
                                        << "the entry \"\\u200F2\" is not a number";
    QTest::newRow("emoji") << "2\U0001F600" << 3 << unchangedChange << unchangedPrediction
                           << "the entry \"2\U0001F600\" is not a number";
    QTest::newRow("non-breaking space inside") << "2\u00a05" << 3 << unchangedChange << unchangedPrediction
                                               << "the entry \"2\u00a05\" is not a number";
}

void TestProjapp::pastedEntries()
{
    QFETCH(QString, pasted);
    QFETCH(int, entryLength);
    QFETCH(QString, change);
    QFETCH(QString, prediction);
    QFETCH(QString, diagnostic);

    calculate(QStringLiteral("0.0"));
    paste(pasted);
    QCOMPARE(entry()->text().size(), entryLength);

    StderrCapture errors;
    QTest::mouseClick(button(), Qt::LeftButton);
    QCOMPARE(labelText(12), change);
    QCOMPARE(labelText(14), prediction);
    QCOMPARE(errors.text(), diagnostic.isEmpty() ? QString() : diagnosticPrefix + diagnostic + u'\n');

    // And the window goes on working.
    calculate(QStringLiteral("+2"));
    QCOMPARE(labelText(12), QStringLiteral("-3.16"));
    QCOMPARE(labelText(14), QStringLiteral("72.24"));
}

void TestProjapp::thousandPressesInARow()
{
    calculate(QStringLiteral("+2"));
    const int widgetCount = frameWidgetCount(form());
    for (int press = 0; press < 1000; ++press)
        QTest::mouseClick(button(), Qt::LeftButton);
    QCOMPARE(labelText(12), QStringLiteral("-3.16"));
    QCOMPARE(labelText(14), QStringLiteral("72.24"));

    StderrCapture errors;
    paste(QStringLiteral("2,5"));
    for (int press = 0; press < 1000; ++press)
        QTest::mouseClick(button(), Qt::LeftButton);
    const QStringList lines = errors.text().split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1000);
    QCOMPARE(lines.first(), diagnosticPrefix + "the entry \"2,5\" is not a number");
    QCOMPARE(lines.last(), lines.first());
    QCOMPARE(labelText(14), QStringLiteral("72.24"));
    QCOMPARE(frameWidgetCount(form()), widgetCount);
}

// The decimal point is always the point, also where the user's locale writes a comma.
void TestProjapp::readingIgnoresTheLocale()
{
    if (qEnvironmentVariable("LC_ALL") == u"de_DE.UTF-8") {
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
        QCOMPARE(std::localeconv()->decimal_point, ","); // QApplication took the locale from the environment
    }
    calculate(QStringLiteral("2.5"));
    QCOMPARE(labelText(12), QStringLiteral("-3.32"));
    QCOMPARE(labelText(14), QStringLiteral("72.08"));

    StderrCapture errors;
    calculate(QStringLiteral("2,5"));
    QCOMPARE(labelText(14), QStringLiteral("72.08"));
    QCOMPARE(errors.text(), diagnosticPrefix + "the entry \"2,5\" is not a number\n");
}

void TestProjapp::emptyRowsTakeNoHeight()
{
    calculate(QStringLiteral("0.0"));
    for (int row : {2, 5, 6, 8, 11, 12})
        QTRY_VERIFY(widgetAt(row)->isVisible());

    const auto gap = [this](int upper, int lower) { return widgetAt(lower)->y() - widgetAt(upper)->geometry().bottom(); };
    const int spacing = gap(5, 6);
    QCOMPARE(gap(2, 5), spacing);
    QCOMPARE(gap(8, 11), spacing);
    QCOMPARE(gap(11, 12), spacing);
}

void TestProjapp::contrastRatioAsWcagDefinesIt_data()
{
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<double>("ratio");

    // WCAG 2's figures: the extremes, and the form's colours and the darkest grey that passes, on white.
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("one colour") << QColor(0x12, 0x34, 0x56) << QColor(0x12, 0x34, 0x56) << 1.0;
    QTest::newRow("red on white") << red << QColor(Qt::white) << 3.9985;
    QTest::newRow("blue on white") << blue << QColor(Qt::white) << 8.5925;
    QTest::newRow("#767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.5422;
    // Channels at or below 0.04045 are linear.
    QTest::newRow("#0a0a0a on black") << QColor(0x0a, 0x0a, 0x0a) << QColor(Qt::black) << 1.0607;
}

void TestProjapp::contrastRatioAsWcagDefinesIt()
{
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    QFETCH(double, ratio);

    const double computed = contrastRatio(text, background);
    QVERIFY2(std::abs(computed - ratio) < 0.0005, qPrintable(QString::number(computed, 'f', 4)));
}

void TestProjapp::coloursAreReadable_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<int>("row");
    QTest::addColumn<QColor>("described");

    const std::pair<const char *, QPalette> palettes[] = {
        {"light", startPalette},
        {"white", paletteOf(Qt::white, Qt::black)},
        {"light yellow", paletteOf(QColor(0xff, 0xf8, 0xdc), QColor(0x20, 0x20, 0x20))},
        {"dark grey", paletteOf(QColor(0x32, 0x32, 0x32), Qt::white)},
        {"near black", paletteOf(QColor(0x0a, 0x0a, 0x0a), QColor(0xe0, 0xe0, 0xe0))},
        {"dark blue", paletteOf(QColor(0x1a, 0x23, 0x40), QColor(0xf0, 0xf0, 0xf0))},
        // Light by its text, but too dark for black (3.34:1): the colours must turn paler.
        {"dim grey", paletteOf(QColor(0x60, 0x60, 0x60), Qt::black)},
        // Dark by its text, but too light for white (3.95:1): the colours must turn darker.
        {"mid grey", paletteOf(QColor(0x80, 0x80, 0x80), Qt::white)},
    };
    const std::tuple<const char *, int, QColor> labels[] = {
        {"heading", 1, red}, {"version", 2, red}, {"prompt", 7, red}, {"change", 12, blue}, {"prediction", 14, blue},
    };
    for (const auto &[paletteName, palette] : palettes) {
        for (const auto &[labelName, row, described] : labels)
            QTest::addRow("%s, %s", paletteName, labelName) << palette << row << described;
    }
}

// Each colour is that of the form where it reads at 4.5:1; otherwise the same hue and saturation at the
// nearest lightness, darker or lighter, that reads at 4.5:1: every colour nearer it on either side reads at less.
void TestProjapp::coloursAreReadable()
{
    QFETCH(QPalette, palette);
    QFETCH(int, row);
    QFETCH(QColor, described);

    QApplication::setPalette(palette);
    // The window takes the application's palette from the event loop.
    QTRY_COMPARE(root->palette().color(QPalette::Window), palette.color(QPalette::Window));
    calculate(QStringLiteral("+2"));
    const QColor background = palette.color(QPalette::Window);
    const QColor used = widgetAt(row)->palette().color(QPalette::WindowText);
    const double ratio = contrastRatio(used, background);
    const QByteArray figures = used.name().toLatin1() + " on " + background.name().toLatin1() + ": "
        + QByteArray::number(ratio, 'f', 2);

    QVERIFY2(ratio >= 4.5, figures);
    if (contrastRatio(described, background) >= 4.5) {
        QCOMPARE(used, described);
        return;
    }
    QCOMPARE(used.hslHue(), described.hslHue());
    QCOMPARE(used.hslSaturation(), described.hslSaturation());
    const int change = std::abs(used.lightness() - described.lightness());
    for (int nearer = 0; nearer < change; ++nearer) {
        for (const int lightness : {described.lightness() - nearer, described.lightness() + nearer}) {
            if (lightness < 0 || lightness > 255)
                continue;
            const QColor other = QColor::fromHsl(described.hslHue(), described.hslSaturation(), lightness);
            QVERIFY2(contrastRatio(other, background) < 4.5, figures + ", but " + other.name().toLatin1() + " reads too");
        }
    }
}

void TestProjapp::coloursTieTowardsTheText_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QColor>("expected");

    // On this magenta the blue reads at 4.5:1 made darker or lighter by the same step in lightness.
    const QColor magenta(0xcc, 0x22, 0xbb);
    QTest::newRow("black text: darker") << paletteOf(magenta, Qt::black) << QColor(0x00, 0x00, 0x06);
    QTest::newRow("white text: lighter") << paletteOf(magenta, Qt::white) << QColor(0xfb, 0xfb, 0xff);
}

// Where a darker and a lighter shade are equally near, the colour goes the way of the window's own text.
void TestProjapp::coloursTieTowardsTheText()
{
    QFETCH(QPalette, palette);
    QFETCH(QColor, expected);

    QApplication::setPalette(palette);
    QTRY_COMPARE(root->palette().color(QPalette::Window), palette.color(QPalette::Window));
    calculate(QStringLiteral("+2"));
    const QColor used = widgetAt(14)->palette().color(QPalette::WindowText);
    QCOMPARE(used.name(), expected.name());
    // Both ways are a tie: each shade is as far from blue in lightness as the other, and each reads.
    const QColor other = QColor::fromHsl(used.hslHue(), used.hslSaturation(), 2 * blue.lightness() - used.lightness());
    QVERIFY(contrastRatio(other, palette.color(QPalette::Window)) >= 4.5);
}

void TestProjapp::coloursFollowAPaletteChange()
{
    calculate(QStringLiteral("+2"));
    const QColor lightRed = widgetAt(1)->palette().color(QPalette::WindowText);
    const QColor lightBlue = widgetAt(14)->palette().color(QPalette::WindowText);

    const QPalette dark = paletteOf(QColor(0x32, 0x32, 0x32), Qt::white);
    QApplication::setPalette(dark);
    const auto readable = [&](int row) {
        const QColor used = widgetAt(row)->palette().color(QPalette::WindowText);
        return contrastRatio(used, dark.color(QPalette::Window)) >= 4.5 && used.hslHue() == (row < 12 ? red : blue).hslHue();
    };
    for (int row : {1, 2, 7, 12, 14})
        QTRY_VERIFY2(readable(row), qPrintable(u"row %1"_s.arg(row)));
    // The values shown after the change too.
    calculate(QStringLiteral("-1"));
    QVERIFY(readable(14));

    QApplication::setPalette(startPalette);
    QTRY_COMPARE(widgetAt(1)->palette().color(QPalette::WindowText), lightRed);
    QTRY_COMPARE(widgetAt(14)->palette().color(QPalette::WindowText), lightBlue);
}

// The colour chosen is the colour painted: some pixels of the glyphs have it exactly.
void TestProjapp::paintedColourIsTheChosenOne()
{
    for (const QPalette &palette : {startPalette, paletteOf(QColor(0x32, 0x32, 0x32), Qt::white)}) {
        QApplication::setPalette(palette);
        QTRY_COMPARE(root->palette().color(QPalette::Window), palette.color(QPalette::Window));
        calculate(QStringLiteral("+2"));
        for (int row : {1, 14}) {
            QWidget *label = widgetAt(row);
            QTRY_VERIFY(label->isVisible());
            const QColor chosen = label->palette().color(QPalette::WindowText);
            const QImage image = label->grab().toImage();
            int exact = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    exact += image.pixelColor(x, y).rgb() == chosen.rgb();
            }
            QVERIFY2(exact > 0, qPrintable(u"no pixel of row %1 is %2"_s.arg(row).arg(chosen.name())));
        }
    }
}

void TestProjapp::standardKeysClose_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Ctrl+W") << int(Qt::Key_W);
    QTest::newRow("Ctrl+Q") << int(Qt::Key_Q);
}

void TestProjapp::standardKeysClose()
{
    QFETCH(int, key);

    makeActive(root.get());
    QVERIFY(QTest::qWaitForWindowActive(root.get()));
    QTest::keyClick(entry(), Qt::Key(key), Qt::ControlModifier);
    QVERIFY(!root->isVisible());
    QCOMPARE(entry()->text(), QStringLiteral("0.0"));
}

// Maximised, the form keeps its natural size and shape at the window's top left, the rest of the window empty.
void TestProjapp::formKeepsItsShapeInALargerWindow()
{
    calculate(QStringLiteral("+2"));
    QWidget *frame = form()->parentWidget();
    QTRY_VERIFY(widgetAt(14)->isVisible());
    const auto geometries = [frame] {
        QList<QRect> geometries;
        for (const QWidget *widget : frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            geometries.append(widget->geometry());
        return geometries;
    };
    const QList<QRect> natural = geometries();
    const QSize naturalSize = frame->size();
    const QSize window = naturalSize.grownBy(root->layout()->contentsMargins());
    if (window != window.boundedTo(root->screen()->availableSize()))
        QSKIP("the screen is smaller than the form, which scrolls there (largeFontScrollsWithinTheScreen)");
    QCOMPARE(root->minimumSize(), window);
    QTRY_COMPARE(root->size(), window);

    root->showMaximized();
    QTRY_VERIFY(root->width() > naturalSize.width() * 1.1 && root->height() > naturalSize.height() * 1.1);
    QCOMPARE(frame->size(), naturalSize);
    QCOMPARE(geometries(), natural);
    QCOMPARE(frame->mapTo(root.get(), QPoint()), QPoint(root->layout()->contentsMargins().left(),
                                                         root->layout()->contentsMargins().top()));
    QVERIFY(!scroller()->horizontalScrollBar()->isVisible());
    QVERIFY(!scroller()->verticalScrollBar()->isVisible());
}

// At a large desktop font the form is wider than the screen: the window stays within the screen's available
// area, the form scrolls inside it, and the keyboard and the mouse reach every control all the same.
void TestProjapp::largeFontScrollsWithinTheScreen()
{
    QFont large = startFont;
    large.setPointSize(20);
    QApplication::setFont(large);
    openWindow();
    const QRect available = root->screen()->availableGeometry();
    QWidget *frame = form()->parentWidget();
    if (frame->width() <= available.width())
        QSKIP(qPrintable(u"at 20 points the form (%1 px) fits this screen (%2 px)"_s.arg(frame->width()).arg(available.width())));
    // Its size, that is: a Wayland window's place on the screen is the compositor's and unknown to it.
    const auto withinScreen = [this, available] {
        return root->frameGeometry().width() <= available.width() && root->frameGeometry().height() <= available.height();
    };
    const auto sizes = [this, available] {
        return u"window %1x%2 (frame %3x%4), screen %5x%6"_s.arg(root->width()).arg(root->height())
            .arg(root->frameGeometry().width()).arg(root->frameGeometry().height())
            .arg(available.width()).arg(available.height()).toUtf8();
    };
    QVERIFY2(withinScreen(), sizes());
    QVERIFY(scroller()->horizontalScrollBar()->isVisible());

    makeActive(root.get());
    QVERIFY(QTest::qWaitForWindowActive(root.get()));
    QCOMPARE(QApplication::focusWidget(), entry());
    QTest::keyClicks(entry(), QStringLiteral("+2"));
    QTest::keyClick(entry(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), button());
    // Tab scrolled the button into view: a click at its place on the window presses it.
    const QRect shown(button()->mapTo(scroller()->viewport(), QPoint()), button()->size());
    QVERIFY(scroller()->viewport()->rect().contains(shown));
    const QPoint centre = button()->mapTo(root.get(), button()->rect().center());
    QTest::mouseClick(root->windowHandle(), Qt::LeftButton, {}, centre);
    QTRY_COMPARE(labelText(12), QStringLiteral("-3.16"));
    QCOMPARE(labelText(14), QStringLiteral("72.24"));
    QTRY_VERIFY2(withinScreen(), sizes());
    for (int row : {12, 14}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), widgetAt(row));
        const QRect value(widgetAt(row)->mapTo(scroller()->viewport(), QPoint()), widgetAt(row)->size());
        QVERIFY(scroller()->viewport()->rect().intersects(value));
    }
}

// A value with the focus has a ring 2 pixels wide in its own colour, which reads at 3:1 or more on the window;
// without the focus, none.
void TestProjapp::focusedValueHasARing()
{
    makeActive(root.get());
    QVERIFY(QTest::qWaitForWindowActive(root.get()));
    calculate(QStringLiteral("+2"));
    QWidget *value = widgetAt(14);
    QTRY_VERIFY(value->isVisible());
    const QColor ring = value->palette().color(QPalette::WindowText);
    QVERIFY(contrastRatio(ring, root->palette().color(QPalette::Window)) >= 3);
    // The pixels of the two outermost lines on each side, across the middle of the label.
    const auto edges = [value] {
        const QImage image = value->grab().toImage();
        const int width = qRound(2 * image.devicePixelRatio());
        QList<QColor> pixels;
        for (int i = 0; i < width; ++i) {
            pixels << image.pixelColor(i, image.height() / 2) << image.pixelColor(image.width() - 1 - i, image.height() / 2)
                   << image.pixelColor(image.width() / 2, i) << image.pixelColor(image.width() / 2, image.height() - 1 - i);
        }
        return pixels;
    };

    value->setFocus();
    QTRY_VERIFY(value->hasFocus());
    for (const QColor &pixel : edges())
        QCOMPARE(pixel.rgb(), ring.rgb());

    widgetAt(12)->setFocus();
    QTRY_VERIFY(!value->hasFocus());
    for (const QColor &pixel : edges())
        QVERIFY(pixel.rgb() != ring.rgb());
}

void TestProjapp::valueMenu_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("selected");

    QTest::newRow("Copy") << "&Copy" << "72.24" << "";
    QTest::newRow("Select All") << "Select All" << "before" << "72.24";
}

// A right click on a value opens the entry's menu, less what changes text: Copy and Select All.
void TestProjapp::valueMenu()
{
    QFETCH(QString, action);
    QFETCH(QString, copied);
    QFETCH(QString, selected);

    calculate(QStringLiteral("+2"));
    auto *value = qobject_cast<QLabel *>(widgetAt(14));
    QTRY_VERIFY(value->isVisible());
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QStringList actions;
    QTimer::singleShot(0, value, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *item : menu->actions()) {
            if (item->isEnabled())
                actions << item->text();
            if (item->text() == action)
                item->trigger();
        }
        menu->close();
    });
    const QPoint inside = value->rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, inside, value->mapToGlobal(inside));
    QApplication::sendEvent(value, &click);

    QCOMPARE(actions, QStringList({u"&Copy"_s, u"Select All"_s}));
    QCOMPARE(QApplication::clipboard()->text(), copied);
    QCOMPARE(value->selectedText(), selected);
}

void TestProjapp::accessibleTree_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::newRow("desktop font") << 0;
    QTest::newRow("20 points, scrolling") << 20;
}

// The window as a screen reader meets it: a window named by its title, no accessible named only with blanks,
// no container without a name, the heading as a heading, and each child the child of its parent.
void TestProjapp::accessibleTree()
{
    QFETCH(int, pointSize);
    if (pointSize) {
        QFont large = startFont;
        large.setPointSize(pointSize);
        QApplication::setFont(large);
        openWindow();
    }
    calculate(QStringLiteral("+2"));
    QTRY_VERIFY(widgetAt(14)->isVisible());

    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(root.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Tavrenel"));
    QStringList names;
    QStringList headings;
    for (QList<QAccessibleInterface *> queue{window}; !queue.isEmpty();) {
        QAccessibleInterface *node = queue.takeFirst();
        const QString name = node->text(QAccessible::Name);
        const QByteArray where = QByteArray::number(node->role(), 16) + " '" + name.toUtf8() + "'";
        QVERIFY2(name.isEmpty() || !name.trimmed().isEmpty(), "named only with blanks: " + where);
        QVERIFY2(node->childCount() == 0 || !name.trimmed().isEmpty(), "a container without a name: " + where);
        if (node->role() == QAccessible::Heading)
            headings << name;
        names << name;
        for (int index = 0; index < node->childCount(); ++index) {
            QAccessibleInterface *child = node->child(index);
            QVERIFY2(child, "a missing child of " + where);
            QCOMPARE(child->parent(), node);
            QCOMPARE(node->indexOfChild(child), index);
            queue << child;
        }
    }
    QCOMPARE(headings, QStringList{u"Tavrenel"_s});
    for (const QString &shown : {u"Calculate"_s, u"-3.16"_s, u"72.24"_s, labelText(11), labelText(13), labelText(7)})
        QVERIFY2(names.contains(shown), qPrintable(shown));
}

// A completed calculation is announced with both values and their captions, a failed one with why it failed,
// and the focus stays where it is. Qt 6.8 announces with an event alone, which reaches a screen reader only
// through the platform's accessibility (see check_atspi.py); before it, the announcement is a notification,
// whose name is what a screen reader says when it shows.
void TestProjapp::outcomesAreAnnounced()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QSKIP("Qt 6.8 announces with an event, which only the platform's accessibility passes on (test atspi)");
#else
    makeActive(root.get());
    QVERIFY(QTest::qWaitForWindowActive(root.get()));
    QTest::keyClicks(entry(), QStringLiteral("+2"));
    QTest::keyClick(entry(), Qt::Key_Tab);
    QTest::keyClick(button(), Qt::Key_Space);
    QCOMPARE(QApplication::focusWidget(), button());

    const auto notifications = [this] {
        QStringList names;
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(root.get());
        for (int index = 0; index < window->childCount(); ++index) {
            QAccessibleInterface *child = window->child(index);
            if (child->role() == QAccessible::Notification && !child->state().invisible)
                names << child->text(QAccessible::Name);
        }
        return names;
    };
    const QString heard = u"Productivity Changes Compared to 2017 ($ per Hour): -3.16, "
                          u"Labor Productivity, Prediction($ per Hour): 72.24"_s;
    QCOMPARE(notifications(), QStringList{heard});

    StderrCapture errors;
    paste(QStringLiteral("2,5"));
    QTest::mouseClick(button(), Qt::LeftButton);
    QCOMPARE(notifications(), QStringList{u"Cannot calculate: the entry \"2,5\" is not a number"_s});
    QCOMPARE(QApplication::focusWidget(), button());
    calculate(QStringLiteral("-1"));
    QCOMPARE(notifications(), QStringList{u"Productivity Changes Compared to 2017 ($ per Hour): -2.22, "
                                          u"Labor Productivity, Prediction($ per Hour): 73.18"_s});
#endif
}

void TestProjapp::failureChangesNoPixel_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("at start") << QString();
    QTest::newRow("after a result") << u"+2"_s;
}

// A failed calculation leaves the window as it was, to the pixel, whatever it tells assistive technology: Tab
// to Calculate and Space, as a screen reader's user presses it.
void TestProjapp::failureChangesNoPixel()
{
    QFETCH(QString, before);

    makeActive(root.get());
    QVERIFY(QTest::qWaitForWindowActive(root.get()));
    if (!before.isEmpty())
        calculate(before);
    paste(QStringLiteral("abc"));
    entry()->setFocus();
    QTest::keyClick(entry(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), button());
    // The window as it is drawn once the events that a change posts (layout, size) have been handled: the
    // same twice in a row.
    const auto settled = [this] {
        QImage drawn = root->grab().toImage();
        for (int tries = 0; tries < 100; ++tries) {
            QTest::qWait(20);
            QImage again = root->grab().toImage();
            if (again == drawn)
                break;
            drawn = std::move(again);
        }
        return drawn;
    };
    const QImage shown = settled();
    StderrCapture errors;
    QTest::keyClick(button(), Qt::Key_Space);
    QVERIFY(!errors.text().isEmpty());
    QCOMPARE(settled(), shown);
}

QTEST_MAIN(TestProjapp)
#include "tst_projapp.moc"
