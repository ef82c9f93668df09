// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "MarkdownBlocks.h"

#include "CancelToken.h"

#include <algorithm>

namespace MarkdownBlocks {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Columns of indentation, tabs to the next multiple of four.
qsizetype indentOf(QStringView line, qsizetype& textStart)
{
    qsizetype width = 0;
    qsizetype i = 0;
    for (; i < line.size() && isBlank(line[i]); ++i)
        width += line[i] == u'\t' ? 4 - width % 4 : 1;
    textStart = i;
    return width;
}

// A line of indented code less the four columns that make it code.
QStringView codeOf(QStringView line)
{
    qsizetype width = 0;
    qsizetype i = 0;
    while (i < line.size() && width < 4 && isBlank(line[i])) {
        width += line[i] == u'\t' ? 4 - width % 4 : 1;
        ++i;
    }
    return line.sliced(i);
}

bool isFence(QStringView text, QChar& fenceChar, qsizetype& fenceLength)
{
    if (text.size() < 3 || (text[0] != u'`' && text[0] != u'~'))
        return false;
    qsizetype run = 0;
    while (run < text.size() && text[run] == text[0])
        ++run;
    if (run < 3)
        return false;
    // An info string after backticks holds no backtick.
    if (text[0] == u'`' && text.sliced(run).contains(u'`'))
        return false;
    fenceChar = text[0];
    fenceLength = run;
    return true;
}

// '## Title', '## Title ##', '#': the level and the title.
bool isAtxHeading(QStringView text, int& level, QStringView& title)
{
    qsizetype hashes = 0;
    while (hashes < text.size() && text[hashes] == u'#')
        ++hashes;
    if (hashes < 1 || hashes > 6 || (hashes < text.size() && !isBlank(text[hashes])))
        return false;
    level = int(hashes);
    title = text.sliced(hashes).trimmed();
    // A closing run of '#' after a blank goes; a title of only '#' is empty.
    qsizetype closing = title.size();
    while (closing > 0 && title[closing - 1] == u'#')
        --closing;
    if (closing == 0)
        title = QStringView();
    else if (closing < title.size() && isBlank(title[closing - 1]))
        title = title.first(closing).trimmed();
    return true;
}

bool isSetextUnderline(QStringView text)
{
    if (text.isEmpty() || (text[0] != u'=' && text[0] != u'-'))
        return false;
    return std::all_of(text.begin(), text.end(), [&](QChar c) { return c == text[0]; });
}

// '***', '- - -', '___': three or more of one of them, blanks between.
bool isThematicBreak(QStringView text)
{
    if (text.isEmpty() || (text[0] != u'*' && text[0] != u'-' && text[0] != u'_'))
        return false;
    qsizetype marks = 0;
    for (const QChar c : text) {
        if (c == text[0])
            ++marks;
        else if (!isBlank(c))
            return false;
    }
    return marks >= 3;
}

// '-', '*', '+', '1.' or '1)' and the item's text; false for any other line.
bool isListItem(QStringView text, qsizetype& markerLength, QStringView& rest)
{
    qsizetype i = 0;
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'*' || text[0] == u'+')) {
        i = 1;
    } else {
        while (i < text.size() && isDigit(text[i]))
            ++i;
        if (i < 1 || i > 9 || i >= text.size() || (text[i] != u'.' && text[i] != u')'))
            return false;
        ++i;
    }
    if (i < text.size() && !isBlank(text[i]))
        return false;
    markerLength = i;
    qsizetype start = i;
    while (start < text.size() && isBlank(text[start]))
        ++start;
    rest = text.sliced(start);
    return true;
}

// '[label]: url "title"' with at most three blanks before it.
bool isReferenceDefinition(QStringView line, QStringView& label, QStringView& url)
{
    qsizetype i = 0;
    while (i < line.size() && i < 3 && line[i] == u' ')
        ++i;
    if (i >= line.size() || line[i] != u'[')
        return false;
    const qsizetype close = line.indexOf(u']', i + 1);
    if (close <= i + 1 || close + 1 >= line.size() || line[close + 1] != u':')
        return false;
    qsizetype start = close + 2;
    while (start < line.size() && line[start].isSpace())
        ++start;
    qsizetype end = start;
    while (end < line.size() && !line[end].isSpace())
        ++end;
    if (end == start)
        return false;
    label = line.sliced(i + 1, close - i - 1);
    url = line.sliced(start, end - start);
    return true;
}

