// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ReleaseNoteList_Markdown.h"

#include "MarkdownBlocks.h"
#include "MarkdownNote.h"
#include "MarkdownVersion.h"
#include "ProductColumnTable.h"
#include "Text.h"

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

// A heading as every note under it repeats it, as its Type or its topic: of a length that a cell
// shows, cut after a word with an ellipsis, so that a huge heading over many notes doesn't make
// each of them huge.
QString shortened(const QString& heading)
{
    constexpr qsizetype most = 200;
    if (heading.size() <= most)
        return heading;
    qsizetype cut = heading.lastIndexOf(u' ', most);
    if (cut < most / 2)
        cut = most;
    if (cut > 0 && heading.at(cut - 1).isHighSurrogate())
        --cut;
    return heading.first(cut) + u'…';
}

// A heading that says something of the notes under it rather than naming their kind: "V8 engine
// is updated to version 8.3" under "Notable Changes". A label is short and doesn't end as a
// sentence does; one that ends in a colon is a label whatever its length.
bool isSentence(const QString& heading)
{
    if (heading.endsWith(u':') || (heading.startsWith(u'[') && heading.endsWith(u']')))
        return false;
    return heading.size() > 40 || heading.count(u' ') >= 5 || (heading.endsWith(u'.') && !heading.endsWith(u".."));
}

// The project a release heading names before its version, as 'libpipeline 1.5.7 (13 November
// 2022)' and 'Gin v1.4.0' do: one word that is not "Version" or the like.
QString productBefore(const QString& heading, const MarkdownVersion::Release& release)
{
    if (release.start <= 0)
        return {};
    const QString before = heading.first(release.start).trimmed();
    if (before.isEmpty() || before.contains(u' '))
        return {};
    static const QStringList notNames {u"version"_qs, u"release"_qs, u"v"_qs, u"rel"_qs, u"tag"_qs, u"revision"_qs,
        u"rev"_qs, u"build"_qs, u"unreleased"_qs};
    if (notNames.contains(before, Qt::CaseInsensitive))
        return {};
    return Products::FromTitle(before);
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

void ReleaseNoteList_Markdown::AddText(const QString& input, const QString& file)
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
    // The headings under the release, outermost first: each a label, the Type of the notes below
    // it, or a sentence, their Case/Topic.
    struct Section
    {
        int level;
        QString type;
        QString topic;
    };
    std::vector<Section> sections;
    QString headingType;
    QString headingTopic;
    // A label's Type holds for what follows it up to the end of the list below it.
    QString labelType;
    bool labelledList = false;
    // Whose notes these are, as the file says: its title, else the name its releases' headings give.
    QString titleProduct;
    QString releaseProduct;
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
                if (releaseProduct.isEmpty() && title->shape == structure.shape)
                    releaseProduct = productBefore(title->text, release);
                inRelease = true;
                releaseSeen = true;
                sections.clear();
                headingType.clear();
                headingTopic.clear();
                labelType.clear();
                continue;
            }
        }
        if (heading) {
            const bool titleAbove = !releaseSeen && titleProduct.isEmpty()
                && element.level < (structure.releaseLevel > 0 ? structure.releaseLevel : 2);
            const QString text = !inRelease && !titleAbove ? QString()
                : title                                    ? title->text
                        : PlainText(lineOf(element), nullptr, &doc.references).simplified();
            if (inRelease) {
                // Any other heading is a section of the release above it, whatever its level.
                while (!sections.empty() && sections.back().level >= element.level)
                    sections.pop_back();
                if (isSentence(text))
                    sections.push_back({element.level, QString(), withoutTabs(shortened(text))});
                else
                    sections.push_back({element.level, typeOf(shortened(text)), QString()});
                headingType.clear();
                headingTopic.clear();
                for (auto s = sections.rbegin(); s != sections.rend() && headingType.isEmpty(); ++s)
                    headingType = s->type;
                for (auto s = sections.rbegin(); s != sections.rend() && headingTopic.isEmpty(); ++s)
                    headingTopic = s->topic;
            } else if (titleAbove) {
                // A title above the releases may say whose they are.
                titleProduct = Products::FromTitle(text);
            }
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
        const QString& topic = headingTopic.isEmpty() ? note.topic : headingTopic;
        AppendNote(
            version, withoutTabs(type), note.misc, note.feedback, withoutTabs(topic), note.text, note.feedbackLinks);
    }
    // Without a title or release headings that name it, the project is the one most links lead to.
    if (RowCount() > 0) {
        QString product = titleProduct.isEmpty() ? releaseProduct : titleProduct;
        if (product.isEmpty())
            product = Products::FromLinks(text);
        NameUnnamedRows(product);
    }
    if (!file.isEmpty())
        NameProductFromPath(file);
    RowsComplete();
}

std::unique_ptr<StringTable> ReleaseNoteList_Markdown::Copy() const
{
    auto copy = std::make_unique<ReleaseNoteList_Markdown>();
    copy->CopyNotesFrom(*this);
    return copy;
}
