// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// The message by which a second start hands its files to the running instance: a magic word, the
// number of paths (32 bits, big-endian), then each path as its length (32 bits, big-endian) and its
// bytes. Paths travel as raw bytes, so a path holding a line feed, or bytes that are not UTF-8,
// arrives whole.
namespace HandOverMessage {

// What one message may hold. A command line holds far less; more is refused on both ends, so that
// no message can keep the window busy for long or take much memory.
constexpr qsizetype MaxBytes = 16 << 20;
constexpr qsizetype MaxPaths = 100000;

// False when the files don't fit in one message.
bool Fits(const QList<QByteArray>& files);
// The message of the files, empty paths left out. Call it only for files that fit.
QByteArray Encode(const QList<QByteArray>& files);

// Reads a message as its bytes arrive, each byte looked at once. Empty paths are dropped.
class Reader
{
public:
    enum class State {
        NeedMore,
        Complete,
        // Not a message of ours, too large, or bytes after its end; nothing more is taken.
        Invalid,
    };

    State Feed(QByteArrayView bytes);
    State Current() const { return mState; }
    // The paths of a complete message.
    QList<QByteArray> TakeFiles() { return std::move(mFiles); }

private:
    State parse();

    State mState = State::NeedMore;
    QByteArray mBuffer;
    qsizetype mAt = 0;
    qint64 mCount = -1;
    qint64 mSeen = 0;
    QList<QByteArray> mFiles;
};

// Decodes a whole message. complete is false while bytes are missing; the result is false for a
// message that can never be valid.
bool Decode(const QByteArray& data, QList<QByteArray>& files, bool& complete);

} // namespace HandOverMessage
