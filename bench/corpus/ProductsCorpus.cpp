// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ProductsCorpus.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <set>

namespace {

// name picks from this list with std::size, so entries can be added freely.
const char* const syllables[] = {"ka", "lo", "ri", "men", "tas", "vo", "pe", "dur", "xi", "nal", "sto", "qua", "bel",
    "fin", "gor", "hem", "jun", "ply", "zet", "wik", "gl", "ib", "ssl", "py", "ut"};
const char* const words[] = {"the", "a", "now", "no", "longer", "when", "with", "is", "in", "of", "to", "and", "crash",
    "build", "test", "fix", "handling", "parser", "memory", "leak", "socket", "timeout", "locale", "manual", "page",
    "symbols", "library", "header", "option", "default", "warning", "compiler", "architecture", "upstream", "patch",
    "configure", "script", "service", "file", "path", "permissions", "regression", "overflow", "buffer", "input"};
// Names drawn for the bracketed author groups and the sign-off lines.
const char* const people[]
    = {"Ann Example", "Bob Example", "Chidi Sample", "Dana Placeholder", "Eiko Testperson", "Femi Dummy"};
const char* const sections[]
    = {"Bug Fixes", "Features", "Performance Improvements", "Documentation", "Fixed", "Added", "Changed", "Security"};

// Joins count words with single blanks and no final stop; a count of zero gives an empty string.
QString sentence(QRandomGenerator& random, int count)
{
    QString text;
    for (int w = 0; w < count; ++w) {
        if (w > 0)
            text += u' ';
        text += QString::fromLatin1(words[random.bounded(int(std::size(words)))]);
    }
    return text;
}

// Two or three syllables from 25 give few distinct names, so Write passes every name through fresh
// to avoid collisions.
QString name(QRandomGenerator& random)
{
    QString text;
    for (int s = 0, n = 2 + random.bounded(2); s < n; ++s)
        text += QString::fromLatin1(syllables[random.bounded(int(std::size(syllables)))]);
    return text;
}

// A text wrapped at 76 columns, its lines after the first indented by `indent` blanks.
QString wrapped(const QString& text, int indent)
{
    QString out;
    // Starts at indent because the caller has already written that many columns, "  * " for 4 and
    // "    - " for 6.
    int column = indent;
    for (const QString& word : text.split(u' ')) {
        // Breaks only after the line holds a word, so a word longer than the line still lands
        // somewhere. With indent 4, column 70 and a six-letter word, 70 + 1 + 6 = 77 exceeds 76
        // and the word moves to a new line.
        if (column > indent && column + 1 + word.size() > 76) {
            out += u'\n' + QString(indent, u' ');
            column = indent;
        } else if (column > indent || !out.isEmpty()) {
            out += u' ';
            ++column;
        }
        out += word;
        column += int(word.size());
    }
    return out;
}

// One item of a Debian changelog entry, with its marker, continuation lines and sub-items.
QString debianItem(QRandomGenerator& random, int& cve)
{
    QString text;
    // Values 0 to 4 give the fixed kinds, 5 to 9 the default, so half the items are plain
    // sentences.
    switch (random.bounded(10)) {
    case 0:
        text = u"New upstream release."_qs;
        break;
    case 1:
        text = QStringLiteral("Bump Standards-Version to 4.6.%1.").arg(random.bounded(3));
        break;
    case 2:
        // The shared counter is raised before use, so CVE numbers start at 1001 and never repeat
        // within one run.
        text = QStringLiteral("Fix CVE-20%1-%2: %3.").arg(18 + random.bounded(6)).arg(++cve).arg(sentence(random, 8));
        break;
    case 3:
        text = u"debian/patches: "_qs + sentence(random, 10)
            + QStringLiteral(". (Closes: #%1)").arg(900000 + random.bounded(99999));
        break;
    case 4:
        text = u"Team upload."_qs;
        break;
    default:
        text = sentence(random, 6 + random.bounded(18)) + u'.';
        break;
    }
    // The four-column marker matches the indent of 4 given to wrapped.
    QString item = u"  * "_qs + wrapped(text, 4) + u'\n';
    // One item in six gets 1 to 3 sub-items, wrapped at indent 6 to sit under "    - ".
    if (random.bounded(6) == 0) {
        for (int s = 0, n = 1 + random.bounded(3); s < n; ++s)
            item += u"    - "_qs + wrapped(sentence(random, 5 + random.bounded(10)) + u'.', 6) + u'\n';
    }
    return item;
}

// A gzip member of the bytes: the stream zlib deflates, framed as gzip frames it.
QByteArray gzipped(const QByteArray& bytes)
{
    // Built once on first call: the byte-wise lookup table for CRC-32, the checksum the gzip
    // trailer stores.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t {};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // CRC-32 starts with all bits set and inverts the result at the end.
    quint32 crc = 0xFFFFFFFFu;
    for (const char b : bytes)
        crc = table[(crc ^ quint8(b)) & 0xFF] ^ (crc >> 8);
    crc ^= 0xFFFFFFFFu;
    // qCompress: the length in four bytes, then a zlib stream (a two-byte header, the deflated
    // data, a four-byte checksum).
    const QByteArray zlib = qCompress(bytes, 9);
    // The fixed ten-byte gzip header that precedes the deflated data.
    QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03", 10);
    // Skips 4 length bytes and the 2-byte zlib header (6) and drops the 4-byte zlib checksum,
    // keeping size − 10 bytes of raw deflate data.
    out += zlib.mid(6, zlib.size() - 10);
    // Trailer: the CRC, then the input length, each as four bytes lowest first; the length is kept
    // modulo 2^32 by the cast.
    for (const quint32 value : {crc, quint32(bytes.size())}) {
        for (int i = 0; i < 4; ++i)
            out += char((value >> (8 * i)) & 0xFF);
    }
    return out;
}

bool write(const QString& path, const QByteArray& bytes)
{
    // Creates the parent directories first, since packages and projects each get their own folder.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // True only when the file opens and every byte is written; the callers list a path only then.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

QStringList ProductsCorpus::Write(const QString& folder) const
{
    QRandomGenerator random(seed);
    QDir().mkpath(folder);
    QStringList paths;
    std::set<QString> taken;
    // Returns wanted if unused, otherwise wanted2, wanted3 and so on, and records it. Sources,
    // binaries and projects share this set, so no two folders coincide: a second "kalo" becomes
    // "kalo2".
    const auto fresh = [&](const QString& wanted) {
        QString n = wanted;
        for (int i = 2; taken.count(n) > 0; ++i)
            n = wanted + QString::number(i);
        taken.insert(n);
        return n;
    };

    // Debian changelogs: most of the notes, copies counted.
    const qint64 debianNotes = notes * 85 / 100;
    // Counts items once per copy written, so a source with three binaries adds its items three
    // times.
    qint64 written = 0;
    int cve = 1000;
    // Checked only between packages, so the Debian share ends somewhat above debianNotes.
    while (written < debianNotes) {
        const QString source = fresh(name(random));
        // A few packages have long histories (a compiler, a C library), most a short one.
        const int entries = random.bounded(10) == 0 ? 60 + random.bounded(240) : 2 + random.bounded(30);
        int major = 1 + random.bounded(20);
        int minor = random.bounded(20);
        int patch = random.bounded(10);
        // One source in eight gets the "1:" prefix on every version.
        const bool epoch = random.bounded(8) == 0;
        QString text;
        int items = 0;
        for (int e = 0; e < entries; ++e) {
            // Newest first: each entry older than the one above it.
            QString version
                = (epoch ? u"1:"_qs : QString()) + QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch);
            const int revision = 1 + random.bounded(4);
            version += u'-' + QString::number(revision);
            // Only the three newest entries can get the suffix, numbered down: entry 0 gets u3,
            // entry 2 u1.
            if (e < 3 && random.bounded(3) == 0)
                version += QStringLiteral("+deb12u%1").arg(3 - e);
            else if (random.bounded(12) == 0)
                version.replace(u'-', u"~rc1-"_qs);
            // The two newest entries name one distribution, all older ones another.
            const QString distribution = e < 2 ? u"bookworm"_qs : u"unstable"_qs;
            text += source + u" ("_qs + version + u") "_qs + distribution + u"; urgency=medium\n\n"_qs;
            const bool authors = random.bounded(5) == 0;
            // With authors, 1 or 2 groups each open with a bracketed name and end with a blank
            // line; otherwise one group without a heading.
            for (int group = 0, groups = authors ? 1 + random.bounded(2) : 1; group < groups; ++group) {
                if (authors)
                    text += u"  [ "_qs + QString::fromLatin1(people[random.bounded(int(std::size(people)))])
                        + u" ]\n"_qs;
                for (int i = 0, n = 1 + random.bounded(5); i < n; ++i, ++items)
                    text += debianItem(random, cve);
                if (authors)
                    text += u'\n';
            }
            text += u"\n -- "_qs + QString::fromLatin1(people[random.bounded(int(std::size(people)))])
                + u" <maint@example.org>  Mon, 01 Jan 2024 12:00:00 +0000\n\n"_qs;
            // Counts the version down: patch first, then minor with a fresh patch, then major with
            // a fresh minor; 1.0.0 becomes 0.m.0, and at 0.0.0 the version stays, so long
            // histories can repeat it.
            if (patch > 0) {
                --patch;
            } else if (minor > 0) {
                --minor;
                patch = random.bounded(10);
            } else if (major > 0) {
                --major;
                minor = random.bounded(20);
            }
        }
        // Compressed once and shared by every binary of this source.
        const QByteArray compressed = gzipped(text.toUtf8());
        // The binary packages built from the source, each with its copy of the changelog.
        QStringList binaries {source};
        // One source in three gets 1 to 3 extra binaries, taken from kinds in order, so one extra
        // is always the library.
        if (random.bounded(3) == 0) {
            for (int b = 0, n = 1 + random.bounded(3); b < n; ++b) {
                static const char* const kinds[] = {"lib%1-1", "%1-common", "%1-doc"};
                binaries.append(fresh(QString::fromLatin1(kinds[b]).arg(source)));
            }
        }
        for (const QString& binary : binaries) {
            // Each binary has its own folder, so copies never overwrite each other.
            const QString path = folder + u'/' + binary + u"/changelog.Debian.gz"_qs;
            if (write(path, compressed))
                paths.append(path);
            written += items;
        }
    }

    // Markdown changelogs of projects: the rest.
    while (written < notes) {
        const QString project = fresh(name(random));
        // The project name with its first letter in upper case, used in titled headings.
        const QString display = project.left(1).toUpper() + project.mid(1);
        // The repository address combines a second random name with the project name and prefixes
        // every compare and issue link.
        const QString repository = u"https://github.com/"_qs + name(random) + u'/' + project;
        const bool titled = random.bounded(2) == 0;
        // One project in four is split into 2 to 4 files, written from the highest number down,
        // and that number is each version's major part.
        const int files = random.bounded(4) == 0 ? 2 + random.bounded(3) : 1;
        // Issue numbers run on across all files of a project, starting at 1.
        int number = 1;
        for (int f = files; f >= 1; --f) {
            QString text = titled
                ? u"# "_qs + display + (files > 1 ? u' ' + QString::number(f) : QString()) + u" ChangeLog\n\n"_qs
                : u"# Changelog\n\nAll notable changes to this project are written here.\n\n"_qs;
            // 10 to 49 releases per file, newest first: with 30 releases the minor parts go 30,
            // 29, …, 1.
            for (int release = 0, releases = 10 + random.bounded(40); release < releases; ++release) {
                const QString version
                    = QStringLiteral("%1.%2.%3").arg(f).arg(releases - release).arg(random.bounded(3));
                text += u"## ["_qs + version + u"]("_qs + repository + u"/compare/v0...v"_qs + version
                    + u") (2024-01-01)\n\n"_qs;
                for (int s = 0, n = 1 + random.bounded(3); s < n; ++s) {
                    // One section in eight gets a random sentence as its heading instead of a
                    // standard section name.
                    if (random.bounded(8) == 0)
                        text += u"### "_qs + sentence(random, 8) + u"\n\n"_qs;
                    else
                        text += u"### "_qs + QString::fromLatin1(sections[random.bounded(int(std::size(sections)))])
                            + u"\n\n"_qs;
                    // Each bullet counts as one note; projects are added until written reaches
                    // notes, overshooting by up to one project.
                    for (int i = 0, m = 1 + random.bounded(8); i < m; ++i, ++written) {
                        const int issue = number++;
                        text += u"* **"_qs + QString::fromLatin1(words[random.bounded(int(std::size(words)))])
                            + u":** "_qs + sentence(random, 5 + random.bounded(12)) + u" ([#"_qs
                            + QString::number(issue) + u"]("_qs + repository + u"/issues/"_qs + QString::number(issue)
                            + u"))\n"_qs;
                    }
                    text += u'\n';
                }
            }
            // Split projects keep their files under doc/changelogs, single ones at the project
            // root.
            const QString path = files > 1
                ? folder + u'/' + project + QStringLiteral("/doc/changelogs/CHANGELOG_V%1.md").arg(f)
                : folder + u'/' + project + u"/CHANGELOG.md"_qs;
            if (write(path, text.toUtf8()))
                paths.append(path);
        }
    }
    // Sorted so the result does not depend on the order of creation.
    std::sort(paths.begin(), paths.end());
    return paths;
}
