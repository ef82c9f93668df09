// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ReleaseNoteHelpers.h"

#include "StringHelpers.h"
#include "Text.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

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

ReleaseOrder ReleaseOrderOf(const QString& version)
{
    const PreparedVersion prepared = prepare(version);
    ReleaseOrder order;
    order.number = prepared.number;
    if (!prepared.stage.isEmpty()) {
        const QString dot = QStringLiteral(".");
        order.final = false;
        order.stage = Text::Val(Text::NthField(prepared.stage, dot, 1));
        order.stageNumber = Text::Val(Text::NthField(prepared.stage, dot, 2));
    }
    return order;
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
