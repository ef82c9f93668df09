// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ReleaseNoteHelpers.h"

#include "DebianVersion.h"
#include "StringHelpers.h"
#include "Text.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace ReleaseNoteHelpers {

namespace {

// Kept readable, with blanks between the parts; the blanks are removed before use. The first
// alternative is a year release ('2008r3', '2008 Release 3.1 b2'), the second a dotted one.
const QString readablePattern
    = QStringLiteral(R"((   20\d\d   (   \s*(r(elease\s*)?|\.)\d+(\.\d+)?  \s*  ((a|b|fc)\s*\d+)?   )?   ))"
                     R"(|(   \d+\.\d+  (\.\d+)?  \s*  ((a|b|fc)\s*\d+)?   ))");

struct PreparedVersion
{
    qint32 number = 0;
    QString stage; // "<kind>.<number>", kind 0 alpha, 1 beta, 2 final candidate; empty for a final release
};

// Truncates toward zero into the 32-bit range; numbers beyond it are pinned to its ends.
qint32 toInt32(double value)
{
    if (!(value > double(std::numeric_limits<qint32>::min())))
        return std::numeric_limits<qint32>::min();
    if (!(value < double(std::numeric_limits<qint32>::max())))
        return std::numeric_limits<qint32>::max();
    return qint32(std::trunc(value));
}

void takeStage(QString& version, QString& stage, const QString& marker, const QString& kind)
{
    if (!StringHelpers::Contains(version, marker))
        return;
    stage = kind + Text::NthField(version, marker, 2);
    version = Text::NthField(version, marker, 1);
}

PreparedVersion prepare(QString version)
{
    PreparedVersion prepared;
    if (StringHelpers::Contains(version, QStringLiteral("r")))
        version = Text::Replace(version, QStringLiteral("r"), QStringLiteral("."));
    takeStage(version, prepared.stage, QStringLiteral("a"), QStringLiteral("0."));
    takeStage(version, prepared.stage, QStringLiteral("b"), QStringLiteral("1."));
    takeStage(version, prepared.stage, QStringLiteral("fc"), QStringLiteral("2."));

    QStringList parts = Text::Split(version, QStringLiteral("."));
    while (parts.size() < 3)
        parts.append(QStringLiteral("0"));
    const double number = Text::Val(parts.at(0)) * 1000000.0 + Text::Val(parts.at(1)) * 1000.0 + Text::Val(parts.at(2));
    prepared.number = toInt32(number);
    return prepared;
}

} // namespace

QString NormalizedReleaseVersionSearchPattern()
{
    return Text::ReplaceAll(readablePattern, QStringLiteral(" "), QString());
}

