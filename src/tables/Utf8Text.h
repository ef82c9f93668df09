// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QByteArrayView>
#include <QString>

// A file's bytes read as they are, where that finds what reading its decoded text would find: for
// the readers that parse UTF-8 without decoding it.
namespace Utf8Text {

// The bytes a file's text is decoded from: the file's without a byte-order mark at the start.
QByteArrayView WithoutMark(QByteArrayView bytes);

// Whether the bytes (without their mark) can be read as they are: valid UTF-8, since other bytes
// are decoded as Latin-1, and without the long s and the Kelvin sign, the only characters that
// fold onto ASCII letters. In such bytes an ASCII letter matches its capital and nothing else when
// letters compare without regard to case.
bool ReadsAsBytes(QByteArrayView bytes);

bool IsAscii(QByteArrayView bytes);

// The text of valid UTF-8 as it stands: a byte-order mark at the start stays a character, as it
// does inside a decoded file.
QString ToText(QByteArrayView utf8);

// Whether a and b are the same but for the case of ASCII letters.
bool EqualsIgnoringAsciiCase(QByteArrayView a, QByteArrayView b);

// Where find stands in text from from on, ASCII letters in any case; or -1. In bytes that read as
// they are, what a case-insensitive search of the text finds.
qsizetype IndexOfIgnoringAsciiCase(QByteArrayView text, QByteArrayView find, qsizetype from = 0);

} // namespace Utf8Text
