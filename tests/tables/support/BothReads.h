// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>
#include <QStringList>
#include <QTest>

// A file read two ways: from its bytes as they are, where the reader takes them so, and as the
// text they decode to.
struct BothReads
{
    bool fromBytes = false;
    QStringList bytesRows;
    QStringList textRows;
};

// The bytes after one to maxEdits random edits: a piece put in, or a few bytes taken out.
inline QByteArray edited(QRandomGenerator& random, QByteArray bytes, const QList<QByteArray>& pieces, int maxEdits)
{
    for (int e = 0, edits = 1 + random.bounded(maxEdits); e < edits; ++e) {
        const int at = random.bounded(int(bytes.size()) + 1);
        if (random.bounded(3) == 0)
            bytes.remove(at, 1 + random.bounded(4));
        else
            bytes.insert(at, pieces.at(random.bounded(int(pieces.size()))));
    }
    return bytes;
}

// Fails the test when bytes that were read as they are give other rows than their text, or when
// bytes left to the text added rows all the same; counts the reads from bytes.
inline void compareReads(const QByteArray& bytes, const BothReads& reads, int& fromBytes)
{
    if (!reads.fromBytes) {
        QVERIFY(reads.bytesRows.isEmpty());
        return;
    }
    ++fromBytes;
    if (reads.bytesRows != reads.textRows) {
        QFAIL(qPrintable(QStringLiteral("read differently from the bytes: %1\n%2\n%3")
                             .arg(QString::fromUtf8(bytes), reads.bytesRows.join(u'|'), reads.textRows.join(u'|'))));
    }
}