// A cell of a table's delimiter row: ':---:', '---', blanks around.
bool isDelimiterCell(QStringView cell)
{
    cell = cell.trimmed();
    if (cell.startsWith(u':'))
        cell = cell.sliced(1);
    if (cell.endsWith(u':'))
        cell.chop(1);
    return !cell.isEmpty() && std::all_of(cell.begin(), cell.end(), [](QChar c) { return c == u'-'; });
}

// '|---|:---:|', '--- | ---': two cells or more, each of dashes.
bool isTableDelimiterRow(QStringView text)
{
    if (text.startsWith(u'|'))
        text = text.sliced(1);
    if (text.endsWith(u'|'))
        text.chop(1);
    qsizetype cells = 0;
    for (const QStringView cell : text.tokenize(u'|')) {
        if (!isDelimiterCell(cell))
            return false;
        ++cells;
    }
    return cells >= 2;
}

class Reader
{
public:
    Reader(Document& document, const CancelToken& cancel)
        : doc(document)
        , mCancel(cancel)
    { }

    void line(QStringView line);
    void finish() { finishBlock(); }

private:
    enum class Block { None, Item, Paragraph };

    void finishBlock();
    void append(QStringView text, Joint joint, bool literal = false)
    {
        doc.lines.push_back({text, blockEmpty() ? Joint::None : joint, literal});
    }
    bool blockEmpty() const { return doc.lines.size() == firstLine; }
    void heading(int level, QStringView title);
    QStringView tableRow(QStringView text);

    Document& doc;
    CancelToken mCancel;
    Block block = Block::None;
    size_t firstLine = 0; // the current block's first line in doc.lines
    qsizetype markerIndent = 0;
    qsizetype contentIndent = 0;
    bool blankBefore = false;
    bool inFence = false;
    QChar fenceChar;
    qsizetype fenceLength = 0;
    qsizetype fenceIndent = 0;
    int fenceLines = 0; // lines of code read so far
    Joint fenceJoint = Joint::None; // what joins the code to the text before it
    // Code indented by four columns, and the blank lines met in it that are kept if it goes on.
    bool inIndentedCode = false;
    int blanksInCode = 0;
};

void Reader::finishBlock()
{
    if (block != Block::None && !blockEmpty()) {
        Element element;
        element.kind = block == Block::Item ? Element::Kind::Item : Element::Kind::Paragraph;
        element.firstLine = quint32(firstLine);
        element.lineCount = quint32(doc.lines.size() - firstLine);
        doc.elements.push_back(element);
    }
    block = Block::None;
    firstLine = doc.lines.size();
}

void Reader::heading(int level, QStringView title)
{
    finishBlock();
    doc.lines.push_back({title, Joint::None, false});
    Element element;
    element.kind = Element::Kind::Heading;
    element.level = quint8(level);
    element.firstLine = quint32(firstLine);
    element.lineCount = 1;
    doc.elements.push_back(element);
    firstLine = doc.lines.size();
}

// A table row: its cells, apart.
QStringView Reader::tableRow(QStringView text)
{
    QStringView row = text;
    if (row.startsWith(u'|'))
        row = row.sliced(1);
    if (row.endsWith(u'|') && !row.endsWith(u"\\|"))
        row.chop(1);
    QString cells;
    cells.reserve(row.size() + 16);
    qsizetype count = 0;
    for (const QStringView cell : row.tokenize(u'|')) {
        if (++count % 1024 == 0)
            mCancel.ThrowIfCancelled();
        if (count > 1)
            cells += u" | ";
        cells += cell.trimmed();
    }
    doc.madeLines.push_back(std::move(cells));
    return doc.madeLines.back();
}

