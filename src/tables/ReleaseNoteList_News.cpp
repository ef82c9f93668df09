// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ReleaseNoteList_News.h"

#include "AsciiText.h"
#include "ChangelogNote.h"
#include "ChangelogProduct.h"
#include "ReleaseTitle.h"
#include "RstText.h"
#include "Text.h"
#include "TextLines.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <vector>

using Text::EndOfLine;

namespace {

using AsciiText::IsDigit;
using AsciiText::IsLetter;

// A title is a line no longer than this.
constexpr qsizetype longestTitle = 120;

using TextLines::Line;

bool isRuleChar(QChar c)
{
    return QStringView(u"=-~*+#^_").contains(c);
}

// The character of a rule that may stand between parts of the file or under a title: three or more
// of '=', '-', '~', '*', '+', '#', '^' or '_'.
QChar ruleOf(const Line& line)
{
    return isRuleChar(line.rule) && line.trimmed.size() >= 3 ? line.rule : QChar(0);
}

// A bullet at the start of a line: '*', '**', '-', '+', 'o', '•', 'a.', '1.', '(1)'.
struct Bullet
{
    enum class Kind { None, Mark, Numbered, Lettered };
    Kind kind = Kind::None;
    int stars = 0; // '**' of an outline
    QStringView text; // after the bullet
    qsizetype textColumn = 0;
};

Bullet bulletOf(const Line& line)
{
    Bullet bullet;
    const QStringView t = line.trimmed;
    if (t.size() < 2)
        return bullet;
    qsizetype after = 0;
    if (t[0] == u'*') {
        while (after < t.size() && t[after] == u'*')
            ++after;
        if (after > 6)
            return bullet;
        bullet.stars = int(after);
        bullet.kind = Bullet::Kind::Mark;
    } else if (QStringView(u"-+o\u2022\u00b7\u2023\u25e6\u2013").contains(t[0])) {
        after = 1;
        bullet.kind = Bullet::Kind::Mark;
    } else if (IsDigit(t[0]) || (t[0] == u'(' && t.size() > 2 && IsDigit(t[1]))) {
        qsizetype i = t[0] == u'(' ? 1 : 0;
        const qsizetype digits = i;
        while (i < t.size() && IsDigit(t[i]))
            ++i;
        if (i - digits > 3 || i >= t.size())
            return bullet;
        if (t[0] == u'(' ? t[i] != u')' : (t[i] != u'.' && t[i] != u')'))
            return bullet;
        after = i + 1;
        bullet.kind = Bullet::Kind::Numbered;
    } else if (t[0] >= u'a' && t[0] <= u'z') {
        // 'a.', 'b)', and after 'z.' 'aa.', 'bbb.'
        while (after < t.size() && after < 4 && t[after] == t[0])
            ++after;
        if (after >= t.size() || (t[after] != u'.' && t[after] != u')'))
            return bullet;
        ++after;
        bullet.kind = Bullet::Kind::Lettered;
    } else {
        return bullet;
    }
    if (after >= t.size() || (t[after] != u' ' && t[after] != u'\t')) {
        bullet.kind = Bullet::Kind::None;
        return bullet;
    }
    qsizetype text = after;
    while (text < t.size() && (t[text] == u' ' || t[text] == u'\t'))
        ++text;
    bullet.text = t.sliced(text);
    bullet.textColumn = line.indent + text;
    return bullet;
}

bool isBullet(const Line& line)
{
    return bulletOf(line).kind != Bullet::Kind::None;
}

// The first word of a title as its shape knows it: a version is '9', a word its letters in lower case.
QString firstWordKey(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u'[' || text[i] == u'('))
        ++i;
    if (i + 1 < text.size() && (text[i] == u'v' || text[i] == u'V') && IsDigit(text[i + 1]))
        ++i;
    if (i < text.size() && IsDigit(text[i]))
        return QStringLiteral("9");
    QString key;
    for (; i < text.size() && key.size() < 24; ++i) {
        const QChar c = text[i];
        if (c.isLetter())
            key += c.toLower();
        else if (c != u'\'')
            break;
    }
    return key;
}

