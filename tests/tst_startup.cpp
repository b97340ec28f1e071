// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "windowmanager.h"

#include <QProcess>
#include <QTest>

// The real program as a user starts it: on an X server, and where no display can be opened.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void withoutDisplay_data();
    void withoutDisplay();
    void closedByTheWindowManager();
};

namespace {

QProcessEnvironment environmentWithoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &variable : {u"DISPLAY"_qs, u"WAYLAND_DISPLAY"_qs, u"QT_QPA_PLATFORM"_qs})
        environment.remove(variable);
    return environment;
}

} // namespace

void TestStartup::withoutDisplay_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("lastLine");

    QTest::newRow("none set") << QString()
                              << "tavrenel: needs a graphical display, but neither DISPLAY nor WAYLAND_DISPLAY is set";
    QTest::newRow("no server") << "127.0.0.1:4999"
                               << "tavrenel: needs a graphical display, but could not open one";
}

void TestStartup::withoutDisplay()
{
    QFETCH(QString, display);
    QFETCH(QString, lastLine);

    QProcessEnvironment environment = environmentWithoutDisplay();
    if (!display.isEmpty())
        environment.insert(u"DISPLAY"_qs, display);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TAVRENEL_PATH), {});
    QVERIFY(program.waitForFinished(30000));

    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
    const QStringList lines = QString::fromUtf8(program.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.last(), lastLine);
    if (display.isEmpty())
        QCOMPARE(lines.size(), 1);
}

void TestStartup::closedByTheWindowManager()
{
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "run this test on an X server, for example under xvfb-run");
    WindowManager windowManager;
    QVERIFY(windowManager.isConnected());

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"QT_QPA_PLATFORM"_qs);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(TAVRENEL_PATH), {});
    QVERIFY(program.waitForStarted());

    const unsigned long window = windowManager.waitForMappedWindow(u"Tavrenel"_qs, 30000);
    QVERIFY2(window, "no window titled Tavrenel was mapped");
    QVERIFY(windowManager.acceptsCloseRequests(window));
    QCOMPARE(windowManager.windowClass(window), QStringLiteral(TAVRENEL_APP_ID));
    windowManager.requestClose(window);

    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
