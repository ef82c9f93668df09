// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "PlainXmlReader.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTest>

namespace {

QString textOf(QStringView text)
{
    return text.toString();
}

// UTF-8 decoded as it is, a byte-order mark at the start included.
QString textOf(QByteArrayView utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(utf8);
}

// The tokens a reader gives, one line each, up to its end; blanks outside the root element, which
// the quick reader doesn't report, are left out. Empty with failed set when the reader stops on
// an error (or, for the quick reader, on something it leaves to the full parser).
template<class Reader> QStringList tokensOf(Reader& reader, bool& failed)
{
    QStringList tokens;
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            tokens.append(u"<"_qs + textOf(reader.qualifiedName()));
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            tokens.append(u"/"_qs + textOf(reader.qualifiedName()));
            break;
        case QXmlStreamReader::Characters:
            if (depth > 0)
                tokens.append((reader.isWhitespace() ? u"_"_qs : u"t"_qs) + textOf(reader.text()));
            break;
        case QXmlStreamReader::StartDocument:
        case QXmlStreamReader::EndDocument:
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::Invalid:
            break;
        default:
            tokens.append(u"?"_qs + QString::number(reader.tokenType()));
        }
    }
    failed = reader.tokenType() == QXmlStreamReader::Invalid;
    return failed ? QStringList() : tokens;
}

// Whatever the quick reader reads alone, the full parser reads without error into the same tokens.
// The quick reader reads the page's UTF-8, where the page has one, as it reads its UTF-16.
void compareWithFullParser(const QString& text, int& readAlone)
{
    PlainXmlReader plain(text);
    bool plainFailed = false;
    const QStringList plainTokens = tokensOf(plain, plainFailed);
    const QByteArray utf8 = text.toUtf8();
    if (textOf(utf8) == text) {
        PlainXmlReaderUtf8 plainUtf8(utf8);
        bool utf8Failed = false;
        const QStringList utf8Tokens = tokensOf(plainUtf8, utf8Failed);
        if (utf8Failed != plainFailed || utf8Tokens != plainTokens) {
            QFAIL(qPrintable(
                u"UTF-8 read differently (%1 / %2): %3\n%4\n%5"_qs.arg(plainFailed ? u"fails"_qs : u"reads"_qs,
                    utf8Failed ? u"fails"_qs : u"reads"_qs, text, plainTokens.join(u'|'), utf8Tokens.join(u'|'))));
        }
    }
    if (plainFailed)
        return;
    ++readAlone;
    QXmlStreamReader full(text);
    full.setNamespaceProcessing(false);
    bool fullFailed = false;
    const QStringList fullTokens = tokensOf(full, fullFailed);
    if (fullFailed || plainTokens != fullTokens) {
        QFAIL(qPrintable(u"differs from the full parser (%1): %2\n%3\n%4"_qs.arg(
            full.errorString(), text, plainTokens.join(u'|'), fullTokens.join(u'|'))));
    }
}

const QString samplePage
    = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?> <!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
      u"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\"> <html xmlns=\"http://www.w3.org/1999/xhtml\"> <head> "
      u"<title>Release Notes</title> </head> <body> <div> <h1>FogBugz Release Notes for REALbasic: 2008r4</h1> "
      u"<h2>12345: [Mac] Listbox draws &amp; slowly [ab12cd34]</h2> <p class='x' id=\"n1\">[Fix] The list &lt;now&gt;"
      u"\ndraws quickly, caf\u00e9 &quot;x&apos;.</p> <p/> <hr /> <p><b>bold</b> rest</p> </div> </body> </html> "_qs;

} // namespace

class TestPlainXmlReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pages_data();
    void pages();
    void mutatedPages_readAsTheFullParserReadsThem();
};

