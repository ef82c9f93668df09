// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "GzipBytes.h"
#include "GzipFile.h"

#include <QTest>

// Checks Inflate's output, return value and reason against size limits and damaged input, and the
// gzip-suffix helpers on names.
class TestGzipFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void inflate_data();
    void inflate();
    void names_data();
    void names();
};

void TestGzipFile::inflate_data()
{
    QTest::addColumn<QByteArray>("compressed");
    QTest::addColumn<qsizetype>("maxSize");
    QTest::addColumn<QByteArray>("inflated");
    QTest::addColumn<QString>("whyNot");
    // 100000 zero bytes compress to a small file that inflates to a large one.
    const QByteArray zeros(100000, '\0');
    const QByteArray text = "Release notes\n";
    QTest::newRow("text") << GzipBytes(text) << GzipFile::MaxInflatedSize << text << QString();
    QTest::newRow("nothing compressed") << GzipBytes({}) << GzipFile::MaxInflatedSize << QByteArray() << QString();
    // A limit equal to the inflated size still succeeds, so the limit is inclusive.
    QTest::newRow("exactly the limit") << GzipBytes(zeros) << qsizetype(zeros.size()) << zeros << QString();
    // A small file that inflates to far more than it holds stops at the limit.
    QTest::newRow("beyond the limit") << GzipBytes(zeros) << qsizetype(zeros.size() - 1) << QByteArray()
                                      << u"not read: more than 99999 bytes uncompressed"_qs;
    // A limit of 2*1024*1024 is reported as "2 MB", while the 99999 above is reported in bytes.
    QTest::newRow("megabytes") << GzipBytes(QByteArray(3 * 1024 * 1024, 'x')) << qsizetype(2 * 1024 * 1024)
                               << QByteArray() << u"not read: more than 2 MB uncompressed"_qs;
    // Bytes after the end of the gzip member are ignored.
    QTest::newRow("trailing bytes ignored")
        << GzipBytes(text) + QByteArray(16, '\0') << GzipFile::MaxInflatedSize << text << QString();
    // The first 10 bytes are only the fixed gzip header, with no compressed data after it.
    QTest::newRow("header only") << GzipBytes(text).left(10) << GzipFile::MaxInflatedSize << QByteArray()
                                 << u"not read: the gzip data ends too soon"_qs;
    QByteArray method = GzipBytes(text);
    // In the gzip header, byte 2 is the compression method, and deflate is 8.
    method[2] = 7; // not deflate
    QTest::newRow("unknown method") << method << GzipFile::MaxInflatedSize << QByteArray()
                                    << u"not read: damaged gzip data (unknown compression method)"_qs;
    // qCompress prepends a 4-byte length to a zlib stream; dropping it leaves zlib data without
    // the gzip magic bytes.
    QTest::newRow("zlib, not gzip") << qCompress(text).mid(4) << GzipFile::MaxInflatedSize << QByteArray()
                                    << u"not a gzip file"_qs;
}

void TestGzipFile::inflate()
{
    QFETCH(QByteArray, compressed);
    QFETCH(qsizetype, maxSize);
    QFETCH(QByteArray, inflated);
    QFETCH(QString, whyNot);
    // Both outputs start out non-empty, to prove Inflate overwrites them: the reason is cleared on
    // success and the output emptied on failure.
    QByteArray out("stale");
    QString reason = u"stale"_qs;
    // Inflate returns true exactly when it gives no reason.
    QCOMPARE(GzipFile::Inflate(compressed, out, reason, maxSize), whyNot.isEmpty());
    QCOMPARE(reason, whyNot);
    QCOMPARE(out, inflated);
}

void TestGzipFile::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("gzip");
    QTest::addColumn<QString>("without");
    QTest::newRow("gz") << u"changelog.Debian.gz"_qs << true << u"changelog.Debian"_qs;
    // The suffix is matched without regard to case; the rest of the name keeps its case.
    QTest::newRow("capitals") << u"NOTES.MD.GZ"_qs << true << u"NOTES.MD"_qs;
    // "tgz" is not a ".gz" suffix.
    QTest::newRow("not gz") << u"notes.tgz"_qs << false << u"notes.tgz"_qs;
    // A name that is only the suffix still counts as gzip and leaves an empty name.
    QTest::newRow("just the suffix") << u".gz"_qs << true << QString();
}

void TestGzipFile::names()
{
    QFETCH(QString, name);
    QFETCH(bool, gzip);
    QFETCH(QString, without);
    QCOMPARE(GzipFile::IsGzipName(name), gzip);
    QCOMPARE(GzipFile::WithoutGzipSuffix(name), without);
}

QTEST_GUILESS_MAIN(TestGzipFile)
#include "tst_gzipfile.moc"
