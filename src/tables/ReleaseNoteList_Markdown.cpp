// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ReleaseNoteList_Markdown.h"

#include "EventLoopYield.h"
#include "GzipFile.h"
#include "MarkdownText.h"
#include "ReleaseNoteHelpers.h"
#include "Text.h"
#include "TextFile.h"

#include <QRegularExpression>

#include <algorithm>

using Text::EndOfLine;

namespace {

constexpr auto caseless = QRegularExpression::CaseInsensitiveOption;

// '#1234', 'GH-1234': numbers of issues and pull requests named in a text.
const QRegularExpression& namedNumber()
{
    static const QRegularExpression re(QStringLiteral(R"((?<![\w&#/])(?:#|GH-)(\d{1,9})\b)"), caseless);
    return re;
}

// '.../pull/1234', '.../issues/1234': the number a link leads to.
const QRegularExpression& linkedNumber()
{
    static const QRegularExpression re(
        QStringLiteral(R"(/(?:pull|pulls|issues|merge_requests|pull-requests)/(\d{1,9})(?:[/#?]|$))"), caseless);
    return re;
}

const QRegularExpression& referenceDefinition()
{
    static const QRegularExpression re(QStringLiteral(R"(^ {0,3}\[([^\]]+)\]:\s*(\S+)(?:\s+.*)?$)"));
    return re;
}

const QRegularExpression& listItem()
{
    static const QRegularExpression re(QStringLiteral(R"(^([-*+]|\d{1,9}[.)])(?:[ \t]+(.*))?$)"));
    return re;
}

const QRegularExpression& atxHeading()
{
    static const QRegularExpression re(QStringLiteral(R"(^(#{1,6})(?:[ \t]+(.*?))?(?:[ \t]+#+)?[ \t]*$)"));
    return re;
}

const QRegularExpression& thematicBreak()
{
    static const QRegularExpression re(QStringLiteral(R"(^(?:(?:\*[ \t]*){3,}|(?:-[ \t]*){3,}|(?:_[ \t]*){3,})$)"));
    return re;
}

const QRegularExpression& tableDelimiterRow()
{
    static const QRegularExpression re(QStringLiteral(R"(^\|?[ \t]*:?-+:?[ \t]*(?:\|[ \t]*:?-+:?[ \t]*)+\|?$)"));
    return re;
}

// Columns of indentation, tabs to the next multiple of four.
qsizetype indentOf(QStringView line, qsizetype& textStart)
{
    qsizetype width = 0;
    qsizetype i = 0;
    for (; i < line.size() && (line[i] == u' ' || line[i] == u'\t'); ++i)
        width += line[i] == u'\t' ? 4 - width % 4 : 1;
    textStart = i;
    return width;
}

bool isFence(QStringView text, QChar& fenceChar, qsizetype& fenceLength)
{
    if (text.size() < 3 || (text[0] != u'`' && text[0] != u'~'))
        return false;
    qsizetype run = 0;
    while (run < text.size() && text[run] == text[0])
        ++run;
    if (run < 3)
        return false;
    // An info string after backticks holds no backtick.
    if (text[0] == u'`' && text.sliced(run).contains(u'`'))
        return false;
    fenceChar = text[0];
    fenceLength = run;
    return true;
}

QString withoutTabs(QString text)
{
    text.replace(u'\t', u' ');
    return text;
}

// Removes HTML comments, which may span lines; the lines they held become blank.
QString withoutComments(const QString& text)
{
    if (!text.contains(u"<!--"))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(u"<!--", from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u"-->", open + 4);
        if (open < 0 || close < 0) {
            out += QStringView(text).sliced(from);
            break;
        }
        out += QStringView(text).sliced(from, open - from);
        out += QString(QStringView(text).sliced(open, close - open).count(u'\n'), u'\n');
        from = close + 3;
    }
    return out;
}

} // namespace

QString ReleaseNoteList_Markdown::PlainText(QStringView markdown, QList<Link>* links, const References* references)
{
    return MarkdownText::PlainText(markdown, links, references);
}

