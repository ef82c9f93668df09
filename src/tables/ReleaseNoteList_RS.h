// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "ReleaseNoteList.h"

#include <QStringList>

// Reads the vendor's plain-text release notes: version lines open a release, lines that start
// with bracketed markers open a note, indented lines continue it, blank lines break paragraphs.
// Case lines copied from the bug tracker ('123: Title') become notes of the same shape.
class ReleaseNoteList_RS : public ReleaseNoteList
{
public:
    ReleaseNoteList_RS() = default;

    // Reads the file; a missing file, a folder or an unreadable file adds nothing.
    void Add(const QString& file) override;
    // Parses the lines and appends a row per note. One kind of line rewrites its own element.
    void Add(QStringList& lines);
    // The notes of a whole file's text, read line by line in place.
    void AddText(const QString& content);
    // The same for a file's bytes, read as they are where they give what their text gives; false,
    // having added nothing, for a file whose text must be read instead.
    bool AddUtf8(QByteArrayView bytes);

    QString RowSummary(int row) const override;
    std::unique_ptr<StringTable> Copy() const override;

    void AppendRow(QString version, QString type, QString misc, QString topic, QString note);
    static QString ConvertedFromFogBugz(QString line);
    static QString NormalizedVersionLine(const QString& line);

private:
    template<class Str> struct Reading;
    template<class View> void addLines(View content);
    template<class View, class Str> bool parseLine(View raw, Reading<Str>& reading, Str& rewritten);
    template<class Str> void appendNote(const Reading<Str>& reading);
};
