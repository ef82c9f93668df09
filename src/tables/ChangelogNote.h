// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "CancelToken.h"

#include <QSet>
#include <QString>
#include <QStringView>

#include <vector>

// What the cells beside a note of a plain-text or reStructuredText changelog take from its text.
namespace ChangelogNote {

// A short line that names what follows it rather than says something: 'Bug fixes', 'New Features:',
// 'Changes in behavior'; not a sentence that ends in a full stop. At most `longest` characters and
// fewer than `words` blanks.
bool IsLabel(QStringView text, qsizetype longest = 60, int words = 8);

// A short line in capitals that names what follows it: 'BUGS FIXED', 'FEATURES'.
bool IsCapitalsLabel(QStringView text);

// A heading as the Type of the notes under it: 'Bug fixes:' becomes '[Bug fixes]'.
QString TypeOf(QStringView heading);

// A paragraph that only says when or where the release was made: 'Released: 2022-12-01',
// '*Release date: 2023-02-07*', 'Release-info: https://…', 'Released on 2020-01-01'.
bool IsReleaseInfo(QStringView text);

// A note that is only a web address, or a short label and one ('Full changelog: https://…').
bool IsOnlyAddress(QStringView text);

// The topic of a note: its scope ('gpg: Do not consider…' gpg, 'symbolic: folder icons' symbolic),
// a few words before ": " on its first line; else its first two words. An issue named first
// ('gh-issue-92173: Fix…', '#12: Fix…') is no topic: the words after it are.
QString TopicOf(QStringView note);
// The scope a line opens with ('fix(parser): …' fix(parser)), else its first two words.
QString ScopeOrFirstWords(QStringView line);

// The issues and pull requests a note names, gathered as it is read: the numbers its text writes
// ('#12', 'GH-12', 'gh-issue-12'), those it names otherwise (a reader's own markup), and those the
// web addresses it holds or links to lead to ('…/issues/12', '…/pull/12'). Only the addresses of
// web pages ('https:' and 'http:' with a host) are kept; a number links to the first of them that
// leads to it, or whose text it is.
class Feedback
{
public:
    // The numbers the text writes, and the web addresses written out in it.
    void AddText(QStringView text, const CancelToken& cancel = {});
    // A number named otherwise (':issue:`12`').
    void AddNumber(QStringView number);
    // A link with its text: its address's number, or the text's ('#12' linking to a web page).
    void AddLink(QStringView text, QStringView url);

    // The numbers, each once, in the order met: '12,7'.
    QString Numbers() const;
    // "number address" lines for the numbers that link to a web page.
    QString Links() const;

private:
    void addNumber(QStringView number, bool fromLink);

    std::vector<QString> mNumbers;
    std::vector<QString> mLinkedNumbers; // numbers only a link's address gives, added last
    QSet<QString> mSeen;
    std::vector<std::pair<QString, QString>> mAddresses; // number, address
    QSet<QString> mAddressed;
};

} // namespace ChangelogNote
