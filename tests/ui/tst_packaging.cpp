// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "AppIcon.h"
#include "FileFormats.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every PNG icon size: the install must hold each one, and the window icon must offer each one.
const QList<int> iconSizes {16, 22, 24, 32, 48, 64, 96, 128, 256, 512};

QString readText(const QString& path)
{
    QFile file(path);
    // An unreadable or missing file gives an empty string, which the callers treat as a failure or
    // as "no entry".
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A program's exit code and everything it wrote; -1 when it could not run.
struct Run
{
    int exitCode = -1;
    QString output;
};

Run run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // Merges stderr into stdout so that a failure message holds everything the program printed.
    process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // cmake --install puts the value of DESTDIR in front of the install prefix, so it is removed
    // from the environment to make files land exactly under the temporary prefix.
    environment.remove(QStringLiteral("DESTDIR"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // Waits up to two minutes (120000 ms); a timeout or a crash gives exit code -1, and the error
    // text is added to whatever output there is.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, QString::fromLocal8Bit(process.readAll()) + process.errorString()};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAll())};
}

} // namespace

// Installs the build into a temporary prefix, as a package would, and checks what lands there.
class TestPackaging : public QObject
{
    Q_OBJECT

private:
    // The install prefix; it is removed with its contents when the test object is destroyed.
    QTemporaryDir mPrefix;
    QString mBuildDir;

    // The package `make package` left in the build folder; empty when there is none.
    QString debianPackage() const
    {
        // Sorted by modification time, newest first, so the most recent package is used when there
        // are several.
        const QStringList found = QDir(mBuildDir).entryList({QStringLiteral("quorlin_*.deb")}, QDir::Files, QDir::Time);
        return found.isEmpty() ? QString() : QDir(mBuildDir).filePath(found.first());
    }
    // Empty when dpkg-deb is not on the search path; the package tests skip in that case.
    QString dpkgDeb() const { return QStandardPaths::findExecutable(QStringLiteral("dpkg-deb")); }

    QString installed(const QString& relative) const { return mPrefix.filePath(relative); }
    QString desktopFile() const { return installed(u"share/applications/"_qs + QuorlinAppId + u".desktop"_qs); }
    QString metainfoFile() const { return installed(u"share/metainfo/"_qs + QuorlinAppId + u".metainfo.xml"_qs); }

    // The desktop file's value for a key of its main group.
    QString desktopEntry(const QString& key) const
    {
        // Uses the first line that starts with the key followed by '=' and returns the rest of
        // that line; it gives an empty string when no line matches or the file can't be read.
        const QStringList lines = readText(desktopFile()).split(u'\n');
        for (const QString& line : lines) {
            if (line.startsWith(key + u'='))
                return line.mid(key.size() + 1);
        }
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The test runs from the build tree's tests folder.
        const QDir build(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
        // The build's CMake cache is read to find the cmake program that configured this build.
        const QString cache = readText(build.filePath(QStringLiteral("CMakeCache.txt")));
        QVERIFY2(!cache.isEmpty(), qPrintable(u"no CMakeCache.txt in "_qs + build.absolutePath()));
        QString cmake = QStringLiteral("cmake");
        // The leading newline matches the key only at the start of a line; when it is missing, the
        // cmake found on the search path is used.
        const qsizetype at = cache.indexOf(QStringLiteral("\nCMAKE_COMMAND:INTERNAL="));
        if (at >= 0) {
            const qsizetype from = cache.indexOf(u'=', at) + 1;
            cmake = cache.mid(from, cache.indexOf(u'\n', from) - from);
        }
        mBuildDir = build.absolutePath();
        QVERIFY(mPrefix.isValid());
        const Run install = run(
            cmake, {QStringLiteral("--install"), build.absolutePath(), QStringLiteral("--prefix"), mPrefix.path()});
        QVERIFY2(install.exitCode == 0, qPrintable(install.output));
    }

    void install_holdsEveryFile_data()
    {
        QTest::addColumn<QString>("path");
        // Icon rows use sizes from iconSizes; other files have 0 here and only their presence and
        // size are checked.
        QTest::addColumn<int>("iconSize"); // 0 for a file that isn't a PNG

        QTest::newRow("program") << QStringLiteral("bin/quorlin") << 0;
        QTest::newRow("desktop file") << u"share/applications/"_qs + QuorlinAppId + u".desktop"_qs << 0;
        QTest::newRow("metainfo") << u"share/metainfo/"_qs + QuorlinAppId + u".metainfo.xml"_qs << 0;
        QTest::newRow("scalable icon") << u"share/icons/hicolor/scalable/apps/"_qs + QuorlinAppId + u".svg"_qs << 0;
        for (int size : iconSizes) {
            const QString folder = QStringLiteral("%1x%1").arg(size);
            QTest::newRow(qPrintable(folder + u" icon"_qs))
                << u"share/icons/hicolor/"_qs + folder + u"/apps/"_qs + QuorlinAppId + u".png"_qs << size;
        }
    }

    void install_holdsEveryFile()
    {
        QFETCH(QString, path);
        QFETCH(int, iconSize);
        const QFileInfo file(installed(path));
        // The file must exist and be non-empty; files under bin/ must also be executable.
        QVERIFY2(file.isFile(), qPrintable(path));
        QVERIFY(file.size() > 0);
        if (path.startsWith(QStringLiteral("bin/")))
            QVERIFY(file.isExecutable());
        if (iconSize > 0) {
            const QImage image(file.filePath());
            QCOMPARE(image.size(), QSize(iconSize, iconSize));
            // Drawn edge to edge of its tile: the middle is opaque, a corner is clear.
            QCOMPARE(qAlpha(image.pixel(iconSize / 2, iconSize / 2)), 255);
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        }
    }

    void desktopFile_validates()
    {
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (validator.isEmpty())
            QSKIP("desktop-file-validate is not installed (scripts/install-deps desktop installs it)");
        const Run check = run(validator, {desktopFile()});
        // Passes only with exit code 0 and no output at all, so warnings also fail the test.
        QVERIFY2(check.exitCode == 0 && check.output.trimmed().isEmpty(), qPrintable(check.output));
    }

    // The desktop offers the program for every kind of file it reads, as its table of kinds says.
    void desktopFile_opensEveryKindOfFileRead()
    {
        QCOMPARE(desktopEntry(QStringLiteral("Icon")), QuorlinAppId);
        QVERIFY(desktopEntry(QStringLiteral("Exec")).startsWith(QStringLiteral("quorlin ")));
        QVERIFY(desktopEntry(QStringLiteral("Exec")).contains(QStringLiteral("%F")));
        // Empty parts, such as the one after a trailing ';', are dropped; both lists are sorted so
        // that order does not matter.
        QStringList types = desktopEntry(QStringLiteral("MimeType")).split(u';', Qt::SkipEmptyParts);
        QStringList read = FileFormats::MimeTypes();
        types.sort();
        read.sort();
        QCOMPARE(types, read);
        const QMimeDatabase mime;
        // The plainest kinds of file, found by extension alone, must be among the listed types.
        for (const QString& name : {QStringLiteral("notes.txt"), QStringLiteral("notes.html")}) {
            const QString type = mime.mimeTypeForFile(name, QMimeDatabase::MatchExtension).name();
            QVERIFY2(types.contains(type), qPrintable(name + u' ' + type));
        }
    }

    // The manual page names the files of every kind that is read.
    void manualPage_namesEveryKindOfFileRead()
    {
        // The manual page path is built from the examples folder given at compile time.
        const QString page = readText(QStringLiteral(QUORLIN_EXAMPLES "/../packaging/quorlin.1"));
        for (const FileFormat& format : FileFormats::All()) {
            for (QString pattern : format.patterns) {
                // A pattern such as "*.txt" is checked as ".txt", the text the page is expected to
                // contain.
                pattern.remove(u'*');
                QVERIFY2(page.contains(pattern), qPrintable(pattern));
            }
        }
    }

    void metainfo_validates()
    {
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
        if (validator.isEmpty())
            QSKIP("appstreamcli is not installed (scripts/install-deps desktop installs it)");
        const Run check = run(validator, {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfoFile()});
        QVERIFY2(check.exitCode == 0, qPrintable(check.output));
    }

    void metainfo_namesThisReleaseAndItsDesktopFile()
    {
        QDomDocument document;
        QVERIFY(document.setContent(readText(metainfoFile())));
        const QDomElement component = document.documentElement();
        QCOMPARE(component.firstChildElement(QStringLiteral("id")).text(), QuorlinAppId);
        QCOMPARE(component.firstChildElement(QStringLiteral("launchable")).text(), QuorlinAppId + u".desktop"_qs);
        const QDomElement release
            = component.firstChildElement(QStringLiteral("releases")).firstChildElement(QStringLiteral("release"));
        QCOMPARE(release.attribute(QStringLiteral("version")), QStringLiteral(QUORLIN_VERSION));
    }

    // The package holds what an install puts under /usr, and nothing outside it.
    void debianPackage_holdsEveryFile_data() { install_holdsEveryFile_data(); }
    void debianPackage_holdsEveryFile()
    {
        QFETCH(QString, path);
        if (dpkgDeb().isEmpty())
            QSKIP("dpkg-deb is not installed");
        const QString deb = debianPackage();
        if (deb.isEmpty())
            QSKIP("no package built (make package builds it)");
        const Run contents = run(dpkgDeb(), {QStringLiteral("--contents"), deb});
        QVERIFY2(contents.exitCode == 0, qPrintable(contents.output));
        QStringList files;
        for (const QString& line : contents.output.split(u'\n', Qt::SkipEmptyParts)) {
            // The path is the last space-separated field of each line in dpkg-deb's listing.
            const QString name = line.section(u' ', -1);
            // Every entry must be under ./usr/ or be the root entry "./".
            QVERIFY2(name.startsWith(QStringLiteral("./usr/")) || name == QStringLiteral("./"), qPrintable(line));
            files.append(name);
        }
        // The install rows give paths relative to the prefix, so the package must hold each under
        // ./usr/.
        QVERIFY2(files.contains(u"./usr/"_qs + path), qPrintable(path));
    }

    void debianPackage_metadata()
    {
        if (dpkgDeb().isEmpty())
            QSKIP("dpkg-deb is not installed");
        const QString deb = debianPackage();
        if (deb.isEmpty())
            QSKIP("no package built (make package builds it)");
        // Runs dpkg-deb once for each field and returns its trimmed output.
        const auto field = [this, &deb](const QString& name) {
            return run(dpkgDeb(), {QStringLiteral("--field"), deb, name}).output.trimmed();
        };
        QCOMPARE(field(QStringLiteral("Package")), QStringLiteral("quorlin"));
        QCOMPARE(field(QStringLiteral("Version")), QStringLiteral(QUORLIN_VERSION));
        QVERIFY(!field(QStringLiteral("Architecture")).isEmpty());
        // The maintainer field must at least contain an email address.
        QVERIFY(field(QStringLiteral("Maintainer")).contains(u'@'));
        QVERIFY(!field(QStringLiteral("Description")).isEmpty());
        QCOMPARE(field(QStringLiteral("Section")), QStringLiteral("utils"));
        // The libraries the program links, found by dpkg-shlibdeps, and the platform plugins.
        const QString depends = field(QStringLiteral("Depends"));
        for (const QString& needed :
            {QStringLiteral("libqt6widgets6"), QStringLiteral("libstdc++6"), QStringLiteral("qt6-qpa-plugins")})
            QVERIFY2(depends.contains(needed), qPrintable(depends));

        // The lintian check comes last because QSKIP ends the test function; the metadata checks
        // above still run when lintian is missing.
        const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
        if (lintian.isEmpty())
            QSKIP("lintian is not installed (scripts/install-deps package installs it)");
        // Only lintian errors make the test fail; warnings are still shown in the output but do
        // not change the exit code.
        const Run check = run(lintian, {QStringLiteral("--fail-on"), QStringLiteral("error"), deb});
        QVERIFY2(check.exitCode == 0, qPrintable(check.output));
    }

    void windowIcon_hasEverySize()
    {
        const QIcon icon = QuorlinIcon();
        QVERIFY(!icon.isNull());
        for (int size : iconSizes) {
            // The icon must provide each size itself and render a pixmap of exactly that size that
            // is opaque in the centre.
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
            const QImage image = icon.pixmap(QSize(size, size)).toImage();
            QCOMPARE(image.size(), QSize(size, size));
            QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
        }
    }
};

QTEST_MAIN(TestPackaging)
#include "tst_packaging.moc"
