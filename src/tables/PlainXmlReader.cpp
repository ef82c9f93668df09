// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "PlainXmlReader.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

const char16_t* unitsOf(QStringView text)
{
    return text.utf16();
}

const unsigned char* unitsOf(QByteArrayView text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

QString owned(QStringView text)
{
    return text.toString();
}

QByteArray owned(QByteArrayView text)
{
    return text.toByteArray();
}

bool isBlank(char32_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool isNameStart(char32_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool isNameChar(char32_t c)
{
    return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'.' || c == u'-';
}

// A character that may stand in text as it is. Line ends other than LF are left to the full
// parser, which changes them; so are surrogates and the two non-characters at the top.
bool isPlainChar(char16_t c)
{
    if (c < 0x20)
        return c == u'\t' || c == u'\n';
    return !(c >= 0xD800 && c <= 0xDFFF) && c < 0xFFFE;
}

// A character of text that needs no second look: plain, not a line end or tab, and none of the
// three that may begin markup, a reference or the end of a CDATA section. In UTF-8 the units of
// the characters from U+F000 on are looked at again, for the two non-characters and for what lies
// outside the Basic Multilingual Plane.
bool isQuiet(char16_t c)
{
    return c >= 0x20 && c < 0xD800 && c != u'<' && c != u'&' && c != u']';
}

bool isQuiet(unsigned char c)
{
    return c >= 0x20 && c < 0xEF && c != '<' && c != '&' && c != ']';
}

// How many units from p on are quiet; text is mostly runs of them. Many at a time where the
// processor has the instructions for it.
qsizetype quietRun(const char16_t* p, qsizetype n)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i lastControl = _mm_set1_epi16(0x1F);
    const __m128i lastBelowSurrogates = _mm_set1_epi16(short(0xD7FF));
    const __m128i lessThan = _mm_set1_epi16(u'<');
    const __m128i ampersand = _mm_set1_epi16(u'&');
    const __m128i bracket = _mm_set1_epi16(u']');
    for (; i + 8 <= n; i += 8) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        // Unsigned comparisons through saturating subtraction: c - 0x1F is 0 for a control,
        // c - 0xD7FF is 0 for anything below the surrogates.
        const __m128i loud = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(c, lessThan), _mm_cmpeq_epi16(c, ampersand)),
            _mm_or_si128(_mm_cmpeq_epi16(c, bracket), _mm_cmpeq_epi16(_mm_subs_epu16(c, lastControl), zero)));
        const __m128i belowSurrogates = _mm_cmpeq_epi16(_mm_subs_epu16(c, lastBelowSurrogates), zero);
        const unsigned mask
            = unsigned(_mm_movemask_epi8(loud)) | (~unsigned(_mm_movemask_epi8(belowSurrogates)) & 0xFFFFu);
        if (mask != 0)
            return i + qsizetype(__builtin_ctz(mask) / 2);
    }
#endif
    while (i < n && isQuiet(p[i]))
        ++i;
    return i;
}

qsizetype quietRun(const unsigned char* p, qsizetype n)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i lastControl = _mm_set1_epi8(0x1F);
    const __m128i lastQuiet = _mm_set1_epi8(char(0xEE));
    const __m128i lessThan = _mm_set1_epi8('<');
    const __m128i ampersand = _mm_set1_epi8('&');
    const __m128i bracket = _mm_set1_epi8(']');
    for (; i + 16 <= n; i += 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i loud = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(c, lessThan), _mm_cmpeq_epi8(c, ampersand)),
            _mm_or_si128(_mm_cmpeq_epi8(c, bracket), _mm_cmpeq_epi8(_mm_subs_epu8(c, lastControl), zero)));
        const __m128i belowLoud = _mm_cmpeq_epi8(_mm_subs_epu8(c, lastQuiet), zero);
        const unsigned mask = unsigned(_mm_movemask_epi8(loud)) | (~unsigned(_mm_movemask_epi8(belowLoud)) & 0xFFFFu);
        if (mask != 0)
            return i + qsizetype(__builtin_ctz(mask));
    }
#endif
    while (i < n && isQuiet(p[i]))
        ++i;
    return i;
}

} // namespace

template<class Unit> char32_t BasicPlainXmlReader<Unit>::unit(qsizetype at) const
{
    return unitsOf(mText)[at];
}

template<class Unit> bool BasicPlainXmlReader<Unit>::isAt(qsizetype at, std::string_view ascii) const
{
    if (at < 0 || mText.size() - at < qsizetype(ascii.size()))
        return false;
    for (size_t k = 0; k < ascii.size(); ++k) {
        if (unit(at + qsizetype(k)) != char32_t(ascii[k]))
            return false;
    }
    return true;
}

