// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ReleaseNoteList_RS.h"

#include "EventLoopYield.h"
#include "StringHelpers.h"
#include "Text.h"
#include "TextFile.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace StringHelpers;
using Text::EndOfLine;

namespace {

const QString blank = QStringLiteral(" ");
const QString titlePrefix = QStringLiteral("FogBugz Release Notes for ");

// Positions and lengths in a line count characters: a character outside the basic plane (an
// emoji) is two UTF-16 units but one character, and is never cut in half.
bool isPairAt(QStringView text, qsizetype i)
{
    return i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate();
}

// The unit index reached after stepping count characters forward from unit index from.
qsizetype forwardChars(QStringView text, qsizetype from, qint64 count)
{
    qsizetype i = from;
    for (; count > 0 && i < text.size(); --count)
        i += isPairAt(text, i) ? 2 : 1;
    return i;
}

// The unit index reached after stepping count characters back from unit index from.
qsizetype backChars(QStringView text, qsizetype from, qint64 count)
{
    qsizetype i = from;
    for (; count > 0 && i > 0; --count)
        i -= (i >= 2 && text[i - 1].isLowSurrogate() && text[i - 2].isHighSurrogate()) ? 2 : 1;
    return i;
}

// At most count characters from the 1-based character position start; positions before 1 hold
// no characters.
QStringView midChars(QStringView text, qint64 start, qint64 count)
{
    qint64 last = start + count - 1;
    if (start < 1)
        start = 1;
    if (count <= 0 || start > last)
        return {};
    const qsizetype from = forwardChars(text, 0, start - 1);
    return text.sliced(from, forwardChars(text, from, last - start + 1) - from);
}

QStringView rightChars(QStringView text, qint64 count)
{
    return text.sliced(backChars(text, text.size(), count < 0 ? 0 : count));
}

// The 1-based character position of the character at unit index unit, counted no further than
// cap + 1: enough to tell whether it lies beyond position cap.
qint64 charPosition(QStringView text, qsizetype unit, qint64 cap)
{
    qint64 position = 1;
    for (qsizetype i = 0; i < unit && position <= cap; ++position)
        i += isPairAt(text, i) ? 2 : 1;
    return position;
}

// Letters compare without regard to case, as everywhere in the text layer.
bool startsWith(QStringView text, QStringView prefix)
{
    return prefix.size() <= text.size() && text.first(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
}

bool isBlankUnit(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

QStringView trimmed(QStringView text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && isBlankUnit(text[first].unicode()))
        ++first;
    while (end > first && isBlankUnit(text[end - 1].unicode()))
        --end;
    return text.sliced(first, end - first);
}

void assign(QString& to, QStringView from)
{
    to.resize(0);
    to.append(from);
}

bool isIndented(QStringView line)
{
    return line.startsWith(u"     ") || line.startsWith(u'\t');
}

// A case line copied from the bug tracker: '123: Title'. Both are near the start of a line, where
// a plain loop finds them sooner than a library search is set up.
bool colonBeforeFirstBlank(QStringView line)
{
    const char16_t* p = line.utf16();
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == u' ')
            return false;
        if (p[i] == u':')
            return line.sliced(i + 1).contains(u' ');
    }
    return false;
}

// Where the first "<a><b>" stands in text, or -1; for the short searches near a line's start.
qsizetype indexOfPair(QStringView text, char16_t a, char16_t b)
{
    const char16_t* p = text.utf16();
    const qsizetype last = text.size() - 1;
    for (qsizetype i = 0; i < last; ++i) {
        if (p[i] == a && p[i + 1] == b)
            return i;
    }
    return -1;
}

// What one look at a line finds: whether it holds a "=", and whether normalising changes it.
struct LineScan
{
    bool equals = false;
    bool normalize = false;
};

bool isSkipped(QStringView line, bool indented, bool noNote, const LineScan& scan)
{
    if (indented && noNote)
        return true;
    if (scan.equals && (line.contains(u"] = ") || line.contains(u") = ")))
        return true;
    const QStringView releaseNotes = u"Release Notes:";
    const QStringView trim = trimmed(line);
    return (trim.size() == releaseNotes.size() && trim.compare(releaseNotes, Qt::CaseInsensitive) == 0)
        || startsWith(line, u"Key:");
}