void Reader::line(QStringView line)
{
    qsizetype start = 0;
    const qsizetype indent = indentOf(line, start);
    const QStringView text = line.sliced(start).trimmed();

    if (start < line.size() && line[start] == u'[') {
        // Reference definitions anywhere count, also before the links that use them.
        QStringView label, url;
        if (isReferenceDefinition(line, label, url)) {
            if (url.startsWith(u'<') && url.endsWith(u'>'))
                url = url.sliced(1, url.size() - 2);
            doc.references.insert(MarkdownText::FoldedLabel(label), url.toString());
        }
    }

    if (inFence) {
        QChar closingChar;
        qsizetype closingLength = 0;
        if (indent <= fenceIndent + 3 && isFence(text, closingChar, closingLength) && closingChar == fenceChar
            && closingLength >= fenceLength && text.sliced(closingLength).trimmed().isEmpty()) {
            inFence = false;
            return;
        }
        // The code as written, less the fence's own indentation; blank lines at its start go.
        qsizetype drop = 0;
        while (drop < line.size() && drop < fenceIndent && line[drop] == u' ')
            ++drop;
        const QStringView code = line.sliced(drop);
        if (fenceLines == 0 && code.trimmed().isEmpty())
            return;
        doc.lines.push_back({code, fenceLines++ == 0 ? fenceJoint : Joint::Line, true});
        return;
    }

    if (inIndentedCode) {
        if (text.isEmpty()) {
            ++blanksInCode;
            return;
        }
        if (indent >= 4) {
            for (; blanksInCode > 0; --blanksInCode)
                doc.lines.push_back({QStringView(), Joint::Line, true});
            doc.lines.push_back({codeOf(line), Joint::Line, true});
            return;
        }
        inIndentedCode = false;
        blankBefore = blanksInCode > 0;
        blanksInCode = 0;
    }

    if (text.isEmpty()) {
        blankBefore = true;
        return;
    }
    const bool blank = blankBefore;
    blankBefore = false;

    // A line indented past the current item's text belongs to the item, whatever it holds.
    const bool insideItem = block == Block::Item && (indent >= contentIndent || (!blank && indent > markerIndent));

    // Code belongs to the note before it, even after a blank line ("Run it so:"); code under a
    // heading is a note of its own.
    QChar openingChar;
    qsizetype openingLength = 0;
    if ((indent <= 3 || insideItem) && isFence(text, openingChar, openingLength)) {
        if (block == Block::None)
            block = Block::Paragraph;
        inFence = true;
        fenceChar = openingChar;
        fenceLength = openingLength;
        fenceIndent = indent;
        fenceLines = 0;
        fenceJoint = blockEmpty() ? Joint::None : (blank ? Joint::Paragraph : Joint::Line);
        return;
    }
    // Code indented by four columns after a blank line or a heading, outside a list item, is kept
    // as written and belongs to the note before it, as fenced code does.
    if (indent >= 4 && !insideItem && (blank || block == Block::None)) {
        const Joint joint = blockEmpty() ? Joint::None : (blank ? Joint::Paragraph : Joint::Line);
        if (block == Block::None)
            block = Block::Paragraph;
        doc.lines.push_back({codeOf(line), joint, true});
        inIndentedCode = true;
        blanksInCode = 0;
        return;
    }
    // A table belongs to the note before it, as code does, even after a blank line.
    if (blank && block != Block::None && indent <= 3 && text.startsWith(u'|') && !isTableDelimiterRow(text)) {
        append(tableRow(text), Joint::Paragraph);
        return;
    }
    // A paragraph ends at a blank line.
    if (block == Block::Paragraph && blank)
        finishBlock();

    if (indent <= 3) {
        int level = 0;
        QStringView title;
        if (isAtxHeading(text, level, title)) {
            heading(level, title);
            return;
        }
        // A paragraph underlined with '=' or '-' is a heading.
        if (block == Block::Paragraph && !blank && isSetextUnderline(text)) {
            QString joined;
            for (size_t i = firstLine; i < doc.lines.size(); ++i) {
                if (!joined.isEmpty())
                    joined += u' ';
                joined += doc.lines[i].text;
            }
            doc.lines.resize(firstLine);
            block = Block::None;
            doc.madeLines.push_back(std::move(joined));
            heading(text[0] == u'=' ? 1 : 2, doc.madeLines.back());
            return;
        }
        if (isThematicBreak(text) && !insideItem) {
            finishBlock();
            return;
        }
        QStringView label, url;
        if (text.startsWith(u'[') && isReferenceDefinition(text, label, url)) {
            finishBlock();
            return;
        }
    }

    qsizetype marker = 0;
    QStringView itemRest;
    if (isListItem(text, marker, itemRest)) {
        // An item that opens with an item of its own ('- - Bump x') holds that item's text.
        QStringView itemText = itemRest.trimmed();
        qsizetype innerMarker = 0;
        QStringView innerRest;
        while (isListItem(itemText, innerMarker, innerRest) && !innerRest.isEmpty())
            itemText = innerRest.trimmed();
        if (block == Block::Item && indent > markerIndent && indent >= std::min(contentIndent, markerIndent + 2)) {
            if (!itemText.isEmpty())
                append(itemText, Joint::Item);
            return;
        }
        finishBlock();
        // A paragraph of one line just above a list may name what the list is.
        if (!doc.elements.empty()) {
            Element& before = doc.elements.back();
            if (before.kind == Element::Kind::Paragraph && before.lineCount == 1
                && before.firstLine + 1 == doc.lines.size() && !doc.lines[before.firstLine].literal)
                before.leadsList = true;
        }
        block = Block::Item;
        markerIndent = indent;
        qsizetype gap = 1;
        if (!itemRest.isEmpty()) {
            qsizetype s = 0;
            gap = indentOf(text.sliced(marker), s);
            if (gap > 4)
                gap = 1;
        }
        contentIndent = indent + marker + gap;
        if (!itemText.isEmpty())
            append(itemText, Joint::None);
        return;
    }

    QStringView content = text;
    Joint joint = Joint::Space;
    if (text.startsWith(u'|') || (text.contains(u'|') && isTableDelimiterRow(text))) {
        // The row under the heading row is layout.
        if (isTableDelimiterRow(text))
            return;
        content = tableRow(text);
        joint = Joint::Line;
    }
    // A quotation: its text.
    while (content.startsWith(u'>'))
        content = content.sliced(1).trimmed();
    if (content.isEmpty())
        return;

    if (block == Block::Item) {
        if (!blank) {
            append(content, joint);
            return;
        }
        if (indent >= contentIndent) {
            append(content, Joint::Paragraph);
            return;
        }
        finishBlock();
    }
    if (block != Block::Paragraph) {
        finishBlock();
        block = Block::Paragraph;
    }
    append(content, joint);
}

} // namespace