QString NormalizedReleaseVersion(const QString& text, const QString& pattern)
{
    // The default pattern is compiled once: every file and every folder above it is searched with it.
    static const QRegularExpression defaultExpression(
        NormalizedReleaseVersionSearchPattern(), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression expression = pattern.isEmpty()
        ? defaultExpression
        : QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
    if (!expression.isValid())
        return {};
    const QRegularExpressionMatch match = expression.match(text);
    if (!match.hasMatch())
        return {};
    QString version = match.captured(0);
    // The pattern's optional white space takes tabs and line ends as well as blanks ('2008<tab>r3'
    // in a folder name): none of them may reach the version, where a tab would start a new cell.
    version.removeIf([](QChar c) { return c.isSpace(); });
    version = Text::ReplaceAll(version, QStringLiteral("Release"), QStringLiteral("r"));
    version = Text::ReplaceAll(version, QStringLiteral("R"), QStringLiteral("r"));
    if (StringHelpers::StartsWith(version, {QStringLiteral("20")})
        && !StringHelpers::Contains(version, QStringLiteral("r")))
        version = Text::Replace(version, QStringLiteral("."), QStringLiteral("r"));
    return version;
}

QString NormalizedReleaseVersion(const QString& file)
{
    if (file.isEmpty())
        return {};
    QFileInfo info(QFileInfo(file).absoluteFilePath());
    for (;;) {
        const QString version = NormalizedReleaseVersion(info.fileName(), QString());
        if (!version.isEmpty())
            return version;
        const QString parent = info.absolutePath();
        if (info.isRoot() || parent == info.absoluteFilePath() || info.fileName().isEmpty())
            return {};
        info = QFileInfo(parent);
    }
}

namespace {

// A double's bits as an unsigned number in the double's order (-0 and 0 the same); Val gives no NaN.
quint64 orderedBits(double value)
{
    if (value == 0)
        value = 0;
    const quint64 bits = std::bit_cast<quint64>(value);
    constexpr quint64 sign = quint64(1) << 63;
    return (bits & sign) ? ~bits : bits | sign;
}

// The vendor's comparison as a key: the release number, then a final release after every stage,
// the stages in their order, and a stage's number.
std::u32string vendorKey(const QString& version)
{
    const PreparedVersion prepared = prepare(version);
    std::u32string key;
    key.push_back(char32_t(quint32(prepared.number) ^ 0x80000000u));
    if (prepared.stage.isEmpty()) {
        key.push_back(3);
        return key;
    }
    const QString dot = QStringLiteral(".");
    key.push_back(char32_t(qBound(0, int(Text::Val(Text::NthField(prepared.stage, dot, 1))), 2)));
    const quint64 number = orderedBits(Text::Val(Text::NthField(prepared.stage, dot, 2)));
    key.push_back(char32_t(number >> 32));
    key.push_back(char32_t(number & 0xFFFFFFFFu));
    return key;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The run of digits from i on; i moves past it.
QStringView digitsAt(QStringView text, qsizetype& i)
{
    const qsizetype start = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    return text.sliced(start, i - start);
}

// Numbers whose trailing zeros are dropped, so that '1.2' is '1.2.0'.
void appendNumbers(std::u32string& key, QList<QStringView> numbers)
{
    const auto isZero = [](QStringView digits) {
        return std::all_of(digits.begin(), digits.end(), [](QChar c) { return c == u'0'; });
    };
    while (!numbers.isEmpty() && isZero(numbers.last()))
        numbers.removeLast();
    // Each number as a mark, its length without leading zeros, then those digits.
    for (const QStringView digits : numbers) {
        qsizetype first = 0;
        while (first < digits.size() && digits[first] == u'0')
            ++first;
        key.push_back(1);
        key.push_back(char32_t(digits.size() - first));
        for (qsizetype k = first; k < digits.size(); ++k)
            key.push_back(char32_t(digits[k].unicode()));
    }
}

// Kinds of text in the SemVer-like order, the earliest first.
enum SemVerClass : char32_t { NotAVersion, AVersion, Unreleased };
// After a version's number: its stage, a final release after all of them.
enum SemVerStage : char32_t { EndOfNumber = 0, Alpha = 1, Beta = 2, FinalCandidate = 3, Final = 4 };

// The SemVer-like key: numbers separated by '.' (or '-', as in a date, or an 'r' after the first,
// as in a year release), then a stage a, b or fc and its numbers. A text of any other shape comes
// before every version, in Debian's order of its characters; "Unreleased" after every one.
std::u32string semVerKey(const QString& version)
{
    std::u32string key;
    if (Text::Equals(Text::Trim(version), QStringLiteral("Unreleased"))) {
        key.push_back(Unreleased);
        return key;
    }
    const QStringView text(version);
    const auto digitFollows = [&text](qsizetype i) { return i + 1 < text.size() && isDigit(text[i + 1]); };
    QList<QStringView> numbers;
    QList<QStringView> stageNumbers;
    SemVerStage stage = Final;
    qsizetype i = 0;
    bool shaped = !text.isEmpty() && isDigit(text.front());
    if (shaped) {
        numbers.append(digitsAt(text, i));
        while (i < text.size()) {
            const QChar c = text[i];
            const bool separator = c == u'.' || c == u'-' || ((c == u'r' || c == u'R') && numbers.size() == 1);
            if (!separator || !digitFollows(i))
                break;
            ++i;
            numbers.append(digitsAt(text, i));
        }
        if (i < text.size()) {
            const QStringView rest = text.sliced(i);
            if (rest.startsWith(u"fc", Qt::CaseInsensitive)) {
                stage = FinalCandidate;
                i += 2;
            } else if (rest.front() == u'a' || rest.front() == u'A') {
                stage = Alpha;
                ++i;
            } else if (rest.front() == u'b' || rest.front() == u'B') {
                stage = Beta;
                ++i;
            }
            if (stage != Final) {
                stageNumbers.append(digitsAt(text, i));
                while (i < text.size() && text[i] == u'.' && digitFollows(i)) {
                    ++i;
                    stageNumbers.append(digitsAt(text, i));
                }
            }
        }
        shaped = i == text.size();
    }
    if (!shaped) {
        key.push_back(NotAVersion);
        key += DebianVersion::SortKey(text);
        return key;
    }
    key.push_back(AVersion);
    appendNumbers(key, numbers);
    key.push_back(EndOfNumber);
    key.push_back(stage);
    appendNumbers(key, stageNumbers);
    return key;
}

} // namespace

ReleaseOrder ReleaseOrderOf(const QString& version, VersionScheme scheme)
{
    ReleaseOrder order;
    order.scheme = scheme;
    switch (scheme) {
    case VersionScheme::Vendor:
        order.key = vendorKey(version);
        break;
    case VersionScheme::SemVer:
        order.key = semVerKey(version);
        break;
    case VersionScheme::Debian:
        order.key = DebianVersion::SortKey(version);
        break;
    }
    return order;
}

int CompareReleaseVersions(const QString& a, const QString& b, VersionScheme scheme)
{
    const auto order = ReleaseOrderOf(a, scheme) <=> ReleaseOrderOf(b, scheme);
    if (order > 0)
        return 1;
    if (order < 0)
        return -1;
    return 0;
}

// Release numbers first; with equal numbers a final release is later than a pre-release; two
// pre-releases compare by stage kind, then by stage number.
int CompareNormalizedReleaseVersions(const QString& a, const QString& b)
{
    return CompareReleaseVersions(a, b, VersionScheme::Vendor);
}

} // namespace ReleaseNoteHelpers
