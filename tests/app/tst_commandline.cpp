// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "CommandLine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

struct Result
{
    int status = 0;
    QStringList lines;
    QString err;
};

QString drain(FILE* stream)
{
    rewind(stream);
    QByteArray bytes;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, stream)) > 0)
        bytes.append(buffer, qsizetype(n));
    fclose(stream);
    return QString::fromUtf8(bytes);
}

Result run(const QStringList& args)
{
    FILE* out = tmpfile();
    FILE* err = tmpfile();
    Result result;
    result.status = CommandLine::Run(QStringList {u"quorlin"_qs} + args, out, err);
    result.lines = drain(out).split(u'\n', Qt::SkipEmptyParts);
    result.err = drain(err);
    return result;
}

QStringList examples()
{
    QStringList files;
    const QDir dir(QStringLiteral(QUORLIN_EXAMPLES));
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        files.append(dir.filePath(name));
    return files;
}

const QString header = u"Version\tType\tMisc\tFeedback\tCase/Topic\tNote"_qs;

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void export_examples();
    void export_filter_data();
    void export_filter();
    void export_escapesCells();
    void export_unreadableFiles();
    void usageErrors_data();
    void usageErrors();
    void helpAndVersion();
    void binary_runsWithoutDisplay();
};

void TestCommandLine::export_examples()
{
    const Result deduped = run(QStringList {u"--export"_qs} + examples());
    QCOMPARE(deduped.status, 0);
    QCOMPARE(deduped.lines.value(0), header);
    const Result all = run(QStringList {u"--export"_qs, u"--show-dupes"_qs} + examples());
    QCOMPARE(all.status, 0);
    QVERIFY(all.lines.size() > deduped.lines.size());
    // A repeated note stays once, under the release where it first appeared.
    const auto withFeedback
        = [](const QStringList& lines) { return lines.filter(u"Listbox: Scrolling with the mouse wheel"_qs); };
    QCOMPARE(withFeedback(deduped.lines).size(), 1);
    QVERIFY(withFeedback(deduped.lines).first().startsWith(u"2008r1\t"_qs));
    QCOMPARE(withFeedback(all.lines).size(), 2);
    QCOMPARE(deduped.err, QString());
}

void TestCommandLine::export_filter_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("mustHold");
    QTest::addColumn<QStringList>("anyOf");

    QTest::newRow("all words") << QStringList {u"--filter"_qs, u"listbox MAC"_qs}
                               << QStringList {u"listbox"_qs, u"mac"_qs} << QStringList();
    QTest::newRow("any word") << QStringList {u"--filter"_qs, u"sockets printing"_qs, u"--any"_qs} << QStringList()
                              << QStringList {u"sockets"_qs, u"printing"_qs};
    QTest::newRow("quoted phrase") << QStringList {u"--filter=\"print dialog\""_qs} << QStringList {u"print dialog"_qs}
                                   << QStringList();
}

void TestCommandLine::export_filter()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, mustHold);
    QFETCH(QStringList, anyOf);
    const Result result = run(QStringList {u"--export"_qs} + options + examples());
    QCOMPARE(result.status, 0);
    QVERIFY(result.lines.size() > 1);
    for (const QString& line : result.lines.mid(1)) {
        for (const QString& word : mustHold)
            QVERIFY2(line.contains(word, Qt::CaseInsensitive), qPrintable(line));
        if (!anyOf.isEmpty()) {
            QVERIFY2(std::any_of(anyOf.begin(), anyOf.end(),
                         [&line](const QString& w) { return line.contains(w, Qt::CaseInsensitive); }),
                qPrintable(line));
        }
    }
}

void TestCommandLine::export_escapesCells()
{
    QCOMPARE(CommandLine::Escaped(u"a\\b\nc\rd\te"_qs), u"a\\\\b\\nc\\rd\\te"_qs);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"notes.txt"_qs);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Fix][All] Paths: C:\\temp works\n\n     second paragraph\n");
    file.close();
    const Result result = run({u"--export"_qs, path});
    QCOMPARE(result.lines,
        QStringList({header, u"\t[Fix]\t[All]\t\tPaths\tPaths: C:\\\\temp works\\n\\n     second paragraph"_qs}));
}

void TestCommandLine::export_unreadableFiles()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(u"missing.txt"_qs);
    const QString other = dir.filePath(u"notes.htm"_qs);
    QFile(other).open(QIODevice::WriteOnly);

    const Result none = run({u"--export"_qs, missing, other, dir.path()});
    QCOMPARE(none.status, 1);
    QVERIFY(none.err.contains(missing));
    QVERIFY(none.err.contains(other));
    QVERIFY(none.lines.isEmpty());

    const Result some = run(QStringList {u"--export"_qs, missing} + examples());
    QCOMPARE(some.status, 0);
    QVERIFY(some.err.contains(missing));
    QVERIFY(some.lines.size() > 1);
}

void TestCommandLine::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no files") << QStringList {u"--export"_qs};
    QTest::newRow("filter without text") << QStringList {u"--export"_qs, u"--filter"_qs};
    QTest::newRow("unknown option") << QStringList {u"--export"_qs, u"--frobnicate"_qs, u"a.txt"_qs};
}

void TestCommandLine::usageErrors()
{
    QFETCH(QStringList, args);
    const Result result = run(args);
    QCOMPARE(result.status, 2);
    QVERIFY(result.err.contains(u"usage: quorlin --export"_qs));
    QVERIFY(result.lines.isEmpty());
}

void TestCommandLine::helpAndVersion()
{
    const Result help = run({u"--help"_qs});
    QCOMPARE(help.status, 0);
    QVERIFY(help.lines.join(u'\n').contains(u"--show-dupes"_qs));
    const Result version = run({u"--version"_qs});
    QCOMPARE(version.status, 0);
    QCOMPARE(version.lines, QStringList {u"quorlin " QUORLIN_VERSION ""_qs});
    QVERIFY(CommandLine::WantsConsole({u"quorlin"_qs, u"--export"_qs, u"a.txt"_qs}));
    QVERIFY(!CommandLine::WantsConsole({u"quorlin"_qs, u"a.txt"_qs}));
}

void TestCommandLine::binary_runsWithoutDisplay()
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"DISPLAY"_qs);
    env.remove(u"WAYLAND_DISPLAY"_qs);
    env.remove(u"QT_QPA_PLATFORM"_qs);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QUORLIN_BINARY), QStringList {u"--export"_qs} + examples());
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(process.readAllStandardOutput().startsWith(header.toUtf8()));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