// A GNU ChangeLog's entry begins with a date and a name at the margin: '2022-04-15  Name  <address>',
// 'Fri Apr  7 15:14:43 PDT 2017  Name <address>'; a commit of a log that git wrote, with 'commit
// 1a2b3c4…' or 'Author: Name <address>'.
bool isChangeLogEntry(const Line& line)
{
    if (line.indent != 0 || line.blank)
        return false;
    const QStringView t = line.trimmed;
    if (t.startsWith(u"Author: ") && t.contains(u'<'))
        return true;
    if (t.startsWith(u"commit ") && t.size() >= 14) {
        qsizetype hex = 7;
        while (hex < t.size() && (IsDigit(t[hex]) || (t[hex] >= u'a' && t[hex] <= u'f')))
            ++hex;
        return hex - 7 >= 7 && (hex == t.size() || t[hex] == u' ');
    }
    if (t.size() >= 12 && IsDigit(t[0]) && IsDigit(t[3]) && t[4] == u'-' && IsDigit(t[5]) && t[7] == u'-'
        && IsDigit(t[8]) && IsDigit(t[9]))
        return t.sliced(10).startsWith(u"  ") || (t.contains(u'<') && t.contains(u'@'));
    for (const char* day : {"Mon ", "Tue ", "Wed ", "Thu ", "Fri ", "Sat ", "Sun "}) {
        if (t.startsWith(QLatin1StringView(day)))
            return t.contains(u'<') && t.contains(u'@');
    }
    return false;
}

// The lines that end a file after its last release: its licence, an editor's settings.
bool isTrailer(const Line& line)
{
    const QStringView t = line.trimmed;
    if (AsciiText::StartsWithCaseless(t, QLatin1StringView("local variables:")))
        return true;
    if (!AsciiText::StartsWithCaseless(t, QLatin1StringView("copyright ")))
        return false;
    const QStringView rest = t.sliced(10).trimmed();
    return !rest.isEmpty()
        && (IsDigit(rest[0]) || rest.startsWith(u"(C)", Qt::CaseInsensitive) || rest[0] == u'\u00a9');
}

QString withoutTabs(QString text)
{
    if (text.contains(u'\t'))
        text.replace(u'\t', u' ');
    return text;
}

// A line that may open a release, with what it names.
struct Title
{
    qsizetype line = 0;
    QString shape;
    ReleaseTitle::Release release;
    bool framed = false; // underlined, over- and underlined, or between rules: a heading wherever it stands
    QStringView text;
};

enum class Role : quint8 {
    Body,
    Adornment, // a rule that underlines or overlines a title
    Release,
    Closer, // a title of the releases' shape that names none: the end of a release
    Section, // another title: the Type of the notes below it
    Introduction, // the paragraph that names a release in a file without titles
};

struct Reading
{
    std::vector<Line> lines;
    std::vector<Role> roles;
    std::vector<Title> titles;
    std::vector<qsizetype> titleOf; // per line, its title's index, or -1
};

// A line that is a version of several parts and nothing else but a date: '8.0.2', 'v1.10.0',
// '1.2.3:', '1.2.3 (2024-01-02)', 'Version 1.2', 'version: 0.25'. It is a title wherever it stands.
bool isBareVersion(QStringView t)
{
    const ReleaseTitle::Release release = ReleaseTitle::Of(t);
    if (release.start < 0 || !release.version.contains(u'.'))
        return false;
    // 'Version 1.2', 'version: 0.25', 'Release 2.0'
    QStringView before = t.first(release.start).trimmed();
    if (before.endsWith(u':'))
        before.chop(1);
    if (!before.isEmpty() && before.compare(u"version", Qt::CaseInsensitive) != 0
        && before.compare(u"release", Qt::CaseInsensitive) != 0)
        return false;
    QStringView rest = t.sliced(release.end).trimmed();
    while (!rest.isEmpty() && QStringView(u":-\u2013()[],").contains(rest.front()))
        rest = rest.sliced(1).trimmed();
    while (!rest.isEmpty() && QStringView(u"():[]").contains(rest.back()))
        rest.chop(1);
    for (const QChar c : rest) {
        if (!IsDigit(c) && !QStringView(u"-./ ").contains(c))
            return false;
    }
    return true;
}