template<class Unit> bool BasicPlainXmlReader<Unit>::isPlainAt(qsizetype at) const
{
    const char32_t c = unit(at);
    if constexpr (std::is_same_v<Unit, char>) {
        // Valid UTF-8: a lead unit from 0xF0 on starts a character outside the plane, and
        // EF BF BE and EF BF BF are its two non-characters.
        if (c < 0x80)
            return isPlainChar(char16_t(c));
        if (c >= 0xF0)
            return false;
        return !(c == 0xEF && at + 2 < mText.size() && unit(at + 1) == 0xBF && unit(at + 2) >= 0xBE);
    } else {
        return isPlainChar(char16_t(c));
    }
}

template<class Unit> typename BasicPlainXmlReader<Unit>::TokenType BasicPlainXmlReader<Unit>::outOfReach()
{
    mToken = QXmlStreamReader::Invalid;
    return mToken;
}

template<class Unit> void BasicPlainXmlReader<Unit>::skipBlanks()
{
    while (mPos < mText.size() && isBlank(unit(mPos)))
        ++mPos;
}

template<class Unit> bool BasicPlainXmlReader<Unit>::name(View& out)
{
    const qsizetype start = mPos;
    if (mPos >= mText.size() || !isNameStart(unit(mPos)))
        return false;
    while (mPos < mText.size() && isNameChar(unit(mPos)))
        ++mPos;
    out = mText.sliced(start, mPos - start);
    // Names that begin with "xml" are reserved; what a parser makes of them is left to it. Names
    // are ASCII, whose capitals alone fold onto these letters.
    const auto lower = [](char32_t c) { return (c >= u'A' && c <= u'Z') ? c + 0x20 : c; };
    return !(out.size() >= 3 && lower(unit(start)) == u'x' && lower(unit(start + 1)) == u'm'
        && lower(unit(start + 2)) == u'l');
}

