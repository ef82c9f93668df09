// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "StringTableHelpers.h"

#include "FoldedKeyTable.h"
#include "ParallelParts.h"
#include "ReleaseNoteHelpers.h"
#include "RowTextIndex.h"
#include "StringHelpers.h"
#include "StringTable.h"
#include "StringTableList.h"
#include "Text.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <deque>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace StringTableHelpers {

QString Item(const StringTable& table, int row, int col)
{
    QString out;
    table.GetItem(out, row, col);
    return out;
}

void CleanWords(QStringList& words)
{
    for (qsizetype i = words.size() - 1; i >= 0; --i) {
        words[i] = Text::Trim(words.at(i));
        if (words.at(i).isEmpty())
            words.removeAt(i);
    }
}

QStringList FilterWords(const QString& text)
{
    const QString quote = QStringLiteral("\"");
    QStringList words;
    // Text::InStr positions are 1-based; from is where the text not yet split begins.
    int from = 1;
    const int length = Text::Len(text);
    for (int at = Text::InStr(text, quote); at > 0; at = Text::InStr(at + 1, text, quote)) {
        // An opening quote right after a "-" that begins a word.
        const bool dashBefore = at >= 2 && text.at(at - 2) == u'-'
            && (at == 2 || text.at(at - 3) == u' ' || text.at(at - 3) == u'\t' || text.at(at - 3) == u'\r'
                || text.at(at - 3) == u'\n');
        if (!dashBefore) {
            // Skip the phrase that this quote opens, so that its closing quote is not taken for an
            // opening one.
            const int close = Text::InStr(at + 1, text, quote);
            if (close == 0)
                break;
            at = close;
            continue;
        }
        if (at - 1 > from)
            words += StringHelpers::Words(Text::Mid(text, from, at - 1 - from), quote);
        const int close = Text::InStr(at + 1, text, quote);
        const int phraseEnd = close > 0 ? close - 1 : length;
        if (phraseEnd >= at + 1)
            words.append(u'-' + Text::Mid(text, at + 1, phraseEnd - at));
        else
            words.append(QStringLiteral("-"));
        if (close == 0)
            return words;
        from = close + 1;
        at = close;
    }
    if (from <= length)
        words += StringHelpers::Words(Text::Mid(text, from), quote);
    return words;
}

bool IsExcludedWord(const QString& word)
{
    return word.size() >= 2 && word.at(0) == u'-'
        && std::any_of(word.begin(), word.end(), [](QChar c) { return c != u'-'; });
}

QStringList PlainWords(const QStringList& words)
{
    QStringList plain;
    for (const QString& word : words) {
        if (!IsExcludedWord(word))
            plain.append(word);
    }
    return plain;
}

namespace {

// The rows of an index that hold the plain words (all or any) and none of the excluded ones.
QList<int> rowsMatching(const RowTextIndex& index, const QStringList& plain, const QStringList& excluded, bool allWords)
{
    const int rows = index.rowCount();
    QList<int> passing;
    if (plain.isEmpty()) {
        passing.reserve(rows);
        for (int i = 0; i < rows; ++i)
            passing.append(i);
    } else {
        passing = index.matchingRows(plain, allWords);
    }
    if (!excluded.isEmpty() && !passing.isEmpty()) {
        const QList<int> holdingExcluded = index.matchingRows(excluded, false);
        std::vector<char> out(size_t(rows), 0);
        for (int r : holdingExcluded)
            out[size_t(r)] = 1;
        passing.removeIf([&out](int r) { return out[size_t(r)] != 0; });
    }
    return passing;
}

} // namespace

