// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ReleaseNoteList_Markdown.h"

#include "GzipFile.h"
#include "MarkdownBlocks.h"
#include "MarkdownNote.h"
#include "MarkdownVersion.h"
#include "Text.h"
#include "TextFile.h"

#include <QHash>

#include <limits>

using Text::EndOfLine;

namespace {

using MarkdownBlocks::Element;

QString withoutTabs(QString text)
{
    if (text.contains(u'\t'))
        text.replace(u'\t', u' ');
    return text;
}

// A heading's text as the Type of the notes under it: '[Bug Fixes]'.
QString typeOf(QString heading)
{
    if (heading.startsWith(u'[') && heading.endsWith(u']'))
        heading = heading.sliced(1, heading.size() - 2).trimmed();
    while (heading.endsWith(u':'))
        heading.chop(1);
    heading = heading.trimmed();
    return heading.isEmpty() ? QString() : u'[' + heading + u']';
}

// A heading, or a line above a list, that may open a release.
struct Title
{
    qsizetype element;
    QString text; // plain text
    MarkdownVersion::Release release;
    QString shape; // for one with a version: its kind ('h' a heading, 'p' a line) and MarkdownVersion::ShapeOf
};

// How a file writes its releases: the shape most of its release headings share, and the level of
// the shallowest of them.
struct Structure
{
    QString shape;
    // Version headings at this level or above are releases, whatever their shape.
    int releaseLevel = 0;
};

Structure structureOf(const std::vector<Title>& titles, const MarkdownBlocks::Document& doc)
{
    struct Count
    {
        int count = 0;
        int level = std::numeric_limits<int>::max();
        qsizetype first = 0;
    };
    QHash<QString, Count> shapes;
    for (const Title& title : titles) {
        const int level = doc.elements[size_t(title.element)].kind == Element::Kind::Heading
            ? doc.elements[size_t(title.element)].level
            : 7;
        if (title.shape.isEmpty())
            continue;
        auto it = shapes.find(title.shape);
        if (it == shapes.end())
            it = shapes.insert(title.shape, Count {0, level, title.element});
        ++it->count;
        it->level = std::min(it->level, level);
    }
    Structure structure;
    const Count* best = nullptr;
    for (auto it = shapes.cbegin(); it != shapes.cend(); ++it) {
        const Count& c = *it;
        if (!best || c.count > best->count || (c.count == best->count && c.level < best->level)
            || (c.count == best->count && c.level == best->level && c.first < best->first)) {
            best = &c;
            structure.shape = it.key();
        }
    }
    // Where releases are lines above their lists, no heading is one by its level.
    if (best && !structure.shape.startsWith(u'p'))
        structure.releaseLevel = best->level;
    return structure;
}

} // namespace

QString ReleaseNoteList_Markdown::PlainText(QStringView markdown, QList<Link>* links, const References* references)
{
    return MarkdownText::PlainText(markdown, links, references);
}

QString ReleaseNoteList_Markdown::NormalizedVersion(const QString& core, const QString& preRelease)
{
    return MarkdownVersion::Normalized(core, preRelease);
}

QString ReleaseNoteList_Markdown::ReleaseOfHeading(const QString& heading)
{
    return MarkdownVersion::OfHeading(heading).version;
}

void ReleaseNoteList_Markdown::Add(const QString& file)
{
    QByteArray bytes;
    QString whyNot;
    if (!GzipFile::ReadFileBytes(file, bytes, whyNot))
        return;
    AddText(TextFile::Decode(bytes));
}