// Whether a "] " at i is closed up: followed by "[" or "(".
bool closesUpAt(const char16_t* p, qsizetype n, qsizetype i)
{
    return i + 2 < n && p[i + 1] == u' ' && (p[i + 2] == u'[' || p[i + 2] == u'(');
}

// Whether normalising changes the line at all: most lines hold no tab, no run of six blanks and
// no blank between two markers, and are used as they stand. Sixteen characters are looked at a
// time where the processor can: a bit per character says where the blanks are, and a run of six
// shows as six bits in a row, counted on from the sixteen before. Where the "="s are is seen on
// the way.
LineScan scanLine(QStringView line)
{
    const char16_t* p = line.utf16();
    const qsizetype n = line.size();
    LineScan scan;
    // Once normalising is certain, only a "=" is still looked for.
    const auto normalizeFrom = [&](qsizetype i) {
        scan.normalize = true;
        scan.equals = scan.equals || line.sliced(i).contains(u'=');
        return scan;
    };
    qsizetype i = 0;
    qsizetype run = 0;
#if defined(__SSE2__)
    const __m128i blank = _mm_set1_epi16(u' ');
    const __m128i tab = _mm_set1_epi16(u'\t');
    const __m128i bracket = _mm_set1_epi16(u']');
    const __m128i equals = _mm_set1_epi16(u'=');
    const auto bitsOf
        = [](__m128i low, __m128i high) { return quint32(_mm_movemask_epi8(_mm_packs_epi16(low, high))); };
    quint32 blanksBefore = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 8));
        scan.equals = scan.equals || bitsOf(_mm_cmpeq_epi16(low, equals), _mm_cmpeq_epi16(high, equals));
        if (bitsOf(_mm_cmpeq_epi16(low, tab), _mm_cmpeq_epi16(high, tab)))
            return normalizeFrom(i);
        for (quint32 brackets = bitsOf(_mm_cmpeq_epi16(low, bracket), _mm_cmpeq_epi16(high, bracket)); brackets;
             brackets &= brackets - 1) {
            if (closesUpAt(p, n, i + qCountTrailingZeroBits(brackets)))
                return normalizeFrom(i);
        }
        const quint32 blanks = bitsOf(_mm_cmpeq_epi16(low, blank), _mm_cmpeq_epi16(high, blank));
        // Bit k: the characters from k on, of these sixteen and the sixteen before, are six blanks.
        const quint32 both = blanks << 16 | blanksBefore;
        const quint32 six = both & both >> 1 & both >> 2 & both >> 3 & both >> 4 & both >> 5;
        if (six >> 11)
            return normalizeFrom(i);
        blanksBefore = blanks;
    }
    // The blanks at the end of the last sixteen run on into the rest.
    run = qsizetype(qCountLeadingZeroBits(~(blanksBefore << 16)));
#endif
    for (; i < n; ++i) {
        const char16_t c = p[i];
        if (c > u']') { // lower-case letters mostly: one test
            run = 0;
            continue;
        }
        if (c == u' ') {
            if (++run == 6)
                return normalizeFrom(i);
            continue;
        }
        run = 0;
        if (c == u'=')
            scan.equals = true;
        else if (c == u'\t' || (c == u']' && closesUpAt(p, n, i)))
            return normalizeFrom(i);
    }
    return scan;
}

