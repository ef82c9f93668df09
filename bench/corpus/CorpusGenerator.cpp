// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "CorpusGenerator.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <vector>

namespace {

// Topics name the subject after the platform tag in text notes and after the case number in
// headings.
const char* const topics[] = {"Listbox", "Window", "Menus", "Printing", "Sockets", "Graphics", "Strings", "Database",
    "Threads", "Timer", "EditField", "Canvas", "Debugger", "Compiler", "Picture", "FolderItem", "Serial", "Shell",
    "HTMLViewer", "Movie", "RegEx", "XML", "Dictionary", "TabPanel", "PopupMenu", "Slider", "Clipboard", "Keyboard"};
// Picks are uniform over the entries, so the repeated tag makes three notes in five fixes.
const char* const types[] = {"[Fix]", "[Fix]", "[Fix]", "[New]", "[Chg]"};
// The first entry appears twice, so two picks in five get it.
const char* const platforms[] = {"[All]", "[All]", "[Win]", "[Mac]", "[Lin]"};
// sentence takes two words in three from this list, so short common words dominate every generated
// sentence.
const char* const common[] = {"the", "a", "now", "no", "longer", "when", "with", "is", "in", "of", "to", "and", "crash",
    "draws", "returns", "reports", "correctly", "after", "before", "window", "text", "row", "column", "value", "file",
    "event", "method", "property", "error", "exception", "memory", "leak", "slowly", "again", "empty", "selected",
    "scroll", "click", "drag", "drop", "font", "size", "encoding", "UTF-8", "build", "project", "compile", "debug"};

// Holds 3000 invented words drawn from the same seeded generator as the notes, so building it
// consumes random numbers and must happen at the same point in every run for the output to repeat.
class Words
{
public:
    explicit Words(QRandomGenerator& random)
    {
        // The bounded(20) below must match the twenty entries here; a longer list would leave the
        // extra syllables unused.
        static const char* const syllables[] = {"ka", "lo", "ri", "men", "tas", "vo", "pe", "dur", "xi", "nal", "sto",
            "qua", "bel", "fin", "gor", "hem", "jun", "ply", "zet", "wik"};
        for (int i = 0; i < 3000; ++i) {
            QString word;
            // Each word has 2 to 4 syllables, since bounded(3) yields 0, 1 or 2.
            for (int s = 0, n = 2 + random.bounded(3); s < n; ++s)
                word += QString::fromLatin1(syllables[random.bounded(20)]);
            mRare.append(word);
        }
    }

    QString sentence(QRandomGenerator& random, int words) const
    {
        QString text;
        for (int w = 0; w < words; ++w) {
            if (w > 0)
                text += u' ';
            // One word in three comes from the invented list, the rest from common.
            if (random.bounded(3) == 0)
                text += mRare.at(random.bounded(int(mRare.size())));
            else
                text += QString::fromLatin1(common[random.bounded(int(std::size(common)))]);
        }
        return text;
    }

private:
    QStringList mRare;
};

QString feedbackId(QRandomGenerator& random)
{
    // The array holds 36 symbols plus the terminating null, and bounded(36) keeps the null out of
    // the id.
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString id;
    for (int i = 0; i < 8; ++i)
        id += QChar::fromLatin1(alphabet[random.bounded(36)]);
    return id;
}

// One vendor note: its note line and continuation lines, as they stand in the file.
QString textNote(QRandomGenerator& random, const Words& words)
{
    // Builds the note line, for example "[Fix][Win] Canvas: " followed by 8 to 21 words and a full
    // stop.
    QString note = QString::fromLatin1(types[random.bounded(int(std::size(types)))])
        + QString::fromLatin1(platforms[random.bounded(int(std::size(platforms)))]) + u' '
        + QString::fromLatin1(topics[random.bounded(int(std::size(topics)))]) + u": "_qs
        + words.sentence(random, 8 + random.bounded(14)) + u'.';
    // One note in four gets an id.
    if (random.bounded(4) == 0)
        note += u" (Feedback ID: "_qs + feedbackId(random) + u')';
    // Of the five values, 1 adds a line indented six blanks, 2 a blank line and then a line
    // indented five blanks; 0, 3 and 4 add nothing, so three notes in five are single lines.
    const int extra = random.bounded(5);
    if (extra == 1)
        note += u"\n      "_qs + words.sentence(random, 6 + random.bounded(8)) + u'.';
    else if (extra == 2)
        note += u"\n\n     "_qs + words.sentence(random, 6 + random.bounded(8)) + u'.';
    return note;
}

// One bug-tracker case: a heading and its paragraph.
QString htmlNote(QRandomGenerator& random, const Words& words)
{
    // 10000 plus 0 to 89999 keeps every case number at five digits.
    QString heading = QString::number(10000 + random.bounded(90000)) + u": "_qs;
    if (random.bounded(2) == 0)
        heading += QString::fromLatin1(platforms[random.bounded(int(std::size(platforms)))]) + u' ';
    heading += QString::fromLatin1(topics[random.bounded(int(std::size(topics)))]) + u' '
        + words.sentence(random, 3 + random.bounded(5));
    if (random.bounded(3) == 0)
        heading += u" ["_qs + feedbackId(random) + u']';
    return u"<h2>"_qs + heading + u"</h2>\n<p>"_qs + QString::fromLatin1(types[random.bounded(int(std::size(types)))])
        + u' ' + words.sentence(random, 8 + random.bounded(14)) + u".</p>\n"_qs;
}

QString releaseName(int index)
{
    // Four releases per number: index 0 gives "2001r1", index 5 gives "2002r2".
    return QStringLiteral("%1r%2").arg(2001 + index / 4).arg(index % 4 + 1);
}

} // namespace