// Whether a line stands alone as a title: after a blank line, a rule or the start, and before a
// blank line, a rule, the end, a deeper line or a bullet.
bool standsAlone(const std::vector<Line>& lines, size_t i)
{
    if (i > 0 && !lines[i - 1].blank && ruleOf(lines[i - 1]).isNull())
        return false;
    if (i + 1 >= lines.size())
        return true;
    const Line& next = lines[i + 1];
    return next.blank || !ruleOf(next).isNull() || next.indent > lines[i].indent
        || (next.indent == lines[i].indent && isBullet(next));
}

// Whether an outline's line ('* Noteworthy changes in release 9.1') stands apart as a heading: before
// a blank line, a rule, the end, a deeper heading or another kind of bullet, not before a bullet of
// its own kind or the continuation of a bullet.
bool outlineStandsAlone(const std::vector<Line>& lines, size_t i, qsizetype stars)
{
    if (i + 1 >= lines.size())
        return true;
    const Line& next = lines[i + 1];
    if (next.blank || !ruleOf(next).isNull())
        return true;
    qsizetype deeper = 0;
    while (deeper < next.trimmed.size() && next.trimmed[deeper] == u'*')
        ++deeper;
    if (deeper == 0)
        return isBullet(next);
    return next.indent == 0 && deeper > stars && deeper < next.trimmed.size() && next.trimmed[deeper].isSpace();
}

// Whether a line with a version reads as a title rather than a sentence: the version comes within
// its first few words, and the line is short; shorter still for a version of one number.
bool readsAsTitle(QStringView text, const ReleaseTitle::Release& release, int wordsBefore)
{
    if (release.start < 0)
        return !release.version.isEmpty();
    const int before = int(text.first(release.start).trimmed().count(u' ')) + (release.start > 0 ? 1 : 0);
    const qsizetype words = text.count(u' ') + 1;
    const bool single = !release.version.contains(u'.') && !release.version.contains(u'r');
    const QStringView previous = text.first(release.start).trimmed();
    const bool named = previous.endsWith(QLatin1StringView("version"), Qt::CaseInsensitive)
        || previous.endsWith(QLatin1StringView("versions"), Qt::CaseInsensitive)
        || previous.endsWith(QLatin1StringView("release"), Qt::CaseInsensitive);
    return before <= wordsBefore && words <= 12 && (!single || named || words <= 6);
}

// Whether a title says that it names a release ('Changes in version 1.7.1:', 'Major changes in Gzip
// 1.3.12', "What's new in…") or begins with its version: what a title of a shape of its own must do
// to be a release, where the shape isn't the file's main one.
bool namesRelease(QStringView text, const ReleaseTitle::Release& release)
{
    if (release.start >= 0) {
        QStringView before = text.first(release.start).trimmed();
        while (!before.isEmpty() && QStringView(u"[(").contains(before.front()))
            before = before.sliced(1);
        if (before.isEmpty())
            return true;
    }
    for (const QStringView word : text.tokenize(u' ', Qt::SkipEmptyParts)) {
        QStringView bare = word;
        while (!bare.isEmpty() && !bare.back().isLetter())
            bare.chop(1);
        for (const char* lower : {"version", "versions", "release", "releases", "released", "changes", "changed",
                 "news", "new", "noteworthy", "overview", "what's", "whats"}) {
            if (bare.size() == qsizetype(strlen(lower))
                && AsciiText::StartsWithCaseless(bare, QLatin1StringView(lower)))
                return true;
        }
    }
    return false;
}

// The character a line underlines the line above it with: a rule, or a short one ('==').
QChar underline(const Line& line)
{
    if (!ruleOf(line).isNull())
        return line.rule;
    return line.trimmed.size() == 2 && (line.rule == u'=' || line.rule == u'~') ? line.rule : QChar(0);
}

