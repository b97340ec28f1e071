// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "desktopprogram.h"
#include "windowmanager.h"

#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <X11/keysym.h>

#include <algorithm>

using namespace Qt::StringLiterals;

// The real program as a user starts it: on an X server, and where no display can be opened.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void withoutDisplay_data();
    void withoutDisplay();
    void closed_data();
    void closed();
    void iconReplacedByTheme_data();
    void iconReplacedByTheme();
};

namespace {

QProcessEnvironment environmentWithoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &variable :
         {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s, u"XDG_SESSION_TYPE"_s})
        environment.remove(variable);
    return environment;
}

// A copy of the program whose qt.conf points Qt at a folder of all of Qt's plugins but those whose paths in it
// begin with one of hidden, as on a system without the Debian package that has them. Returns the copy's path.
QString copyWithoutPlugins(const QTemporaryDir &folder, const QStringList &hidden)
{
    const QDir qtPlugins(QLibraryInfo::path(QLibraryInfo::PluginsPath));
    QDirIterator plugin(qtPlugins.path(), QDir::Files, QDirIterator::Subdirectories);
    while (plugin.hasNext()) {
        const QString path = qtPlugins.relativeFilePath(plugin.next());
        if (std::none_of(hidden.begin(), hidden.end(), [&](const QString &prefix) { return path.startsWith(prefix); })) {
            const QString link = folder.filePath(u"plugins/"_s + path);
            QDir().mkpath(QFileInfo(link).path());
            QFile::link(plugin.filePath(), link);
        }
    }
    QFile configuration(folder.filePath(u"qt.conf"_s));
    configuration.open(QIODevice::WriteOnly);
    configuration.write("[Paths]\nPlugins=" + folder.filePath(u"plugins"_s).toUtf8() + "\n");
    const QString copy = folder.filePath(u"tavrenel"_s);
    QFile::copy(QStringLiteral(TAVRENEL_PATH), copy);
    return copy;
}

} // namespace

void TestStartup::withoutDisplay_data()
{
    QTest::addColumn<QStringList>("variables"); // NAME=value
    QTest::addColumn<bool>("withoutWaylandPlugin");
    QTest::addColumn<QString>("line");

    const QStringList waylandSession{u"WAYLAND_DISPLAY=tavrenel-no-such-display"_s, u"XDG_SESSION_TYPE=wayland"_s};
    QTest::newRow("none set") << QStringList() << false
                              << "tavrenel: needs a graphical display, but neither DISPLAY nor WAYLAND_DISPLAY is set";
    QTest::newRow("no X server") << QStringList{u"DISPLAY=127.0.0.1:4999"_s} << false
                                 << "tavrenel: needs a graphical display, but could not open one";
    QTest::newRow("no Wayland compositor") << waylandSession << false
                                           << "tavrenel: needs a graphical display, but could not open one";
    QTest::newRow("no Wayland plugin")
        << waylandSession << true
        << "tavrenel: cannot open the Wayland display: Qt's Wayland platform plugin is missing; install the Debian "
           "package qt6-wayland, or set DISPLAY to use X11";
}

void TestStartup::withoutDisplay()
{
    QFETCH(QStringList, variables);
    QFETCH(bool, withoutWaylandPlugin);
    QFETCH(QString, line);

    QProcessEnvironment environment = environmentWithoutDisplay();
    for (const QString &variable : variables)
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    QTemporaryDir folder;
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(withoutWaylandPlugin ? copyWithoutPlugins(folder, {u"platforms/libqwayland"_s})
                                       : QStringLiteral(TAVRENEL_PATH),
                  {});
    QVERIFY(program.waitForFinished(30000));

    // Ended plainly with its own one line, after whatever Qt said: no core dump, no fatal message of Qt's.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
    const QStringList lines = QString::fromUtf8(program.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.last(), line);
    QCOMPARE(lines.filter(u"tavrenel:"_s).size(), 1);
    QVERIFY2(lines.filter(u"This application failed to start"_s).isEmpty(), qPrintable(lines.join(u'\n')));
    if (variables.isEmpty())
        QCOMPARE(lines.size(), 1);
}

void TestStartup::closed_data()
{
    QTest::addColumn<unsigned long>("controlKey"); // 0: the window manager closes the window

    QTest::newRow("by the window manager") << 0ul;
    QTest::newRow("with Ctrl+W") << static_cast<unsigned long>(XK_w);
    QTest::newRow("with Ctrl+Q") << static_cast<unsigned long>(XK_q);
}

