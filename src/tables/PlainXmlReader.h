// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QString>
#include <QStringView>
#include <QXmlStreamReader>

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
class PlainXmlReader final
{
public:
    using TokenType = QXmlStreamReader::TokenType;

    explicit PlainXmlReader(QStringView text)
        : mText(text)
    { }

    TokenType readNext();
    TokenType tokenType() const { return mToken; }
    bool atEnd() const { return mToken == QXmlStreamReader::EndDocument || mToken == QXmlStreamReader::Invalid; }
    QStringView qualifiedName() const { return mName; }
    QStringView text() const { return mDecoded.isNull() ? mTextView : QStringView(mDecoded); }
    bool isWhitespace() const { return mWhitespace; }
    QStringView processingInstructionData() const { return {}; }
    // True once the page turned out to need the full parser.
    bool OutOfReach() const { return mToken == QXmlStreamReader::Invalid; }

private:
    TokenType outOfReach();
    TokenType startTag();
    TokenType endTag();
    TokenType characters();
    bool name(QStringView& out);
    bool attributeValue();
    bool literal();
    bool documentType();
    bool reference(QString* decoded);
    void skipBlanks();

    QStringView mText;
    qsizetype mPos = 0;
    TokenType mToken = QXmlStreamReader::NoToken;
    QStringView mName;
    QStringView mTextView;
    QString mDecoded;
    bool mWhitespace = false;
    bool mRootSeen = false;
    bool mPendingEnd = false;
    std::vector<QStringView> mOpen;
    std::vector<QStringView> mAttributes;
};
