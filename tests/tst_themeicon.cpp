// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "themeicon.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The window's icon from the desktop's icon theme, in theme trees made for each case.
class TestThemeIcon : public QObject
{
    Q_OBJECT

private slots:
    void lookup_data();
    void lookup();
};

namespace {

// "theme:Inherits" makes theme/index.theme with the usual directories; "theme/dir/file" makes an empty file,
// and "theme/dir/file=text" one that holds the text. False when a file could not be written.
[[nodiscard]] bool makeTree(const QString &root, const QStringList &entries)
{
    for (const QString &entry : entries) {
        if (entry.contains(u'=')) {
            const QString path = entry.section(u'=', 0, 0);
            QDir(root).mkpath(QFileInfo(path).path());
            QFile file(root + u'/' + path);
            if (!file.open(QIODevice::WriteOnly))
                return false;
            file.write(entry.section(u'=', 1).toUtf8());
        } else if (entry.contains(u':')) {
            const QString theme = entry.section(u':', 0, 0);
            QDir(root).mkpath(theme);
            QFile index(root + u'/' + theme + QStringLiteral("/index.theme"));
            if (!index.open(QIODevice::WriteOnly))
                return false;
            index.write("[Icon Theme]\nName=" + theme.toUtf8() + "\nInherits=" + entry.section(u':', 1).toUtf8()
                        + "\nDirectories=48x48/apps, scalable/apps,128x128/apps\n\n[48x48/apps]\nSize=48\n");
        } else {
            QDir(root).mkpath(QFileInfo(entry).path());
            QFile file(root + u'/' + entry);
            if (!file.open(QIODevice::WriteOnly))
                return false;
        }
    }
    return true;
}

} // namespace