QString ReleaseNoteList_Markdown::NormalizedVersion(const QString& core, const QString& preRelease)
{
    // The short notation writes a year release with an "r" ('2008.3' as '2008r3'); a version that
    // merely begins with 20 ('20.1.0' of a project's twentieth major release) stays as it is.
    static const QRegularExpression year(QStringLiteral(R"(^20\d\d(?:[.r]|$))"));
    QString version
        = year.match(core).hasMatch() ? ReleaseNoteHelpers::NormalizedReleaseVersion(core, QString()) : core;
    if (version.isEmpty()) {
        version = core;
    } else {
        // The short notation holds three parts; more are kept as written.
        const QStringList parts = core.split(u'.');
        if (parts.size() > 3 && !version.contains(u'r'))
            version = parts.join(u'.');
        else if (parts.size() > 3)
            version += u'.' + parts.mid(3).join(u'.');
    }
    if (preRelease.isEmpty())
        return version;
    static const QRegularExpression stage(QStringLiteral(R"(^[-.]?([A-Za-z]*)[.-]?(\d*))"));
    const QRegularExpressionMatch m = stage.match(preRelease);
    const QString word = m.captured(1).toLower();
    QString number = m.captured(2);
    if (number.isEmpty()) {
        static const QRegularExpression digits(QStringLiteral(R"(\d+)"));
        number = digits.match(preRelease).captured(0);
    }
    if (number.isEmpty())
        number = QStringLiteral("0");
    QString kind = QStringLiteral("a");
    if (word == u"beta" || word == u"b")
        kind = QStringLiteral("b");
    else if (word == u"rc" || word == u"fc" || word == u"c" || word == u"cr")
        kind = QStringLiteral("fc");
    return version + kind + number;
}

QString ReleaseNoteList_Markdown::ReleaseOfHeading(const QString& heading, bool nameAndVersion)
{
    const QString text = heading.trimmed();
    static const QRegularExpression unreleased(QStringLiteral(R"(^[\[(]?\s*unreleased\b)"), caseless);
    if (unreleased.match(text).hasMatch())
        return QStringLiteral("Unreleased");

    // A version: a dotted number ('1.2.0'), a year release ('2008r3'), or a single number after
    // "v" or "Version"; with a pre-release ('-alpha.1', 'rc1', '.dev2') and build metadata.
    const QString core = QStringLiteral(R"((20\d\dr\d+(?:\.\d+)*|\d+(?:\.\d+)*))");
    const QString pre = QStringLiteral(
        R"(((?:[-.]?(?:alpha|beta|preview|pre|dev|rc|fc|cr|a|b|c)[.-]?\d*(?![A-Za-z]))|-[0-9A-Za-z][0-9A-Za-z.-]*)?)");
    const QString build = QStringLiteral(R"((?:\+[0-9A-Za-z.-]+)?)");
    // What may follow a version that begins a heading: nothing, a date, a bracket, a dash, a comma.
    const QString after = QStringLiteral(R"((?=\s*$|\s*[\])\-–—(,/:;'"“«\[|]|\s+\d{4}-\d\d|\s+\(|\s+-))");
    static const QRegularExpression atStart(QStringLiteral(R"(^[\[(]?\s*((?:version|release|ver\.?)\s*)?(v)?)") + core
            + pre + build + QStringLiteral(R"(\]?)") + after,
        caseless);
    static const QRegularExpression named(
        QStringLiteral(R"(\b(?:version|release)\s+v?)") + core + pre + build + QStringLiteral(R"((?![\w.]))"),
        caseless);
    static const QRegularExpression afterName(
        QStringLiteral(R"(^[\[(]?[A-Za-z][\w.+-]*\s+(v)?)") + core + pre + build + QStringLiteral(R"(\]?)") + after,
        caseless);
    // "Major changes between OpenSSL 3.0.18 and OpenSSL 3.0.19": the later one.
    static const QRegularExpression between(QStringLiteral(R"(\bbetween\s+.+?\s+and\s+(?:[A-Za-z][\w.+-]*\s+)?v?)")
            + core + pre + build + QStringLiteral(R"((?![\w.]))"),
        caseless);
    static const QRegularExpression date(QStringLiteral(R"(^\[?(\d{4}-\d\d-\d\d)\]?$)"));

    if (const QRegularExpressionMatch m = atStart.match(text); m.hasMatch()) {
        const bool prefixed = !m.captured(1).isEmpty() || !m.captured(2).isEmpty();
        if (prefixed || m.captured(3).contains(u'.') || m.captured(3).contains(u'r'))
            return NormalizedVersion(m.captured(3), m.captured(4));
    }
    if (const QRegularExpressionMatch m = named.match(text); m.hasMatch())
        return NormalizedVersion(m.captured(1), m.captured(2));
    if (const QRegularExpressionMatch m = between.match(text); m.hasMatch())
        return NormalizedVersion(m.captured(1), m.captured(2));
    if (const QRegularExpressionMatch m = afterName.match(text); nameAndVersion && m.hasMatch()) {
        if (!m.captured(1).isEmpty() || m.captured(2).contains(u'.'))
            return NormalizedVersion(m.captured(2), m.captured(3));
    }
    if (const QRegularExpressionMatch m = date.match(text); m.hasMatch())
        return m.captured(1);
    return {};
}

