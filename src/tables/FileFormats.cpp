// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "FileFormats.h"

#include "ByteString.h"
#include "GzipFile.h"
#include "ReleaseNoteHelpers.h"
#include "ReleaseNoteList_Debian.h"
#include "ReleaseNoteList_FogBugz.h"
#include "ReleaseNoteList_Markdown.h"
#include "ReleaseNoteList_News.h"
#include "ReleaseNoteList_RS.h"
#include "ReleaseNoteList_Rst.h"
#include "TextFile.h"

#include <QFileInfo>
#include <QObject>
#include <QRegularExpression>

#include <algorithm>

namespace {

// A file's decoded text and the rows a page reader gathers. A thread that reads file after file,
// as a rebuild's reading threads do, keeps them from one file to the next: fresh memory for each
// file's megabytes costs a clearing of every page by the kernel, a good part of a rebuild's time.
struct ReadBuffers
{
    QString text;
    QString rows;
    // A page read from its bytes: the page as it is cleaned, and its rows.
    QByteArray page;
    ByteString pageRows;

    // Done with a file; the room that a very large one needed is not kept.
    void release()
    {
        constexpr qsizetype kept = qsizetype(32) << 20;
        const auto keepSmall = [](auto& buffer) {
            if (buffer.capacity() * qsizetype(sizeof(*buffer.data())) > kept)
                buffer = std::remove_reference_t<decltype(buffer)>();
        };
        keepSmall(text);
        keepSmall(rows);
        keepSmall(page);
        keepSmall(pageRows);
    }
};

thread_local ReadBuffers threadBuffers;

struct Released
{
    ~Released() { threadBuffers.release(); }
};

// The notes of a whole text, for the readers that take any text without an error.
template<class Table> std::unique_ptr<StringTable> tableOfText(const QString& text, const CancelToken& cancel)
{
    auto table = std::make_unique<Table>();
    table->SetCancelToken(cancel);
    table->AddText(text);
    return table;
}

template<class Table> std::unique_ptr<StringTable> emptyTable()
{
    return std::make_unique<Table>();
}

// Most vendor files are read from their bytes; the others as text.
std::unique_ptr<StringTable> readVendorText(
    const QByteArray& bytes, const QString&, QString&, const CancelToken& cancel)
{
    const Released released;
    auto table = std::make_unique<ReleaseNoteList_RS>();
    table->SetCancelToken(cancel);
    if (table->AddUtf8(bytes))
        return table;
    TextFile::DecodeInto(bytes, threadBuffers.text);
    return tableOfText<ReleaseNoteList_RS>(threadBuffers.text, cancel);
}

// A page's version comes from its file's name where the page names none.
std::unique_ptr<StringTable> readBugTrackerPage(
    const QByteArray& bytes, const QString& file, QString& whyNot, const CancelToken& cancel)
{
    const Released released;
    ReadBuffers& buffers = threadBuffers;
    const QString fileVersion = ReleaseNoteHelpers::NormalizedReleaseVersion(file);
    auto table = std::make_unique<ReleaseNoteList_FogBugz>();
    table->SetCancelToken(cancel);
    if (table->AddPageUtf8(bytes, buffers.page, buffers.pageRows, fileVersion))
        return table;
    TextFile::DecodeInto(bytes, buffers.text);
    table = std::make_unique<ReleaseNoteList_FogBugz>();
    table->SetCancelToken(cancel);
    QString parserSays;
    if (!table->AddPageInPlace(buffers.text, buffers.rows, fileVersion, &parserSays)) {
        whyNot = QStringLiteral("not read: ") + parserSays;
        return nullptr;
    }
    return table;
}

template<class Table>
std::unique_ptr<StringTable> readText(const QByteArray& bytes, const QString&, QString&, const CancelToken& cancel)
{
    const Released released;
    TextFile::DecodeInto(bytes, threadBuffers.text);
    return tableOfText<Table>(threadBuffers.text, cancel);
}

// A project's changelog: its notes, with the file's path naming the project where the text names none.
template<class Table>
std::unique_ptr<StringTable> readChangelogText(const QString& text, const QString& file, const CancelToken& cancel)
{
    auto table = std::make_unique<Table>();
    table->SetCancelToken(cancel);
    table->AddText(text, file);
    return table;
}

template<class Table>
std::unique_ptr<StringTable> readChangelog(
    const QByteArray& bytes, const QString& file, QString&, const CancelToken& cancel)
{
    const Released released;
    TextFile::DecodeInto(bytes, threadBuffers.text);
    return readChangelogText<Table>(threadBuffers.text, file, cancel);
}

// Whether a text is a Markdown changelog: two headings or more of the first levels ('# Changelog',
// '## 1.2.0') at the margin.
bool looksLikeMarkdown(QStringView head)
{
    int headings = 0;
    for (QStringView line : head.split(u'\n')) {
        if (line.startsWith(u"# ") || line.startsWith(u"## "))
            ++headings;
    }
    return headings >= 2;
}

// A NEWS file (or a project's changelog) that is written in reStructuredText or Markdown is read as
// such; any other, and one of those in which that reading finds no release, as plain text (with
// its notes' inline reStructuredText read as such).
std::unique_ptr<StringTable> readNews(const QByteArray& bytes, const QString& file, QString&, const CancelToken& cancel)
{
    const Released released;
    TextFile::DecodeInto(bytes, threadBuffers.text);
    const QString& text = threadBuffers.text;
    const QStringView head = QStringView(text).first(std::min<qsizetype>(text.size(), 16384));
    const bool rst = ReleaseNoteList_Rst::LooksLikeRst(head);
    std::unique_ptr<StringTable> table;
    if (rst)
        table = readChangelogText<ReleaseNoteList_Rst>(text, file, cancel);
    else if (looksLikeMarkdown(head))
        table = tableOfText<ReleaseNoteList_Markdown>(text, cancel);
    if (table && table->RowCount() > 0)
        return table;
    auto news = std::make_unique<ReleaseNoteList_News>();
    news->SetCancelToken(cancel);
    news->SetInlineRst(rst);
    news->AddText(text, file);
    return news;
}

// A Debian changelog begins with an entry's line: 'package (version) distribution; urgency=...'.
bool isDebianChangelog(QByteArrayView head)
{
    static const QRegularExpression entry(
        QStringLiteral("^[a-z0-9][a-z0-9+.\\-]* \\([^() \\t]+\\)[^;\\n]*;[^\\n]*urgency="),
        QRegularExpression::CaseInsensitiveOption);
    qsizetype start = 0;
    while (start < head.size()) {
        qsizetype end = head.indexOf('\n', start);
        if (end < 0)
            end = head.size();
        const QByteArrayView line = head.sliced(start, end - start);
        if (!line.trimmed().isEmpty())
            return entry.match(QString::fromUtf8(line.first(std::min<qsizetype>(line.size(), 512)))).hasMatch();
        start = end + 1;
    }
    return false;
}

// The lines of the first few kilobytes of a file, trimmed, blank ones left out.
QList<QByteArrayView> firstLines(QByteArrayView head)
{
    QList<QByteArrayView> lines;
    head = head.first(std::min<qsizetype>(head.size(), 4096));
    for (qsizetype start = 0; start < head.size();) {
        qsizetype end = head.indexOf('\n', start);
        if (end < 0)
            end = head.size();
        const QByteArrayView line = head.sliced(start, end - start).trimmed();
        if (!line.isEmpty())
            lines.append(line);
        start = end + 1;
    }
    return lines;
}

// The vendor's notes open with the release they are of ('REALbasic 2008 Release 1 Release Notes')
// and mark their notes in brackets ('[Fix][Mac] ...').
bool isVendorText(const QString&, QByteArrayView head)
{
    const QList<QByteArrayView> lines = firstLines(head);
    const bool title = !lines.isEmpty() && lines.first().startsWith("REALbasic ");
    const bool marked
        = std::any_of(lines.cbegin(), lines.cend(), [](QByteArrayView line) { return line.startsWith('['); });
    return title && marked;
}

// A bug tracker's page of release notes says so in its heading.
bool isBugTrackerPage(const QString&, QByteArrayView head)
{
    const QByteArrayView start = head.first(std::min<qsizetype>(head.size(), 4096));
    const QByteArray lower = start.toByteArray().toLower();
    return lower.contains("<h1") && lower.contains("release notes");
}

// Markdown and reStructuredText are what documentation is written in: in a folder, a file of
// theirs is a changelog when its name or its folder's says so ('CHANGELOG_V4.md', 'NEWS.rst',
// 'HISTORY.md', 'release-notes.md', 'changes/2.1.0.rst'), not a README or a guide that happens
// to have a section titled with a version.
bool isNamedAsChangelog(const QString& file, QByteArrayView)
{
    static const QRegularExpression named(
        QStringLiteral("change|news|histor|release|whats-?new|what-s-new"), QRegularExpression::CaseInsensitiveOption);
    const QFileInfo info(file);
    return named.match(info.fileName()).hasMatch() || named.match(QFileInfo(info.path()).fileName()).hasMatch();
}

QList<FileFormat> makeFormats()
{
    const auto s = [](const char* text) { return QString::fromLatin1(text); };
    QList<FileFormat> formats;
    formats.append({QObject::tr("REALbasic release notes"), QObject::tr("the vendor's plain-text notes"), {s("*.txt")},
        {s("text/plain")}, nullptr, isVendorText, readVendorText, emptyTable<ReleaseNoteList_RS>});
    formats.append(
        {QObject::tr("bug-tracker release-note pages"), QObject::tr("as its bug tracker exports them"), {s("*.html")},
            {s("text/html")}, nullptr, isBugTrackerPage, readBugTrackerPage, emptyTable<ReleaseNoteList_FogBugz>});
    formats.append({QObject::tr("Markdown changelogs"), QObject::tr("such as CHANGELOG.md, a heading for each release"),
        {s("*.md"), s("*.markdown")}, {s("text/markdown")}, nullptr, isNamedAsChangelog,
        readText<ReleaseNoteList_Markdown>, emptyTable<ReleaseNoteList_Markdown>});
    formats.append({QObject::tr("Debian changelogs"), QObject::tr("such as those in /usr/share/doc"),
        {s("changelog"), s("changelog.Debian"), s("changelog.Debian.*"), s("NEWS.Debian")}, {s("text/x-changelog")},
        isDebianChangelog, nullptr, readText<ReleaseNoteList_Debian>, emptyTable<ReleaseNoteList_Debian>});
    // After Debian's: a "changelog" that holds no Debian entry is a project's own.
    formats.append({QObject::tr("plain-text NEWS files"), QObject::tr("a project's own release notes"),
        {s("NEWS"), s("CHANGES"), s("HISTORY"), s("RELEASE-NOTES"), s("RELEASE_NOTES"), s("changelog")},
        {s("text/plain"), s("text/x-changelog")}, nullptr, nullptr, readNews, emptyTable<ReleaseNoteList_News>});
    formats.append({QObject::tr("reStructuredText changelogs"),
        QObject::tr("such as CHANGES.rst, a section for each release"), {s("*.rst")}, {s("text/x-rst")}, nullptr,
        isNamedAsChangelog, readChangelog<ReleaseNoteList_Rst>, emptyTable<ReleaseNoteList_Rst>});
    return formats;
}

bool nameMatches(const QString& name, const QString& pattern)
{
    if (pattern.startsWith(u'*'))
        return name.size() > pattern.size() - 1 && name.endsWith(QStringView(pattern).sliced(1), Qt::CaseInsensitive);
    if (pattern.endsWith(u'*'))
        return name.size() > pattern.size() - 1
            && name.startsWith(QStringView(pattern).chopped(1), Qt::CaseInsensitive);
    return name.compare(pattern, Qt::CaseInsensitive) == 0;
}

} // namespace

