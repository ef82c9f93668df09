// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "ReleaseNoteList.h"

#include <vector>

class ByteString;

class QXmlStreamReader;

// Reads the release-note page the bug tracker exports as HTML: in the page's div, a heading per
// case ('12345: [Mac] Title [feedback-id]') and a paragraph per note ('[Fix] text').
//
// The page is read as a stream of XML tokens rather than built into a document tree: the walk
// needs only the html, body and div elements and, of each element in the div, its name and its
// first child, and a tree of a large page costs many times the page in memory and time. What the
// walk sees is what a document tree without whitespace-only text nodes would show it, and a page
// that is not well-formed anywhere adds no rows at all.
class ReleaseNoteList_FogBugz : public ReleaseNoteList
{
public:
    ReleaseNoteList_FogBugz() = default;

    // Reads, cleans and parses the file. A page that is not well formed is written to the
    // system log and adds no rows.
    void Add(const QString& file) override;
    // Cleans and parses a page's text and walks it with the given version; what Add does with a
    // file's content. False for a page that is not well formed, with whyNot (when given) set to the
    // parser's line and message ("line 12: Opening and ending tag mismatch.").
    bool AddPage(QString text, const QString& version, QString* whyNot = nullptr);
    // The same, cleaning the text where it stands and gathering the rows in rowsBuffer before they
    // go into the table: the caller keeps both buffers, and their room, for its next page.
    bool AddPageInPlace(QString& text, QString& rowsBuffer, const QString& version, QString* whyNot = nullptr);
    // Reads a page from its file's bytes, as decoding them and AddPageInPlace would, without
    // decoding them, where it can; the caller keeps the buffers for its next page. False, having
    // added nothing, for a page that must be read as text: one that isn't plain XML in valid UTF-8.
    bool AddPageUtf8(QByteArrayView bytes, QByteArray& pageBuffer, ByteString& rowsBuffer, const QString& version);

    QString RowSummary(int row) const override;
    std::unique_ptr<StringTable> Copy() const override;

    // The page text as the parser gets it: line ends and runs of blanks merged, no-break spaces
    // and line-break tags replaced, and the XHTML entities the parser doesn't know resolved.
    static QString CleanedPage(QString text);
    // The same cleaning, but for the entities, done where the text stands.
    static void CleanInPlace(QString& text);

private:
    // False, with the reason logged and put in whyNot, when the parser found the page not well formed.
    static bool sayWhy(const QXmlStreamReader& xml, const QString& page, QString* whyNot);
    void appendRows(const QString& rows, const std::vector<qsizetype>& rowEnds);
};
