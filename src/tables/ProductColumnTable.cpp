// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ProductColumnTable.h"

#include "GzipFile.h"
#include "Text.h"
#include "VersionRange.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

const QString ProductColumnTable::Heading = QStringLiteral("Product");

ProductColumnTable::ProductColumnTable(std::shared_ptr<const StringTable> inner)
    : mInner(std::move(inner))
{ }

// Column 0 is the product, so column c here is the inner table's column c - 1, and the count is
// one more than the inner one.
int ProductColumnTable::ColCount() const
{
    return mInner->ColCount() + 1;
}

int ProductColumnTable::RowCount() const
{
    return mInner->RowCount();
}

bool ProductColumnTable::HasHeader() const
{
    return true;
}

QString ProductColumnTable::Header(int col) const
{
    return col == 0 ? Heading : mInner->Header(col - 1);
}

void ProductColumnTable::GetItem(QString& out, int row, int col) const
{
    // Column 0 comes from the inner table's Product, and every other column is read one place to
    // the left in the inner table.
    if (col == 0)
        out = mInner->Product(row);
    else
        mInner->GetItem(out, row, col - 1);
}

void ProductColumnTable::GetRow(QString& out, int row) const
{
    // The inner row is read into out first; the next line then puts the product and a delimiter in
    // front of it.
    mInner->GetRow(out, row);
    out = mInner->Product(row) + ColDelim() + out;
}

QString ProductColumnTable::RowSummary(int row) const
{
    return mInner->Product(row) + u' ' + mInner->RowSummary(row);
}

QString ProductColumnTable::FeedbackUrl(int row, const QString& id) const
{
    return mInner->FeedbackUrl(row, id);
}

QString ProductColumnTable::Product(int row) const
{
    return mInner->Product(row);
}

// Runs pass through unchanged, because this table's rows have the same numbers as the inner
// table's.
bool ProductColumnTable::ProductRuns(std::vector<Run>& out, int first, int count) const
{
    return mInner->ProductRuns(out, first, count);
}