QList<int> FilterRows(const StringTable& table, const QStringList& words, bool allWords, const RowTextIndex* index,
    const VersionRange& range, const CancelToken& cancel)
{
    const int rows = table.RowCount();
    QStringList plain;
    QStringList excluded;
    for (const QString& word : words) {
        if (IsExcludedWord(word)) {
            // The rest of the word, clean: '-" x"' excludes 'x'.
            const QString rest = Text::Trim(word.mid(1));
            if (!rest.isEmpty())
                excluded.append(rest);
        } else {
            plain.append(word);
        }
    }
    const std::vector<char> within = range.IsUnbounded() ? std::vector<char>() : range.RowsWithin(table, VersionColumn);
    const auto inRange = [&within](int row) { return within.empty() || within[size_t(row)] != 0; };

    QList<int> passing;
    if (plain.isEmpty() && excluded.isEmpty()) {
        passing.reserve(rows);
        for (int i = 0; i < rows; ++i) {
            if (inRange(i))
                passing.append(i);
        }
        return passing;
    }
    if (index && index->rowCount() == rows) {
        passing = rowsMatching(*index, plain, excluded, allWords);
    } else {
        // Without an index each row is searched where it stands, as the index would search its
        // folded text: an ASCII row as it is, its capitals taken for lower case, any other row
        // folded first. On every core, each taking a stretch of the rows.
        // Read by every core at once: const, since even begin() of a list that isn't may write.
        const auto foldedWords = [](const QStringList& words) {
            std::vector<QByteArray> folded;
            for (const QString& word : words)
                folded.push_back(RowTextIndex::folded(word));
            return folded;
        };
        const std::vector<QByteArray> plainWords = foldedWords(plain);
        const std::vector<QByteArray> excludedWords = foldedWords(excluded);
        const int parts = ParallelParts::PartsFor(rows, 16 * 1024);
        std::vector<QList<int>> found(static_cast<size_t>(parts));
        ParallelParts::Run(parts, [&](int part) {
            QByteArrayView bytes;
            QByteArray folded;
            QString text;
            const int end = int(ParallelParts::Begin(rows, parts, part + 1));
            for (int r = int(ParallelParts::Begin(rows, parts, part)); r < end; ++r) {
                // Whether the row is ASCII is seen as the first word is looked for.
                enum class Kind { Unknown, Ascii, Folded } kind = Kind::Unknown;
                if (!table.RowUtf8(bytes, r)) {
                    table.GetRow(text, r);
                    folded = RowTextIndex::folded(text);
                    bytes = folded;
                    kind = Kind::Folded;
                }
                const auto holds = [&](const QByteArray& word) {
                    if (kind == Kind::Unknown) {
                        const int held = RowTextIndex::HoldsWhenAscii(bytes, word);
                        if (held >= 0) {
                            kind = Kind::Ascii;
                            return held == 1;
                        }
                        folded.resize(0);
                        RowTextIndex::appendFolded(folded, bytes);
                        bytes = folded;
                        kind = Kind::Folded;
                    }
                    return kind == Kind::Ascii ? RowTextIndex::AsciiHolds(bytes, word) : bytes.indexOf(word) >= 0;
                };
                const bool passes = (plainWords.empty()
                                        || (allWords ? std::all_of(plainWords.begin(), plainWords.end(), holds)
                                                     : std::any_of(plainWords.begin(), plainWords.end(), holds)))
                    && std::none_of(excludedWords.begin(), excludedWords.end(), holds);
                if (passes)
                    found[size_t(part)].append(r);
                if ((r & 0xFFF) == 0)
                    cancel.ThrowIfCancelled();
            }
        });
        for (const QList<int>& rowsOfPart : found)
            passing += rowsOfPart;
    }
    if (!range.IsUnbounded())
        passing.removeIf([&inRange](int r) { return !inRange(r); });
    return passing;
}

void Load(StringTableList& list, const std::shared_ptr<const StringTable>& table, QStringList& words, bool allWords,
    const RowTextIndex* index, const VersionRange& range)
{
    CleanWords(words);
    LoadRows(list, table, FilterRows(*table, words, allWords, index, range));
}

void LoadRows(StringTableList& list, const std::shared_ptr<const StringTable>& table, const QList<int>& tableRows)
{
    list.DeleteAllRows();
    list.SetColumnCount(table->ColCount());
    if (table->HasHeader()) {
        const int columns = table->ColCount();
        for (int c = 0; c < columns; ++c)
            list.SetHeading(c, table->Header(c));
    }
    list.AddTableRows(table, tableRows);
}

