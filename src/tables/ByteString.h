// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <cstring>
#include <memory>

// Bytes put together a piece at a time, for a reader that builds cells from many small pieces: an
// append is a copy into the room kept from one use to the next, inline, without the checks a
// shared, implicitly copied QByteArray makes on every call. A copy copies the bytes; a move takes
// the room along.
class ByteString final
{
public:
    ByteString() = default;
    ByteString(ByteString&&) noexcept = default;
    ByteString& operator=(ByteString&&) noexcept = default;
    ByteString(const ByteString& other) { append(other); }
    ByteString& operator=(const ByteString& other)
    {
        if (this != &other) {
            resize(0);
            append(other);
        }
        return *this;
    }
    ByteString& operator=(QByteArrayView bytes)
    {
        resize(0);
        append(bytes);
        return *this;
    }

    qsizetype size() const { return mSize; }
    qsizetype capacity() const { return mCapacity; }
    bool isEmpty() const { return mSize == 0; }
    char* data() { return mData.get(); }
    const char* data() const { return mData.get(); }
    char back() const { return mData[size_t(mSize - 1)]; }
    operator QByteArrayView() const { return QByteArrayView(mData.get(), mSize); }

    void reserve(qsizetype capacity)
    {
        if (capacity > mCapacity)
            grow(capacity);
    }

    // New bytes are left as they are.
    void resize(qsizetype size)
    {
        if (size > mCapacity)
            grow(size);
        mSize = size;
    }

    void append(QByteArrayView bytes)
    {
        if (bytes.isEmpty())
            return;
        const qsizetype at = mSize;
        resize(mSize + bytes.size());
        memcpy(mData.get() + at, bytes.data(), size_t(bytes.size()));
    }

    void swap(ByteString& other) noexcept
    {
        std::swap(mData, other.mData);
        std::swap(mSize, other.mSize);
        std::swap(mCapacity, other.mCapacity);
    }

private:
    void grow(qsizetype size)
    {
        const qsizetype capacity = std::max<qsizetype>({size, 2 * mCapacity, 64});
        std::unique_ptr<char[]> data(new char[size_t(capacity)]);
        if (mSize > 0)
            memcpy(data.get(), mData.get(), size_t(mSize));
        mData = std::move(data);
        mCapacity = capacity;
    }

    std::unique_ptr<char[]> mData;
    qsizetype mSize = 0;
    qsizetype mCapacity = 0;
};
