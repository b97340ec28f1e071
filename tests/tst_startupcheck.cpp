// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "startupcheck.h"

#include <QTest>

#include <map>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(System)

// What the program says at start on each kind of system, without starting it there.
class TestStartupCheck : public QObject
{
    Q_OBJECT

private slots:
    void missingDisplay_data();
    void missingDisplay();
    void missingPlatformPlugin_data();
    void missingPlatformPlugin();
    void startupFailure_data();
    void startupFailure();
};

void TestStartupCheck::missingDisplay_data()
{
    QTest::addColumn<System>("system");
    QTest::addColumn<QStringList>("variables"); // NAME=value
    QTest::addColumn<QString>("message");        // empty: Qt is left to try

    const QString neither = QStringLiteral("tavrenel: needs a graphical display, but neither DISPLAY nor "
                                           "WAYLAND_DISPLAY is set");
    QTest::newRow("Linux, nothing set") << System::FreeDesktop << QStringList() << neither;
    QTest::newRow("Linux, set but empty") << System::FreeDesktop
                                          << QStringList{u"DISPLAY="_s, u"WAYLAND_DISPLAY="_s} << neither;
    QTest::newRow("Linux, X11") << System::FreeDesktop << QStringList{u"DISPLAY=:0"_s} << QString();
    QTest::newRow("Linux, Wayland") << System::FreeDesktop << QStringList{u"WAYLAND_DISPLAY=wayland-0"_s}
                                    << QString();
    QTest::newRow("Linux, platform chosen") << System::FreeDesktop << QStringList{u"QT_QPA_PLATFORM=offscreen"_s}
                                            << QString();
    // Windows and macOS have no such variables, and always a desktop.
    QTest::newRow("Windows, nothing set") << System::Windows << QStringList() << QString();
    QTest::newRow("macOS, nothing set") << System::MacOS << QStringList() << QString();
    QTest::newRow("Windows, empty DISPLAY") << System::Windows << QStringList{u"DISPLAY="_s} << QString();
}

void TestStartupCheck::missingDisplay()
{
    QFETCH(System, system);
    QFETCH(QStringList, variables);
    QFETCH(QString, message);

    std::map<std::string, std::string> values;
    for (const QString &variable : variables) {
        const qsizetype equals = variable.indexOf(u'=');
        values[variable.left(equals).toStdString()] = variable.mid(equals + 1).toStdString();
    }
    const Environment environment = [&values](const char *name) -> std::optional<std::string> {
        const auto found = values.find(name);
        return found == values.end() ? std::nullopt : std::optional(found->second);
    };
    const std::optional<std::string> shown = ::missingDisplay(system, environment);
    QCOMPARE(shown ? QString::fromStdString(*shown) : QString(), message);
}

void TestStartupCheck::missingPlatformPlugin_data()
{
    QTest::addColumn<QString>("qtMessage");
    QTest::addColumn<QString>("plugin"); // empty: none named

    QTest::newRow("wayland not found") << "Could not find the Qt platform plugin \"wayland\" in \"\"" << "wayland";
    QTest::newRow("xcb not found") << "Could not find the Qt platform plugin \"xcb\" in \"/opt/plugins\"" << "xcb";
    QTest::newRow("found but not loaded") << "Could not load the Qt platform plugin \"xcb\" in \"\" even though it "
                                             "was found."
                                          << "";
    QTest::newRow("display not reachable") << "could not connect to display :99" << "";
    QTest::newRow("cut off") << "Could not find the Qt platform plugin \"wayl" << "";
}

void TestStartupCheck::missingPlatformPlugin()
{
    QFETCH(QString, qtMessage);
    QFETCH(QString, plugin);

    const std::optional<std::string> named = ::missingPlatformPlugin(qtMessage.toStdString());
    QCOMPARE(named ? QString::fromStdString(*named) : QString(), plugin);
}

void TestStartupCheck::startupFailure_data()
{
    QTest::addColumn<System>("system");
    QTest::addColumn<QString>("missingPlugin"); // empty: none
    QTest::addColumn<QString>("message");

    const QString noDisplay = QStringLiteral("tavrenel: needs a graphical display, but could not open one");
    QTest::newRow("Linux, display not opened") << System::FreeDesktop << QString() << noDisplay;
    QTest::newRow("Linux, no Wayland plugin")
        << System::FreeDesktop << "wayland"
        << "tavrenel: cannot open the Wayland display: Qt's Wayland platform plugin is missing; install the Debian "
           "package qt6-wayland, or set DISPLAY to use X11";
    QTest::newRow("Linux, no X11 plugin")
        << System::FreeDesktop << "xcb"
        << "tavrenel: cannot open the X11 display: Qt's X11 platform plugin is missing; install the Debian package "
           "libqt6gui6";
    QTest::newRow("Linux, unknown plugin chosen")
        << System::FreeDesktop << "dispaly\n"
        << "tavrenel: cannot open a display: Qt's platform plugin \"dispaly\\n\" is missing";
    // No Debian package to name elsewhere.
    QTest::newRow("Windows, no plugin") << System::Windows << "windows"
                                        << "tavrenel: cannot open a display: Qt's platform plugin \"windows\" is "
                                           "missing";
    QTest::newRow("macOS, no plugin") << System::MacOS << "cocoa"
                                      << "tavrenel: cannot open a display: Qt's platform plugin \"cocoa\" is missing";
    QTest::newRow("macOS, Wayland named") << System::MacOS << "wayland"
                                          << "tavrenel: cannot open a display: Qt's platform plugin \"wayland\" is "
                                             "missing";
    QTest::newRow("Windows, display not opened") << System::Windows << QString() << noDisplay;
}

void TestStartupCheck::startupFailure()
{
    QFETCH(System, system);
    QFETCH(QString, missingPlugin);
    QFETCH(QString, message);

    const std::optional<std::string> plugin =
        missingPlugin.isEmpty() ? std::nullopt : std::optional(missingPlugin.toStdString());
    QCOMPARE(QString::fromStdString(::startupFailure(system, plugin)), message);
}

QTEST_APPLESS_MAIN(TestStartupCheck)
#include "tst_startupcheck.moc"