namespace {

// Which hashes a caller wants: a bit for every value of a hash's lowest bits. A key whose bit is
// clear is none of the wanted ones; a set bit may also be another key's.
class HashSieve
{
public:
    void add(quint64 hash) { mBits[index(hash)] |= bit(hash); }
    bool mayHold(quint64 hash) const { return (mBits[index(hash)] & bit(hash)) != 0; }

private:
    static constexpr int bits = 20;
    static size_t index(quint64 hash) { return size_t((hash >> 6) & ((quint64(1) << (bits - 6)) - 1)); }
    static quint64 bit(quint64 hash) { return quint64(1) << (hash & 63); }
    std::vector<quint64> mBits = std::vector<quint64>(size_t(1) << (bits - 6), 0);
};

// The keeper of a note in a group of rows other than the first group the note was met in, by the
// note's number, the group's product and (for a changelog's rows) release: open addressing.
class GroupKeepers
{
public:
    struct Key
    {
        quint32 note;
        quint32 product;
        quint32 release; // 0 for the vendor's rows
        friend bool operator==(const Key&, const Key&) = default;
    };

    // The keeper's index stored for the key, or a slot for it set to -1 (then added is true).
    int& find(const Key& key, bool& added)
    {
        if ((mCount + 1) * 2 > mSlots.size())
            grow();
        for (size_t i = slotOf(key);; i = (i + 1) & (mSlots.size() - 1)) {
            Slot& slot = mSlots[i];
            if (slot.keeper == Empty) {
                slot = {key, -1};
                ++mCount;
                added = true;
                return slot.keeper;
            }
            if (slot.key == key) {
                added = false;
                return slot.keeper;
            }
        }
    }

private:
    static constexpr int Empty = -2;
    struct Slot
    {
        Key key {};
        int keeper = Empty;
    };
    size_t slotOf(const Key& key) const
    {
        quint64 h = (quint64(key.note) << 32 | key.product) * 0xBF58476D1CE4E5B9ull;
        h = (h ^ (h >> 31) ^ key.release) * 0x94D049BB133111EBull;
        return size_t(h ^ (h >> 32)) & (mSlots.size() - 1);
    }
    void grow()
    {
        std::vector<Slot> old = std::exchange(mSlots, std::vector<Slot>(std::max<size_t>(64, mSlots.size() * 2)));
        for (const Slot& slot : old) {
            if (slot.keeper == Empty)
                continue;
            size_t i = slotOf(slot.key);
            while (mSlots[i].keeper != Empty)
                i = (i + 1) & (mSlots.size() - 1);
            mSlots[i] = slot;
        }
    }
    std::vector<Slot> mSlots;
    size_t mCount = 0;
};

// The product of each row as a number, products that differ only in letter case alike, as runs:
// each run's first row and its product's number, in row order. A table that names no products is
// one run of the empty product.
struct ProductNumbers
{
    std::vector<int> firstRows;
    std::vector<int> numbers;
    int count = 0;
};

ProductNumbers productNumbersOf(const StringTable& table)
{
    ProductNumbers products;
    std::vector<StringTable::Run> runs;
    const int rows = table.RowCount();
    if (rows == 0 || !table.ProductRuns(runs, 0, rows))
        runs.assign(1, {0, {}});
    QHash<QString, int> numberOf;
    QByteArrayView last;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (i > 0 && runs[i].cell == last)
            continue;
        last = runs[i].cell;
        const QString folded = Text::FromUtf8(runs[i].cell).toCaseFolded();
        auto it = numberOf.constFind(folded);
        if (it == numberOf.cend())
            it = numberOf.insert(folded, products.count++);
        if (products.numbers.empty() || products.numbers.back() != *it) {
            products.firstRows.push_back(runs[i].row);
            products.numbers.push_back(*it);
        }
    }
    return products;
}