// The line with its first two tabs as blanks, the third as ": " and the others as blanks; then
// every run of twelve blanks deleted, then every run of six, which leaves of a run of n blanks
// n mod 6; then "] [" and "] (" closed up to "][" and "](".
QStringView normalized(QStringView line, const LineScan& scan, QString& buffer)
{
    if (!scan.normalize)
        return line;
    buffer.resize(line.size() + 1); // the third tab is the only character that grows, into two
    char16_t* const out = reinterpret_cast<char16_t*>(buffer.data());
    qsizetype w = 0;
    qsizetype run = 0;
    int tabs = 0;
    const auto flushBlanks = [&] {
        for (run %= 6; run > 0; --run)
            out[w++] = u' ';
    };
    for (const QChar qc : line) {
        char16_t c = qc.unicode();
        if (c == u'\t') {
            if (++tabs == 3) {
                flushBlanks();
                out[w++] = u':';
            }
            c = u' ';
        }
        if (c == u' ') {
            ++run;
            continue;
        }
        flushBlanks();
        out[w++] = c;
    }
    flushBlanks();
    qsizetype kept = 0;
    for (qsizetype r = 0; r < w; ++r) {
        out[kept++] = out[r];
        if (out[r] == u']' && r + 2 < w && out[r + 1] == u' ' && (out[r + 2] == u'[' || out[r + 2] == u'('))
            ++r;
    }
    buffer.resize(kept);
    return buffer;
}

bool isVersionLine(QStringView line, bool indented)
{
    if (indented)
        return false;
    if (Text::Val(midChars(line, 1, 3)) >= 1) {
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0 || charPosition(line, colon, 4) > 4)
            return true;
    }
    if (startsWith(line, u"REALbasic") && Text::Val(midChars(line, 11, 4)) >= 1)
        return true;
    return startsWith(line, u"Version 5") || startsWith(line, titlePrefix);
}

bool isNoteLine(QStringView line, bool indented)
{
    if (line.startsWith(u'[')) {
        const qsizetype fifth = forwardChars(line, 0, 4);
        if (fifth < line.size() && line.at(fifth) == u']')
            return true;
    }
    return !indented && colonBeforeFirstBlank(line);
}

// "[" + the marker's three characters + "]", every blank removed.
void setMarker(QString& marker, QStringView chars)
{
    marker.resize(0);
    marker.append(u'[');
    for (const QChar c : chars) {
        if (c != u' ')
            marker.append(c);
    }
    marker.append(u']');
}

// Before and After at the first occurrence of "<c> ": the whole line and nothing when it holds none.
void cutAt(QStringView line, char16_t c, QStringView& head, QStringView& text)
{
    const qsizetype at = indexOfPair(line, c, u' ');
    head = at < 0 ? line : line.first(at);
    text = at < 0 ? QStringView() : line.sliced(at + 2);
}

} // namespace

// The reading state of one parse, and buffers that are reused from line to line.
struct ReleaseNoteList_RS::Reading
{
    QString version;
    QString type;
    QString misc;
    QString topic;
    QString note;
    QString lineBuffer;
};

void ReleaseNoteList_RS::Add(const QString& file)
{
    QString content;
    if (TextFile::ReadAll(file, content))
        AddText(content);
}

void ReleaseNoteList_RS::AddText(const QString& content)
{
    // A row repeats its topic and version beside the note, so the rows take somewhat more room than
    // the file's text; the room left over is given back at the end, without a copy.
    ReserveText(content.size() + content.size() / 2);

    // Lines end at CR, LF or CR LF; no empty line follows a line end at the very end.
    Reading reading;
    QString current;
    QString rewritten;
    const char16_t* const text = QStringView(content).utf16();
    const qsizetype n = content.size();
    // The next LF and the next CR, each found by a vectorised search and looked for again only
    // once the reading has passed it: a file without CRs is searched for one just once.
    qsizetype nextLf = -1;
    qsizetype nextCr = -1;
    qsizetype pos = 0;
    while (pos < n) {
        if (nextLf < pos)
            nextLf = qsizetype(content.indexOf(u'\n', pos));
        if (nextLf < 0)
            nextLf = n;
        if (nextCr < pos)
            nextCr = qsizetype(content.indexOf(u'\r', pos));
        if (nextCr < 0)
            nextCr = n;
        const qsizetype end = std::min(nextLf, nextCr);
        QStringView line(text + pos, end - pos);
        pos = end;
        if (pos < n) {
            if (text[pos] == u'\r' && pos + 1 < n && text[pos + 1] == u'\n')
                ++pos;
            ++pos;
        }
        while (parseLine(line, reading, rewritten)) {
            current.swap(rewritten);
            line = current;
        }
        YieldToEventLoop();
    }
    appendNote(reading);
    RowsComplete();
}