// What a note is read from: its lines, each with the text that joins it to the one before.
struct ReleaseNoteList_Markdown::Block
{
    enum Kind { None, Item, Paragraph };
    struct Line
    {
        QString joint; // " ", "\n", "\n\n" or "\n- "
        QString text;
        bool literal = false; // a line of code, kept as it stands
    };
    Kind kind = None;
    QList<Line> lines;
    qsizetype markerIndent = 0;
    qsizetype contentIndent = 0;
};

struct ReleaseNoteList_Markdown::Reading
{
    References references;
    QString version;
    bool inRelease = false;
    int releaseLevel = 0;
    QString type;
    Block block;
    bool blankBefore = false;
    bool inFence = false;
    QChar fenceChar;
    qsizetype fenceLength = 0;
    qsizetype fenceIndent = 0;
    int fenceLines = 0; // lines of code read so far
    QString fenceJoint; // what joins the code to the text before it
};

void ReleaseNoteList_Markdown::Add(const QString& file)
{
    QByteArray bytes;
    QString whyNot;
    if (!GzipFile::ReadFileBytes(file, bytes, whyNot))
        return;
    AddText(TextFile::Decode(bytes));
}

void ReleaseNoteList_Markdown::handleHeading(Reading& r, int level, const QString& text)
{
    finishBlock(r);
    const QString plain = PlainText(text, nullptr, &r.references).simplified();
    const QString release = ReleaseOfHeading(plain, !r.inRelease || level <= r.releaseLevel);
    if (!release.isEmpty()) {
        r.version = release;
        r.inRelease = true;
        r.releaseLevel = level;
        r.type.clear();
    } else if (r.inRelease && level > r.releaseLevel) {
        QString type = plain;
        if (type.startsWith(u'[') && type.endsWith(u']'))
            type = type.sliced(1, type.size() - 2).trimmed();
        while (type.endsWith(u':'))
            type.chop(1);
        r.type = type.isEmpty() ? QString() : u'[' + type.trimmed() + u']';
    } else {
        // A heading of another kind at the release's level or above is a section of its own.
        r.inRelease = false;
        r.type.clear();
    }
}