void TestStartup::closed()
{
    QFETCH(unsigned long, controlKey);

    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "run this test on an X server, for example under on-xvfb.sh");
    WindowManager windowManager;
    QVERIFY(windowManager.isConnected());

    QProcess program;
    startAsOnADesktop(program);
    QVERIFY(program.waitForStarted());

    const unsigned long window = windowManager.waitForMappedWindow(u"Tavrenel"_s, 30000);
    QVERIFY2(window, "no window titled Tavrenel was mapped");
    QVERIFY(windowManager.acceptsCloseRequests(window));
    QCOMPARE(windowManager.windowClass(window), QStringLiteral(TAVRENEL_APP_ID));
    // Its own icon, large enough for a task bar or a window switcher; it may follow the window.
    QSize icon;
    QTRY_VERIFY2((icon = windowManager.largestIcon(window).size(), icon.width() >= 48 && icon.height() >= 48),
                 qPrintable(u"largest icon %1x%2"_s.arg(icon.width()).arg(icon.height())));

    if (controlKey)
        windowManager.typeControlChord(window, controlKey);
    else
        windowManager.requestClose(window);

    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

void TestStartup::iconReplacedByTheme_data()
{
    QTest::addColumn<QString>("format");       // of the theme's icon file, its folder's type
    QTest::addColumn<QStringList>("hidden");   // Qt's plugins that the program is started without
    QTest::addColumn<bool>("drawable");        // whether Qt can then draw the theme's icon

    QTest::newRow("PNG") << u"png"_s << QStringList() << true;
    // Qt looks up a scalable theme icon only where it has an icon engine for SVG, from Debian's libqt6svg6;
    // where that is missing the program shows its own copy instead of none.
    const bool svgEngine = QFile::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) + u"/iconengines/libqsvgicon.so"_s);
    QTest::newRow("SVG") << u"svg"_s << QStringList() << svgEngine;
    QTest::newRow("SVG without Qt's SVG plugins")
        << u"svg"_s << QStringList{u"iconengines/libqsvgicon"_s, u"imageformats/libqsvg"_s} << false;
}

// An icon theme that replaces the program's icon, the desktop's theme as a KDE desktop sets it: the window
// shows the theme's icon, as the launcher does, where Qt can draw it, and its own otherwise.
void TestStartup::iconReplacedByTheme()
{
    QFETCH(QString, format);
    QFETCH(QStringList, hidden);
    QFETCH(bool, drawable);

    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "run this test on an X server, for example under on-xvfb.sh");
    QTemporaryDir folder;
    const QString theme = folder.filePath(u"share/icons/Replacement"_s);
    QVERIFY(QDir().mkpath(theme + u"/64x64/apps"_s) && QDir().mkpath(folder.filePath(u"config"_s)));
    const auto write = [](const QString &path, const QByteArray &text) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    const QByteArray type = format == u"svg" ? "Scalable\nMinSize=8\nMaxSize=512" : "Fixed";
    QVERIFY(write(theme + u"/index.theme"_s, "[Icon Theme]\nName=Replacement\nInherits=hicolor\n"
                                            "Directories=64x64/apps\n\n[64x64/apps]\nSize=64\nType=" + type + "\n"));
    QVERIFY(write(folder.filePath(u"config/kdeglobals"_s), "[Icons]\nTheme=Replacement\n"));
    const QColor replacement(0x20, 0xa0, 0x40);
    const QString file = theme + u"/64x64/apps/"_s + QStringLiteral(TAVRENEL_APP_ID) + u'.' + format;
    if (format == u"svg") {
        QVERIFY(write(file, R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">)"
                            R"(<rect width="64" height="64" fill="#20a040"/></svg>)"));
    } else {
        QImage picture(64, 64, QImage::Format_ARGB32);
        picture.fill(replacement);
        QVERIFY(picture.save(file));
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_CURRENT_DESKTOP"_s, u"KDE"_s);
    environment.insert(u"KDE_SESSION_VERSION"_s, u"5"_s);
    environment.insert(u"XDG_CONFIG_HOME"_s, folder.filePath(u"config"_s));
    environment.insert(u"XDG_DATA_DIRS"_s, folder.filePath(u"share"_s) + u":/usr/share"_s);
    WindowManager windowManager;
    QVERIFY(windowManager.isConnected());
    QProcess program;
    startAsOnADesktop(program, environment, hidden.isEmpty() ? QStringLiteral(TAVRENEL_PATH) : copyWithoutPlugins(folder, hidden));
    QVERIFY(program.waitForStarted());
    const unsigned long window = windowManager.waitForMappedWindow(u"Tavrenel"_s, 30000);
    QVERIFY2(window, "no window titled Tavrenel was mapped");

    QImage icon;
    QTRY_VERIFY((icon = windowManager.largestIcon(window), !icon.isNull()));
    if (drawable) {
        QCOMPARE(icon.size(), QSize(64, 64));
        QCOMPARE(icon.pixelColor(32, 32), replacement);
    } else {
        QCOMPARE(icon.size(), QSize(128, 128)); // its own, at the largest size built in
        QVERIFY(icon.pixelColor(32, 32) != replacement);
    }
    windowManager.requestClose(window);
    QVERIFY(program.waitForFinished(30000));
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