// The lines that may be titles, and their shapes.
void findTitles(Reading& r, const CancelToken& cancel)
{
    std::vector<Line>& lines = r.lines;
    r.roles.assign(lines.size(), Role::Body);
    r.titleOf.assign(lines.size(), -1);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i % 1024 == 1023)
            cancel.ThrowIfCancelled();
        const Line& line = lines[i];
        if (line.blank || r.roles[i] != Role::Body || line.trimmed.size() > longestTitle)
            continue;
        Title title;
        title.line = qsizetype(i);
        if (!ruleOf(line).isNull())
            continue;
        const QStringView t = line.trimmed;
        const QChar first = t[0];
        qsizetype lead = 0;
        while (lead < t.size() && t[lead] == first)
            ++lead;
        qsizetype trail = 0;
        while (trail < t.size() && t[t.size() - 1 - trail] == first)
            ++trail;
        if (i + 1 < lines.size() && !underline(lines[i + 1]).isNull() && r.roles[i + 1] == Role::Body) {
            const QChar c = underline(lines[i + 1]);
            const bool over = i > 0 && ruleOf(lines[i - 1]) == c && r.roles[i - 1] == Role::Body;
            title.shape = QString(over ? u'O' : u'U') + c;
            title.text = t;
            title.framed = true;
            r.roles[i + 1] = Role::Adornment;
            if (over)
                r.roles[i - 1] = Role::Adornment;
        } else if (isRuleChar(first) && first != u'*' && lead >= 3 && trail >= 3 && lead + trail < t.size()) {
            title.shape = QString(u'F') + first;
            title.text = t.sliced(lead, t.size() - lead - trail).trimmed();
            title.framed = true;
        } else if (line.indent == 0 && first == u'*' && lead <= 6 && lead < t.size() && t[lead].isSpace()
            && outlineStandsAlone(lines, i, lead)) {
            title.text = t.sliced(lead).trimmed();
            title.shape = QStringLiteral("S") + QString::number(lead) + firstWordKey(title.text);
        } else if ((standsAlone(lines, i) || isBareVersion(t)) && !isBullet(line)) {
            title.shape = QStringLiteral("P")
                + QChar(line.indent == 0  ? u'0'
                        : line.indent < 8 ? u'1'
                                          : u'2')
                + firstWordKey(t);
            title.text = t;
        } else {
            continue;
        }
        title.release = ReleaseTitle::Of(title.text, title.framed);
        if (!title.framed && !readsAsTitle(title.text, title.release, title.shape.startsWith(u'S') ? 4 : 6))
            title.release = {};
        r.titleOf[i] = qsizetype(r.titles.size());
        r.titles.push_back(std::move(title));
    }
}

// The shapes of the release titles: the one most titles with a version share (the earliest of
// equals), and the shapes of the parts of the file that write their releases otherwise (a file whose
// older releases have other titles): those whose titles all lie before or after the titles of the
// shapes taken so far.
QSet<QString> releaseShapes(const Reading& r)
{
    struct Shape
    {
        QString key;
        int count = 0;
        qsizetype first = 0;
        qsizetype last = 0;
        bool namesReleases = true;
    };
    QHash<QString, qsizetype> index;
    std::vector<Shape> shapes;
    for (const Title& title : r.titles) {
        if (title.release.version.isEmpty())
            continue;
        auto it = index.find(title.shape);
        if (it == index.end()) {
            it = index.insert(title.shape, qsizetype(shapes.size()));
            shapes.push_back({title.shape, 0, title.line, title.line});
        }
        Shape& shape = shapes[size_t(*it)];
        ++shape.count;
        shape.namesReleases = shape.namesReleases && namesRelease(title.text, title.release);
        shape.last = title.line;
    }
    std::stable_sort(shapes.begin(), shapes.end(), [](const Shape& a, const Shape& b) { return a.count > b.count; });
    QSet<QString> taken;
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    for (const Shape& shape : shapes) {
        if (!taken.isEmpty() && !shape.namesReleases)
            continue;
        const bool apart = std::all_of(spans.begin(), spans.end(),
            [&shape](const auto& span) { return shape.last < span.first || shape.first > span.second; });
        if (!apart)
            continue;
        taken.insert(shape.key);
        spans.emplace_back(shape.first, shape.last);
    }
    return taken;
}

