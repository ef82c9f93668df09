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

// The digits of a whole number of at most 309 digits; an infinite one is longer than any of them.
QString wholeNumber(double value)
{
    return std::isfinite(value) ? QString::number(value, 'f', 0) : QString(400, u'9');
}

// The dotted number a version of the short notation stands for, in Debian's notation: the three
// parts of the release number, then '~' and the stage with its number ('2008r3' 2008.3.0,
// '5.5.4fc2' 5.5.4~fc2). It keeps the order of the short notation, also for the negative numbers of
// a text that isn't a version: they come before 0, as "0~" and the number's distance from the least
// one, and a negative stage number comes before the stage's others, as "~" and the nines'
// complement of its digits.
QString debianFormOf(const ReleaseOrder& order)
{
    const qint32 n = order.number;
    QString text;
    if (n < 0)
        text = QStringLiteral("0~") + QString::number(qint64(n) - qint64(std::numeric_limits<qint32>::min()));
    else
        text
            = QString::number(n / 1000000) + u'.' + QString::number(n / 1000 % 1000) + u'.' + QString::number(n % 1000);
    if (!order.final) {
        static const char16_t* const kinds[] = {u"a", u"b", u"fc"};
        text += u'~' + QString::fromUtf16(kinds[qBound(0, int(order.stage), 2)]);
        if (order.stageNumber >= 0) {
            text += wholeNumber(order.stageNumber);
        } else {
            QString digits = wholeNumber(-order.stageNumber);
            if (!std::isfinite(order.stageNumber))
                digits = QString(401, u'9');
            QString complement(401 - qMin<qsizetype>(digits.size(), 401), u'9');
            for (const QChar c : QStringView(digits).right(401))
                complement += QChar(u'9' - (c.unicode() - u'0'));
            text += u'~' + complement;
        }
    }
    return text;
}

} // namespace

ReleaseOrder ReleaseOrderOf(const QString& version)
{
    ReleaseOrder order;
    if (Text::Equals(Text::Trim(version), QStringLiteral("Unreleased"))) {
        order.shortNotation = false;
        order.unreleased = true;
        return order;
    }
    if (DebianVersion::LooksLikeDebianVersion(version)) {
        order.shortNotation = false;
        order.key = DebianVersion::SortKey(version);
        return order;
    }
    const PreparedVersion prepared = prepare(version);
    order.number = prepared.number;
    QString furtherParts;
    if (!prepared.stage.isEmpty()) {
        const QString dot = QStringLiteral(".");
        order.final = false;
        order.stage = Text::Val(Text::NthField(prepared.stage, dot, 1));
        order.stageNumber = Text::Val(Text::NthField(prepared.stage, dot, 2));
        // A stage number of several parts ('12.0.0b9.6') orders by the parts after its first too.
        furtherParts = prepared.stage.section(u'.', 2);
    }
    QString debianForm = debianFormOf(order);
    if (!furtherParts.isEmpty())
        debianForm += u'.' + furtherParts;
    order.key = DebianVersion::SortKey(debianForm);
    return order;
}

std::partial_ordering ReleaseOrder::operator<=>(const ReleaseOrder& other) const
{
    if (unreleased || other.unreleased)
        return unreleased <=> other.unreleased;
    if (shortNotation && other.shortNotation) {
        if (const auto order = number <=> other.number; order != 0)
            return order;
        if (const auto order = final <=> other.final; order != 0)
            return order;
        if (const auto order = stage <=> other.stage; order != 0)
            return order;
        if (const auto order = stageNumber <=> other.stageNumber; order != 0)
            return order;
        // The further parts of a stage number; equal for any two versions that differ in nothing else.
        return key <=> other.key;
    }
    return key <=> other.key;
}

// Release numbers first; with equal numbers a final release is later than a pre-release; two
// pre-releases compare by stage kind, then by stage number.
int CompareNormalizedReleaseVersions(const QString& a, const QString& b)
{
    const auto order = ReleaseOrderOf(a) <=> ReleaseOrderOf(b);
    if (order > 0)
        return 1;
    if (order < 0)
        return -1;
    return 0;
}

} // namespace ReleaseNoteHelpers