void ReleaseNoteList_Markdown::AddText(const QString& input)
{
    ReserveText(input.size());
    Reading r;
    const QStringList lines = TextFile::Lines(withoutComments(input));

    // Reference definitions ('[1.2.0]: https://...') may come after the links that use them.
    for (const QString& line : lines) {
        if (!line.contains(u"]:"))
            continue;
        const QRegularExpressionMatch def = referenceDefinition().match(line);
        if (def.hasMatch()) {
            QString url = def.captured(2);
            if (url.startsWith(u'<') && url.endsWith(u'>'))
                url = url.sliced(1, url.size() - 2);
            r.references.insert(MarkdownText::FoldedLabel(def.capturedView(1)), url);
        }
    }

    for (qsizetype index = 0; index < lines.size(); ++index) {
        YieldToEventLoop();
        const QString& line = lines.at(index);
        qsizetype start = 0;
        const qsizetype indent = indentOf(line, start);
        const QStringView text = QStringView(line).sliced(start).trimmed();
        Block& b = r.block;

        if (r.inFence) {
            QChar fenceChar;
            qsizetype fenceLength = 0;
            if (indent <= r.fenceIndent + 3 && isFence(text, fenceChar, fenceLength) && fenceChar == r.fenceChar
                && fenceLength >= r.fenceLength && text.sliced(fenceLength).trimmed().isEmpty()) {
                r.inFence = false;
                continue;
            }
            // The code as written, less the fence's own indentation; blank lines at its start go.
            qsizetype drop = 0;
            while (drop < line.size() && drop < r.fenceIndent && line[drop] == u' ')
                ++drop;
            const QString code = line.sliced(drop);
            if (r.fenceLines == 0 && code.trimmed().isEmpty())
                continue;
            b.lines.append({r.fenceLines++ == 0 ? r.fenceJoint : EndOfLine, code, true});
            continue;
        }

        if (text.isEmpty()) {
            r.blankBefore = true;
            continue;
        }
        const bool blankBefore = r.blankBefore;
        r.blankBefore = false;

        // A line indented past the current item's text belongs to the item, whatever it holds.
        const bool insideItem
            = b.kind == Block::Item && (indent >= b.contentIndent || (!blankBefore && indent > b.markerIndent));

        // Code belongs to the note before it, even after a blank line ("Run it so:"); code under a
        // heading is a note of its own.
        QChar fenceChar;
        qsizetype fenceLength = 0;
        if ((indent <= 3 || insideItem) && isFence(text, fenceChar, fenceLength)) {
            if (b.kind == Block::None)
                b.kind = Block::Paragraph;
            r.inFence = true;
            r.fenceChar = fenceChar;
            r.fenceLength = fenceLength;
            r.fenceIndent = indent;
            r.fenceLines = 0;
            r.fenceJoint = b.lines.isEmpty() ? QString() : (blankBefore ? EndOfLine + EndOfLine : EndOfLine);
            continue;
        }
        // A paragraph ends at a blank line.
        if (b.kind == Block::Paragraph && blankBefore)
            finishBlock(r);

        if (indent <= 3) {
            const QRegularExpressionMatch heading = atxHeading().match(text);
            if (heading.hasMatch()) {
                handleHeading(r, int(heading.capturedLength(1)), heading.captured(2));
                continue;
            }
            // A paragraph underlined with '=' or '-' is a heading.
            static const QRegularExpression underline(QStringLiteral(R"(^(=+|-+)$)"));
            if (b.kind == Block::Paragraph && !blankBefore && underline.match(text).hasMatch()) {
                QString title;
                for (const Block::Line& l : std::as_const(b.lines))
                    title += (title.isEmpty() ? QString() : QStringLiteral(" ")) + l.text;
                b = Block();
                handleHeading(r, text.startsWith(u'=') ? 1 : 2, title);
                continue;
            }
            if (thematicBreak().match(text).hasMatch() && !insideItem) {
                finishBlock(r);
                continue;
            }
            if (text.startsWith(u'[') && referenceDefinition().match(text).hasMatch()) {
                finishBlock(r);
                continue;
            }
        }

        const QRegularExpressionMatch item = listItem().match(text);
        if (item.hasMatch()) {
            const QString itemText = item.captured(2).trimmed();
            if (b.kind == Block::Item && indent > b.markerIndent
                && indent >= std::min(b.contentIndent, b.markerIndent + 2)) {
                if (!itemText.isEmpty())
                    b.lines.append({QStringLiteral("\n- "), itemText, false});
                continue;
            }
            finishBlock(r);
            b.kind = Block::Item;
            b.markerIndent = indent;
            const qsizetype marker = item.capturedLength(1);
            qsizetype gap = 1;
            if (item.capturedLength(2) > 0) {
                qsizetype s = 0;
                const QStringView rest = text.sliced(marker);
                gap = indentOf(rest, s);
                if (gap > 4)
                    gap = 1;
            }
            b.contentIndent = indent + marker + gap;
            if (!itemText.isEmpty())
                b.lines.append({QString(), itemText, false});
            continue;
        }

        // A table row: its cells, apart; the row under the heading row is layout.
        QString content = text.toString();
        QString joint = QStringLiteral(" ");
        if (text.startsWith(u'|') || (text.contains(u'|') && tableDelimiterRow().match(text).hasMatch())) {
            if (tableDelimiterRow().match(text).hasMatch())
                continue;
            QStringView row = text;
            if (row.startsWith(u'|'))
                row = row.sliced(1);
            if (row.endsWith(u'|') && !row.endsWith(u"\\|"))
                row.chop(1);
            QStringList cells;
            for (const QStringView cell : row.split(u'|'))
                cells.append(cell.trimmed().toString());
            content = cells.join(QStringLiteral(" | "));
            joint = EndOfLine;
        }
        // A quotation: its text.
        while (content.startsWith(u'>'))
            content = content.sliced(1).trimmed();
        if (content.isEmpty())
            continue;

        if (b.kind == Block::Item) {
            if (!blankBefore) {
                b.lines.append({b.lines.isEmpty() ? QString() : joint, content, false});
                continue;
            }
            if (indent >= b.contentIndent) {
                b.lines.append({b.lines.isEmpty() ? QString() : EndOfLine + EndOfLine, content, false});
                continue;
            }
            finishBlock(r);
        }
        if (b.kind != Block::Paragraph) {
            finishBlock(r);
            b.kind = Block::Paragraph;
        }
        b.lines.append({b.lines.isEmpty() ? QString() : joint, content, false});
    }
    finishBlock(r);
    RowsComplete();
}