// Without titles, a release is named by the paragraph that opens the file or a part of it after a
// rule: 'This is a terse description of the new features added to bash-5.2 since…'.
void findIntroductions(Reading& r)
{
    std::vector<Line>& lines = r.lines;
    bool partStarts = true;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!ruleOf(lines[i]).isNull()) {
            partStarts = true;
            continue;
        }
        if (lines[i].blank || !partStarts)
            continue;
        partStarts = false;
        QString opening;
        size_t end = i;
        for (; end < lines.size() && !lines[end].blank && ruleOf(lines[end]).isNull() && end < i + 3; ++end)
            opening += lines[end].trimmed + u' ';
        Title title;
        title.line = qsizetype(i);
        title.release = ReleaseTitle::InProse(opening);
        if (title.release.version.isEmpty())
            continue;
        while (end < lines.size() && !lines[end].blank && ruleOf(lines[end]).isNull())
            ++end;
        // The paragraph is the release's title: the lines in it that might have been titles are none.
        for (size_t k = i; k < end; ++k) {
            r.roles[k] = Role::Introduction;
            r.titleOf[k] = -1;
        }
        r.roles[i] = Role::Release;
        r.titleOf[i] = qsizetype(r.titles.size());
        r.titles.push_back(std::move(title));
        i = end - 1;
    }
}

// 'cli  : multithreading…', 'build: cmake…': a line that begins with a scope of one word and a colon.
bool beginsWithScope(QStringView t)
{
    qsizetype i = 0;
    while (i < t.size() && i < 16 && (t[i].isLetterOrNumber() || QStringView(u"_-./").contains(t[i])))
        ++i;
    if (i == 0 || i >= t.size())
        return false;
    const qsizetype word = i;
    while (i < t.size() && t[i] == u' ')
        ++i;
    return i < t.size() && t[i] == u':' && i + 1 < t.size() && t[i + 1] == u' ' && word > 0;
}

// 'Jeff King (5):': an author and the count of the commits listed below.
bool isShortlogAuthor(QStringView t)
{
    if (!t.endsWith(QStringLiteral("):")))
        return false;
    const qsizetype open = t.lastIndexOf(u'(');
    if (open < 2 || t[open - 1] != u' ')
        return false;
    for (qsizetype i = open + 1; i < t.size() - 2; ++i) {
        if (!IsDigit(t[i]))
            return false;
    }
    return open + 1 < t.size() - 2;
}

// A note as the table takes it.
struct Row
{
    QString type;
    QString feedback;
    QString topic;
    QString text;
    QString links;
};

// The note being read, and what the notes below a heading take.
class Notes
{
public:
    explicit Notes(const CancelToken& cancel)
        : mCancel(cancel)
    { }

    QString titleType; // a heading's
    QString labelType; // a line's that names the notes below it
    QString bulletType; // a bullet's that only names its nested bullets
    qsizetype bulletTypeIndent = -1;

    void clearTypes()
    {
        titleType.clear();
        labelType.clear();
        bulletType.clear();
        bulletTypeIndent = -1;
    }

    bool open() const { return !mText.isEmpty(); }
    bool isBullet() const { return mBullet; }
    qsizetype markerIndent() const { return mMarkerIndent; }
    qsizetype paragraphIndent() const { return mParagraphIndent; }
    bool blankSince() const { return mBlankSince; }
    void blankLine()
    {
        if (open())
            mBlankSince = true;
    }

    // A line of its own that names what follows it: 'Security related changes:', 'BUGS FIXED'.
    bool namesWhatFollows() const
    {
        return !mBullet && mLines == 1
            && ((mText.endsWith(u':') && ChangelogNote::IsLabel(mText, 80, 10))
                || ChangelogNote::IsCapitalsLabel(mText));
    }