void ReleaseNoteList_RS::Add(QStringList& lines)
{
    Reading reading;
    QString rewritten;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        while (parseLine(lines.at(i), reading, rewritten))
            lines[i] = rewritten;
        YieldToEventLoop();
    }
    appendNote(reading);
    RowsComplete();
}

// One line of the parse. True when the line was a bug-tracker page's title, which rewrites itself:
// the new text is in rewritten and is to be read again in the line's place.
bool ReleaseNoteList_RS::parseLine(QStringView raw, Reading& r, QString& rewritten)
{
    const bool indented = isIndented(raw);
    const LineScan scan = scanLine(raw);
    if (isSkipped(raw, indented, r.note.isEmpty(), scan))
        return false;
    QStringView line = normalized(raw, scan, r.lineBuffer);

    if (line.isEmpty()) {
        if (!r.note.isEmpty())
            r.note.append(u"\n\n");
        return false;
    }

    if (isVersionLine(line, indented)) {
        if (startsWith(line, titlePrefix)) {
            // The title names the point release of the current version.
            rewritten = midChars(r.version, 1, 4) + u'.' + rightChars(line, 3);
            return true;
        }
        appendNote(r);
        r.version = NormalizedVersionLine(line.toString());
        r.note.resize(0);
        return false;
    }

    if (isNoteLine(line, indented)) {
        appendNote(r);
        QString converted;
        if (colonBeforeFirstBlank(line)) {
            converted = ConvertedFromFogBugz(line.toString());
            line = converted;
        }
        QStringView head;
        QStringView text;
        cutAt(line, u']', head, text);
        if (text.isEmpty())
            cutAt(line, u')', head, text);
        setMarker(r.type, midChars(head, 2, 3));
        setMarker(r.misc, midChars(head, 7, 3));
        const qsizetype colon = indexOfPair(text, u':', u' ');
        if (colon >= 0) {
            assign(r.topic, text.first(colon));
        } else {
            // The first two blank-separated fields.
            const qsizetype first = text.indexOf(u' ');
            const qsizetype second = first < 0 ? -1 : text.indexOf(u' ', first + 1);
            assign(r.topic, first < 0 ? text : text.first(first));
            r.topic.append(u' ');
            if (first >= 0)
                r.topic.append(second < 0 ? text.sliced(first + 1) : text.sliced(first + 1, second - first - 1));
        }
        assign(r.note, text);
        return false;
    }

    // A continuation: joined with a blank, or directly after a paragraph break.
    if (!r.note.endsWith(EndOfLine))
        r.note.append(u' ');
    r.note.append(line);
    return false;
}

void ReleaseNoteList_RS::AppendRow(QString version, QString type, QString misc, QString topic, QString note)
{
    Reading r;
    r.version = std::move(version);
    r.type = std::move(type);
    r.misc = std::move(misc);
    r.topic = std::move(topic);
    r.note = std::move(note);
    appendNote(r);
}