void ReleaseNoteList_Markdown::finishBlock(Reading& r)
{
    Block block = std::move(r.block);
    r.block = Block();
    if (block.kind == Block::None || block.lines.isEmpty() || !r.inRelease)
        return;

    // Lines joined by a blank are read together, so that a link or an emphasis may span them.
    QList<Link> links;
    QString raw;
    QString note;
    QString pendingMarkdown;
    const auto flush = [&] {
        if (!pendingMarkdown.isEmpty())
            note += PlainText(pendingMarkdown, &links, &r.references);
        pendingMarkdown.clear();
    };
    for (const Block::Line& line : std::as_const(block.lines)) {
        raw += line.joint + line.text;
        if (line.literal) {
            flush();
            note += line.joint + line.text;
        } else if (line.joint == u" ") {
            pendingMarkdown += line.joint + line.text;
        } else {
            flush();
            note += line.joint;
            pendingMarkdown = line.text;
        }
    }
    flush();
    note = withoutTabs(note);
    // Trailing blanks of lines and blank lines at the ends go.
    static const QRegularExpression trailingBlanks(QStringLiteral(R"([ ]+\n)"));
    note.replace(trailingBlanks, QStringLiteral("\n"));
    note = note.trimmed();
    if (note.isEmpty())
        return;

    // Feedback: the numbers named in the text, then those only a link's address gives.
    QStringList numbers;
    QHash<QString, QString> addresses;
    for (const Link& link : std::as_const(links)) {
        QString number;
        if (const QRegularExpressionMatch m = linkedNumber().match(link.url); m.hasMatch())
            number = m.captured(1);
        else if (const QRegularExpressionMatch t = namedNumber().match(link.text);
                 t.hasMatch() && t.capturedStart(0) == 0)
            number = t.captured(1);
        if (!number.isEmpty() && !addresses.contains(number))
            addresses.insert(number, link.url);
    }
    for (auto m = namedNumber().globalMatch(note); m.hasNext();) {
        const QString number = m.next().captured(1);
        if (!numbers.contains(number))
            numbers.append(number);
    }
    for (const Link& link : std::as_const(links)) {
        if (const QRegularExpressionMatch m = linkedNumber().match(link.url);
            m.hasMatch() && !numbers.contains(m.captured(1)))
            numbers.append(m.captured(1));
    }
    QString feedbackLinks;
    for (const QString& number : std::as_const(numbers)) {
        const QString url = addresses.value(number);
        if (!url.isEmpty())
            feedbackLinks += number + u' ' + url + u'\n';
    }

    // The topic: a bold scope at the start, a leading "scope:", or the first two words. A commit's
    // hash before it ('[abc1234] - ') is not part of it.
    static const QRegularExpression hashPrefix(
        QStringLiteral(R"(^\\?\[?\[?`?[0-9a-f]{7,40}`?\]?(?:\([^)]*\))?\\?\]?\s+-\s+)"));
    QStringView rawStart = QStringView(raw).trimmed();
    QStringView plainStart = note;
    if (const QRegularExpressionMatch h = hashPrefix.match(rawStart); h.hasMatch())
        rawStart = rawStart.sliced(h.capturedEnd(0));
    static const QRegularExpression plainHash(QStringLiteral(R"(^\[?[0-9a-f]{7,40}\]?\s+-\s+)"));
    if (const QRegularExpressionMatch h = plainHash.match(plainStart); h.hasMatch())
        plainStart = plainStart.sliced(h.capturedEnd(0));
    // Misc: an area or platform in brackets at the start ('[Windows]'), not a commit or a number.
    static const QRegularExpression area(QStringLiteral(R"(^\[([^\[\]]{1,40})\])"));
    static const QRegularExpression notArea(QStringLiteral(R"(^(?:[0-9a-f]{7,40}|#?\d+|x| )$)"), caseless);
    QString misc;
    if (const QRegularExpressionMatch m = area.match(plainStart);
        m.hasMatch() && !notArea.match(m.captured(1)).hasMatch()) {
        misc = u'[' + m.captured(1).trimmed() + u']';
        plainStart = plainStart.sliced(m.capturedEnd(0)).trimmed();
    }

    static const QRegularExpression boldScope(QStringLiteral(R"(^(?:(\*\*|__)\([^*_]*\)\1\s*)?(\*\*|__)(.+?)\2)"));
    static const QRegularExpression leadingScope(QStringLiteral(R"(^([\w./@()\-]+(?: [\w./@()\-]+){0,2}):\s)"));
    QString topic;
    if (const QRegularExpressionMatch m = boldScope.match(rawStart); m.hasMatch()) {
        topic = PlainText(m.captured(3)).trimmed();
        while (topic.endsWith(u':'))
            topic.chop(1);
    }
    if (topic.isEmpty()) {
        const qsizetype lineEnd = plainStart.indexOf(u'\n');
        const QStringView firstLine = lineEnd < 0 ? plainStart : plainStart.first(lineEnd);
        if (const QRegularExpressionMatch m = leadingScope.match(firstLine);
            m.hasMatch() && m.capturedLength(1) <= 40) {
            topic = m.captured(1);
        } else {
            const QList<QStringView> words = firstLine.split(u' ', Qt::SkipEmptyParts);
            for (qsizetype i = 0; i < words.size() && i < 2; ++i)
                topic += (i ? QStringLiteral(" ") : QString()) + words.at(i);
        }
    }

    AppendRowCells(
        {withoutTabs(r.version), withoutTabs(r.type), withoutTabs(misc), numbers.join(u','), withoutTabs(topic), note});
    mFeedbackLinks.push_back(feedbackLinks);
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
