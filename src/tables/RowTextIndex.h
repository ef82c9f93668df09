// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "CancelToken.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class StringTable;

// The whole-row texts of a table, case-folded and packed into one buffer, so that finding the
// rows that hold a word is one fast scan of memory instead of a case-insensitive search per row.
// Letters fold exactly as the text layer compares them. Build it once per table and rebuild it
// when the table changes. Building it looks at the token and throws Cancelled once it is cancelled.
class RowTextIndex final
{
public:
    RowTextIndex() = default;
    explicit RowTextIndex(const StringTable& table, const CancelToken& cancel = {});

    int rowCount() const { return int(mOffsets.size()) - 1; }

    // The rows whose text holds every word (allWords) or at least one of them, in table order.
    // The words must be non-empty.
    QList<int> matchingRows(const QStringList& words, bool allWords) const;

    static QByteArray folded(const QString& text);
    // Whether ASCII text, folded, would hold the folded word: its capitals are taken for their
    // lower case where they stand, without a copy.
    static bool AsciiHolds(QByteArrayView ascii, QByteArrayView foldedWord);
    // AsciiHolds for text that may not be ASCII, which is seen in the same pass: 1 or 0 for ASCII
    // text, -1 for any other.
    static int HoldsWhenAscii(QByteArrayView text, QByteArrayView foldedWord);
    // Appends the folded text of UTF-8 bytes to out.
    static void appendFolded(QByteArray& out, QByteArrayView utf8);

private:
    // Sets marks[r] for every row r whose text holds the word.
    void markRowsHolding(const QByteArray& word, std::vector<char>& marks, char mark) const;
    bool rowHolds(int row, const QByteArray& word) const;

    QByteArray mText; // row texts, each followed by a NUL
    std::vector<qsizetype> mOffsets; // start of each row, then the end of the buffer
};
