// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ReleaseNoteList_Rst.h"

#include "AsciiText.h"
#include "ChangelogNote.h"
#include "ChangelogProduct.h"
#include "ReleaseTitle.h"
#include "RstText.h"
#include "Text.h"
#include "TextLines.h"

#include <QHash>

#include <algorithm>
#include <vector>

using Text::EndOfLine;

namespace {

using TextLines::Line;

// A title is a line no longer than this.
constexpr qsizetype longestTitle = 200;

// A line of one punctuation character at the margin: an underline, an overline or a transition.
bool isAdornment(const Line& line)
{
    return line.indent == 0 && !line.rule.isNull();
}

// Each line's part in the second pass: Body lines are read as notes, Adornment lines are passed
// over, and the titles, once the releases' level is known, become Release, Closer or Section.
enum class Role : quint8 {
    Body,
    Adornment,
    Release,
    Closer, // a title at the releases' level or above that names none
    Section, // a deeper title: the Type of the notes below it
};

// line is the index of the title's text line, the middle one when it is overlined; level is the
// index of its adornment style in the order the styles first appear.
struct Title
{
    size_t line = 0;
    int level = 0;
    QString text; // plain text
    ReleaseTitle::Release release;
};

// A bullet or an enumerator at the start of a line: '- ', '* ', '+ ', '• ', '1. ', '#. ', '(a) ',
// 'a) '. Where its text begins, in characters of the trimmed line; 0 for none.
qsizetype bulletEnd(QStringView t)
{
    // Examples: '- Fix' gives 2, '12. Fix' gives 4, '(a) Fix' gives 4, and '-' alone on a line
    // gives 1. '-Fix' gives 0 because no blank follows the bullet, and '1234. Fix' gives 0 because
    // an enumerator has at most three digits.
    if (t.isEmpty())
        return 0;
    qsizetype after = 0;
    if (QStringView(u"-*+\u2022\u2023\u2043").contains(t[0])) {
        after = 1;
    } else {
        qsizetype i = t[0] == u'(' ? 1 : 0;
        const qsizetype start = i;
        if (i < t.size() && t[i] == u'#')
            ++i;
        else
            while (i < t.size() && i - start < 3 && AsciiText::IsDigit(t[i]))
                ++i;
        // A letter counts only where no digit or '#' came before it, so 'a)' is an enumerator but
        // '1a.' is not.
        if (i == start && i < t.size() && AsciiText::IsLetter(t[i]))
            ++i;
        if (i == start || i >= t.size())
            return 0;
        // A parenthesised enumerator must close with ')'; a bare one may end with '.' or ')'.
        if (t[0] == u'(' ? t[i] != u')' : (t[i] != u'.' && t[i] != u')'))
            return 0;
        after = i + 1;
    }
    if (after == t.size())
        return after;
    if (t[after] != u' ' && t[after] != u'\t')
        return 0;
    while (after < t.size() && (t[after] == u' ' || t[after] == u'\t'))
        ++after;
    return after;
}

// '.. name:: arguments': the directive's name, and its arguments in args; empty for other explicit
// markup (a comment, a target, a footnote).
QStringView directiveOf(QStringView t, QStringView& args)
{
    if (!t.startsWith(u".. "))
        return {};
    // ':' is allowed inside a name ('py:function'), so the loop stops only at '::'. For '..
    // _target: url' the name stops at the blank and no '::' follows it, so the result is empty.
    // Example: '.. note:: Text' gives 'note' with args 'Text'.
    qsizetype i = 3;
    while (i < t.size() && t[i] == u' ')
        ++i;
    const qsizetype start = i;
    while (i < t.size() && (AsciiText::IsAlnum(t[i]) || QStringView(u"-_:+.").contains(t[i]))) {
        if (t[i] == u':' && i + 1 < t.size() && t[i + 1] == u':')
            break;
        ++i;
    }
    if (i == start || !t.sliced(i).startsWith(u"::"))
        return {};
    args = t.sliced(i + 2).trimmed();
    return t.sliced(start, i - start);
}

bool isAdmonition(QStringView name)
{
    // Names compare without regard to case, so '.. Note::' counts as an admonition.
    for (const char* lower : {"note", "warning", "attention", "caution", "danger", "error", "hint", "important", "tip",
             "admonition", "seealso", "deprecated", "versionchanged", "versionadded"}) {
        if (name.compare(QLatin1StringView(lower), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool isCode(QStringView name)
{
    for (const char* lower : {"code", "code-block", "sourcecode", "parsed-literal"}) {
        if (name.compare(QLatin1StringView(lower), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// ':name: value', a field of a field list: a release's date, its author.
bool isField(QStringView t)
{
    // Example: ':release-date: 2021' is a field, closed by the colon at index 13 with a blank
    // after it. ':issue:`12`' is not a field: its second colon is followed by a backtick. '::'
    // never opens a field, and a name must close within 60 characters.
    if (t.size() < 3 || t[0] != u':' || t[1] == u' ' || t[1] == u':')
        return false;
    for (qsizetype i = 1; i < t.size() && i < 60; ++i) {
        if (t[i] == u'`')
            return false;
        if (t[i] == u':')
            return i + 1 == t.size() || t[i + 1] == u' ';
    }
    return false;
}

// '.. _name: https://…' and '.. _`name: with colon`: https://…': a hyperlink target.
void addTarget(QStringView t, RstText::Targets& targets)
{
    if (!t.startsWith(u".. _") || t.size() < 6)
        return;
    qsizetype i = 4;
    QStringView name;
    qsizetype colon = -1;
    // A backquoted name may contain ': ', so its end is the closing backquote rather than the
    // first colon.
    if (t[i] == u'`') {
        const qsizetype close = t.indexOf(u'`', i + 1);
        if (close < 0 || close + 1 >= t.size() || t[close + 1] != u':')
            return;
        name = t.sliced(i + 1, close - i - 1);
        colon = close + 1;
    } else {
        for (qsizetype k = i; k < t.size(); ++k) {
            if (t[k] == u':' && (k + 1 == t.size() || t[k + 1] == u' ')) {
                colon = k;
                break;
            }
        }
        if (colon < 0)
            return;
        name = t.sliced(i, colon - i);
    }
    const QStringView url = t.sliced(colon + 1).trimmed();
    // A target whose value ends in '_' refers to another target by name, and it is not recorded as
    // a link.
    if (name.isEmpty() || url.isEmpty() || url.endsWith(u'_'))
        return;
    targets.insert(RstText::FoldedName(name), url.toString());
}

// The note being read.
class Note
{
public:
    // Only references to the targets and the cancel token are kept, so both must outlive the Note;
    // in AddText they are locals declared before it.
    Note(const RstText::Targets& targets, const CancelToken& cancel)
        : mTargets(targets)
        , mCancel(cancel)
    { }

    bool open() const { return mOpen; }
    bool isBullet() const { return mBullet; }
    qsizetype markerIndent() const { return mMarkerIndent; }
    qsizetype paragraphIndent() const { return mParagraphIndent; }
    bool blankSince() const { return mBlankSince; }
    // Where a literal block after '::' is indented deeper than, or -1 when none is due.
    qsizetype literalAfter() const { return mLiteralAfter; }

    // Between notes a blank line changes nothing. Within a note it closes the paragraph, and
    // mBlankSince then makes the next addLine begin a new paragraph.
    void blankLine()
    {
        if (!mOpen)
            return;
        mBlankSince = true;
        endParagraph();
    }

    // Every field is reset here, so a Note is reused from one note to the next; mFirst keeps the
    // raw first line for the label test in finish.
    void start(QStringView text, bool bullet, qsizetype markerIndent, qsizetype textColumn)
    {
        mOpen = true;
        mBullet = bullet;
        mMarkerIndent = markerIndent;
        mParagraphIndent = textColumn;
        mPending = text.toString();
        mFirst = mPending;
        mFirstLines = 1;
        mPendingIndent = textColumn;
        mPlain = RstText::Plain();
        mParagraphs = 1;
        mBlankSince = false;
        mLiteralAfter = -1;
        mInLiteral = false;
    }

    // A nested bullet shows in the plain text as a new '- ' line. It counts as a further
    // paragraph, so a note that has one is never taken for a label.
    void addNested(QStringView text)
    {
        endParagraph();
        mPlain.text += EndOfLine + QStringLiteral("- ");
        mPending = text.toString();
        ++mParagraphs;
        mBlankSince = false;
        mInLiteral = false;
        mLiteralAfter = -1;
    }

    // A line that goes on with the paragraph, or after a blank line begins another of the note.
    void addLine(QStringView text, qsizetype indent)
    {
        if (mBlankSince) {
            mPlain.text += EndOfLine + EndOfLine;
            mPending = text.toString();
            mPendingIndent = indent;
            ++mParagraphs;
        } else {
            // Lines of one paragraph are joined with a blank. mFirstLines grows only while the
            // first paragraph is read, so finish can tell a one-line note.
            if (!mPending.isEmpty())
                mPending += u' ';
            mPending += text;
            if (mParagraphs == 1)
                mFirstLines += 1;
        }
        mBlankSince = false;
        mInLiteral = false;
    }

    // A line of a literal block, kept as written, deeper than its block's margin.
    void addLiteral(const Line& line)
    {
        // The pending paragraph is flushed first so that its text comes before the block. The
        // first literal line fixes the margin from its own indent. Example: with margin 4, a line
        // indented 8 is kept with four leading blanks.
        endParagraph();
        if (!mInLiteral) {
            mPlain.text += EndOfLine + EndOfLine;
            mLiteralMargin = line.indent;
            mInLiteral = true;
        } else {
            mPlain.text += EndOfLine;
            if (mBlankSince)
                mPlain.text += EndOfLine;
        }
        if (line.indent > mLiteralMargin)
            mPlain.text += QString(line.indent - mLiteralMargin, u' ');
        mPlain.text += line.trimmed;
        mBlankSince = false;
    }

    // A literal block follows, deeper than `margin` (a code directive's).
    void expectLiteral(qsizetype margin)
    {
        // Called for a code directive: the block's lines are those deeper than the directive's own
        // indent.
        endParagraph();
        mLiteralAfter = margin;
        mInLiteral = false;
    }

    void endLiteral()
    {
        mLiteralAfter = -1;
        mInLiteral = false;
    }

    // Ends the note: true, with its cells, for a note. A paragraph of one line that names the notes
    // below it ('Bug fixes:', '**Bug fixes**') is none: it gives their Type, in label.
    bool finish(QString& text, QString& feedback, QString& links, QString& label)
    {
        if (!mOpen)
            return false;
        mOpen = false;
        // This is checked before endParagraph because plain-text conversion drops the '**'.
        // Requiring exactly two '**' means one strong span covers the whole line; '**a** and
        // **b**' does not qualify.
        const bool strongOnly = !mBullet && mParagraphs == 1 && mFirstLines == 1
            && mFirst.startsWith(QStringLiteral("**")) && mFirst.endsWith(QStringLiteral("**"))
            && mFirst.count(QStringLiteral("**")) == 2;
        endParagraph();
        text = mPlain.text.trimmed();
        text.replace(u'\t', u' ');
        label.clear();
        // A label is a single one-line paragraph that is not a bullet. It names the Type of the
        // notes that follow and adds no row of its own.
        if (!mBullet && mParagraphs == 1 && mFirstLines == 1
            && ((text.endsWith(u':') && ChangelogNote::IsLabel(text, 80, 10))
                || (strongOnly && ChangelogNote::IsLabel(text)))) {
            label = ChangelogNote::TypeOf(text);
            return false;
        }
        if (ChangelogNote::IsReleaseInfo(text) || ChangelogNote::IsOnlyAddress(text))
            return false;
        // Text with no letter or digit, such as a lone '---' or '…', adds no row.
        if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); }))
            return false;
        ChangelogNote::Feedback found;
        found.AddText(text, mCancel);
        // Issue numbers and links found while converting the markup are merged with those found in
        // the plain text.
        for (const QString& number : std::as_const(mPlain.numbers))
            found.AddNumber(number);
        for (const RstText::Link& link : std::as_const(mPlain.links))
            found.AddLink(link.text, link.url);
        feedback = found.Numbers();
        links = found.Links();
        return true;
    }

private:
    // The paragraph read so far as plain text; one that ends in '::' announces a literal block.
    void endParagraph()
    {
        if (mPending.isEmpty())
            return;
        QString paragraph = std::move(mPending);
        mPending.clear();
        // 'Example::' keeps 'Example:', 'Example ::' keeps 'Example', and a bare '::' leaves
        // nothing. In each case a literal block is expected deeper than the paragraph's indent.
        if (paragraph.endsWith(QStringLiteral("::"))) {
            mLiteralAfter = mPendingIndent;
            if (paragraph == u"::")
                paragraph.clear();
            else if (paragraph.endsWith(QStringLiteral(" ::")))
                paragraph.chop(3);
            else
                paragraph.chop(1);
        }
        // References are resolved against the targets collected in the first pass.
        RstText::PlainText(paragraph, mPlain, &mTargets, mCancel);
    }

    const RstText::Targets& mTargets;
    const CancelToken& mCancel;
    bool mOpen = false;
    bool mBullet = false;
    qsizetype mMarkerIndent = 0;
    qsizetype mParagraphIndent = 0;
    QString mPending; // the paragraph being read, as written
    QString mFirst; // the note's first line, as written
    int mFirstLines = 0; // the lines of its first paragraph
    qsizetype mPendingIndent = 0;
    RstText::Plain mPlain;
    int mParagraphs = 0;
    bool mBlankSince = false;
    qsizetype mLiteralAfter = -1;
    bool mInLiteral = false;
    qsizetype mLiteralMargin = 0;
};

} // namespace

bool ReleaseNoteList_Rst::LooksLikeRst(QStringView head)
{
    // Each inline literal counts as one mark, made of its two '``' pairs. The loop stops once
    // three marks are seen. Example: '``a`` and ``b``' plus ':issue:`12`' make three, so the text
    // reads as reStructuredText.
    int marks = 0;
    int literalMarks = 0; // each literal has two
    for (qsizetype i = 0; i + 1 < head.size() && marks + literalMarks / 2 < 3; ++i) {
        if (head[i] == u'`' && head[i + 1] == u'`') {
            ++literalMarks;
            ++i;
        } else if (head[i] == u':' && i + 1 < head.size() && AsciiText::IsLetter(head[i + 1])) {
            // ':role:`'
            qsizetype end = i + 1;
            while (end < head.size() && end - i < 30 && (AsciiText::IsAlnum(head[end]) || head[end] == u'-'))
                ++end;
            if (end + 1 < head.size() && head[end] == u':' && head[end + 1] == u'`')
                ++marks;
        } else if (head[i] == u'`' && head[i + 1] == u'_'
            && (i + 2 == head.size() || !head[i + 2].isLetterOrNumber())) {
            ++marks;
        } else if (head[i] == u'.' && head[i + 1] == u'.' && (i == 0 || head[i - 1] == u'\n')) {
            QStringView args;
            const qsizetype lineEnd = head.indexOf(u'\n', i);
            if (!directiveOf(head.sliced(i, (lineEnd < 0 ? head.size() : lineEnd) - i), args).isEmpty())
                ++marks;
        }
    }
    return marks + literalMarks / 2 >= 3;
}

void ReleaseNoteList_Rst::AddText(const QString& input, const QString& file)
{
    ReserveText(input.size());
    const CancelToken& cancel = cancelToken();
    const std::vector<Line> lines = TextLines::Of(input, cancel);
    std::vector<Role> roles(lines.size(), Role::Body);
    // titleOf maps the line holding a title's text to its index in titles, or holds -1.
    std::vector<qsizetype> titleOf(lines.size(), -1);
    RstText::Targets targets;

    // The titles and their levels, in the order their styles first appear; the hyperlink targets.
    std::vector<Title> titles;
    QHash<QString, int> levels;
    // The first pass finds titles and hyperlink targets; the second reads the notes with those
    // known, so a reference may come before its target.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i % 1024 == 1023)
            cancel.ThrowIfCancelled();
        const Line& line = lines[i];
        // Lines already marked as an underline are skipped, so an underline is not taken again as
        // the next title's overline.
        if (line.blank || roles[i] != Role::Body)
            continue;
        if (line.trimmed.startsWith(u".. _"))
            addTarget(line.trimmed, targets);
        size_t textLine = i;
        QString style;
        if (isAdornment(line)) {
            // Over- and underlined: the text between two lines of one character.
            if (i + 2 >= lines.size() || lines[i + 1].blank || isAdornment(lines[i + 1])
                || lines[i + 2].rule != line.rule || !isAdornment(lines[i + 2])
                || lines[i + 1].trimmed.size() > longestTitle)
                continue;
            textLine = i + 1;
            // 'o' and 'u' keep an overlined and an underlined title with the same character apart,
            // as separate levels.
            style = u'o' + QString(line.rule);
            roles[i] = Role::Adornment;
            roles[i + 2] = Role::Adornment;
        } else {
            if (line.indent != 0 || i + 1 >= lines.size() || !isAdornment(lines[i + 1])
                || line.trimmed.size() > longestTitle || line.trimmed.startsWith(u".."))
                continue;
            const qsizetype underline = lines[i + 1].trimmed.size();
            // Example: 'Hi' over '--' is a title, since the rule is as long as the text. 'Version
            // 1' over '--' is not, since the rule is shorter than both three and its text.
            if (underline < 3 && underline < line.trimmed.size())
                continue;
            // A title must begin a block: the line before it is blank or an adornment.
            if (i > 0 && !lines[i - 1].blank && roles[i - 1] != Role::Adornment)
                continue;
            style = u'u' + QString(lines[i + 1].rule);
            roles[i + 1] = Role::Adornment;
        }
        Title title;
        title.line = textLine;
        // Example: a first style '=' gets level 0 and a later '-' gets level 1; '=' met again is
        // level 0 once more.
        title.level = int(levels.size());
        if (const auto it = levels.constFind(style); it != levels.cend())
            title.level = *it;
        else
            levels.insert(style, title.level);
        RstText::Plain plain;
        RstText::PlainText(lines[textLine].trimmed, plain, nullptr, cancel);
        title.text = plain.text.simplified();
        title.release = ReleaseTitle::Of(title.text, true);
        titleOf[textLine] = qsizetype(titles.size());
        titles.push_back(std::move(title));
    }

    // The releases' level: the one whose titles hold the most versions, the shallower of equals.
    std::vector<int> versions(levels.size(), 0);
    for (const Title& title : titles)
        versions[size_t(title.level)] += title.release.version.isEmpty() ? 0 : 1;
    int releaseLevel = -1;
    for (size_t level = 0; level < versions.size(); ++level) {
        // The comparison is strict, so of two levels with equal counts the shallower is kept.
        // Example: level 0 holds one version and level 1 holds five, so level 1 holds the
        // releases.
        if (versions[level] > 0 && (releaseLevel < 0 || versions[level] > versions[size_t(releaseLevel)]))
            releaseLevel = int(level);
    }
    // With no version in any title, no rows are added.
    if (releaseLevel < 0) {
        RowsComplete();
        return;
    }
    QStringList names;
    QString heading;
    for (const Title& title : titles) {
        if (title.level > releaseLevel)
            roles[title.line] = Role::Section;
        else if (title.level == releaseLevel && !title.release.version.isEmpty())
            roles[title.line] = Role::Release;
        else
            roles[title.line] = Role::Closer;
        // The first title above the releases' level, usually the document's own title, gives the
        // product heading; each release title gives a name.
        if (roles[title.line] == Role::Release)
            names.append(title.release.name);
        else if (heading.isEmpty() && title.level < releaseLevel)
            heading = title.text;
    }
    SetProduct(ChangelogProduct::Of(heading, names, file));

    QString version;
    QString misc;
    QString titleType;
    QString labelType;
    // Notes outside a release are read but add no row. titleType comes from a Section title and
    // labelType from a label paragraph; the label wins until the next title.
    bool inRelease = false;
    qsizetype skipDeeperThan = -1; // a directive's or a comment's block, skipped
    Note note(targets, cancel);
    QString text, feedback, links, label;
    const auto finish = [&] {
        const bool row = note.finish(text, feedback, links, label);
        // A label closes no row and sets the Type of the notes read after it.
        if (!label.isEmpty()) {
            labelType = label;
            return;
        }
        if (row && inRelease) {
            AppendNote(version, labelType.isEmpty() ? titleType : labelType, misc, feedback,
                ChangelogNote::TopicOf(text).replace(u'\t', u' '), text, links);
        }
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i % 256 == 255)
            cancel.ThrowIfCancelled();
        const Line& line = lines[i];
        switch (roles[i]) {
        case Role::Adornment:
            continue;
        case Role::Release: {
            finish();
            const Title& title = titles[size_t(titleOf[i])];
            version = title.release.version;
            version.replace(u'\t', u' ');
            misc = title.release.kind;
            titleType.clear();
            labelType.clear();
            inRelease = true;
            skipDeeperThan = -1;
            continue;
        }
        case Role::Closer:
            finish();
            inRelease = false;
            continue;
        case Role::Section:
            finish();
            titleType = ChangelogNote::TypeOf(titles[size_t(titleOf[i])].text);
            labelType.clear();
            skipDeeperThan = -1;
            continue;
        case Role::Body:
            break;
        }
        if (skipDeeperThan >= 0) {
            // A skipped block runs through blank lines and deeper lines. The first line at or left
            // of its opening indent ends it and is then read as usual.
            if (line.blank || line.indent > skipDeeperThan)
                continue;
            skipDeeperThan = -1;
        }
        // Blank lines reach the note even outside a release, which only ends its paragraph.
        if (line.blank) {
            note.blankLine();
            continue;
        }
        if (!inRelease)
            continue;
        if (note.open() && note.literalAfter() >= 0) {
            // The first line no deeper than the margin ends the literal block and is then read as
            // an ordinary line.
            if (line.indent > note.literalAfter()) {
                note.addLiteral(line);
                continue;
            }
            note.endLiteral();
        }
        const QStringView t = line.trimmed;
        if (isAdornment(line)) {
            // A transition between paragraphs.
            finish();
            continue;
        }
        if (t.startsWith(u"..") && (t.size() == 2 || t[2] == u' ')) {
            QStringView args;
            const QStringView name = directiveOf(t, args);
            // A directive deeper than the open note's marker belongs to that note.
            const bool inside = note.open() && line.indent > note.markerIndent();
            if (inside && isCode(name)) {
                note.expectLiteral(line.indent);
                continue;
            }
            if (isAdmonition(name)) {
                // Its text is a note, or a paragraph of the note it stands in.
                if (inside) {
                    note.blankLine();
                    if (!args.isEmpty())
                        note.addLine(args, line.indent + 3);
                } else {
                    finish();
                    note.start(args, true, line.indent, line.indent + 3);
                }
                continue;
            }
            // Other explicit markup, such as comments, targets and images, is skipped together
            // with its indented block. A block inside a note leaves the note open.
            if (!inside)
                finish();
            skipDeeperThan = line.indent;
            continue;
        }
        // Fields are skipped only while no note is open, as under a release title.
        if (!note.open() && isField(t)) {
            // A release's fields (':release-date: …'), with their continuation lines.
            skipDeeperThan = line.indent;
            continue;
        }
        if (const qsizetype bullet = bulletEnd(t); bullet > 0) {
            const QStringView item = t.sliced(bullet);
            // A bullet deeper than the open bullet note's marker nests in that note; any other
            // bullet starts a new note whose text column follows the bullet.
            if (note.open() && note.isBullet() && line.indent > note.markerIndent()) {
                note.addNested(item);
                continue;
            }
            finish();
            note.start(item, true, line.indent, line.indent + bullet);
            continue;
        }
        if (note.open()) {
            const qsizetype deeper = note.isBullet() ? note.markerIndent() : note.paragraphIndent();
            // Without a blank line, any line continues the note. After a blank line, the line must
            // be deeper than the bullet's marker or the paragraph's indent. Example: after '- Fix'
            // at column 0 and a blank, '  More' at column 2 continues the note, while 'Other' at
            // column 0 starts a new one.
            if (!note.blankSince() || line.indent > deeper) {
                note.addLine(t, line.indent);
                continue;
            }
        }
        finish();
        note.start(t, false, line.indent, line.indent);
    }
    // The note still open at the end of the text is completed here.
    finish();
    RowsComplete();
}

std::unique_ptr<StringTable> ReleaseNoteList_Rst::Copy() const
{
    auto copy = std::make_unique<ReleaseNoteList_Rst>();
    copy->CopyNotesFrom(*this);
    return copy;
}