void ReleaseNoteList_Markdown::AddText(const QString& input)
{
    ReserveText(input.size());
    const QString text = MarkdownBlocks::WithoutComments(input, cancelToken());
    MarkdownBlocks::Document doc;
    MarkdownBlocks::Read(text, doc, cancelToken());
    const auto lineOf = [&doc](const Element& element) { return doc.lines[element.firstLine].text; };

    // The headings and the lines above lists that may open a release, with what they name.
    std::vector<Title> titles;
    std::vector<qsizetype> titleOf(doc.elements.size(), -1);
    for (size_t i = 0; i < doc.elements.size(); ++i) {
        const Element& element = doc.elements[i];
        const bool heading = element.kind == Element::Kind::Heading;
        if (!heading && !element.leadsList)
            continue;
        if (!heading && lineOf(element).size() > 100)
            continue;
        Title title {qsizetype(i), PlainText(lineOf(element), nullptr, &doc.references).simplified(), {}, {}};
        title.release = MarkdownVersion::OfHeading(title.text);
        // A line is a version title only where the version begins it.
        if (!heading && (title.release.start < 0 || title.release.start > 1))
            continue;
        if (title.release.start >= 0)
            title.shape = (heading ? u'h' : u'p') + MarkdownVersion::ShapeOf(title.text, title.release);
        titleOf[i] = qsizetype(titles.size());
        titles.push_back(std::move(title));
    }
    const Structure structure = structureOf(titles, doc);

    QString version;
    bool inRelease = false;
    bool releaseSeen = false;
    QString headingType;
    // A label's Type holds for what follows it up to the end of the list below it.
    QString labelType;
    bool labelledList = false;
    MarkdownNote::Note note;
    for (size_t i = 0; i < doc.elements.size(); ++i) {
        cancelToken().ThrowIfCancelled();
        const Element& element = doc.elements[i];
        const Title* title = titleOf[i] >= 0 ? &titles[size_t(titleOf[i])] : nullptr;
        const bool heading = element.kind == Element::Kind::Heading;
        if (title) {
            const MarkdownVersion::Release& release = title->release;
            bool opens = false;
            if (release.version == u"Unreleased")
                opens = true;
            else if (release.pending)
                opens = heading && !releaseSeen
                    && (structure.releaseLevel == 0 || element.level <= structure.releaseLevel);
            else if (!release.version.isEmpty())
                opens = (heading && element.level <= structure.releaseLevel)
                    || (title->shape == structure.shape && !(inRelease && release.version == version));
            if (opens) {
                version = release.pending ? QStringLiteral("Unreleased") : release.version;
                inRelease = true;
                releaseSeen = true;
                headingType.clear();
                labelType.clear();
                continue;
            }
        }
        if (heading) {
            // Any other heading is a section of the release above it, whatever its level.
            if (inRelease)
                headingType
                    = typeOf(title ? title->text : PlainText(lineOf(element), nullptr, &doc.references).simplified());
            labelType.clear();
            continue;
        }
        if (!inRelease)
            continue;
        const MarkdownBlocks::Line* lines = &doc.lines[element.firstLine];
        // A label names the notes below it; with none before the next heading, it is a note.
        const bool notesFollow = i + 1 < doc.elements.size() && doc.elements[i + 1].kind != Element::Kind::Heading;
        if (element.kind == Element::Kind::Paragraph && element.lineCount == 1 && !lines->literal && notesFollow) {
            if (QString label = MarkdownNote::LabelOf(lines->text, doc.references); !label.isEmpty()) {
                labelType = withoutTabs(std::move(label));
                labelledList = false;
                continue;
            }
        }
        if (element.kind == Element::Kind::Item)
            labelledList = !labelType.isEmpty();
        else if (labelledList)
            labelType.clear();
        // A paragraph that is only a link ('[All Commits](…)') is no note; a list item may be one.
        if (!MarkdownNote::Read(lines, element.lineCount, doc.references, note, cancelToken())
            || (note.onlyLink && element.kind == Element::Kind::Paragraph))
            continue;
        const QString& type = labelType.isEmpty() ? headingType : labelType;
        AppendRowCells({version, withoutTabs(type), note.misc, note.feedback, withoutTabs(note.topic), note.text});
        mFeedbackLinks.push_back(note.feedbackLinks);
    }
    RowsComplete();
}

QString ReleaseNoteList_Markdown::FeedbackUrl(int row, const QString& id) const
{
    if (row < 0 || size_t(row) >= mFeedbackLinks.size())
        return {};
    const QString wanted = id.trimmed() + u' ';
    for (const QStringView line : QStringView(mFeedbackLinks[size_t(row)]).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(wanted))
            return line.sliced(wanted.size()).toString();
    }
    return {};
}

void ReleaseNoteList_Markdown::RemoveRows(const QList<int>& rows)
{
    ReleaseNoteList::RemoveRows(rows);
    // The rows were checked above; the links of the rows that stay move down in one pass.
    size_t kept = 0;
    qsizetype next = 0;
    for (size_t row = 0; row < mFeedbackLinks.size(); ++row) {
        if (next < rows.size() && size_t(rows.at(next)) == row) {
            ++next;
            continue;
        }
        if (kept != row)
            mFeedbackLinks[kept] = std::move(mFeedbackLinks[row]);
        ++kept;
    }
    mFeedbackLinks.resize(kept);
}

QString ReleaseNoteList_Markdown::RowSummary(int row) const
{
    QString version, type, misc, note;
    GetItem(version, row, 0);
    GetItem(type, row, 1);
    GetItem(misc, row, 2);
    GetItem(note, row, 5);
    QString summary = version;
    if (!type.isEmpty())
        summary += u' ' + type;
    if (!misc.isEmpty())
        summary += u' ' + misc;
    summary += EndOfLine + EndOfLine + note;
    return summary.trimmed();
}
