// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

class TestTextFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decode_data();
    void decode();
    void readBytes_data();
    void readBytes();
    void readBytes_permissionDenied();
};

// Each row pairs raw file bytes with the text Decode must give. Input that is valid UTF-8 is read
// as UTF-8; anything else is read as Latin-1, one character per byte. A leading mark is dropped
// once, and only at the very start.
void TestTextFile::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("UTF-8") << QByteArray("Gr\xC3\xB6\xC3\x9F"
                                         "e")
                           << u"Größe"_qs;
    QTest::newRow("Latin-1") << QByteArray("Caf\xE9") << u"Café"_qs;
    QTest::newRow("mark before UTF-8") << QByteArray("\xEF\xBB\xBF"
                                                     "Caf\xC3\xA9")
                                       << u"Café"_qs;
    QTest::newRow("mark before Latin-1") << QByteArray("\xEF\xBB\xBF"
                                                       "Caf\xE9")
                                         << u"Café"_qs;
    // Only the first mark is stripped, so the second one decodes as the character U+FEFF.
    QTest::newRow("second mark is text") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                                       "a")
                                         << u"\uFEFFa"_qs;
    // Once the mark is stripped nothing is left, so the result is a null QString.
    QTest::newRow("mark alone") << QByteArray("\xEF\xBB\xBF") << QString();
    QTest::newRow("mark not at the start is text") << QByteArray("a\xEF\xBB\xBF") << u"a\uFEFF"_qs;
    // One cut-off sequence makes the whole input invalid UTF-8, so every byte, the plain letters
    // too, is read as Latin-1: 0xC3 becomes U+00C3.
    QTest::newRow("sequence cut off at the end is Latin-1") << QByteArray("ab\xC3") << u"ab\u00C3"_qs;
    // A surrogate encoded in UTF-8 is not accepted as UTF-8, so its three bytes become three
    // Latin-1 characters.
    QTest::newRow("encoded surrogate is Latin-1") << QByteArray("a\xED\xA0\x80") << u"a\u00ED\u00A0\u0080"_qs;
}

void TestTextFile::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(TextFile::Decode(bytes), text);
}

// kind picks what the path names; whyNot is the exact reason ReadBytes must report, and it is
// empty when the read must succeed.
void TestTextFile::readBytes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("whyNot");
    QTest::newRow("regular file") << u"file"_qs << QString();
    QTest::newRow("link to a regular file") << u"link"_qs << QString();
    QTest::newRow("missing") << u"missing"_qs << u"not found"_qs;
    QTest::newRow("below a file") << u"below a file"_qs << u"not found"_qs;
    QTest::newRow("dangling link") << u"dangling"_qs << u"not found"_qs;
    // "empty" matches no branch in readBytes, so path stays an empty QString.
    QTest::newRow("empty name") << u"empty"_qs << u"not found"_qs;
    QTest::newRow("folder") << u"folder"_qs << u"a folder"_qs;
    // Opening a FIFO for reading blocks until a writer appears, so this row would hang if
    // ReadBytes opened it.
    QTest::newRow("FIFO, never opened") << u"fifo"_qs << u"not a regular file"_qs;
    // /dev/zero is a character device whose reads never reach an end.
    QTest::newRow("device") << u"device"_qs << u"not a regular file"_qs;
}

void TestTextFile::readBytes()
{
    QFETCH(QString, kind);
    QFETCH(QString, whyNot);
    // Each row gets a fresh directory, which is removed with everything in it when dir goes out of
    // scope.
    QTemporaryDir dir;
    const QString file = dir.filePath(u"file.txt"_qs);
    {
        // The inner scope closes f, so "line\n" is flushed to disk before ReadBytes reads it.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("line\n");
    }
    QString path;
    // Some branches assign path inside the QVERIFY or QCOMPARE argument, so path is set even
    // though the setup call is checked. "below a file" treats the regular file as a folder.
    if (kind == u"file"_qs)
        path = file;
    else if (kind == u"link"_qs)
        QVERIFY(QFile::link(file, path = dir.filePath(u"link.txt"_qs)));
    else if (kind == u"missing"_qs)
        path = dir.filePath(u"missing.txt"_qs);
    else if (kind == u"below a file"_qs)
        path = file + u"/x.txt"_qs;
    else if (kind == u"dangling"_qs)
        QVERIFY(QFile::link(dir.filePath(u"gone"_qs), path = dir.filePath(u"dangling.txt"_qs)));
    else if (kind == u"folder"_qs)
        path = dir.path();
    else if (kind == u"fifo"_qs)
        QCOMPARE(mkfifo(QFile::encodeName(path = dir.filePath(u"fifo.txt"_qs)).constData(), 0600), 0);
    else if (kind == u"device"_qs)
        path = u"/dev/zero"_qs;

    // Both outputs start as "stale", so the checks show that ReadBytes clears bytes on failure and
    // clears reason on success.
    QByteArray bytes = "stale";
    QString reason = u"stale"_qs;
    const bool read = TextFile::ReadBytes(QFile::encodeName(path), bytes, reason);
    QCOMPARE(reason, whyNot);
    QCOMPARE(read, whyNot.isEmpty());
    QCOMPARE(bytes, read ? QByteArray("line\n") : QByteArray());
    // ReadAll takes the QString path and gives decoded text; it must succeed exactly when
    // ReadBytes does.
    QString content = u"stale"_qs;
    QCOMPARE(TextFile::ReadAll(path, content), read);
    QCOMPARE(content, read ? u"line\n"_qs : QString());
}

void TestTextFile::readBytes_permissionDenied()
{
    // The superuser is not stopped by permission bits, so the read would succeed and the check
    // would prove nothing.
    if (geteuid() == 0)
        QSKIP("the superuser may read any file");
    QTemporaryDir dir;
    const QString path = dir.filePath(u"locked.txt"_qs);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // Only the owner's write bit is left, so the owner can no longer read the file.
    QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    QByteArray bytes;
    QString whyNot;
    QVERIFY(!TextFile::ReadBytes(QFile::encodeName(path), bytes, whyNot));
    QCOMPARE(whyNot, u"permission denied"_qs);
}

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