    // A bullet that names its nested bullets and says nothing more: '* Bugs fixed:', or one without
    // a colon that its nested bullets follow at once ('- General changes').
    bool onlyNamesWhatFollows() const
    {
        return mBullet && mLines == 1 && (mText.endsWith(u':') || !mBlankSince) && ChangelogNote::IsLabel(mText, 60, 6);
    }

    // Lines that each begin with a scope ('cli  : …', 'lib: …') are notes of their own.
    bool scopedLines() const { return mScoped; }

    // Under a line that names an author and a count ('Jeff King (5):', as git's shortlog writes it),
    // each deeper line is a note of its own, up to the next blank line; the author is no Type.
    qsizetype oneLineNotesDeeperThan = -1;

    void startBullet(const Line& line, const Bullet& bullet)
    {
        start(bullet.text, true, line.indent, bullet.textColumn);
    }

    void startParagraph(const Line& line)
    {
        start(line.trimmed, false, line.indent, line.indent);
        mScoped = beginsWithScope(line.trimmed);
    }

    void addNested(const Bullet& bullet)
    {
        mText += EndOfLine + QStringLiteral("- ") + bullet.text;
        ++mLines;
        mBlankSince = false;
        mLiteralIndent = -1;
    }

    // A line that goes on with the note: joined to the line above, or after a blank line a new
    // paragraph of it; a paragraph indented deeper than the note's text keeps its lines.
    void addLine(const Line& line)
    {
        if (mBlankSince) {
            mText += EndOfLine + EndOfLine;
            mLiteralIndent = line.indent >= mParagraphIndent + 2 ? line.indent : -1;
        } else if (mLiteralIndent >= 0) {
            mText += EndOfLine;
            if (line.indent > mLiteralIndent)
                mText += QString(line.indent - mLiteralIndent, u' ');
        } else {
            mText += u' ';
        }
        mText += line.trimmed;
        ++mLines;
        mBlankSince = false;
    }

    // Ends the note: true, with its row, for a note. A line that names the notes below it is no
    // note where notes follow it (not a title, a rule or the end).
    // Notes written in reStructuredText ('``code``', ':issue:`12`') are read as plain text.
    bool inlineRst = false;

    bool finish(bool notesFollow, Row& row)
    {
        if (mText.isEmpty())
            return false;
        const bool label = notesFollow && namesWhatFollows();
        QString text = std::move(mText);
        mText.clear();
        if (label && isShortlogAuthor(text)) {
            oneLineNotesDeeperThan = mMarkerIndent;
            return false;
        }
        if (label) {
            labelType = ChangelogNote::TypeOf(text);
            bulletType.clear();
            bulletTypeIndent = -1;
            return false;
        }
        if (ChangelogNote::IsReleaseInfo(text) || ChangelogNote::IsOnlyAddress(text))
            return false;
        row.text = withoutTabs(std::move(text)).trimmed();
        // A line of a box drawn around a paragraph ('*     *') says nothing.
        if (std::none_of(row.text.cbegin(), row.text.cend(), [](QChar c) { return c.isLetterOrNumber(); }))
            return false;
        ChangelogNote::Feedback feedback;
        if (inlineRst) {
            RstText::Plain plain;
            RstText::PlainText(row.text, plain, nullptr, mCancel);
            row.text = plain.text.trimmed();
            if (row.text.isEmpty())
                return false;
            for (const QString& number : std::as_const(plain.numbers))
                feedback.AddNumber(number);
            for (const RstText::Link& link : std::as_const(plain.links))
                feedback.AddLink(link.text, link.url);
        }
        feedback.AddText(row.text, mCancel);
        row.feedback = feedback.Numbers();
        row.links = feedback.Links();
        row.topic = withoutTabs(ChangelogNote::TopicOf(row.text));
        row.type = !bulletType.isEmpty() ? bulletType : !labelType.isEmpty() ? labelType : titleType;
        return true;
    }

    QString takeText()
    {
        QString text = std::move(mText);
        mText.clear();
        return text;
    }

private:
    void start(QStringView text, bool bullet, qsizetype indent, qsizetype textColumn)
    {
        mText = text.toString();
        mBullet = bullet;
        mMarkerIndent = indent;
        mParagraphIndent = textColumn;
        mLines = 1;
        mBlankSince = false;
        mLiteralIndent = -1;
        mScoped = false;
    }

