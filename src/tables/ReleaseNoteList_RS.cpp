// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ReleaseNoteList_RS.h"

#include "StringHelpers.h"
#include "Text.h"
#include "TextFile.h"
#include "TextUnits.h"
#include "Utf8Text.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace StringHelpers;
using namespace TextUnits;
using Text::EndOfLine;

namespace {

const QString blank = QStringLiteral(" ");
// The title of a bug-tracker page, copied into the notes.
constexpr QLatin1StringView titlePrefix("FogBugz Release Notes for ");

qsizetype indexOfAscii(QStringView text, QLatin1StringView what)
{
    return text.indexOf(what);
}

qsizetype indexOfAscii(QByteArrayView text, QLatin1StringView what)
{
    return text.indexOf(asciiOf(what));
}

// Letters compare without regard to case, as everywhere in the text layer.
bool startsWith(QStringView text, QLatin1StringView prefix)
{
    return prefix.size() <= text.size() && text.first(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
}

bool startsWith(QByteArrayView text, QLatin1StringView prefix)
{
    return prefix.size() <= text.size()
        && Utf8Text::EqualsIgnoringAsciiCase(text.first(prefix.size()), asciiOf(prefix));
}

bool equalsIgnoringCase(QStringView text, QLatin1StringView other)
{
    return text.size() == other.size() && text.compare(other, Qt::CaseInsensitive) == 0;
}

bool equalsIgnoringCase(QByteArrayView text, QLatin1StringView other)
{
    return Utf8Text::EqualsIgnoringAsciiCase(text, asciiOf(other));
}

// Where a note's "(Feedback ID" part begins, in any letter case; or -1.
qsizetype feedbackAt(QStringView note)
{
    return Text::IndexOf(note, u"(Feedback ID");
}

qsizetype feedbackAt(QByteArrayView note)
{
    return Utf8Text::IndexOfIgnoringAsciiCase(note, "(Feedback ID");
}

// Positions and lengths in a line count characters: a character outside the basic plane (an
// emoji) is two UTF-16 units or four UTF-8 bytes but one character, and is never cut in half.
bool isPairAt(QStringView text, qsizetype i)
{
    return i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate();
}

qsizetype unitsOfCharAt(QStringView text, qsizetype i)
{
    return isPairAt(text, i) ? 2 : 1;
}

qsizetype unitsOfCharAt(QByteArrayView text, qsizetype i)
{
    const char32_t lead = unitAt(text, i);
    const qsizetype units = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return std::min(units, text.size() - i);
}

// Where the character that ends at unit index i starts.
qsizetype startOfCharBefore(QStringView text, qsizetype i)
{
    return (i >= 2 && text[i - 1].isLowSurrogate() && text[i - 2].isHighSurrogate()) ? i - 2 : i - 1;
}

qsizetype startOfCharBefore(QByteArrayView text, qsizetype i)
{
    --i;
    while (i > 0 && (unitAt(text, i) & 0xC0) == 0x80)
        --i;
    return i;
}

// The unit index reached after stepping count characters forward from unit index from.
template<class View> qsizetype forwardChars(View text, qsizetype from, qint64 count)
{
    qsizetype i = from;
    for (; count > 0 && i < text.size(); --count)
        i += unitsOfCharAt(text, i);
    return i;
}

// The unit index reached after stepping count characters back from unit index from.
template<class View> qsizetype backChars(View text, qsizetype from, qint64 count)
{
    qsizetype i = from;
    for (; count > 0 && i > 0; --count)
        i = startOfCharBefore(text, i);
    return i;
}

// At most count characters from the 1-based character position start; positions before 1 hold
// no characters.
template<class View> View midChars(View text, qint64 start, qint64 count)
{
    qint64 last = start + count - 1;
    if (start < 1)
        start = 1;
    if (count <= 0 || start > last)
        return {};
    const qsizetype from = forwardChars(text, 0, start - 1);
    return text.sliced(from, forwardChars(text, from, last - start + 1) - from);
}

template<class View> View rightChars(View text, qint64 count)
{
    return text.sliced(backChars(text, text.size(), count < 0 ? 0 : count));
}

// The 1-based character position of the character at unit index unit, counted no further than
// cap + 1: enough to tell whether it lies beyond position cap.
template<class View> qint64 charPosition(View text, qsizetype unit, qint64 cap)
{
    qint64 position = 1;
    for (qsizetype i = 0; i < unit && position <= cap; ++position)
        i += unitsOfCharAt(text, i);
    return position;
}

// The lines are read as UTF-16 text, or as the UTF-8 bytes of a file where those read as they are
// (Utf8Text::ReadsAsBytes): the same parse over either.
template<class View> bool isIndented(View line)
{
    return hasPrefix(line, QLatin1StringView("     ")) || startsWithUnit(line, '\t');
}

// A case line copied from the bug tracker: '123: Title'. Both are near the start of a line, where
// a plain loop finds them sooner than a library search is set up.
template<class View> bool colonBeforeFirstBlank(View line)
{
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t c = unitAt(line, i);
        if (c == u' ')
            return false;
        if (c == u':')
            return indexOfUnit(line, ' ', i + 1) >= 0;
    }
    return false;
}

// Where the first "<a><b>" stands in text, or -1; for the short searches near a line's start.
template<class View> qsizetype indexOfPair(View text, char a, char b)
{
    const qsizetype last = text.size() - 1;
    for (qsizetype i = 0; i < last; ++i) {
        if (unitAt(text, i) == char32_t(a) && unitAt(text, i + 1) == char32_t(b))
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

template<class View> bool isSkipped(View line, bool indented, bool noNote, const LineScan& scan)
{
    if (indented && noNote)
        return true;
    if (scan.equals
        && (indexOfAscii(line, QLatin1StringView("] = ")) >= 0 || indexOfAscii(line, QLatin1StringView(") = ")) >= 0))
        return true;
    return equalsIgnoringCase(trimmed(line), QLatin1StringView("Release Notes:"))
        || startsWith(line, QLatin1StringView("Key:"));
}

// Whether a "] " at i is closed up: followed by "[" or "(".
template<class Unit> bool closesUpAt(const Unit* p, qsizetype n, qsizetype i)
{
    return i + 2 < n && p[i + 1] == Unit(' ') && (p[i + 2] == Unit('[') || p[i + 2] == Unit('('));
}

const char16_t* unitsOf(QStringView text)
{
    return text.utf16();
}

const unsigned char* unitsOf(QByteArrayView text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

#if defined(__SSE2__)
// A bit per unit, of the sixteen from p on: which are "=", tabs, "]" and blanks.
struct UnitBits
{
    quint32 equals;
    quint32 tabs;
    quint32 brackets;
    quint32 blanks;
};

UnitBits bitsAt(const char16_t* p)
{
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
    const auto bitsOf = [&](char16_t c) {
        const __m128i wanted = _mm_set1_epi16(short(c));
        return quint32(_mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(low, wanted), _mm_cmpeq_epi16(high, wanted))));
    };
    return {bitsOf(u'='), bitsOf(u'\t'), bitsOf(u']'), bitsOf(u' ')};
}

UnitBits bitsAt(const unsigned char* p)
{
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto bitsOf = [&](char c) { return quint32(_mm_movemask_epi8(_mm_cmpeq_epi8(units, _mm_set1_epi8(c)))); };
    return {bitsOf('='), bitsOf('\t'), bitsOf(']'), bitsOf(' ')};
}
#endif

// Whether normalising changes the line at all: most lines hold no tab, no run of six blanks and
// no blank between two markers, and are used as they stand. Sixteen units are looked at a time
// where the processor can: a bit per unit says where the blanks are, and a run of six shows as
// six bits in a row, counted on from the sixteen before. Where the "="s are is seen on the way.
// (Blanks, tabs and marks are single units in UTF-8 as in UTF-16.)
template<class View> LineScan scanLine(View line)
{
    const auto* p = unitsOf(line);
    const qsizetype n = line.size();
    LineScan scan;
    // Once normalising is certain, only a "=" is still looked for.
    const auto normalizeFrom = [&](qsizetype i) {
        scan.normalize = true;
        scan.equals = scan.equals || indexOfUnit(line, '=', i) >= 0;
        return scan;
    };
    qsizetype i = 0;
    qsizetype run = 0;
#if defined(__SSE2__)
    quint32 blanksBefore = 0;
    for (; i + 16 <= n; i += 16) {
        const UnitBits bits = bitsAt(p + i);
        scan.equals = scan.equals || bits.equals;
        if (bits.tabs)
            return normalizeFrom(i);
        for (quint32 brackets = bits.brackets; brackets; brackets &= brackets - 1) {
            if (closesUpAt(p, n, i + qCountTrailingZeroBits(brackets)))
                return normalizeFrom(i);
        }
        // Bit k: the units from k on, of these sixteen and the sixteen before, are six blanks.
        const quint32 both = bits.blanks << 16 | blanksBefore;
        const quint32 six = both & both >> 1 & both >> 2 & both >> 3 & both >> 4 & both >> 5;
        if (six >> 11)
            return normalizeFrom(i);
        blanksBefore = bits.blanks;
    }
    // The blanks at the end of the last sixteen run on into the rest.
    run = qsizetype(qCountLeadingZeroBits(~(blanksBefore << 16)));
#endif
    for (; i < n; ++i) {
        const char32_t c = p[i];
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
template<class View, class Str> View normalized(View line, const LineScan& scan, Str& buffer)
{
    if (!scan.normalize)
        return line;
    buffer.resize(line.size() + 1); // the third tab is the only character that grows, into two
    using Unit = std::remove_const_t<std::remove_pointer_t<decltype(unitsOf(line))>>;
    Unit* const out = reinterpret_cast<Unit*>(buffer.data());
    const Unit* const in = unitsOf(line);
    qsizetype w = 0;
    qsizetype run = 0;
    int tabs = 0;
    const auto flushBlanks = [&] {
        for (run %= 6; run > 0; --run)
            out[w++] = Unit(' ');
    };
    for (qsizetype k = 0; k < line.size(); ++k) {
        Unit c = in[k];
        if (c == Unit('\t')) {
            if (++tabs == 3) {
                flushBlanks();
                out[w++] = Unit(':');
            }
            c = Unit(' ');
        }
        if (c == Unit(' ')) {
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
        if (out[r] == Unit(']') && r + 2 < w && out[r + 1] == Unit(' ')
            && (out[r + 2] == Unit('[') || out[r + 2] == Unit('(')))
            ++r;
    }
    buffer.resize(kept);
    return View(buffer);
}

template<class View> bool isVersionLine(View line, bool indented)
{
    if (indented)
        return false;
    if (Text::Val(midChars(line, 1, 3)) >= 1) {
        const qsizetype colon = indexOfUnit(line, ':');
        if (colon < 0 || charPosition(line, colon, 4) > 4)
            return true;
    }
    if (startsWith(line, QLatin1StringView("REALbasic")) && Text::Val(midChars(line, 11, 4)) >= 1)
        return true;
    return startsWith(line, QLatin1StringView("Version 5")) || startsWith(line, titlePrefix);
}

template<class View> bool isNoteLine(View line, bool indented)
{
    if (startsWithUnit(line, '[')) {
        const qsizetype fifth = forwardChars(line, 0, 4);
        if (fifth < line.size() && unitAt(line, fifth) == u']')
            return true;
    }
    return !indented && colonBeforeFirstBlank(line);
}

template<class Str, class View> void appendWithoutBlanks(Str& to, View chars)
{
    qsizetype from = 0;
    for (qsizetype k = 0; k <= chars.size(); ++k) {
        if (k == chars.size() || unitAt(chars, k) == u' ') {
            append(to, chars.sliced(from, k - from));
            from = k + 1;
        }
    }
}

// "[" + the marker's three characters + "]", every blank removed.
template<class Str, class View> void setMarker(Str& marker, View chars)
{
    marker.resize(0);
    append(marker, Marks<View>::open);
    appendWithoutBlanks(marker, chars);
    append(marker, Marks<View>::close);
}

// Before and After at the first occurrence of "<c> ": the whole line and nothing when it holds none.
template<class View> void cutAt(View line, char c, View& head, View& text)
{
    const qsizetype at = indexOfPair(line, c, ' ');
    head = at < 0 ? line : line.first(at);
    text = at < 0 ? View() : line.sliced(at + 2);
}

} // namespace

// The reading state of one parse, and buffers that are reused from line to line.
template<class Str> struct ReleaseNoteList_RS::Reading
{
    Str version;
    Str type;
    Str misc;
    Str topic;
    Str note;
    Str lineBuffer;
};

void ReleaseNoteList_RS::Add(const QString& file)
{
    QByteArray bytes;
    QString whyNot;
    if (!TextFile::ReadBytes(QFile::encodeName(file), bytes, whyNot))
        return;
    if (!AddUtf8(bytes))
        AddText(TextFile::Decode(bytes));
}

// Lines end at CR, LF or CR LF; no empty line follows a line end at the very end.
template<class View> void ReleaseNoteList_RS::addLines(View content)
{
    using Str = typename TextOf<View>::type;
    // A row repeats its topic and version beside the note, so the rows take somewhat more room than
    // the file's text; the room left over is given back at the end, without a copy.
    ReserveText(content.size() + content.size() / 2);
    // A note takes a line or two of a hundred or so characters.
    ReserveRows(content.size() / 128);

    Reading<Str> reading;
    Str current;
    Str rewritten;
    const auto* const text = unitsOf(content);
    const qsizetype n = content.size();
    // The next LF and the next CR, each found by a vectorised search and looked for again only
    // once the reading has passed it: a file without CRs is searched for one just once.
    qsizetype nextLf = -1;
    qsizetype nextCr = -1;
    qsizetype pos = 0;
    while (pos < n) {
        if (nextLf < pos)
            nextLf = indexOfUnit(content, '\n', pos);
        if (nextLf < 0)
            nextLf = n;
        if (nextCr < pos)
            nextCr = indexOfUnit(content, '\r', pos);
        if (nextCr < 0)
            nextCr = n;
        const qsizetype end = std::min(nextLf, nextCr);
        View line = content.sliced(pos, end - pos);
        pos = end;
        if (pos < n) {
            if (text[pos] == '\r' && pos + 1 < n && text[pos + 1] == '\n')
                ++pos;
            ++pos;
        }
        while (parseLine(line, reading, rewritten)) {
            current.swap(rewritten);
            line = View(current);
        }
        cancelToken().ThrowIfCancelled();
    }
    appendNote(reading);
    RowsComplete();
}

void ReleaseNoteList_RS::AddText(const QString& content)
{
    addLines(QStringView(content));
}

bool ReleaseNoteList_RS::AddUtf8(QByteArrayView bytes)
{
    // Markers and headings compare without regard to case.
    bytes = Utf8Text::WithoutMark(bytes);
    if (!Utf8Text::ReadsAsBytes(bytes))
        return false;
    addLines(bytes);
    return true;
}

void ReleaseNoteList_RS::Add(QStringList& lines)
{
    Reading<QString> reading;
    QString rewritten;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        while (parseLine(QStringView(lines.at(i)), reading, rewritten))
            lines[i] = rewritten;
        cancelToken().ThrowIfCancelled();
    }
    appendNote(reading);
    RowsComplete();
}

// One line of the parse. True when the line was a bug-tracker page's title, which rewrites itself:
// the new text is in rewritten and is to be read again in the line's place.
template<class View, class Str> bool ReleaseNoteList_RS::parseLine(View raw, Reading<Str>& r, Str& rewritten)
{
    const bool indented = isIndented(raw);
    const LineScan scan = scanLine(raw);
    if (isSkipped(raw, indented, r.note.isEmpty(), scan))
        return false;
    View line = normalized(raw, scan, r.lineBuffer);

    if (line.isEmpty()) {
        if (!r.note.isEmpty())
            append(r.note, Marks<View>::paragraphBreak);
        return false;
    }

    if (isVersionLine(line, indented)) {
        if (startsWith(line, titlePrefix)) {
            // The title names the point release of the current version.
            assign(rewritten, midChars(View(r.version), 1, 4));
            append(rewritten, Marks<View>::dot);
            append(rewritten, rightChars(line, 3));
            return true;
        }
        appendNote(r);
        fromText(NormalizedVersionLine(toText(line)), r.version);
        r.note.resize(0);
        return false;
    }

    if (isNoteLine(line, indented)) {
        appendNote(r);
        Str converted;
        if (colonBeforeFirstBlank(line)) {
            fromText(ConvertedFromFogBugz(toText(line)), converted);
            line = View(converted);
        }
        View head;
        View text;
        cutAt(line, ']', head, text);
        if (text.isEmpty())
            cutAt(line, ')', head, text);
        setMarker(r.type, midChars(head, 2, 3));
        setMarker(r.misc, midChars(head, 7, 3));
        const qsizetype colon = indexOfPair(text, ':', ' ');
        if (colon >= 0) {
            assign(r.topic, text.first(colon));
        } else {
            // The first two blank-separated fields.
            const qsizetype first = indexOfUnit(text, ' ');
            const qsizetype second = first < 0 ? -1 : indexOfUnit(text, ' ', first + 1);
            assign(r.topic, first < 0 ? text : text.first(first));
            append(r.topic, Marks<View>::blank);
            if (first >= 0)
                append(r.topic, second < 0 ? text.sliced(first + 1) : text.sliced(first + 1, second - first - 1));
        }
        assign(r.note, text);
        return false;
    }

    // A continuation: joined with a blank, or directly after a paragraph break.
    if (r.note.isEmpty() || unitOf(r.note.back()) != u'\n')
        append(r.note, Marks<View>::blank);
    append(r.note, line);
    return false;
}

void ReleaseNoteList_RS::AppendRow(QString version, QString type, QString misc, QString topic, QString note)
{
    Reading<QString> r;
    r.version = std::move(version);
    r.type = std::move(type);
    r.misc = std::move(misc);
    r.topic = std::move(topic);
    r.note = std::move(note);
    appendNote(r);
}

// Completes the pending note: the Feedback cell comes from its "(Feedback ID" part, the cells are
// trimmed, a converted case line loses its number and empty markers, and an empty note adds nothing.
template<class Str> void ReleaseNoteList_RS::appendNote(const Reading<Str>& r)
{
    using View = std::conditional_t<std::is_same_v<Str, QString>, QStringView, QByteArrayView>;
    View note(r.note);
    View feedback;
    Str feedbackWithoutBlanks;
    const qsizetype at = feedbackAt(note);
    if (at >= 0) {
        // The second field at ":" of the text from "Feedback ID" on, cut before its first ")".
        const View fromId = note.sliced(at + 1);
        const qsizetype first = indexOfUnit(fromId, ':');
        if (first >= 0) {
            const View rest = fromId.sliced(first + 1);
            const qsizetype second = indexOfUnit(rest, ':');
            feedback = second < 0 ? rest : rest.first(second);
        }
        const qsizetype paren = indexOfUnit(feedback, ')');
        if (paren >= 0)
            feedback = feedback.first(paren);
        if (indexOfUnit(feedback, ' ') >= 0) {
            appendWithoutBlanks(feedbackWithoutBlanks, feedback);
            feedback = View(feedbackWithoutBlanks);
        }
    }
    while (!note.isEmpty() && unitOf(note.back()) == u'\n')
        note.chop(1);

    const View version = trimmed(View(r.version));
    View type = trimmed(View(r.type));
    View misc = trimmed(View(r.misc));
    const View topic = trimmed(View(r.topic));
    note = trimmed(note);
    feedback = trimmed(feedback);

    if (startsWithUnit(note, '#')) {
        const qsizetype colon = indexOfPair(note, ':', ' ');
        note = colon < 0 ? View() : note.sliced(colon + 2);
        if (type.size() == 2 && unitAt(type, 0) == u'[' && unitAt(type, 1) == u']')
            type = {};
        if (misc.size() == 2 && unitAt(misc, 0) == u'[' && unitAt(misc, 1) == u']')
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

std::unique_ptr<StringTable> ReleaseNoteList_RS::Copy() const
{
    auto copy = std::make_unique<ReleaseNoteList_RS>();
    copy->CopyRowsFrom(*this);
    return copy;
}
