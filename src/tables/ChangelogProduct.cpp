// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ChangelogProduct.h"

#include "ProductColumnTable.h"
#include "ReleaseTitle.h"

#include <QHash>
#include <QRegularExpression>

namespace ChangelogProduct {

namespace {

// The words of a title that say what the file is, not whose it is.
const QRegularExpression& fileWords()
{
    static const QRegularExpression re(
        QStringLiteral("^(?:news|release\\s*notes|releasenotes|change\\s*log|changes|history|release\\s+history|"
                       "releases|changelog|whats?\\s*new|what's\\s+new)$"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// 'X NEWS', 'X Release Notes', 'X ChangeLog', 'X History'.
const QRegularExpression& nameThenFileWord()
{
    static const QRegularExpression re(
        QStringLiteral("^(.+?)\\s+(?:news|release\\s+notes|change\\s*log|changes|history|release\\s+history)$"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// 'NEWS about X', 'NEWS file for X', 'Changes in X', "What's new in X", 'What has changed in X?'.
const QRegularExpression& fileWordThenName()
{
    static const QRegularExpression re(
        QStringLiteral("^(?:(?:news|changes|change\\s*log|history|release\\s+notes)(?:\\s+file)?\\s+(?:about|for|of|in)"
                       "|what(?:'s|\\s+is|\\s+has)\\s+(?:new|changed)\\s+in)\\s+(?:the\\s+)?(.+?)\\??$"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// A name made of at most four words, each beginning with a letter, that is not itself a file's word.
QString cleanedName(QString name)
{
    // A version and what follows it are no part of the name ('Nettle 3.8.1 release').
    const ReleaseTitle::Release release = ReleaseTitle::Of(name);
    if (release.start > 0)
        name.truncate(release.start);
    name = name.simplified();
    while (!name.isEmpty() && QStringView(u"\"'`:,.-").contains(name.back()))
        name.chop(1);
    while (!name.isEmpty() && QStringView(u"\"'`").contains(name.front()))
        name.remove(0, 1);
    name = name.trimmed();
    // 'PCRE releases': the file's word after the name.
    for (const QString& trailing : {QStringLiteral(" releases"), QStringLiteral(" release")}) {
        if (name.endsWith(trailing, Qt::CaseInsensitive))
            name.chop(trailing.size());
    }
    if (name.startsWith(QStringLiteral("GNU "), Qt::CaseInsensitive) && !name.sliced(4).contains(u' '))
        name.remove(0, 4);
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty() || words.size() > 4 || name.size() > 40 || fileWords().match(name).hasMatch())
        return {};
    for (const QString& word : words) {
        if (!word.front().isLetter())
            return {};
    }
    return name;
}

} // namespace

QString OfTitle(QStringView title)
{
    QString text = title.trimmed().toString();
    // An editor's mode ('-*- outline -*-') and what follows a dash ('-- History of user-visible changes.').
    if (const qsizetype mode = text.indexOf(QStringLiteral("-*-")); mode >= 0)
        text.truncate(mode);
    for (const QString& dash : {QStringLiteral(" -- "), QStringLiteral(" - "), QStringLiteral(" \u2014 ")}) {
        if (const qsizetype at = text.indexOf(dash); at > 0)
            text.truncate(at);
    }
    text = text.simplified();
    while (!text.isEmpty() && QStringView(u".:").contains(text.back()))
        text.chop(1);
    if (text.isEmpty() || text.size() > 80)
        return {};
    if (const QRegularExpressionMatch m = nameThenFileWord().match(text); m.hasMatch())
        return cleanedName(m.captured(1));
    if (const QRegularExpressionMatch m = fileWordThenName().match(text); m.hasMatch())
        return cleanedName(m.captured(1));
    return {};
}

QString SharedName(const QStringList& names)
{
    QHash<QString, int> counts;
    QHash<QString, QString> spellings;
    QString best;
    for (const QString& name : names) {
        if (name.isEmpty())
            continue;
        const QString key = name.toCaseFolded();
        const int count = ++counts[key];
        if (!spellings.contains(key))
            spellings.insert(key, name);
        if (best.isEmpty() || count > counts.value(best))
            best = key;
    }
    if (best.isEmpty())
        return {};
    // Given by a good part of the releases, and far more often than any other name.
    const int count = counts.value(best);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.key() != best && it.value() * 2 > count)
            return {};
    }
    if (count * 4 < names.size() || (count < 2 && names.size() > 1))
        return {};
    return cleanedName(spellings.value(best));
}

QString Of(QStringView title, const QStringList& releaseNames, const QString& file)
{
    if (QString name = OfTitle(title); !name.isEmpty())
        return name;
    if (QString name = SharedName(releaseNames); !name.isEmpty())
        return name;
    return Products::FromPath(file);
}

} // namespace ChangelogProduct
