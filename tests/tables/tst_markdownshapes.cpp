// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
// The Markdown reader against the ways projects write their changelogs: each shape in
// data/markdown-shapes/ is a small changelog, and the ".notes" file beside it says what must come
// out of it, row by row: the release's version, the Type, and how the note begins.
#include "StringTable_Multi.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

class TestMarkdownShapes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shape_data();
    void shape();
};

namespace {

QString shapesFolder()
{
    return QStringLiteral(QUORLIN_TEST_DATA "/markdown-shapes");
}

// A note that begins with the markup it was written in was not read as Markdown.
const QRegularExpression& rawMarkup()
{
    static const QRegularExpression re(QStringLiteral(
        R"(^(?:#{1,6}(?:\s|$)|[*+-]\s|>|\||```|~~~|\d{1,9}[.)]\s|\*\*|__|</?[A-Za-z][A-Za-z0-9-]*(?:\s[^<>]*)?/?>|<!--|!?\[[^\]]*\]\(|`))"));
    return re;
}

} // namespace

void TestMarkdownShapes::shape_data()
{
    QTest::addColumn<QString>("file");
    const QStringList shapes = QDir(shapesFolder()).entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
    if (shapes.isEmpty())
        QFAIL("no shapes in the shapes folder");
    for (const QString& name : shapes)
        QTest::newRow(qPrintable(name)) << QDir(shapesFolder()).filePath(name);
}

void TestMarkdownShapes::shape()
{
    QFETCH(QString, file);
    QFile expectedFile(file.chopped(3) + QStringLiteral(".notes"));
    QVERIFY2(expectedFile.open(QIODevice::ReadOnly), qPrintable(expectedFile.fileName()));
    const QStringList expected = QString::fromUtf8(expectedFile.readAll()).split(u'\n', Qt::SkipEmptyParts);

    QString whyNot;
    const std::unique_ptr<StringTable> table = StringTable_Multi::ReadFile(file, whyNot);
    QVERIFY2(table, qPrintable(whyNot));
    QStringList rows;
    QString version, type, note;
    for (int row = 0; row < table->RowCount(); ++row) {
        table->GetItem(version, row, 0);
        table->GetItem(type, row, 1);
        table->GetItem(note, row, 5);
        QVERIFY2(!note.trimmed().isEmpty(), qPrintable(version));
        QVERIFY2(!rawMarkup().match(note).hasMatch(), qPrintable(note));
        rows.append(version + u'\t' + type + u'\t' + note.section(u'\n', 0, 0));
    }
    // Every release with its version, every item a note under it, in the file's order.
    QCOMPARE(rows.size(), expected.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString& want = expected.at(i);
        QVERIFY2(rows.at(i).startsWith(want), qPrintable(rows.at(i) + QStringLiteral("\n   expected: ") + want));
    }
}

QTEST_GUILESS_MAIN(TestMarkdownShapes)
#include "tst_markdownshapes.moc"
