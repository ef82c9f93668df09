// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "PreferenceKeys.h"

#include "HelpWindow.h"
#include "PreferencesWindow.h"
#include "ReleaseNoteList.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>
#include <vector>

namespace PreferenceKeys {

namespace {

// Only the letters A to Z are lowered; every other byte, non-ASCII ones included, passes
// unchanged, so matching never depends on the locale.
char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Each byte is lowered before it is mixed in (xor, then a wrapping 32-bit multiply), so
// "ShowInput" and "showinput" hash alike and find the stored lower-case key.
quint32 hashOf(QByteArrayView key)
{
    quint32 hash = 2166136261u;
    for (const char c : key)
        hash = (hash ^ quint8(lower(c))) * 16777619u;
    return hash;
}

// The keys in small letters with their types, and an open-addressed hash of them that a lookup
// searches without allocating: the file may hold a million lines, each looked up here first.
struct KeyTable
{
    static constexpr quint32 Slots = 512;
    std::vector<std::pair<QByteArray, Type>> keys;
    // Each slot holds an index into keys, or -1 once makeTable has filled it.
    std::array<int, Slots> slots {};
    // The longest stored key, so IndexOf turns down longer input before hashing it.
    qsizetype longest = 0;
};

KeyTable makeTable()
{
    KeyTable table;
    auto& keys = table.keys;
    const auto add = [&keys](const QString& key, Type type) { keys.emplace_back(key.toLatin1().toLower(), type); };
    for (const char* key :
        {"InputFiles", "FilterText", "Product", "VersionSince", "VersionUntil", "PartialPathMatch", "FeedbackUrl"})
        add(QString::fromLatin1(key), Type::Text);
    for (const char* key : {"InputNubTop", "OutputNubLeft", "textSize", "rowHeight"})
        add(QString::fromLatin1(key), Type::Integer);
    for (const char* key : {"ShowInput", "NoFilter", "AllWords", "ShowDupes", "liveFilter", "showInputItemPaths",
             "foundTextInColor", "foundTextInBold", "customTextSize", "customRowHeight", "showFullNote"})
        add(QString::fromLatin1(key), Type::Boolean);
    add(QStringLiteral("foundTextColor"), Type::Colour);
    for (const QString& window : WindowNames()) {
        for (const char* edge : {"Left", "Top", "Width", "Height"})
            add(window + QString::fromLatin1(edge), Type::Integer);
    }
    for (const QString& heading : ColumnHeadings())
        add(QStringLiteral("Show") + heading, Type::Boolean);

    // The table stays under a quarter full: with 100 keys, 400 < 512 holds. Short probe runs
    // follow, and a free slot always remains to end a search.
    Q_ASSERT(keys.size() * 4 < KeyTable::Slots);
    table.slots.fill(-1);
    for (size_t index = 0; index < keys.size(); ++index) {
        quint32 slot = hashOf(keys[index].first) % KeyTable::Slots;
        // Linear probing: a taken slot passes the key on to the next one, wrapping from 511 to 0.
        // IndexOf later walks this same sequence.
        while (table.slots[slot] >= 0)
            slot = (slot + 1) % KeyTable::Slots;
        table.slots[slot] = int(index);
        table.longest = std::max(table.longest, keys[index].first.size());
    }
    return table;
}

const KeyTable& table()
{
    // Built once, on first use; a function-local static is initialised under the language's
    // thread-safe guarantee.
    static const KeyTable keys = makeTable();
    return keys;
}

bool equalIgnoringCase(QByteArrayView key, const QByteArray& lowerKey)
{
    // Unequal lengths fail at once, without comparing any bytes.
    if (key.size() != lowerKey.size())
        return false;
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (lower(key[i]) != lowerKey[i])
            return false;
    }
    return true;
}

bool isAscii(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 128; });
}

bool isInteger(QByteArrayView text)
{
    // "-" alone leaves no digits and fails. "9999999999" fits in qint64 but fails the int range
    // check, while "-2147483648" passes.
    const bool negative = text.startsWith('-');
    const QByteArrayView digits = negative ? text.sliced(1) : text;
    // Ten digits hold every 32-bit number; the range is checked below.
    if (digits.isEmpty() || digits.size() > 10)
        return false;
    qint64 value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (negative)
        value = -value;
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

QStringList WindowNames()
{
    return {QStringLiteral("MainWindow"), PreferencesWindow::WindowName, HelpWindow::PositionName};
}

QStringList ColumnHeadings()
{
    // With notes of several products the list shows their product in a column of its own.
    return ReleaseNoteList::HeaderText.split(u',') << QStringLiteral("Product");
}

int Count()
{
    return int(table().keys.size());
}

Type TypeAt(int index)
{
    return table().keys.at(size_t(index)).second;
}

int IndexOf(QByteArrayView key)
{
    const KeyTable& keys = table();
    // An empty key, or one longer than any stored key, returns -1 without hashing.
    if (key.isEmpty() || key.size() > keys.longest)
        return -1;
    // The search stops at the first empty slot, where insertion would have placed the key had it
    // been there, or at a match.
    for (quint32 slot = hashOf(key) % KeyTable::Slots; keys.slots[slot] >= 0; slot = (slot + 1) % KeyTable::Slots) {
        const int index = keys.slots[slot];
        if (equalIgnoringCase(key, keys.keys[size_t(index)].first))
            return index;
    }
    return -1;
}

std::optional<Type> TypeOf(QByteArrayView key)
{
    const int index = IndexOf(key);
    if (index < 0)
        return std::nullopt;
    return TypeAt(index);
}

std::optional<Type> TypeOf(const QString& key)
{
    // A non-ASCII key can match no stored key. It is turned down before toLatin1, which would map
    // such characters to other bytes.
    if (!isAscii(key))
        return std::nullopt;
    return TypeOf(QByteArrayView(key.toLatin1()));
}

bool IsValue(Type type, QByteArrayView text)
{
    switch (type) {
    case Type::Text:
        return true;
    case Type::Integer:
        return isInteger(text);
    case Type::Boolean:
        // Either word is accepted in any case: "TRUE" and "False" both pass.
        return text.compare("true", Qt::CaseInsensitive) == 0 || text.compare("false", Qt::CaseInsensitive) == 0;
    case Type::Colour:
        // Exactly six hex digits with no prefix: "1A2b3C" passes, while "#1A2B3C" fails on its
        // length.
        return text.size() == 6 && std::all_of(text.begin(), text.end(), isHexDigit);
    }
    // Reached only for a value outside the enumerators, since each listed case returns.
    return false;
}

bool IsValue(Type type, const QString& text)
{
    // Text accepts any value, non-ASCII included, before the ASCII check that the other types
    // need.
    if (type == Type::Text)
        return true;
    return isAscii(text) && IsValue(type, QByteArrayView(text.toLatin1()));
}

bool IsKnownEntry(const QString& key, const QString& value)
{
    // Known means the key matches some stored key regardless of case and the value suits that
    // key's type.
    const std::optional<Type> type = TypeOf(key);
    return type && IsValue(*type, value);
}

} // namespace PreferenceKeys
