// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "MarkdownText.h"

#include "XhtmlEntities.h"

#include <QRegularExpression>

#include <vector>

namespace MarkdownText {

namespace {

constexpr auto caseless = QRegularExpression::CaseInsensitiveOption;

bool isAsciiPunctuation(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'!' && u <= u'/') || (u >= u':' && u <= u'@') || (u >= u'[' && u <= u'`') || (u >= u'{' && u <= u'~');
}

bool isSpaceAt(QStringView text, qsizetype i)
{
    return i < 0 || i >= text.size() || text[i].isSpace();
}

bool isWordAt(QStringView text, qsizetype i)
{
    return i >= 0 && i < text.size() && text[i].isLetterOrNumber();
}

// The index just after the bracket that closes the one at open (brackets nest; escapes and code
// spans are stepped over), or -1.
qsizetype closingBracket(QStringView text, qsizetype open, QChar opening, QChar closing)
{
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\') {
            ++i;
        } else if (c == u'`') {
            qsizetype run = 0;
            while (i + run < text.size() && text[i + run] == u'`')
                ++run;
            const qsizetype end = text.indexOf(QString(run, u'`'), i + run);
            i = end < 0 ? i + run - 1 : end + run - 1;
        } else if (c == opening) {
            ++depth;
        } else if (c == closing && --depth == 0) {
            return i + 1;
        }
    }
    return -1;
}

QString foldedLabel(QStringView label)
{
    return label.toString().simplified().toCaseFolded();
}

// A link destination: the first word inside the parentheses, without angle brackets.
QString destinationOf(QStringView inside)
{
    inside = inside.trimmed();
    if (inside.startsWith(u'<')) {
        const qsizetype end = inside.indexOf(u'>');
        return (end < 0 ? inside.sliced(1) : inside.sliced(1, end - 1)).toString();
    }
    qsizetype end = 0;
    while (end < inside.size() && !inside[end].isSpace())
        ++end;
    return inside.first(end).toString();
}

QString entityCharacter(QStringView name)
{
    if (name.startsWith(u'#')) {
        bool ok = false;
        const uint code = (name.size() > 1 && (name[1] == u'x' || name[1] == u'X')) ? name.sliced(2).toUInt(&ok, 16)
                                                                                    : name.sliced(1).toUInt(&ok, 10);
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return {};
        const char32_t c = char32_t(code);
        return QString::fromUcs4(&c, 1);
    }
    static const QHash<QString, QString> xml {{QStringLiteral("amp"), QStringLiteral("&")},
        {QStringLiteral("lt"), QStringLiteral("<")}, {QStringLiteral("gt"), QStringLiteral(">")},
        {QStringLiteral("quot"), QStringLiteral("\"")}, {QStringLiteral("apos"), QStringLiteral("'")}};
    if (const auto it = xml.constFind(name.toString()); it != xml.cend())
        return *it;
    if (const char16_t c = XhtmlEntities::Character(name))
        return QString(QChar(c));
    return {};
}

// A piece of plain text, or a run of emphasis characters that may open or close an emphasis.
struct Piece
{
    QString text;
    QChar delimiter; // '*', '_' or '~' for a run; null for text
    bool canOpen = false;
    bool canClose = false;
};

void appendText(QList<Piece>& pieces, QStringView text)
{
    if (text.isEmpty())
        return;
    if (!pieces.isEmpty() && pieces.back().delimiter.isNull())
        pieces.back().text += text;
    else
        pieces.append(Piece {text.toString(), QChar(), false, false});
}

// Pairs emphasis runs as a reader sees them: a run that can close takes the nearest earlier run of
// the same character that can open; both vanish. Runs left unpaired stay as text.
QString joinPieces(QList<Piece>& pieces)
{
    std::vector<bool> gone(size_t(pieces.size()), false);
    for (qsizetype close = 0; close < pieces.size(); ++close) {
        const Piece& closer = pieces.at(close);
        if (closer.delimiter.isNull() || !closer.canClose)
            continue;
        for (qsizetype open = close - 1; open >= 0; --open) {
            const Piece& opener = pieces.at(open);
            if (gone[size_t(open)] || opener.delimiter != closer.delimiter || !opener.canOpen)
                continue;
            gone[size_t(open)] = true;
            gone[size_t(close)] = true;
            // Runs between a pair that found no partner stay text.
            break;
        }
    }
    QString text;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (!gone[size_t(i)])
            text += pieces.at(i).text;
    }
    return text;
}

const QRegularExpression& htmlTag()
{
    static const QRegularExpression re(QStringLiteral(R"(\G</?[A-Za-z][A-Za-z0-9-]*(?:\s[^<>]*)?/?>)"));
    return re;
}

const QRegularExpression& autolink()
{
    static const QRegularExpression re(
        QStringLiteral(R"(\G<((?:https?|ftp|mailto):[^\s<>]*|[^\s<>@]+@[^\s<>@]+)>)"), caseless);
    return re;
}

const QRegularExpression& entity()
{
    static const QRegularExpression re(
        QStringLiteral(R"(\G&(#[0-9]{1,7}|#[xX][0-9A-Fa-f]{1,6}|[A-Za-z][A-Za-z0-9]{1,31});)"));
    return re;
}