void Read(QStringView text, Document& document, const CancelToken& cancel)
{
    Reader reader(document, cancel);
    const qsizetype n = text.size();
    // A line ends at LF, CR or CR LF; most texts have no CR, and their lines are found faster.
    const bool carriageReturns = text.contains(u'\r');
    qsizetype start = 0;
    while (start < n) {
        cancel.ThrowIfCancelled();
        qsizetype end = start;
        if (carriageReturns) {
            while (end < n && text[end] != u'\n' && text[end] != u'\r')
                ++end;
        } else {
            end = text.indexOf(u'\n', start);
            if (end < 0)
                end = n;
        }
        reader.line(text.sliced(start, end - start));
        start = end + (end + 1 < n && text[end] == u'\r' && text[end + 1] == u'\n' ? 2 : 1);
    }
    reader.finish();
}

QString WithoutComments(const QString& text, const CancelToken& cancel)
{
    if (!text.contains(u"<!--"))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (;;) {
        cancel.ThrowIfCancelled();
        const qsizetype open = text.indexOf(u"<!--", from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u"-->", open + 4);
        if (open < 0 || close < 0) {
            out += QStringView(text).sliced(from);
            break;
        }
        out += QStringView(text).sliced(from, open - from);
        // As many line ends as the comment held (CR LF being one).
        const QStringView comment = QStringView(text).sliced(open, close - open);
        const qsizetype lineEnds = comment.count(u'\n') + comment.count(u'\r') - comment.count(u"\r\n");
        out += QString(lineEnds, u'\n');
        from = close + 3;
    }
    return out;
}

} // namespace MarkdownBlocks
