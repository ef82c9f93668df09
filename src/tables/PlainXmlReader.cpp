// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "PlainXmlReader.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool isNameStart(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool isNameChar(char16_t c)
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
// three that may begin markup, a reference or the end of a CDATA section.
bool isQuiet(char16_t c)
{
    return c >= 0x20 && c < 0xD800 && c != u'<' && c != u'&' && c != u']';
}

// How many characters from p on are quiet; text is mostly runs of them. Eight at a time where the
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

} // namespace

PlainXmlReader::TokenType PlainXmlReader::outOfReach()
{
    mToken = QXmlStreamReader::Invalid;
    return mToken;
}

void PlainXmlReader::skipBlanks()
{
    while (mPos < mText.size() && isBlank(mText[mPos].unicode()))
        ++mPos;
}

bool PlainXmlReader::name(QStringView& out)
{
    const qsizetype start = mPos;
    if (mPos >= mText.size() || !isNameStart(mText[mPos].unicode()))
        return false;
    while (mPos < mText.size() && isNameChar(mText[mPos].unicode()))
        ++mPos;
    out = mText.sliced(start, mPos - start);
    // Names that begin with "xml" are reserved; what a parser makes of them is left to it.
    return !out.startsWith(u"xml", Qt::CaseInsensitive);
}

// One of the five predefined entities at mPos ("&" included), appended to decoded when given.
bool PlainXmlReader::reference(QString* decoded)
{
    static constexpr struct
    {
        const char16_t* name;
        char16_t character;
    } predefined[] = {{u"&amp;", u'&'}, {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&quot;", u'"'}, {u"&apos;", u'\''}};
    const QStringView rest = mText.sliced(mPos);
    for (const auto& entity : predefined) {
        if (rest.startsWith(QStringView(entity.name))) {
            if (decoded)
                decoded->append(QChar(entity.character));
            mPos += QStringView(entity.name).size();
            return true;
        }
    }
    return false;
}

bool PlainXmlReader::attributeValue()
{
    if (mPos >= mText.size() || (mText[mPos] != u'"' && mText[mPos] != u'\''))
        return false;
    const QChar quote = mText[mPos++];
    while (mPos < mText.size() && mText[mPos] != quote) {
        const char16_t c = mText[mPos].unicode();
        if (c == u'<' || !isPlainChar(c) || c == u'\t' || c == u'\n')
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

PlainXmlReader::TokenType PlainXmlReader::startTag()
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
        if (mText[mPos] == u'>') {
            ++mPos;
            break;
        }
        if (mText.sliced(mPos).startsWith(u"/>")) {
            mPos += 2;
            mPendingEnd = true;
            break;
        }
        if (mPos == before)
            return outOfReach(); // attributes are set apart by blanks
        QStringView attribute;
        const qsizetype nameStart = mPos;
        if (!name(attribute)) {
            // "xmlns" is the one reserved name pages use; without namespace processing it is an
            // attribute like any other.
            mPos = nameStart;
            if (!mText.sliced(mPos).startsWith(u"xmlns"))
                return outOfReach();
            mPos += 5;
            if (mPos < mText.size() && isNameChar(mText[mPos].unicode()))
                return outOfReach();
            attribute = mText.sliced(nameStart, 5);
        }
        if (std::find(mAttributes.begin(), mAttributes.end(), attribute) != mAttributes.end())
            return outOfReach();
        mAttributes.push_back(attribute);
        skipBlanks();
        if (mPos >= mText.size() || mText[mPos] != u'=')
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

PlainXmlReader::TokenType PlainXmlReader::endTag()
{
    mPos += 2; // "</"
    if (!name(mName) || mOpen.empty() || mOpen.back() != mName)
        return outOfReach();
    skipBlanks();
    if (mPos >= mText.size() || mText[mPos] != u'>')
        return outOfReach();
    ++mPos;
    mOpen.pop_back();
    mToken = QXmlStreamReader::EndElement;
    return mToken;
}

PlainXmlReader::TokenType PlainXmlReader::characters()
{
    const qsizetype start = mPos;
    mDecoded = QString();
    mWhitespace = true;
    const qsizetype n = mText.size();
    const char16_t* data = mText.utf16();
    while (mPos < n) {
        if (const qsizetype run = quietRun(data + mPos, n - mPos)) {
            if (mWhitespace)
                mWhitespace = std::all_of(data + mPos, data + mPos + run, [](char16_t c) { return c == u' '; });
            if (!mDecoded.isNull())
                mDecoded.append(QStringView(data + mPos, run));
            mPos += run;
            if (mPos >= n)
                break;
        }
        const char16_t c = data[mPos];
        if (c == u'<')
            break;
        if (c == u'&') {
            if (mDecoded.isNull())
                mDecoded = mText.sliced(start, mPos - start).toString();
            if (!reference(&mDecoded))
                return outOfReach();
            mWhitespace = false;
            continue;
        }
        if (!isPlainChar(c) || (c == u']' && mText.sliced(mPos).startsWith(u"]]>")))
            return outOfReach();
        if (!isBlank(c))
            mWhitespace = false;
        if (!mDecoded.isNull())
            mDecoded.append(QChar(c));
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
bool PlainXmlReader::literal()
{
    if (mPos >= mText.size() || (mText[mPos] != u'"' && mText[mPos] != u'\''))
        return false;
    const QChar quote = mText[mPos++];
    while (mPos < mText.size() && mText[mPos] != quote) {
        const char16_t c = mText[mPos].unicode();
        if (c >= 0x80 || !(isNameChar(c) || c == u' ' || QStringView(u"'()+,/:=?;!*#@$%").contains(QChar(c))))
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
bool PlainXmlReader::documentType()
{
    mPos += 9; // "<!DOCTYPE"
    const qsizetype before = mPos;
    skipBlanks();
    QStringView root;
    if (mPos == before || !name(root))
        return false;
    const qsizetype afterName = mPos;
    skipBlanks();
    if (mPos == afterName)
        return false;
    const QStringView rest = mText.sliced(mPos);
    const bool isPublic = rest.startsWith(u"PUBLIC");
    if (!isPublic && !rest.startsWith(u"SYSTEM"))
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
    if (mPos >= mText.size() || mText[mPos] != u'>')
        return false;
    ++mPos;
    return true;
}

PlainXmlReader::TokenType PlainXmlReader::readNext()
{
    if (atEnd())
        return mToken;
    if (mToken == QXmlStreamReader::NoToken) {
        for (const QStringView declaration :
            {QStringView(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), QStringView(u"<?xml version=\"1.0\"?>")}) {
            if (mText.startsWith(declaration)) {
                mPos = declaration.size();
                break;
            }
        }
        mToken = QXmlStreamReader::StartDocument;
        const qsizetype before = mPos;
        skipBlanks();
        if (!mText.sliced(mPos).startsWith(u"<!DOCTYPE"))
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
    if (mText[mPos] != u'<')
        return characters();
    if (mPos + 1 >= mText.size())
        return outOfReach();
    const QChar next = mText[mPos + 1];
    if (next == u'/')
        return endTag();
    if (next == u'!' || next == u'?')
        return outOfReach(); // comments, CDATA, document types and instructions
    return startTag();
}
