// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

// Calculations through the real widgets on the offscreen platform: the time of one click, and a soak of
// many clicks mixing good entries, entries that are not numbers and the one where the curve is undefined.
#include "benchtable.h"
#include "calculation.h"
#include "decimaltext.h"
#include "productivity.h"
#include "projapp.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace {

long residentKibibytes()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Changes from -100.0 % to +300.0 % in steps of a tenth.
double change(int index)
{
    return (index % 4001 - 1000) / 10.0;
}

class Window
{
public:
    Window()
    {
        root.show();
        if (!QTest::qWaitForWindowExposed(&root)) {
            std::fputs("the window was not exposed\n", stderr);
            std::exit(1);
        }
        entry = root.findChild<QLineEdit *>();
        button = root.findChild<QPushButton *>();
    }

    void enter(const QString &text) { entry->setText(text); }
    void click() { QTest::mouseClick(button, Qt::LeftButton); }
    QString shown(int row) const
    {
        auto *form = qobject_cast<QGridLayout *>(root.findChild<QFrame *>(QStringLiteral("frame4"))->layout());
        return qobject_cast<QLabel *>(form->itemAtPosition(row, 0)->widget())->text();
    }
    qsizetype widgetCount() const { return root.findChildren<QWidget *>().size(); }

private:
    QWidget root;
    Projapp projapp{&root};
    QLineEdit *entry;
    QPushButton *button;
};

// From the press on Calculate until both new values are on screen: the click with the handler, which sets
// the labels, then the layout pass and the repaint that the new texts cause.
void oneCalculation(Window &window)
{
    using Clock = std::chrono::steady_clock;
    const auto microseconds = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double, std::micro>(to - from).count();
    };
    std::vector<double> total, click, layout, repaint;
    for (int index = 0; index < 10000; ++index) {
        const double p = change(index * 37);
        window.enter(QString::number(p, 'f', 1));
        QCoreApplication::processEvents(); // the entry's own repaint is not part of the calculation

        const auto pressed = Clock::now();
        window.click();
        const auto labelsSet = Clock::now();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const auto laidOut = Clock::now();
        QCoreApplication::processEvents();
        const auto repainted = Clock::now();
        total.push_back(microseconds(pressed, repainted));
        click.push_back(microseconds(pressed, labelsSet));
        layout.push_back(microseconds(labelsSet, laidOut));
        repaint.push_back(microseconds(laidOut, repainted));

        const double new_P = roundTwoDecimals(f(useLevel(p)));
        if (window.shown(14) != QString::fromStdString(valueText(new_P)) ||
            window.shown(12) != QString::fromStdString(valueText(roundTwoDecimals(new_P - base_P)))) {
            std::fprintf(stderr, "the window does not show the result for %g\n", p);
            std::exit(1);
        }
    }
    // A user sees the values in the next frame the screen shows; at 60 Hz one comes every 16.7 ms.
    const double frame = 1e6 / 60;
    const double slowest = percentile(total, 0.99);
    printRow("One calculation, click to both values on screen, 10,000 clicks",
             formatted("median %.1f µs, 99th percentile %.1f µs; medians of its parts: click and handler %.1f, "
                       "layout %.1f, repaint %.1f",
                       median(total), slowest, median(click), median(layout), median(repaint)),
             "99th percentile within one frame at 60 Hz (16.7 ms)", slowest < frame);
}

void soak(Window &window)
{
    const int calculations = 100000;
    window.enter(QStringLiteral("0"));
    window.click();
    const qsizetype widgetsAfterFirst = window.widgetCount();

    // A fifth of the calculations fail and write a diagnostic line each; they go to /dev/null here.
    std::fflush(stderr);
    const int savedStderr = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    long residentAtThousand = 0;
    for (int calculation = 1; calculation <= calculations; ++calculation) {
        switch (calculation % 10) {
        case 3: window.enter(QStringLiteral("2,5")); break;
        case 7: window.enter(QStringLiteral("246.90666721327142")); break;
        default: window.enter(QString::number(change(calculation), 'f', 1)); break;
        }
        window.click();
        if (calculation % 100 == 0)
            QCoreApplication::processEvents();
        if (calculation == 1000)
            residentAtThousand = residentKibibytes();
    }
    const long growth = residentKibibytes() - residentAtThousand;
    dup2(savedStderr, STDERR_FILENO);
    close(null);
    close(savedStderr);

    const qsizetype widgetsAtEnd = window.widgetCount();
    printRow("Soak, 100,000 calculations (1 in 5 failing); growth from calculation 1,000 on",
             formatted("widgets %lld after the first result, %lld after; resident set %+ld KiB",
                       static_cast<long long>(widgetsAfterFirst), static_cast<long long>(widgetsAtEnd), growth),
             "same widgets, growth under 1 MiB", widgetsAtEnd == widgetsAfterFirst && growth < 1024);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Window window;
    oneCalculation(window);
    soak(window);
    return 0;
}