// Of each group of rows with one key, the row that stays is the first of the earliest version.
// Rows are grouped by their key, and where the table holds notes of several products, or of
// changelogs, by more: a row is compared only with rows of its own product, and a changelog's
// row (IsChronological) only with rows of the same release too, since a changelog lists each
// release's own changes. The keys are shared out between the cores by their hash, so that all the
// rows of one key fall to one core, which walks the table in order, in batches, and decides which
// of its rows stays. The table hands out each batch's keys, their hashes (when it worked them out
// as it read the rows) and versions (as runs, where it keeps them so) in place, so nothing the
// size of the table is built beside it. Removing the others in one pass afterwards gives the same
// table as removing each duplicate the moment it is found.
//
// With a sieve only the keys it may hold are looked at: a row of such a key is marked as it would
// be without the sieve, since every row of its key is looked at too; the other rows are not marked.
std::vector<char> rowsThatStay(
    const StringTable& table, int keyColumn, int versionColumn, const HashSieve* sieve, const CancelToken& cancel)
{
    using ReleaseNoteHelpers::ReleaseOrder;
    const int rows = table.RowCount();
    const int parts = ParallelParts::PartsFor(rows, 64 * 1024);

    // Rows of one key form one group unless the table holds several products or changelogs.
    const ProductNumbers products = productNumbersOf(table);
    std::vector<StringTable::SchemeRun> allSchemes;
    table.VersionSchemeRuns(allSchemes, 0, rows);
    const bool grouped = products.count > 1
        || std::any_of(allSchemes.begin(), allSchemes.end(),
            [](const StringTable::SchemeRun& run) { return IsChronological(run.scheme); });
    allSchemes.clear();

    std::vector<char> keep(size_t(rows), 0);
    ParallelParts::Run(parts, [&](int part) {
        // Cells are read in place when the table keeps its rows as UTF-8, else converted; the
        // converted ones are kept, since the keys and versions met refer to them.
        std::vector<QByteArray> converted;
        const auto column = [&](std::vector<QByteArrayView>& cells, int col, int first, int count) {
            cells.clear();
            if (!table.ColumnUtf8(cells, col, first, count)) {
                for (int i = first; i < first + count; ++i) {
                    converted.push_back(Item(table, i, col).toUtf8());
                    cells.push_back(converted.back());
                }
            }
        };
        // Versions repeat a great deal, most often from one row to the next: each distinct one is
        // put in the release order of its row's scheme once. A changelog's versions that are the
        // same release ('1.0-01', '1.0-1') share one entry, numbered from 1, since its rows are
        // told apart by their release.
        struct Version
        {
            ReleaseOrder order;
            quint32 release; // 0 for a vendor's version
        };
        std::deque<Version> versionsMet;
        std::array<QHash<QByteArrayView, const Version*>, VersionSchemeCount> versionOfText;
        std::array<std::unordered_map<std::u32string_view, const Version*>, VersionSchemeCount> versionOfRelease;
        quint32 releases = 0;
        QByteArrayView lastText;
        VersionScheme lastScheme = VersionScheme::Vendor;
        const Version* lastVersion = nullptr;
        const auto versionOf = [&](QByteArrayView text, VersionScheme scheme) {
            if (!lastVersion || text != lastText || scheme != lastScheme) {
                auto& ofScheme = versionOfText[size_t(scheme)];
                auto it = ofScheme.constFind(text);
                if (it == ofScheme.cend()) {
                    versionsMet.push_back({ReleaseNoteHelpers::ReleaseOrderOf(Text::FromUtf8(text), scheme), 0});
                    const Version* version = &versionsMet.back();
                    if (grouped && IsChronological(scheme)) {
                        const auto [release, added] = versionOfRelease[size_t(scheme)].try_emplace(
                            std::u32string_view(version->order.key), version);
                        if (added)
                            versionsMet.back().release = ++releases;
                        else
                            versionsMet.pop_back();
                        version = release->second;
                    }
                    it = ofScheme.insert(text, version);
                }
                lastText = text;
                lastScheme = scheme;
                lastVersion = *it;
            }
            return lastVersion;
        };

        size_t productRun = 0;

        // Per key and group, the row that stays so far and its version: a later row replaces it
        // only when its version is strictly earlier (in a changelog's group, all are the same
        // release). A key's keeper in the first group it was met in is found by the key's number;
        // in any other group through the key's number, the product and the release.
        FoldedKeyTable distinct {sieve ? 1024 : size_t(rows / parts) + 1};
        struct Keeper
        {
            int row;
            quint32 product;
            const Version* version;
        };
        std::vector<Keeper> keepers;
        std::vector<int> firstKeeper; // per key, when grouped
        GroupKeepers otherKeepers;
        std::vector<QByteArrayView> keys;
        std::vector<QByteArrayView> versions;
        std::vector<StringTable::Run> runs;
        std::vector<StringTable::SchemeRun> schemes;
        std::vector<quint64> hashes;
        std::vector<int> mine;
        std::vector<int> numbers;
        QByteArray scratch;
        constexpr int batch = 4096;
        for (int first = 0; first < rows; first += batch) {
            const int count = std::min(batch, rows - first);
            // The table may have hashed its keys as they came in; then the keys are fetched only
            // for a batch that holds some of this core's (and the sieve's).
            hashes.clear();
            const bool hashed = table.ColumnKeyHashes(hashes, keyColumn, first, count);
            if (!hashed) {
                column(keys, keyColumn, first, count);
                for (const QByteArrayView key : keys)
                    hashes.push_back(FoldedKeyTable::HashOf(key, scratch));
            }
            mine.clear();
            for (int i = 0; i < count; ++i) {
                const quint64 hash = hashes[size_t(i)];
                if (int((hash >> 40) % quint64(parts)) == part && (!sieve || sieve->mayHold(hash)))
                    mine.push_back(i);
            }
            if (mine.empty())
                continue;
            if (hashed)
                column(keys, keyColumn, first, count);
            // The versions, as runs of rows where the table keeps them so, else one per row.
            runs.clear();
            const bool haveRuns = table.ColumnRuns(runs, versionColumn, first, count);
            if (!haveRuns)
                column(versions, versionColumn, first, count);
            schemes.clear();
            table.VersionSchemeRuns(schemes, first, count);
            size_t run = 0;
            size_t schemeRun = 0;
            numbers.clear();
            distinct.insertRows(keys, hashes, mine, numbers);
            for (size_t m = 0; m < mine.size(); ++m) {
                // The keeper of a key met before lies anywhere in the list: fetched some rows ahead.
                if (!grouped && m + 8 < mine.size() && size_t(numbers[m + 8]) < keepers.size())
                    __builtin_prefetch(&keepers[size_t(numbers[m + 8])]);
                const int i = mine[m];
                const int row = first + i;
                const size_t number = size_t(numbers[m]);
                if (haveRuns) {
                    while (run + 1 < runs.size() && runs[run + 1].row <= row)
                        ++run;
                }
                while (schemeRun + 1 < schemes.size() && schemes[schemeRun + 1].row <= row)
                    ++schemeRun;
                const VersionScheme scheme = schemes[schemeRun].scheme;
                const Version* version = versionOf(haveRuns ? runs[run].cell : versions[size_t(i)], scheme);
                Keeper* keeper = nullptr;
                if (!grouped) {
                    if (number == keepers.size()) {
                        keepers.push_back({row, 0, version});
                        keep[size_t(row)] = 1;
                        continue;
                    }
                    keeper = &keepers[number];
                } else {
                    while (productRun + 1 < products.firstRows.size() && products.firstRows[productRun + 1] <= row)
                        ++productRun;
                    const auto product = quint32(products.numbers[productRun]);
                    if (number == firstKeeper.size()) {
                        firstKeeper.push_back(int(keepers.size()));
                        keepers.push_back({row, product, version});
                        keep[size_t(row)] = 1;
                        continue;
                    }
                    keeper = &keepers[size_t(firstKeeper[number])];
                    // The group of a vendor's note is its product; of a changelog's note, its
                    // product's release too.
                    if (keeper->product != product || keeper->version->release != version->release) {
                        bool added = false;
                        int& other = otherKeepers.find({quint32(number), product, version->release}, added);
                        if (added) {
                            other = int(keepers.size());
                            keepers.push_back({row, product, version});
                            keep[size_t(row)] = 1;
                            continue;
                        }
                        keeper = &keepers[size_t(other)];
                    }
                }
                if (version != keeper->version && version->order < keeper->version->order) {
                    keep[size_t(keeper->row)] = 0;
                    keep[size_t(row)] = 1;
                    keeper->row = row;
                    keeper->version = version;
                }
            }
            cancel.ThrowIfCancelled();
        }
    });
    return keep;
}

} // namespace

