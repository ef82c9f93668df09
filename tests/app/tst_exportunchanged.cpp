// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "CommandLine.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cstdio>

// The export of the bundled examples, byte for byte as it was written when the files below were
// made. Work on the readers' speed or on new readers must leave it exactly as it is; a change that
// means to change it rewrites the files on purpose (QUORLIN_WRITE_EXPECTED=1 runs this test once).
class TestExportUnchanged : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void examples_data();
    void examples();
};

namespace {

QByteArray exportOf(const QList<QByteArray>& options)
{
    QList<QByteArray> args {"quorlin", "--export"};
    args += options;
    const QDir dir(QStringLiteral(QUORLIN_EXAMPLES));
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        args.append(QFile::encodeName(dir.filePath(name)));
    FILE* out = tmpfile();
    FILE* err = tmpfile();
    const int status = CommandLine::Run(args, out, err);
    fclose(err);
    rewind(out);
    QByteArray bytes;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, out)) > 0)
        bytes.append(buffer, qsizetype(n));
    fclose(out);
    return status == 0 ? bytes : QByteArray();
}

} // namespace

void TestExportUnchanged::examples_data()
{
    QTest::addColumn<QList<QByteArray>>("options");
    QTest::addColumn<QString>("expected");
    QTest::newRow("without duplicates") << QList<QByteArray> {} << u"examples-export.tsv"_qs;
    QTest::newRow("with duplicates") << QList<QByteArray> {"--show-dupes"} << u"examples-export-dupes.tsv"_qs;
    QTest::newRow("filtered") << QList<QByteArray> {"--filter", "listbox crash", "--any"}
                              << u"examples-export-listbox-crash-any.tsv"_qs;
}

void TestExportUnchanged::examples()
{
    QFETCH(QList<QByteArray>, options);
    QFETCH(QString, expected);
    const QString path = QStringLiteral(QUORLIN_TEST_DATA "/") + expected;
    const QByteArray actual = exportOf(options);
    QVERIFY(!actual.isEmpty());
    if (qEnvironmentVariableIntValue("QUORLIN_WRITE_EXPECTED") == 1) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(actual);
        return;
    }
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray wanted = file.readAll();
    if (actual != wanted) {
        const QList<QByteArray> a = actual.split('\n');
        const QList<QByteArray> w = wanted.split('\n');
        for (qsizetype i = 0; i < std::max(a.size(), w.size()); ++i) {
            QCOMPARE(QString::fromUtf8(a.value(i)), QString::fromUtf8(w.value(i)));
        }
    }
    QCOMPARE(actual, wanted);
}

QTEST_GUILESS_MAIN(TestExportUnchanged)
#include "tst_exportunchanged.moc"