void TestPlainXmlReader::pages_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readAlone");
    QTest::newRow("exported page") << samplePage << true;
    QTest::newRow("no declaration") << u"<a><b>x</b></a>"_qs << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("only blanks") << u"  "_qs << false;
    QTest::newRow("blank before the declaration") << u" <?xml version=\"1.0\"?><a/>"_qs << false;
    QTest::newRow("other declaration") << u"<?xml version=\"1.1\"?><a/>"_qs << false;
    QTest::newRow("document type without an identifier") << u"<!DOCTYPE a><a/>"_qs << false;
    QTest::newRow("system document type") << u"<!DOCTYPE a SYSTEM 'a.dtd'><a/>"_qs << true;
    QTest::newRow("internal subset") << u"<!DOCTYPE a SYSTEM 'a.dtd' [<!ENTITY e 'x'>]><a>&e;</a>"_qs << false;
    QTest::newRow("public identifier with a bad character") << u"<!DOCTYPE a PUBLIC \"a{b\" \"a.dtd\"><a/>"_qs << false;
    QTest::newRow("second document type") << u"<!DOCTYPE a SYSTEM 'a'><!DOCTYPE a SYSTEM 'a'><a/>"_qs << false;
    QTest::newRow("comment") << u"<a><!-- c --></a>"_qs << false;
    QTest::newRow("CDATA") << u"<a><![CDATA[x]]></a>"_qs << false;
    QTest::newRow("instruction") << u"<a><?p x?></a>"_qs << false;
    QTest::newRow("character reference") << u"<a>&#233;</a>"_qs << false;
    QTest::newRow("other entity") << u"<a>&eacute;</a>"_qs << false;
    QTest::newRow("ampersand alone") << u"<a>a & b</a>"_qs << false;
    QTest::newRow("prefixed name") << u"<x:a/>"_qs << false;
    QTest::newRow("reserved name") << u"<xmlish/>"_qs << false;
    QTest::newRow("non-ASCII name") << u"<\u00e9/>"_qs << false;
    QTest::newRow("mismatched end") << u"<a><b></a></b>"_qs << false;
    QTest::newRow("unclosed") << u"<a><b></b>"_qs << false;
    QTest::newRow("second root") << u"<a/><b/>"_qs << false;
    QTest::newRow("text after the root") << u"<a/>x"_qs << false;
    QTest::newRow("text before the root") << u"x<a/>"_qs << false;
    QTest::newRow("duplicate attribute") << u"<a b='1' b='2'/>"_qs << false;
    QTest::newRow("attributes without a blank") << u"<a b='1'c='2'/>"_qs << false;
    QTest::newRow("unquoted attribute") << u"<a b=1/>"_qs << false;
    QTest::newRow("less-than in an attribute") << u"<a b='<'/>"_qs << false;
    QTest::newRow("CDATA end in text") << u"<a>]]></a>"_qs << false;
    QTest::newRow("control character") << u"<a>\u0001</a>"_qs << false;
    QTest::newRow("carriage return") << u"<a>\r</a>"_qs << false;
    QTest::newRow("surrogate pair") << u"<a>\U0001F600</a>"_qs << false;
    QTest::newRow("blank after the tag's name") << u"<a ><b/ ></a >"_qs << false;
    // Characters whose UTF-8 is looked at again: those from U+F000 on, and the two non-characters.
    QTest::newRow("characters high in the plane") << u"<a b='\uf000\ufffd'>\uf000\uffef\ufffd x</a>"_qs << true;
    QTest::newRow("non-character in text") << u"<a>x\uffff</a>"_qs << false;
    QTest::newRow("non-character in an attribute") << u"<a b='\ufffe'/>"_qs << false;
    QTest::newRow("character outside the plane in an attribute") << u"<a b='\U0001F600'/>"_qs << false;
}

// A page is read alone exactly when it is plain, and then as the full parser reads it.
void TestPlainXmlReader::pages()
{
    QFETCH(QString, text);
    QFETCH(bool, readAlone);
    int alone = 0;
    compareWithFullParser(text, alone);
    QCOMPARE(alone == 1, readAlone);
}

// Random edits of a page with the characters markup is made of: whatever the quick reader reads
// alone, the full parser must read without error into the same tokens.
void TestPlainXmlReader::mutatedPages_readAsTheFullParserReadsThem()
{
    // Also a lone surrogate, a private-use character and a non-character: the high end of the
    // range, where plain text stops being plain.
    // In UTF-8 the characters from U+F000 on, and those outside the plane, are looked at again.
    const QString alphabet
        = u"<>/&;\"'=!?[]-: \t\nabxmlns#\u00e9\u0001\r\ue000\ufffe\uffff\uf000\ufeff\U0001F600"_qs + QChar(0xDC00);
    QRandomGenerator random(20261214);
    int readAlone = 0;
    for (int i = 0; i < 20000; ++i) {
        QString text = samplePage;
        const int edits = 1 + int(random.bounded(3));
        for (int e = 0; e < edits; ++e) {
            const qsizetype at = random.bounded(int(text.size()) + 1);
            const QChar c = alphabet.at(random.bounded(int(alphabet.size())));
            switch (random.bounded(3)) {
            case 0:
                text.insert(at, c);
                break;
            case 1:
                text.remove(at, 1 + random.bounded(3));
                break;
            default:
                if (at < text.size())
                    text[at] = c;
            }
        }
        compareWithFullParser(text, readAlone);
        if (QTest::currentTestFailed())
            return;
    }
    // The edits leave many pages plain: the comparison is not empty.
    QVERIFY(readAlone > 1000);
}

QTEST_GUILESS_MAIN(TestPlainXmlReader)
#include "tst_plainxmlreader.moc"