void DedupeOnColumn(StringTable& table, int keyColumn, int versionColumn, const CancelToken& cancel)
{
    const int rows = table.RowCount();
    if (rows <= 1)
        return;
    const std::vector<char> keep = rowsThatStay(table, keyColumn, versionColumn, nullptr, cancel);
    QList<int> removed;
    for (int i = 0; i < rows; ++i) {
        if (!keep[size_t(i)])
            removed.append(i);
    }
    if (!removed.isEmpty())
        table.RemoveRows(removed);
}

QList<int> RowsThatStay(
    const StringTable& table, const QList<int>& rows, int keyColumn, int versionColumn, const CancelToken& cancel)
{
    if (rows.isEmpty())
        return rows;
    // A sieve pays while it holds few of the keys; for many rows every key is looked at.
    std::optional<HashSieve> sieve;
    if (rows.size() <= table.RowCount() / 8) {
        sieve.emplace();
        std::vector<QByteArrayView> key;
        std::vector<quint64> hash;
        QByteArray scratch;
        for (const int row : rows) {
            hash.clear();
            if (!table.ColumnKeyHashes(hash, keyColumn, row, 1)) {
                // Hashed as the walk hashes it: the cell in place, else converted.
                key.clear();
                QByteArray converted;
                if (!table.ColumnUtf8(key, keyColumn, row, 1)) {
                    converted = Item(table, row, keyColumn).toUtf8();
                    key.assign(1, converted);
                }
                hash.push_back(FoldedKeyTable::HashOf(key.front(), scratch));
            }
            sieve->add(hash.front());
        }
    }
    const std::vector<char> keep = rowsThatStay(table, keyColumn, versionColumn, sieve ? &*sieve : nullptr, cancel);
    QList<int> staying;
    for (const int row : rows) {
        if (keep[size_t(row)])
            staying.append(row);
    }
    return staying;
}

