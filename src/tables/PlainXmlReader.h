// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QXmlStreamReader>

#include <string_view>
#include <type_traits>
#include <vector>

// A quick reader for the plain XML that exported pages are made of: an optional XML declaration,
// one element tree of ASCII-named elements with quoted attributes, and text with the five
// predefined entities, after an optional document type that names an external one only. It gives
// the same tokens as QXmlStreamReader (without namespace processing) for such a page, the
// document type's token aside. Anything else (an internal subset, comment, processing instruction,
// CDATA section, character reference, prefixed or non-ASCII name, a character outside the Basic
// Multilingual Plane, or any error) puts the page out of its reach: it stops, and the page must be
// read by QXmlStreamReader, which also words the error. So it never accepts a page that
// QXmlStreamReader would refuse, and never refuses one itself.
//
// It reads UTF-16 (Unit char16_t) or valid UTF-8 (Unit char), and gives the same tokens for the
// same page in either, in the same encoding as the page.
template<class Unit> class BasicPlainXmlReader final
{
public:
    using TokenType = QXmlStreamReader::TokenType;
    using View = std::conditional_t<std::is_same_v<Unit, char>, QByteArrayView, QStringView>;
    using String = std::conditional_t<std::is_same_v<Unit, char>, QByteArray, QString>;

    explicit BasicPlainXmlReader(View text)
        : mText(text)
    { }

    TokenType readNext();
    TokenType tokenType() const { return mToken; }
    bool atEnd() const { return mToken == QXmlStreamReader::EndDocument || mToken == QXmlStreamReader::Invalid; }
    View qualifiedName() const { return mName; }
    View text() const { return mDecoded.isNull() ? mTextView : View(mDecoded); }
    bool isWhitespace() const { return mWhitespace; }
    View processingInstructionData() const { return {}; }
    // True once the page turned out to need the full parser.
    bool OutOfReach() const { return mToken == QXmlStreamReader::Invalid; }

private:
    char32_t unit(qsizetype at) const;
    // Whether the units from at on are the ASCII text.
    bool isAt(qsizetype at, std::string_view ascii) const;
    // Whether the character that starts at at may stand in text as it is.
    bool isPlainAt(qsizetype at) const;

    TokenType outOfReach();
    TokenType startTag();
    TokenType endTag();
    TokenType characters();
    bool name(View& out);
    bool attributeValue();
    bool literal();
    bool documentType();
    bool reference(String* decoded);
    void skipBlanks();

    View mText;
    qsizetype mPos = 0;
    TokenType mToken = QXmlStreamReader::NoToken;
    View mName;
    View mTextView;
    String mDecoded;
    bool mWhitespace = false;
    bool mRootSeen = false;
    bool mPendingEnd = false;
    std::vector<View> mOpen;
    std::vector<View> mAttributes;
};

using PlainXmlReader = BasicPlainXmlReader<char16_t>;
using PlainXmlReaderUtf8 = BasicPlainXmlReader<char>;

extern template class BasicPlainXmlReader<char16_t>;
extern template class BasicPlainXmlReader<char>;