namespace Products {

QStringList Of(const StringTable& table)
{
    std::vector<StringTable::Run> runs;
    const int rows = table.RowCount();
    // An empty table gives no products without asking for runs, and a table that can't give runs
    // gives none either.
    if (rows == 0)
        return {};
    if (!table.ProductRuns(runs, 0, rows))
        return {};
    QHash<QString, QString> byFolded;
    QByteArrayView last;
    bool first = true;
    for (const StringTable::Run& run : runs) {
        // Runs next to each other that name the same cell are looked at once. The first flag makes
        // the first run count even when its cell compares equal to the still-empty last.
        if (!first && run.cell == last)
            continue;
        first = false;
        last = run.cell;
        // Rows that name no product don't make one of their own.
        if (run.cell.isEmpty())
            continue;
        const QString name = QString::fromUtf8(run.cell);
        const QString folded = name.toCaseFolded();
        // The hash is keyed by the folded name, so the first spelling met is the one kept.
        if (!byFolded.contains(folded))
            byFolded.insert(folded, name);
    }
    QStringList products = byFolded.values();
    // The order of QHash values is unspecified, so ties left by the comparison without regard to
    // case are broken by code units. This makes the result the same on every run.
    std::sort(products.begin(), products.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return products;
}

namespace {

// A word of a title without the punctuation around it ('(LTS)', '-', 'ChangeLog:').
QStringView core(QStringView word)
{
    // Punctuation is anything but letters, digits, '+', '#' and '@', so 'C++', 'C#' and '@scope'
    // keep their signs. Only the ends are trimmed, so 'Node.js' stays whole.
    const auto punctuation = [](QChar c) { return !c.isLetterOrNumber() && c != u'+' && c != u'#' && c != u'@'; };
    while (!word.isEmpty() && punctuation(word.front()))
        word = word.sliced(1);
    while (!word.isEmpty() && punctuation(word.back()))
        word.chop(1);
    return word;
}

// A release number as a title writes it: '14', 'v0.10', '2.x', '3.0.0-rc1'.
bool isVersionNumber(QStringView word)
{
    if (!word.isEmpty() && (word.front() == u'v' || word.front() == u'V'))
        word = word.sliced(1);
    // After an optional 'v', the word must start with a digit and hold only digits, '.', 'x', 'X',
    // '-' and '*'. For example, 'v0.10' and '2.x' pass, while 'x86' and 'v' alone fail.
    if (word.isEmpty() || !word.front().isDigit())
        return false;
    return std::all_of(word.begin(), word.end(),
        [](QChar c) { return c.isDigit() || c == u'.' || c == u'x' || c == u'X' || c == u'-' || c == u'*'; });
}

// The words that only say what kind of text follows, as runs of words, folded; and the little
// words that join them to a name ('for', 'of').
const QList<QStringList>& genericPhrases()
{
    // The list is built once, on first use. Each phrase is split on blanks so that multi-word
    // phrases match runs of folded words, and it is lowercase so it can be compared with
    // case-folded words.
    static const QList<QStringList> phrases = [] {
        QList<QStringList> list;
        for (const char* phrase : {"table of contents", "change log", "release notes", "release history",
                 "version history", "revision history", "change history", "what's new", "what’s new", "whats new",
                 "recent changes", "changelog", "changelogs", "changes", "history", "news", "notes", "archive",
                 "releases", "updates", "releasenotes", "release-notes", "log"})
            list.append(QString::fromUtf8(phrase).split(u' '));
        return list;
    }();
    return phrases;
}

bool isJoiningWord(const QString& folded)
{
    static const QStringList words {
        u"for"_qs, u"of"_qs, u"in"_qs, u"to"_qs, u"the"_qs, u"since"_qs, u"all"_qs, u"and"_qs, u"from"_qs};
    return words.contains(folded);
}

// How many words at the start (or the end) of the words a generic phrase takes; 0 for none.
qsizetype genericAt(const QStringList& folded, bool atStart)
{
    // The first phrase in list order that matches wins, so the order matters. Take the folded
    // words [x, change, log] at the end: "change log" comes before "log", so 2 words are taken,
    // not 1, which would leave 'change'.
    for (const QStringList& phrase : genericPhrases()) {
        const qsizetype n = phrase.size();
        if (n > folded.size())
            continue;
        // The check above keeps n within the words, so folded.end() - n is valid here.
        const auto from = atStart ? folded.begin() : folded.end() - n;
        if (std::equal(phrase.begin(), phrase.end(), from))
            return n;
    }
    return 0;
}

} // namespace

QString FromTitle(const QString& title)
{
    QStringList words;
    QStringList folded;
    // For example, 'Node.js 14 ChangeLog' gives words [Node.js, ChangeLog]. '14' is dropped as a
    // version number.
    for (const QString& word : title.simplified().split(u' ', Qt::SkipEmptyParts)) {
        const QStringView c = core(word);
        if (c.isEmpty() || isVersionNumber(c))
            continue;
        words.append(c.toString());
        folded.append(c.toString().toCaseFolded());
    }
    // The generic words and the little words beside them go from both ends, as long as any is left.
    const auto drop = [&](qsizetype n, bool atStart) {
        for (qsizetype i = 0; i < n; ++i) {
            if (atStart) {
                words.removeFirst();
                folded.removeFirst();
            } else {
                words.removeLast();
                folded.removeLast();
            }
        }
    };
    // Passes repeat until one drops nothing. For 'Node.js ChangeLog Archive', the first pass drops
    // 'Archive' from the end, the second drops 'ChangeLog', and the third stops, leaving
    // 'Node.js'. For 'Changelog for pyenv', the passes drop 'Changelog', then the joining word
    // 'for'.
    for (bool dropped = true; dropped && !words.isEmpty();) {
        dropped = false;
        for (const bool atStart : {true, false}) {
            // The start side may have emptied the list, and folded.first() or last() must not be
            // called on an empty list.
            if (words.isEmpty())
                break;
            qsizetype n = genericAt(folded, atStart);
            if (n == 0 && isJoiningWord(atStart ? folded.first() : folded.last()))
                n = 1;
            drop(n, atStart);
            dropped = dropped || n > 0;
        }
    }
    // More than four words, or more than 40 characters, is taken as a sentence rather than a name.
    // A name with no letter also gives nothing.
    if (words.isEmpty() || words.size() > 4)
        return {};
    const QString name = words.join(u' ');
    if (name.size() > 40 || std::none_of(name.begin(), name.end(), [](QChar c) { return c.isLetter(); }))
        return {};
    return name;
}

QString FromLinks(QStringView text)
{
    static const QStringList hosts {u"github.com/"_qs, u"gitlab.com/"_qs, u"codeberg.org/"_qs, u"bitbucket.org/"_qs};
    // First parts of an address on a code host that are no owner of a repository.
    static const QStringList notOwners {u"orgs"_qs, u"sponsors"_qs, u"settings"_qs, u"features"_qs, u"marketplace"_qs,
        u"apps"_qs, u"topics"_qs, u"collections"_qs, u"users"_qs, u"notifications"_qs, u"login"_qs, u"about"_qs,
        u"pricing"_qs, u"site"_qs, u"security"_qs, u"advisories"_qs, u"explore"_qs, u"search"_qs, u"groups"_qs,
        u"help"_qs};
    // A part is a run of ASCII letters, digits, '-', '_' and '.' from the given place; it ends at
    // the first other unit or at the end of the text.
    const auto partAt = [&text](qsizetype from) {
        qsizetype to = from;
        while (to < text.size()
            && (text[to].isLetterOrNumber() || text[to] == u'-' || text[to] == u'_' || text[to] == u'.')
            && text[to].unicode() < 0x80)
            ++to;
        return text.sliced(from, to - from);
    };
    struct Count
    {
        QString name;
        int links = 0;
        int order = 0;
    };
    QHash<QString, Count> repositories;
    int links = 0;
    // Each '://' is tried in turn, and the search resumes just past it.
    for (qsizetype at = text.indexOf(u"://"); at >= 0; at = text.indexOf(u"://", at + 3)) {
        qsizetype i = at + 3;
        if (text.sliced(i).startsWith(u"www.", Qt::CaseInsensitive))
            i += 4;
        const auto host = std::find_if(hosts.begin(), hosts.end(),
            [&](const QString& h) { return text.sliced(i).startsWith(h, Qt::CaseInsensitive); });
        if (host == hosts.end())
            continue;
        i += host->size();
        const QStringView owner = partAt(i);
        i += owner.size();
        // The owner must be followed by '/', and it must not be one of the site's own sections
        // such as 'orgs' or 'settings'.
        if (owner.isEmpty() || i >= text.size() || text[i] != u'/' || notOwners.contains(owner, Qt::CaseInsensitive))
            continue;
        QStringView repository = partAt(i + 1);
        if (repository.endsWith(u".git", Qt::CaseInsensitive))
            repository.chop(4);
        // Names as code hosts allow them: of at most a hundred characters.
        if (repository.isEmpty() || repository == u"." || repository == u".." || repository.size() > 100
            || owner.size() > 100)
            continue;
        ++links;
        // The key is owner/repository folded, so links differing only in case count together. The
        // name shown is the repository part as the first link spelled it.
        Count& count = repositories[QString(owner.toString() + u'/' + repository.toString()).toCaseFolded()];
        if (count.links++ == 0) {
            count.name = repository.toString();
            // Size is taken after operator[] inserted the entry, so the first repository met gets
            // order 1. The lower order wins ties.
            count.order = int(repositories.size());
        }
    }
    const Count* best = nullptr;
    for (const Count& count : std::as_const(repositories)) {
        if (!best || count.links > best->links || (count.links == best->links && count.order < best->order))
            best = &count;
    }
    // With 3 links to pyenv/pyenv and 2 to another repository, 5 in all, 3 >= 2 and 3 * 2 >= 5, so
    // the result is 'pyenv'. A single link, or 2 out of 5, gives empty.
    return best && best->links >= 2 && best->links * 2 >= links ? best->name : QString();
}

QString FromPath(const QString& file)
{
    if (file.isEmpty())
        return {};
    // Folders that say they hold documentation or changelogs, or lie in the way to them, and
    // folders named by a version or a year ('3.2.2', '2024').
    static const QRegularExpression skipped(
        QStringLiteral("^(?:docs?|documentation|html|changelogs?|changes|news|history|notes|releases?|"
                       "release[-_]?notes|whatsnew|source|en|share|usr|local|src)$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto isSkipped = [](const QString& name) {
        return skipped.match(name).hasMatch()
            || std::none_of(name.begin(), name.end(), [](QChar c) { return c.isLetter(); });
    };
    // The path is made absolute and cleaned first, so relative paths and '..' parts are resolved
    // before folders are walked.
    const QFileInfo info(QDir::cleanPath(QFileInfo(file).absoluteFilePath()));
    // The walk goes upward from the file's folder and stops at the root, where the name is empty
    // or the parent is the folder itself. For '/usr/share/doc/3.2.2/NEWS', every folder is skipped
    // and the result falls back to 'NEWS'.
    for (QString folder = info.path();;) {
        const QString name = QFileInfo(folder).fileName();
        if (name.isEmpty())
            break;
        if (!isSkipped(name))
            return name;
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            break;
        folder = parent;
    }
    QString name = GzipFile::WithoutGzipSuffix(info.fileName());
    // Only a dot after the first character cuts, so a name like '.changes' is kept whole.
    if (const qsizetype dot = name.lastIndexOf(u'.'); dot > 0)
        name.truncate(dot);
    return name;
}

bool Matches(const QString& product, const QString& asked)
{
    // Only the asked name is trimmed; an empty asked name matches only products named by an empty
    // text.
    return product.compare(asked.trimmed(), Qt::CaseInsensitive) == 0;
}

QList<int> RowsOf(const StringTable& table, const QList<int>& rows, const QString& product)
{
    QList<int> kept;
    if (rows.isEmpty())
        return kept;
    std::vector<StringTable::Run> runs;
    // If the table gives no runs, an empty product keeps every given row and any other product
    // keeps none.
    if (!table.ProductRuns(runs, 0, table.RowCount()))
        return product.trimmed().isEmpty() ? rows : kept;
    // Which runs are the product's, then each row's run by a binary search.
    std::vector<char> matches(runs.size());
    for (size_t i = 0; i < runs.size(); ++i)
        matches[i] = Matches(QString::fromUtf8(runs[i].cell), product) ? 1 : 0;
    for (int row : rows) {
        // upper_bound finds the first run starting after the row, and the one before it holds the
        // row. For runs at rows 0, 5 and 9, row 7 lands in the run at 5. Each row must be at or
        // after the first run's row.
        const auto run = std::upper_bound(runs.begin(), runs.end(), row, [](int r, const StringTable::Run& run) {
            return r < run.row;
        }) - 1;
        if (matches[size_t(run - runs.begin())])
            kept.append(row);
    }
    return kept;
}

QStringList VersionsOf(const StringTable& table, int column, const QString& product)
{
    QStringList distinct;
    const int rows = table.RowCount();
    std::vector<StringTable::Run> products;
    if (rows == 0 || !table.ProductRuns(products, 0, rows))
        return distinct;
    QHash<QString, bool> seen;
    QString version;
    // A product's versions are ordered by the rules of its files.
    std::optional<VersionScheme> scheme;
    for (size_t i = 0; i < products.size(); ++i) {
        if (!Matches(QString::fromUtf8(products[i].cell), product))
            continue;
        const int first = products[i].row;
        // The scheme comes from the first row of the first matching run; later runs don't change
        // it.
        if (!scheme)
            scheme = table.RowVersionScheme(first);
        // A run reaches up to the next run's first row, or to the end of the table.
        const int end = i + 1 < products.size() ? products[i + 1].row : rows;
        const auto add = [&](const QString& version) {
            if (!version.isEmpty() && !seen.contains(version)) {
                seen.insert(version, true);
                distinct.append(version);
            }
        };
        std::vector<StringTable::Run> versions;
        // When the table gives the column's runs, each run's cell is added once. Otherwise each
        // row is read one by one.
        if (table.ColumnRuns(versions, column, first, end - first)) {
            for (const StringTable::Run& run : versions)
                add(QString::fromUtf8(run.cell));
            continue;
        }
        for (int row = first; row < end; ++row) {
            table.GetItem(version, row, column);
            add(version);
        }
    }
    const std::vector<int> ranks = VersionOrder::Ranks(distinct, scheme.value_or(VersionScheme::Vendor));
    std::vector<int> order(size_t(distinct.size()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // The stable sort puts the highest rank first and keeps first-seen order among equal ranks. Of
    // versions with the same rank, only the first is kept.
    std::stable_sort(
        order.begin(), order.end(), [&ranks](int a, int b) { return ranks[size_t(a)] > ranks[size_t(b)]; });
    QStringList latestFirst;
    int lastRank = -1;
    for (int i : order) {
        if (ranks[size_t(i)] == lastRank)
            continue;
        lastRank = ranks[size_t(i)];
        latestFirst.append(distinct.at(i));
    }
    return latestFirst;
}

} // namespace Products
