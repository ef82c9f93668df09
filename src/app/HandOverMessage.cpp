// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "HandOverMessage.h"

#include <QtEndian>

#include <algorithm>

namespace HandOverMessage {

namespace {

// Every message starts with these four bytes; the header is the magic plus the 32-bit path count,
// 8 bytes in all.
constexpr char magic[4] = {'Q', 'R', 'L', '1'};
constexpr qsizetype headerBytes = sizeof magic + 4;

// Writes the value big-endian, so 5 becomes the bytes 00 00 00 05.
void appendLength(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

// Counts as Encode writes: empty paths are skipped, and each other path adds 4 length bytes plus
// its own. Paths of 10 and 20 bytes give 8 + 14 + 24 = 46 bytes.
bool Fits(const QList<QByteArray>& files)
{
    qsizetype paths = 0;
    qsizetype bytes = headerBytes;
    for (const QByteArray& file : files) {
        if (file.isEmpty())
            continue;
        ++paths;
        bytes += 4 + file.size();
    }
    return paths <= MaxPaths && bytes <= MaxBytes;
}

QByteArray Encode(const QList<QByteArray>& files)
{
    QByteArray out(magic, sizeof magic);
    // The count precedes the paths, so the non-empty ones are counted first.
    const auto paths = std::count_if(files.begin(), files.end(), [](const QByteArray& f) { return !f.isEmpty(); });
    appendLength(out, quint32(paths));
    for (const QByteArray& file : files) {
        if (file.isEmpty())
            continue;
        appendLength(out, quint32(file.size()));
        out.append(file);
    }
    return out;
}

// Invalid is final. An empty piece returns the state as it is, and a piece after Complete, or one
// that takes the buffer past MaxBytes, makes the reader Invalid.
Reader::State Reader::Feed(QByteArrayView bytes)
{
    if (bytes.isEmpty() || mState == State::Invalid)
        return mState;
    if (mState == State::Complete || mBuffer.size() + bytes.size() > MaxBytes) {
        mState = State::Invalid;
        mFiles.clear();
        return mState;
    }
    mBuffer.append(bytes);
    mState = parse();
    if (mState == State::Invalid)
        mFiles.clear();
    return mState;
}

// Goes on from where the last call stopped, so that a message arriving in many pieces is still
// read in time linear in its size.
Reader::State Reader::parse()
{
    const qsizetype size = mBuffer.size();
    const char* data = mBuffer.constData();
    // mCount below zero means the header is not yet read. The magic is compared on whatever prefix
    // has arrived, so "QX" is refused after two bytes.
    if (mCount < 0) {
        const qsizetype known = std::min<qsizetype>(size, sizeof magic);
        if (QByteArrayView(data, known) != QByteArrayView(magic, known))
            return State::Invalid;
        if (size < headerBytes)
            return State::NeedMore;
        // Kept in a qint64, so every 32-bit count fits and stays apart from the -1 that marks a
        // missing header.
        mCount = qFromBigEndian<quint32>(data + sizeof magic);
        if (mCount > MaxPaths)
            return State::Invalid;
        mAt = headerBytes;
    }
    // mAt and mSeen survive between calls; an unfinished length or path leaves them as they are,
    // to be read again when more bytes come.
    while (mSeen < mCount) {
        if (size - mAt < 4)
            return State::NeedMore;
        const quint32 length = qFromBigEndian<quint32>(data + mAt);
        // Refusing lengths above MaxBytes first keeps the comparison below within range.
        if (length > quint32(MaxBytes))
            return State::Invalid;
        if (size - mAt - 4 < qsizetype(length))
            return State::NeedMore;
        // A zero-length path is stepped over and counted, but not kept.
        if (length > 0)
            mFiles.append(QByteArray(data + mAt + 4, length));
        mAt += 4 + length;
        ++mSeen;
    }
    // Nothing follows a message.
    if (mAt != size)
        return State::Invalid;
    // The bytes are let go once the message is whole; any later piece makes the reader Invalid.
    mBuffer.clear();
    mAt = 0;
    return State::Complete;
}

bool Decode(const QByteArray& data, QList<QByteArray>& files, bool& complete)
{
    Reader reader;
    const Reader::State state = reader.Feed(data);
    complete = state == Reader::State::Complete;
    // Files are handed out only for a complete message; a partial one yields none.
    files = complete ? reader.TakeFiles() : QList<QByteArray>();
    return state != Reader::State::Invalid;
}

} // namespace HandOverMessage