    const CancelToken& mCancel;
    QString mText;
    bool mBullet = false;
    qsizetype mMarkerIndent = 0;
    qsizetype mParagraphIndent = 0;
    qsizetype mLiteralIndent = -1;
    int mLines = 0;
    bool mBlankSince = false;
    bool mScoped = false;
};

// Whether the file numbers its headings and letters its notes: '1. New Features in Bash' above
// 'a. The bash malloc…'.
bool numbersItsHeadings(const std::vector<Line>& lines)
{
    qsizetype numberedIndent = -1;
    for (const Line& line : lines) {
        if (line.blank)
            continue;
        const Bullet bullet = bulletOf(line);
        if (bullet.kind == Bullet::Kind::Numbered)
            numberedIndent = line.indent;
        else if (bullet.kind == Bullet::Kind::Lettered && numberedIndent >= 0 && line.indent >= numberedIndent)
            return true;
    }
    return false;
}

} // namespace

void ReleaseNoteList_News::AddText(const QString& input, const QString& file)
{
    ReserveText(input.size());
    Reading r;
    r.lines = TextLines::Of(input, cancelToken());
    findTitles(r, cancelToken());
    std::vector<Line>& lines = r.lines;

    // The releases: the titles of the shape most titles with a version share; without any, the
    // introductions.
    const QSet<QString> shapes = releaseShapes(r);
    QStringList names;
    if (!shapes.isEmpty()) {
        for (const Title& title : r.titles) {
            const size_t line = size_t(title.line);
            if (shapes.contains(title.shape) && !title.release.version.isEmpty()) {
                r.roles[line] = Role::Release;
                names.append(title.release.name);
            } else if (title.framed) {
                r.roles[line] = shapes.contains(title.shape) ? Role::Closer : Role::Section;
            }
        }
    } else {
        findIntroductions(r);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (r.roles[i] == Role::Release)
                names.append(r.titles[size_t(r.titleOf[i])].release.name);
        }
    }
    // A GNU ChangeLog's entries are no releases, whatever versions they name.
    qsizetype entries = 0;
    for (const Line& line : lines)
        entries += isChangeLogEntry(line) ? 1 : 0;
    if (names.isEmpty() || entries >= names.size()) {
        RowsComplete();
        return;
    }

    // The project: the file's title names it, else its releases, else where the file lies.
    QStringView heading;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].blank && ruleOf(lines[i]).isNull()) {
            if (r.roles[i] == Role::Body || r.roles[i] == Role::Section)
                heading = lines[i].trimmed;
            break;
        }
    }
    SetProduct(ChangelogProduct::Of(heading, names, file));

    // The next line that isn't blank, for each line.
    std::vector<qsizetype> nextFilled(lines.size() + 1, qsizetype(lines.size()));
    for (size_t i = lines.size(); i-- > 0;)
        nextFilled[i] = lines[i].blank ? nextFilled[i + 1] : qsizetype(i);
    const auto isTitle = [&r](qsizetype i) {
        return r.roles[size_t(i)] == Role::Release || r.roles[size_t(i)] == Role::Closer
            || r.roles[size_t(i)] == Role::Section || r.roles[size_t(i)] == Role::Adornment;
    };
    // An outline's heading ('** Bug fixes'): text follows it, after a blank line or, where it ends in
    // a colon, at once.
    const auto headingFollows = [&](size_t i, QStringView text) {
        const qsizetype next = nextFilled[i + 1];
        if (next >= qsizetype(lines.size()) || isTitle(next) || isBullet(lines[size_t(next)])
            || !ruleOf(lines[size_t(next)]).isNull())
            return false;
        return next > qsizetype(i) + 1 || text.endsWith(u':');
    };
    const bool numberedHeadings = numbersItsHeadings(lines);

    const CancelToken& cancel = cancelToken();
    QString version;
    QString misc;
    bool inRelease = false;
    Notes notes(cancel);
    notes.inlineRst = mInlineRst;
    Row row;
    const auto finish = [&](bool notesFollow) {
        if (notes.finish(notesFollow, row))
            AppendNote(version, row.type, misc, row.feedback, row.topic, row.text, row.links);
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i % 256 == 255)
            cancel.ThrowIfCancelled();
        const Line& line = lines[i];
        switch (r.roles[i]) {
        case Role::Adornment:
        case Role::Introduction:
            continue;
        case Role::Release: {
            finish(false);
            const ReleaseTitle::Release& release = r.titles[size_t(r.titleOf[i])].release;
            version = withoutTabs(release.version);
            misc = release.kind;
            notes.clearTypes();
            inRelease = true;
            continue;
        }
        case Role::Closer:
            finish(false);
            inRelease = false;
            continue;
        case Role::Section:
            finish(false);
            notes.clearTypes();
            notes.titleType = ChangelogNote::TypeOf(r.titles[size_t(r.titleOf[i])].text);
            continue;
        case Role::Body:
            break;
        }
        if (!inRelease)
            continue;
        if (line.blank) {
            notes.blankLine();
            notes.oneLineNotesDeeperThan = -1;
            continue;
        }
        if (!ruleOf(line).isNull()) {
            finish(false);
            continue;
        }
        const Bullet bullet = bulletOf(line);
        const bool heading
            = (bullet.kind == Bullet::Kind::Numbered && numberedHeadings && ChangelogNote::IsLabel(bullet.text))
            || (bullet.kind == Bullet::Kind::Mark && bullet.stars > 0 && line.indent == 0
                && ChangelogNote::IsLabel(bullet.text) && headingFollows(i, bullet.text));
        if (heading) {
            finish(false);
            notes.clearTypes();
            notes.titleType = ChangelogNote::TypeOf(bullet.text);
            continue;
        }
        if (bullet.kind != Bullet::Kind::None) {
            if (notes.open() && notes.isBullet() && line.indent > notes.markerIndent()) {
                if (notes.onlyNamesWhatFollows()) {
                    notes.bulletTypeIndent = notes.markerIndent();
                    notes.bulletType = ChangelogNote::TypeOf(notes.takeText());
                    notes.startBullet(line, bullet);
                } else {
                    notes.addNested(bullet);
                }
                continue;
            }
            finish(true);
            if (notes.bulletTypeIndent >= 0 && line.indent <= notes.bulletTypeIndent) {
                notes.bulletType.clear();
                notes.bulletTypeIndent = -1;
            }
            notes.startBullet(line, bullet);
            continue;
        }
        if (notes.open() && !notes.blankSince() && notes.namesWhatFollows() && line.indent > notes.paragraphIndent()) {
            // 'Security:' above deeper lines names them.
            finish(true);
            notes.startParagraph(line);
            continue;
        }
        if (notes.oneLineNotesDeeperThan >= 0) {
            if (line.indent > notes.oneLineNotesDeeperThan) {
                finish(true);
                notes.startParagraph(line);
                continue;
            }
            notes.oneLineNotesDeeperThan = -1;
        }
        if (isTrailer(line)) {
            finish(false);
            inRelease = false;
            continue;
        }
        if (notes.open()) {
            const qsizetype deeper = notes.isBullet() ? notes.markerIndent() : notes.paragraphIndent();
            // After a blank line, a deeper paragraph goes on with the note, unless the note is a
            // line that names what follows ('The following bugs are resolved:').
            const bool ownNote
                = notes.scopedLines() && !notes.blankSince() && line.indent == deeper && beginsWithScope(line.trimmed);
            if (!ownNote && (!notes.blankSince() || (line.indent > deeper && !notes.namesWhatFollows()))) {
                notes.addLine(line);
                continue;
            }
        }
        finish(true);
        notes.startParagraph(line);
    }
    finish(false);
    RowsComplete();
}

std::unique_ptr<StringTable> ReleaseNoteList_News::Copy() const
{
    auto copy = std::make_unique<ReleaseNoteList_News>();
    copy->CopyNotesFrom(*this);
    return copy;
}