// Completes the pending note: the Feedback cell comes from its "(Feedback ID" part, the cells are
// trimmed, a converted case line loses its number and empty markers, and an empty note adds nothing.
void ReleaseNoteList_RS::appendNote(const Reading& r)
{
    QStringView note = r.note;
    QStringView feedback;
    QString feedbackWithoutBlanks;
    const qsizetype at = Text::IndexOf(note, u"(Feedback ID");
    if (at >= 0) {
        // The second field at ":" of the text from "Feedback ID" on, cut before its first ")".
        const QStringView fromId = note.sliced(at + 1);
        const qsizetype first = fromId.indexOf(u':');
        if (first >= 0) {
            const QStringView rest = fromId.sliced(first + 1);
            const qsizetype second = rest.indexOf(u':');
            feedback = second < 0 ? rest : rest.first(second);
        }
        const qsizetype paren = feedback.indexOf(u')');
        if (paren >= 0)
            feedback = feedback.first(paren);
        if (feedback.contains(u' ')) {
            feedbackWithoutBlanks = feedback.toString();
            feedbackWithoutBlanks.remove(u' ');
            feedback = feedbackWithoutBlanks;
        }
    }
    while (note.endsWith(u'\n'))
        note.chop(1);

    const QStringView version = trimmed(r.version);
    QStringView type = trimmed(r.type);
    QStringView misc = trimmed(r.misc);
    const QStringView topic = trimmed(r.topic);
    note = trimmed(note);
    feedback = trimmed(feedback);

    if (note.startsWith(u'#')) {
        const qsizetype colon = note.indexOf(u": ");
        note = colon < 0 ? QStringView() : note.sliced(colon + 2);
        if (type == u"[]")
            type = {};
        if (misc == u"[]")
            misc = {};
    }
    if (note.isEmpty())
        return;
    AppendRowCells({version, type, misc, feedback, topic, note});
}

QString ReleaseNoteList_RS::ConvertedFromFogBugz(QString line)
{
    // The eight characters before "]:" are the ID; they go, with the "[" before them and the "]".
    const qsizetype at = line.indexOf(u"]:");
    QString feedbackId;
    if (at >= 0) {
        const qsizetype idStart = backChars(line, at, 8);
        feedbackId = line.sliced(idStart, at - idStart);
        line = QStringView(line).first(backChars(line, at, 9)) + QStringView(line).sliced(at + 1);
    }
    QString result = QStringLiteral("[   ][   ] #") + line;
    if (at >= 0)
        result += QStringLiteral(" (Feedback ID: ") + feedbackId + QStringLiteral(")");
    return result;
}

QString ReleaseNoteList_RS::NormalizedVersionLine(const QString& line)
{
    QString v = Text::Trim(line);
    v = Text::Replace(v, QStringLiteral("REALbasic "), QString());
    v = Text::Replace(v, QStringLiteral(" alpha "), QStringLiteral("a"));
    v = Text::Replace(v, QStringLiteral(" beta "), QStringLiteral("b"));
    v = Text::Replace(v, QStringLiteral(" FinalCandidate "), QStringLiteral("fc"));
    v = Text::Replace(v, QStringLiteral(" Final Candidate "), QStringLiteral("fc"));
    v = Text::Replace(v, QStringLiteral(" Release Notes"), QString());
    v = Text::Replace(v, QStringLiteral(" Release "), QStringLiteral("."));
    v = Text::Replace(v, QStringLiteral(" Realease "), QStringLiteral("."));
    v = Text::Replace(v, QStringLiteral("Version "), QString());
    if (Contains(v, blank))
        v = Before(v, blank);
    if (Text::Right(v, 1) == u"-")
        v.chop(1);
    v = Before(v, QStringLiteral(":"));
    v = Text::Replace(v, QStringLiteral(".r"), QStringLiteral("."));
    v = Text::ReplaceAll(v, blank, QString());
    if (StartsWith(v, {QStringLiteral("20")}))
        v = Text::Replace(v, QStringLiteral("."), QStringLiteral("r"));
    return v;
}

QString ReleaseNoteList_RS::RowSummary(int row) const
{
    QString version, type, misc, topic, note;
    GetItem(version, row, 0);
    GetItem(type, row, 1);
    GetItem(misc, row, 2);
    GetItem(topic, row, 4);
    GetItem(note, row, 5);

    QString summary = version;
    if (!type.isEmpty())
        summary += blank + type;
    if (!misc.isEmpty())
        summary += blank + misc;
    if (StartsWith(topic, {QStringLiteral("#")}))
        summary += QStringLiteral(" - Case ") + topic;
    if (!note.isEmpty()) {
        if (StartsWith(note, {QStringLiteral("#")}))
            summary += QStringLiteral(" - Case ") + Before(note, QStringLiteral(":"));
        summary += EndOfLine + EndOfLine + note;
    }
    return Text::Trim(summary);
}