namespace FileFormats {

const QList<FileFormat>& All()
{
    static const QList<FileFormat> formats = makeFormats();
    return formats;
}

const FileFormat* Of(const QString& file, QByteArrayView head, bool haveHead)
{
    const QString name = GzipFile::WithoutGzipSuffix(QFileInfo(file).fileName());
    QList<const FileFormat*> candidates;
    for (const FileFormat& format : All()) {
        for (const QString& pattern : format.patterns) {
            if (nameMatches(name, pattern)) {
                candidates.append(&format);
                break;
            }
        }
    }
    if (candidates.size() <= 1 || !haveHead)
        return candidates.isEmpty() ? nullptr : candidates.first();
    for (const FileFormat* format : std::as_const(candidates)) {
        if (!format->fits || format->fits(head))
            return format;
    }
    return nullptr;
}

const FileFormat* OfFolderFile(const QString& file, QByteArrayView head)
{
    const FileFormat* format = Of(file, head, true);
    return format && (!format->inFolder || format->inFolder(file, head)) ? format : nullptr;
}

bool HasReaderFor(const QString& file)
{
    return Of(file) != nullptr;
}

QString PatternList()
{
    QStringList patterns;
    for (const FileFormat& format : All())
        patterns += format.patterns;
    return patterns.join(QStringLiteral(", "));
}

QString DialogFilter()
{
    QStringList patterns;
    for (const FileFormat& format : All()) {
        for (const QString& pattern : format.patterns)
            patterns << pattern << pattern + QStringLiteral(".gz");
    }
    return QObject::tr("Release notes (%1)").arg(patterns.join(u' ')) + QStringLiteral(";;")
        + QObject::tr("All files (*)");
}

QStringList MimeTypes()
{
    QStringList types;
    for (const FileFormat& format : All()) {
        for (const QString& type : format.mimeTypes) {
            if (!types.contains(type))
                types.append(type);
        }
    }
    types.append(QStringLiteral("application/gzip"));
    return types;
}

QString Described(const FileFormat& format)
{
    return format.name + QStringLiteral(" (") + format.patterns.join(QStringLiteral(", ")) + u')';
}

QString AllDescribed()
{
    QStringList kinds;
    for (const FileFormat& format : All())
        kinds.append(Described(format));
    const QString last = kinds.takeLast();
    return kinds.join(QStringLiteral(", ")) + QObject::tr(" and ") + last
        + QObject::tr(", each also compressed with gzip (.gz)");
}

} // namespace FileFormats