// The body of PlainText, one nesting level of links deep per call.
QString plainText(QStringView md, QList<Link>* links, const References* references, int depth)
{
    QList<Piece> pieces;
    QString pending;
    const auto flush = [&] {
        appendText(pieces, pending);
        pending.clear();
    };
    const qsizetype n = md.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = md[i];
        if (c == u'\\' && i + 1 < n && isAsciiPunctuation(md[i + 1])) {
            pending += md[i + 1];
            i += 2;
            continue;
        }
        if (c == u'`') {
            qsizetype run = 0;
            while (i + run < n && md[i + run] == u'`')
                ++run;
            // The closing run has exactly as many backticks.
            qsizetype end = i + run;
            for (;;) {
                end = md.indexOf(QString(run, u'`'), end);
                if (end < 0)
                    break;
                qsizetype after = end + run;
                if (after < n && md[after] == u'`') {
                    while (after < n && md[after] == u'`')
                        ++after;
                    end = after;
                    continue;
                }
                break;
            }
            if (end < 0) {
                pending += md.sliced(i, run);
                i += run;
                continue;
            }
            QString code = md.sliced(i + run, end - i - run).toString();
            code.replace(u'\n', u' ');
            if (code.size() >= 2 && code.startsWith(u' ') && code.endsWith(u' ') && !code.trimmed().isEmpty())
                code = code.sliced(1, code.size() - 2);
            pending += code;
            i = end + run;
            continue;
        }
        const bool image = c == u'!' && i + 1 < n && md[i + 1] == u'[';
        if ((c == u'[' || image) && depth < 8) {
            const qsizetype open = image ? i + 1 : i;
            const qsizetype close = closingBracket(md, open, u'[', u']');
            if (close > 0) {
                const QStringView label = md.sliced(open + 1, close - open - 2);
                QString url;
                qsizetype next = -1;
                if (close < n && md[close] == u'(') {
                    const qsizetype end = closingBracket(md, close, u'(', u')');
                    if (end > 0) {
                        url = destinationOf(md.sliced(close + 1, end - close - 2));
                        next = end;
                    }
                } else if (references && close < n && md[close] == u'[') {
                    const qsizetype end = closingBracket(md, close, u'[', u']');
                    if (end > 0) {
                        const QStringView ref = md.sliced(close + 1, end - close - 2);
                        const auto it = references->constFind(foldedLabel(ref.trimmed().isEmpty() ? label : ref));
                        if (it != references->cend()) {
                            url = *it;
                            next = end;
                        }
                    }
                } else if (references) {
                    const auto it = references->constFind(foldedLabel(label));
                    if (it != references->cend()) {
                        url = *it;
                        next = close;
                    }
                }
                if (next > 0) {
                    const QString text = plainText(label, links, references, depth + 1);
                    if (links)
                        links->append({text, url});
                    pending += text;
                    i = next;
                    continue;
                }
            }
            if (image) {
                pending += c;
                ++i;
                continue;
            }
        }
        if (c == u'<') {
            if (md.sliced(i).startsWith(u"<!--")) {
                const qsizetype end = md.indexOf(u"-->", i + 4);
                if (end >= 0) {
                    i = end + 3;
                    continue;
                }
            }
            const QRegularExpressionMatch link = autolink().match(md, i);
            if (link.hasMatch()) {
                const QString url = link.captured(1);
                if (links)
                    links->append({url, url});
                pending += url;
                i = link.capturedEnd(0);
                continue;
            }
            const QRegularExpressionMatch tag = htmlTag().match(md, i);
            if (tag.hasMatch()) {
                // A line-break tag keeps the words apart.
                if (tag.capturedView(0).startsWith(u"<br", Qt::CaseInsensitive))
                    pending += u' ';
                i = tag.capturedEnd(0);
                continue;
            }
        }
        if (c == u'&') {
            const QRegularExpressionMatch ref = entity().match(md, i);
            if (ref.hasMatch()) {
                const QString character = entityCharacter(ref.capturedView(1));
                if (!character.isEmpty()) {
                    pending += character;
                    i = ref.capturedEnd(0);
                    continue;
                }
            }
        }
        if (c == u'*' || c == u'_' || c == u'~') {
            qsizetype run = 0;
            while (i + run < n && md[i + run] == c)
                ++run;
            bool canOpen = !isSpaceAt(md, i + run);
            bool canClose = !isSpaceAt(md, i - 1);
            if (c == u'_') {
                // Inside a word ("snake_case") an underscore is a character.
                canOpen = canOpen && !isWordAt(md, i - 1);
                canClose = canClose && !isWordAt(md, i + run);
            }
            if (c == u'~' && run > 2)
                canOpen = canClose = false;
            flush();
            pieces.append(Piece {md.sliced(i, run).toString(), c, canOpen, canClose});
            i += run;
            continue;
        }
        pending += c;
        ++i;
    }
    flush();
    return joinPieces(pieces);
}

} // namespace

QString FoldedLabel(QStringView label)
{
    return foldedLabel(label);
}

QString PlainText(QStringView markdown, QList<Link>* links, const References* references)
{
    return plainText(markdown, links, references, 0);
}

} // namespace MarkdownText