QStringList CorpusGenerator::Write(const QString& folder) const
{
    // Every draw comes from this one generator in a fixed order, so the same seed and sizes give
    // byte-identical files.
    QRandomGenerator random(seed);
    const Words words(random);
    QDir().mkpath(folder);

    std::vector<QString> textPool;
    std::vector<QString> htmlPool;
    QStringList paths;
    // With 100000 notes and 40 releases each release gets 2500; the floor of 1 keeps counts
    // positive when notes is below releases.
    const qint64 perRelease = std::max<qint64>(1, notes / releases);

    for (int r = 0; r < releases; ++r) {
        // Even releases are text and odd ones HTML, and each format has its own pool, so a
        // repeated note always matches the file's format.
        const bool html = r % 2 == 1;
        std::vector<QString>& pool = html ? htmlPool : textPool;
        // The last release takes the remainder: 100003 notes give 39 × 2500 = 97500 and 2503 for
        // the last. When notes is below releases the last count is zero or less and its file holds
        // only the header.
        const qint64 count = r == releases - 1 ? notes - perRelease * (releases - 1) : perRelease;
        QString body;
        for (qint64 n = 0; n < count; ++n) {
            // About half of a later release repeats earlier notes.
            if (!pool.empty() && random.bounded(2) == 0) {
                // The pool also holds notes made earlier in this same release, so repeats can come
                // from it too.
                body += pool[size_t(random.bounded(quint32(pool.size())))];
            } else {
                QString note = html ? htmlNote(random, words) : textNote(random, words);
                // Text notes need their line end here, while HTML notes already end with one.
                if (!html)
                    note += u'\n';
                pool.push_back(note);
                body += note;
            }
        }
        const QString name = releaseName(r);
        QString content;
        QString path;
        if (html) {
            path = folder + u"/REALbasic "_qs + name + u" cases.html"_qs;
            content
                = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html>\n<head>\n"
                  u"<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">\n"
                  u"<title>Release Notes</title>\n</head>\n<body>\n<div>\n<h1>FogBugz Release Notes for REALbasic: "_qs
                + name + u"</h1>\n"_qs + body + u"</div>\n</body>\n</html>\n"_qs;
        } else {
            path = folder + u"/REALbasic "_qs + name + u" Release Notes.txt"_qs;
            content = u"REALbasic "_qs + name
                + u" Release Notes\n\nKey:\n[Fix] = Bug fix\n[New] = New feature\n"
                  u"[Chg] = Changed behaviour\n\nRelease Notes:\n\n"_qs
                + body;
        }
        QFile file(path);
        // The path is listed even if the file cannot be opened, so the result always has releases
        // entries.
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(content.toUtf8());
        paths.append(path);
    }
    return paths;
}
