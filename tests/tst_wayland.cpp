// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "desktopprogram.h"
#include "windowmanager.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <X11/keysym.h>

using namespace Qt::StringLiterals;

// The real program on a Wayland compositor, seen from the compositor: what the program asked of it.
class TestWayland : public QObject
{
    Q_OBJECT

private slots:
    void mappedAndClosedWithItsKeys_data();
    void mappedAndClosedWithItsKeys();
};

namespace {

// The first toplevel window a client made, as weston's protocol log tells it.
struct Toplevel
{
    QString title;
    QString appId;
    bool mapped = false; // a buffer committed to its surface after its first configure was acknowledged
    bool focused = false; // the keyboard entered its surface
};

Toplevel firstToplevel(const QString &log)
{
    // weston 14 (Debian 13) writes the client's process id after its address, weston 10 (Debian 12) does not.
    static const QRegularExpression message(
        uR"(client (0x[0-9a-f]+)(?: \(PID \d+\))? (rq|ev) (\w+)@(\d+)\.(\w+)\((.*)\)$)"_s);
    QString client;
    QString surface;      // the wl_surface
    QString xdgSurface;   // its xdg_surface
    QString toplevelId;   // and its xdg_toplevel
    bool acknowledged = false;
    bool attached = false;
    Toplevel toplevel;
    for (const QString &line : log.split(u'\n')) {
        const QRegularExpressionMatch match = message.match(line);
        if (!match.hasMatch() || (!client.isEmpty() && match.captured(1) != client))
            continue;
        const bool event = match.captured(2) == u"ev";
        const QString object = match.captured(3) + u'@' + match.captured(4);
        const QString method = match.captured(5);
        const QString arguments = match.captured(6);
        if (event) {
            if (match.captured(3) == u"wl_keyboard" && method == u"enter" && !surface.isEmpty()
                && arguments.section(u", "_s, 1, 1) == surface)
                toplevel.focused = true;
        } else if (toplevelId.isEmpty() && method == u"get_xdg_surface") {
            client = match.captured(1);
            xdgSurface = u"xdg_surface@"_s + arguments.section(u'@', 1, 1).section(u',', 0, 0);
            surface = u"wl_surface@"_s + arguments.section(u'@', 2, 2);
        } else if (object == xdgSurface && method == u"get_toplevel") {
            toplevelId = u"xdg_toplevel@"_s + arguments.section(u'@', 1, 1);
        } else if (object == toplevelId && method == u"set_title" && toplevel.title.isEmpty()) {
            toplevel.title = arguments.mid(1, arguments.size() - 2);
        } else if (object == toplevelId && method == u"set_app_id") {
            toplevel.appId = arguments.mid(1, arguments.size() - 2);
        } else if (object == xdgSurface && method == u"ack_configure") {
            acknowledged = true;
        } else if (object == surface && method == u"attach" && acknowledged) {
            attached = !arguments.startsWith(u"nil");
        } else if (object == surface && method == u"commit" && attached) {
            toplevel.mapped = true;
        }
    }
    return toplevel;
}

} // namespace

void TestWayland::mappedAndClosedWithItsKeys_data()
{
    QTest::addColumn<unsigned long>("controlKey");
    QTest::newRow("Ctrl+W") << static_cast<unsigned long>(XK_w);
    QTest::newRow("Ctrl+Q") << static_cast<unsigned long>(XK_q);
}

void TestWayland::mappedAndClosedWithItsKeys()
{
    QFETCH(unsigned long, controlKey);

    const QString logPath = qEnvironmentVariable("WESTON_PROTOCOL_LOG");
    QVERIFY2(!logPath.isEmpty() && qEnvironmentVariableIsSet("WAYLAND_DISPLAY"),
             "run this test on weston, under on-xvfb.sh and weston-run.sh");
    QFile log(logPath);
    QVERIFY(log.open(QIODevice::ReadOnly));
    log.seek(log.size()); // only what this run of the program asks

    // weston reads its keyboard from its X window. The first time that window gets the X focus, weston gives
    // the keyboard back to the surface that had it before, its own shell's, not the program's: so it has the
    // focus before the program starts, and typing the keys later changes nothing of it.
    WindowManager keyboard(qgetenv("WESTON_X_DISPLAY"));
    QVERIFY(keyboard.isConnected());
    const unsigned long westonWindow = keyboard.anyMappedWindow();
    QVERIFY(westonWindow);
    keyboard.focus(westonWindow);

    // On Wayland, Qt chooses it from WAYLAND_DISPLAY alone.
    QProcess program;
    startAsOnADesktop(program);
    QVERIFY(program.waitForStarted());

    QString requests;
    Toplevel toplevel;
    QTRY_VERIFY_WITH_TIMEOUT((requests += QString::fromUtf8(log.readAll()), toplevel = firstToplevel(requests),
                              toplevel.mapped && toplevel.focused),
                             30000);
    QCOMPARE(toplevel.title, QStringLiteral("Tavrenel"));
    QCOMPARE(toplevel.appId, QStringLiteral(TAVRENEL_APP_ID));
    QVERIFY(!program.waitForFinished(1000)); // and it keeps running

    // The keys typed on weston's keyboard reach the window it has mapped and given the focus.
    keyboard.typeControlChord(westonWindow, controlKey);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestWayland)
#include "tst_wayland.moc"