void SortRows(const StringTable& table, QList<int>& rows, int column, bool releaseOrder, Qt::SortOrder order,
    const CancelToken& cancel)
{
    if (rows.size() < 2 || column < 0 || column >= table.ColCount())
        return;
    // Each row gets a rank once: its version's place in release order, or its folded text's place
    // among the texts; the rows are then ordered by rank, a stable counting sort.
    std::vector<int> rankOfRow(size_t(rows.size()));
    QString cell;
    if (releaseOrder) {
        // Each version read by its row's scheme, each distinct one put in order once.
        std::array<QHash<QString, int>, VersionSchemeCount> numbers;
        std::vector<ReleaseNoteHelpers::ReleaseOrder> distinct;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            table.GetItem(cell, rows.at(i), column);
            const VersionScheme scheme = table.RowVersionScheme(rows.at(i));
            auto& ofScheme = numbers[size_t(scheme)];
            auto it = ofScheme.constFind(cell);
            if (it == ofScheme.cend()) {
                it = ofScheme.insert(cell, int(distinct.size()));
                distinct.push_back(ReleaseNoteHelpers::ReleaseOrderOf(cell, scheme));
            }
            rankOfRow[size_t(i)] = *it;
            if ((i & 0xFFF) == 0)
                cancel.ThrowIfCancelled();
        }
        const std::vector<int> ranks = VersionOrder::Ranks(distinct);
        for (int& rank : rankOfRow)
            rank = ranks[size_t(rank)];
    } else {
        std::vector<QString> folded(size_t(rows.size()));
        for (qsizetype i = 0; i < rows.size(); ++i) {
            table.GetItem(cell, rows.at(i), column);
            folded[size_t(i)] = cell.replace(u'\n', u' ').toCaseFolded();
            if ((i & 0xFFF) == 0)
                cancel.ThrowIfCancelled();
        }
        std::vector<int> byText(folded.size());
        std::iota(byText.begin(), byText.end(), 0);
        std::stable_sort(
            byText.begin(), byText.end(), [&folded](int a, int b) { return folded[size_t(a)] < folded[size_t(b)]; });
        cancel.ThrowIfCancelled();
        int rank = -1;
        for (size_t k = 0; k < byText.size(); ++k) {
            if (k == 0 || folded[size_t(byText[k])] != folded[size_t(byText[k - 1])])
                ++rank;
            rankOfRow[size_t(byText[k])] = rank;
        }
    }
    const int ranks = rankOfRow.empty() ? 0 : *std::max_element(rankOfRow.begin(), rankOfRow.end()) + 1;
    std::vector<int> start(size_t(ranks) + 1, 0);
    const auto slot = [&](int rank) { return order == Qt::AscendingOrder ? rank : ranks - 1 - rank; };
    for (int rank : rankOfRow)
        ++start[size_t(slot(rank)) + 1];
    for (size_t r = 1; r < start.size(); ++r)
        start[r] += start[r - 1];
    QList<int> sorted(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        sorted[start[size_t(slot(rankOfRow[size_t(i)]))]++] = rows.at(i);
    rows = std::move(sorted);
}

} // namespace StringTableHelpers