// One of the five predefined entities at mPos ("&" included), appended to decoded when given.
template<class Unit> bool BasicPlainXmlReader<Unit>::reference(String* decoded)
{
    static constexpr struct
    {
        std::string_view name;
        char character;
    } predefined[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    for (const auto& entity : predefined) {
        if (isAt(mPos, entity.name)) {
            if (decoded)
                decoded->append(Unit(entity.character));
            mPos += qsizetype(entity.name.size());
            return true;
        }
    }
    return false;
}

template<class Unit> bool BasicPlainXmlReader<Unit>::attributeValue()
{
    if (mPos >= mText.size() || (unit(mPos) != u'"' && unit(mPos) != u'\''))
        return false;
    const char32_t quote = unit(mPos++);
    while (mPos < mText.size() && unit(mPos) != quote) {
        const char32_t c = unit(mPos);
        if (c == u'<' || !isPlainAt(mPos) || c == u'\t' || c == u'\n')
            return false;
        if (c == u'&') {
            if (!reference(nullptr))
                return false;
        } else {
            ++mPos;
        }
    }
    if (mPos >= mText.size())
        return false;
    ++mPos;
    return true;
}

template<class Unit> typename BasicPlainXmlReader<Unit>::TokenType BasicPlainXmlReader<Unit>::startTag()
{
    if (mRootSeen && mOpen.empty())
        return outOfReach(); // a second root element
    ++mPos; // "<"
    if (!name(mName))
        return outOfReach();
    mAttributes.clear();
    for (;;) {
        const qsizetype before = mPos;
        skipBlanks();
        if (mPos >= mText.size())
            return outOfReach();
        if (unit(mPos) == u'>') {
            ++mPos;
            break;
        }
        if (isAt(mPos, "/>")) {
            mPos += 2;
            mPendingEnd = true;
            break;
        }
        if (mPos == before)
            return outOfReach(); // attributes are set apart by blanks
        View attribute;
        const qsizetype nameStart = mPos;
        if (!name(attribute)) {
            // "xmlns" is the one reserved name pages use; without namespace processing it is an
            // attribute like any other.
            mPos = nameStart;
            if (!isAt(mPos, "xmlns"))
                return outOfReach();
            mPos += 5;
            if (mPos < mText.size() && isNameChar(unit(mPos)))
                return outOfReach();
            attribute = mText.sliced(nameStart, 5);
        }
        if (std::find(mAttributes.begin(), mAttributes.end(), attribute) != mAttributes.end())
            return outOfReach();
        mAttributes.push_back(attribute);
        skipBlanks();
        if (mPos >= mText.size() || unit(mPos) != u'=')
            return outOfReach();
        ++mPos;
        skipBlanks();
        if (!attributeValue())
            return outOfReach();
    }
    mRootSeen = true;
    mOpen.push_back(mName);
    mToken = QXmlStreamReader::StartElement;
    return mToken;
}

template<class Unit> typename BasicPlainXmlReader<Unit>::TokenType BasicPlainXmlReader<Unit>::endTag()
{
    mPos += 2; // "</"
    if (!name(mName) || mOpen.empty() || mOpen.back() != mName)
        return outOfReach();
    skipBlanks();
    if (mPos >= mText.size() || unit(mPos) != u'>')
        return outOfReach();
    ++mPos;
    mOpen.pop_back();
    mToken = QXmlStreamReader::EndElement;
    return mToken;
}

template<class Unit> typename BasicPlainXmlReader<Unit>::TokenType BasicPlainXmlReader<Unit>::characters()
{
    const qsizetype start = mPos;
    mDecoded = String();
    mWhitespace = true;
    const qsizetype n = mText.size();
    const auto* data = unitsOf(mText);
    while (mPos < n) {
        if (const qsizetype run = quietRun(data + mPos, n - mPos)) {
            if (mWhitespace)
                mWhitespace = std::all_of(data + mPos, data + mPos + run, [](char32_t c) { return c == u' '; });
            if (!mDecoded.isNull())
                mDecoded.append(mText.sliced(mPos, run));
            mPos += run;
            if (mPos >= n)
                break;
        }
        const char32_t c = data[mPos];
        if (c == u'<')
            break;
        if (c == u'&') {
            if (mDecoded.isNull())
                mDecoded = owned(mText.sliced(start, mPos - start));
            if (!reference(&mDecoded))
                return outOfReach();
            mWhitespace = false;
            continue;
        }
        if (!isPlainAt(mPos) || (c == u']' && isAt(mPos, "]]>")))
            return outOfReach();
        if (!isBlank(c))
            mWhitespace = false;
        if (!mDecoded.isNull())
            mDecoded.append(mText.sliced(mPos, 1));
        ++mPos;
    }
    mTextView = mText.sliced(start, mPos - start);
    if (mOpen.empty()) {
        // Outside the root element only blanks may stand, and they make no token.
        if (!mWhitespace)
            return outOfReach();
        return readNext();
    }
    mToken = QXmlStreamReader::Characters;
    return mToken;
}

// A literal in quotes, of the characters public identifiers are made of (addresses are made of
// them too); anything else in a literal is left to the full parser.
template<class Unit> bool BasicPlainXmlReader<Unit>::literal()
{
    if (mPos >= mText.size() || (unit(mPos) != u'"' && unit(mPos) != u'\''))
        return false;
    const char32_t quote = unit(mPos++);
    constexpr std::string_view marks = "'()+,/:=?;!*#@$%";
    while (mPos < mText.size() && unit(mPos) != quote) {
        const char32_t c = unit(mPos);
        if (c >= 0x80 || !(isNameChar(c) || c == u' ' || marks.find(char(c)) != std::string_view::npos))
            return false;
        ++mPos;
    }
    if (mPos >= mText.size())
        return false;
    ++mPos;
    return true;
}

// The document type of exported pages: a name and an external identifier, nothing declared in the
// page itself. Its entities were resolved when the page was cleaned.
template<class Unit> bool BasicPlainXmlReader<Unit>::documentType()
{
    mPos += 9; // "<!DOCTYPE"
    const qsizetype before = mPos;
    skipBlanks();
    View root;
    if (mPos == before || !name(root))
        return false;
    const qsizetype afterName = mPos;
    skipBlanks();
    if (mPos == afterName)
        return false;
    const bool isPublic = isAt(mPos, "PUBLIC");
    if (!isPublic && !isAt(mPos, "SYSTEM"))
        return false;
    mPos += 6;
    const auto blankThenLiteral = [this] {
        const qsizetype start = mPos;
        skipBlanks();
        return mPos != start && literal();
    };
    if (isPublic && !blankThenLiteral())
        return false;
    if (!blankThenLiteral())
        return false;
    skipBlanks();
    if (mPos >= mText.size() || unit(mPos) != u'>')
        return false;
    ++mPos;
    return true;
}

template<class Unit> typename BasicPlainXmlReader<Unit>::TokenType BasicPlainXmlReader<Unit>::readNext()
{
    if (atEnd())
        return mToken;
    if (mToken == QXmlStreamReader::NoToken) {
        for (const std::string_view declaration :
            {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<?xml version=\"1.0\"?>"}) {
            if (isAt(0, declaration)) {
                mPos = qsizetype(declaration.size());
                break;
            }
        }
        mToken = QXmlStreamReader::StartDocument;
        const qsizetype before = mPos;
        skipBlanks();
        if (!isAt(mPos, "<!DOCTYPE"))
            mPos = before;
        else if (!documentType())
            return outOfReach();
        return mToken;
    }
    if (mPendingEnd) {
        mPendingEnd = false;
        mName = mOpen.back();
        mOpen.pop_back();
        mToken = QXmlStreamReader::EndElement;
        return mToken;
    }
    if (mPos >= mText.size()) {
        if (!mRootSeen || !mOpen.empty())
            return outOfReach();
        mToken = QXmlStreamReader::EndDocument;
        return mToken;
    }
    if (unit(mPos) != u'<')
        return characters();
    if (mPos + 1 >= mText.size())
        return outOfReach();
    const char32_t next = unit(mPos + 1);
    if (next == u'/')
        return endTag();
    if (next == u'!' || next == u'?')
        return outOfReach(); // comments, CDATA, document types and instructions
    return startTag();
}

template class BasicPlainXmlReader<char16_t>;
template class BasicPlainXmlReader<char>;