void TestThemeIcon::lookup_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QString>("found");       // the theme that has it
    QTest::addColumn<QStringList>("bitmaps"); // relative to the tree
    QTest::addColumn<QString>("scalable");

    const QString png = u"org.example.App.png"_s, svg = u"org.example.App.svg"_s;
    QTest::newRow("hicolor's bitmaps and scalable")
        << u"hicolor"_s
        << QStringList{u"hicolor:"_s, "hicolor/48x48/apps/" + png, "hicolor/128x128/apps/" + png,
                       "hicolor/scalable/apps/" + svg}
        << u"hicolor"_s << QStringList{"hicolor/48x48/apps/" + png, "hicolor/128x128/apps/" + png}
        << "hicolor/scalable/apps/" + svg;
    QTest::newRow("another theme falls back to hicolor")
        << u"Adwaita"_s << QStringList{u"Adwaita:"_s, u"hicolor:"_s, "hicolor/scalable/apps/" + svg}
        << u"hicolor"_s << QStringList() << "hicolor/scalable/apps/" + svg;
    QTest::newRow("a theme replaces hicolor's icon")
        << u"Papirus"_s
        << QStringList{u"Papirus:hicolor"_s, u"hicolor:"_s, "Papirus/48x48/apps/" + png,
                       "hicolor/48x48/apps/" + png}
        << u"Papirus"_s << QStringList{"Papirus/48x48/apps/" + png} << QString();
    QTest::newRow("an inherited theme before hicolor")
        << u"Child"_s
        << QStringList{u"Child:Parent"_s, u"Parent:"_s, u"hicolor:"_s, "Parent/scalable/apps/" + svg,
                       "hicolor/48x48/apps/" + png}
        << u"Parent"_s << QStringList() << "Parent/scalable/apps/" + svg;
    QTest::newRow("a parent's parents before the next parent")
        << u"Child"_s
        << QStringList{u"Child:First,Second"_s, u"First:Grand"_s, u"Second:"_s, u"Grand:"_s,
                       "Grand/48x48/apps/" + png, "Second/48x48/apps/" + png}
        << u"Grand"_s << QStringList{"Grand/48x48/apps/" + png} << QString();
    QTest::newRow("themes that inherit each other")
        << u"One"_s << QStringList{u"One:Two"_s, u"Two:One"_s, u"hicolor:"_s, "hicolor/48x48/apps/" + png}
        << u"hicolor"_s << QStringList{"hicolor/48x48/apps/" + png} << QString();
    QTest::newRow("the icon below another search path than the index")
        << u"hicolor"_s << QStringList{u"hicolor:"_s, "second/hicolor/48x48/apps/" + png} << u"hicolor"_s
        << QStringList{"second/hicolor/48x48/apps/" + png} << QString();
    QTest::newRow("the first search path's scalable")
        << u"hicolor"_s
        << QStringList{u"hicolor:"_s, "hicolor/scalable/apps/" + svg, "second/hicolor/scalable/apps/" + svg}
        << u"hicolor"_s << QStringList() << "hicolor/scalable/apps/" + svg;
    QTest::newRow("an index with CRLF line ends")
        << u"hicolor"_s
        << QStringList{u"hicolor/index.theme=[Icon Theme]\r\nDirectories=48x48/apps,128x128/apps\r\n"_s,
                       "hicolor/128x128/apps/" + png}
        << u"hicolor"_s << QStringList{"hicolor/128x128/apps/" + png} << QString();
    QStringList manyDirectories;
    for (int size = 1; size <= 40; ++size)
        manyDirectories << QStringLiteral("%1x%1/apps").arg(size);
    QTest::newRow("a long line of directories")
        << u"hicolor"_s
        << QStringList{"hicolor/index.theme=[Icon Theme]\nDirectories=" + manyDirectories.join(u',') + u'\n',
                       "hicolor/40x40/apps/" + png}
        << u"hicolor"_s << QStringList{"hicolor/40x40/apps/" + png} << QString();
    QTest::newRow("a last line without its line end")
        << u"hicolor"_s
        << QStringList{u"hicolor/index.theme=[Icon Theme]\nDirectories=48x48/apps"_s, "hicolor/48x48/apps/" + png}
        << u"hicolor"_s << QStringList{"hicolor/48x48/apps/" + png} << QString();
    QTest::newRow("a file in a directory the index does not list")
        << u"hicolor"_s << QStringList{u"hicolor:"_s, "hicolor/64x64/apps/" + png} << QString() << QStringList()
        << QString();
    QTest::newRow("no index") << u"hicolor"_s << QStringList{"hicolor/48x48/apps/" + png} << QString()
                              << QStringList() << QString();
    QTest::newRow("no icon") << u"hicolor"_s << QStringList{u"hicolor:"_s} << QString() << QStringList()
                             << QString();
}

void TestThemeIcon::lookup()
{
    QFETCH(QString, theme);
    QFETCH(QStringList, tree);
    QFETCH(QString, found);
    QFETCH(QStringList, bitmaps);
    QFETCH(QString, scalable);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(makeTree(root.path(), tree));
    // A search path without the theme comes first, as /usr/local/share/icons often does; one with only
    // icons comes last, as the icons folder of a user's own installation does.
    const ThemeIconFiles files = findThemeIcon("org.example.App", theme.toStdString(),
                                               {root.filePath(u"absent"_s).toStdString(), root.path().toStdString(),
                                                root.filePath(u"second"_s).toStdString()});

    const auto relative = [&](const std::string &file) {
        return file.empty() ? QString() : QDir(root.path()).relativeFilePath(QString::fromStdString(file));
    };
    QCOMPARE(QString::fromStdString(files.theme), found);
    QStringList foundBitmaps;
    for (const std::string &file : files.bitmaps)
        foundBitmaps << relative(file);
    QCOMPARE(foundBitmaps, bitmaps);
    QCOMPARE(relative(files.scalable), scalable);
}

QTEST_APPLESS_MAIN(TestThemeIcon)
#include "tst_themeicon.moc"
