/*
 * Tests an INI document that keeps the file's lines, order, duplicates and encoding, matches
 * sections and keys without case, and edits in place. A table of parse cases covers Value. Further
 * tests cover where WriteString puts new keys, removing sections and keys, and detecting UTF-8
 * with a mark, UTF-16 in both byte orders and Windows-1252. They also cover byte-exact write-back
 * of untouched lines and an atomic Save whose failure leaves the old file. The last test fixes
 * which encoding a document is written in.
 */
#include "core/base/IniDocument.h"

#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// One lookup case; its name also names the generated test.
struct LookupCase {
    const char* name;
    const char* text;
    const char* section;
    const char* key;
    const char* expected;  // nullptr: not found
};

void PrintTo(const LookupCase& c, std::ostream* os)
{
    *os << c.name;
}

class IniLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(IniLookup, FindsValueByTheParseRules)
{
    const LookupCase& c = GetParam();
    const IniDocument doc = IniDocument::FromBytes(QByteArray(c.text));
    const auto value = doc.Value(QString::fromUtf8(c.section), QString::fromUtf8(c.key));
    if (c.expected) {
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, QString::fromUtf8(c.expected));
    } else {
        // The streamed value is evaluated only when the expectation fails, that is, when a value
        // exists.
        EXPECT_FALSE(value.has_value()) << value->toStdString();
    }
}

// Together the cases fix the rules: names and values are trimmed, and the first equals sign splits
// key from value. Sections and keys match without case. Semicolon lines, lines before the first
// section and lines without equals are ignored. The first duplicate key or section wins, and a
// last line without a newline still counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniLookup,
    testing::Values(LookupCase{"plain", "[A]\r\nk=v\r\n", "A", "k", "v"},
                    LookupCase{"trimmed", "  [ A ]  \r\n   k  =  v w  \r\n", "A", "k", "v w"},
                    LookupCase{"firstEqualsSplits", "[A]\nk=a=b\n", "A", "k", "a=b"},
                    LookupCase{"sectionCase", "[System\\Path]\nDaten=x\n", "SYSTEM\\path", "daten",
                               "x"},
                    LookupCase{"commentSkipped", "[A]\n;k=1\n k=2\n", "A", "k", "2"},
                    LookupCase{"commentedKeyNotFound", "[A]\n;k=1\n", "A", "k", nullptr},
                    LookupCase{"beforeFirstSectionIgnored", "k=1\n[A]\nj=2\n", "A", "k", nullptr},
                    LookupCase{"blankLinesSkipped", "[A]\n\n   \nk=1\n", "A", "k", "1"},
                    LookupCase{"firstDuplicateWins", "[A]\nk=1\nK=2\n", "A", "k", "1"},
                    LookupCase{"firstDuplicateSectionWins", "[A]\nk=1\n[a]\nk=2\n", "A", "k", "1"},
                    LookupCase{"emptyValue", "[A]\nk=\n", "A", "k", ""},
                    LookupCase{"lineWithoutEquals", "[A]\nloose\n", "A", "loose", nullptr},
                    LookupCase{"pathSection", "[/home/a/b [live].mp3]\nTAG=x\n",
                               "/HOME/A/B [LIVE].MP3", "tag", "x"},
                    LookupCase{"noFinalNewline", "[A]\nk=last", "A", "k", "last"}),
    [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

TEST(IniDocument, KeepsOrderAndDuplicatesAndRewritesOnlyWhatChanged)
{
    // Both k entries are kept, the second with its surrounding spaces in the file; Entries returns
    // trimmed values in file order.
    IniDocument doc =
        IniDocument::FromBytes("; head\r\n[A]\r\nk=1\r\n  k = 2 \r\n; note\r\n\r\n[B]\r\nx=1\r\n");
    EXPECT_EQ(doc.Keys(u"A"), (QStringList{"k", "k"}));
    EXPECT_EQ(doc.Entries(u"A")[1].second, QString("2"));

    doc.WriteString("a", "K", "9");    // in place, key spelled as in the file
    doc.WriteString("A", "new", "n");  // appended after the last entry, before the comment
    doc.WriteString("C", "c", "3");    // appended section
    // Untouched lines, spaces and CRLF endings included, come back verbatim, and added lines use
    // CRLF too.
    EXPECT_EQ(doc.ToText(), QString("; head\r\n[A]\r\nk=9\r\n  k = 2 \r\nnew=n\r\n; "
                                    "note\r\n\r\n[B]\r\nx=1\r\n[C]\r\nc=3\r\n"));

    // Section names match without case here as well.
    EXPECT_TRUE(doc.EraseSection(u"b"));
    EXPECT_FALSE(doc.HasSection(u"B"));
    EXPECT_EQ(doc.ReadString(u"C", u"c", "-"), QString("3"));
    EXPECT_TRUE(doc.DeleteKey(u"A", u"new"));
    // Sections lists names as spelled in the file, in file order.
    EXPECT_EQ(doc.Sections(), (QStringList{"A", "C"}));
}

TEST(IniDocument, EncodingsAreDetectedAndKeptOnWriteBack)
{
    const QString text = QString::fromUtf8("[Musik]\r\nTitel=Für Élise – ½\r\n");
    struct Case {
        TextEncoding encoding;
        QByteArray prefix;
    } cases[] = {
        {TextEncoding::Utf8Bom, "\xEF\xBB\xBF"},
        {TextEncoding::Utf16LE, "\xFF\xFE"},
        {TextEncoding::Utf16BE, "\xFE\xFF"},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = *EncodeText(text, c.encoding);
        ASSERT_TRUE(bytes.startsWith(c.prefix));
        IniDocument doc = IniDocument::FromBytes(bytes);
        EXPECT_EQ(doc.Encoding(), c.encoding);
        EXPECT_EQ(doc.ReadString(u"musik", u"titel", ""), QString::fromUtf8("Für Élise – ½"));
        // Writing back unchanged gives the same bytes, mark included.
        EXPECT_EQ(doc.ToBytes(), bytes) << int(c.encoding);
    }
}

TEST(IniDocument, Windows1252FileKeepsUntouchedLinesByteForByte)
{
    // "Für" with 0xFC, a euro sign 0x80 and an undefined byte 0x81: not valid UTF-8.
    const QByteArray original(
        "[C:\\Musik\\F\xFCr Elise.mp3]\r\nTAG=0 | Beethoven | F\xFCr Elise \x80\x81\r\n"
        "DATA=215.000000 | 3 | 1 | 0.000000 | 0\r\n");
    IniDocument doc = IniDocument::FromBytes(original);
    ASSERT_EQ(doc.Encoding(), TextEncoding::Windows1252);
    // The undefined byte is read as U+0081, so it can be written back as the same byte.
    EXPECT_EQ(doc.ReadString(QString::fromUtf8("C:\\Musik\\Für Elise.mp3"), u"TAG", ""),
              QString::fromUtf8("0 | Beethoven | Für Elise €\u0081"));

    doc.WriteString(QString::fromUtf8("C:\\Musik\\Für Elise.mp3"), "DATA",
                    "215.000000 | 4 | 1 | 0.000000 | 0");
    QByteArray expected = original;
    // Only the changed value differs; every other byte stays as read, still in Windows-1252.
    expected.replace("| 3 |", "| 4 |");
    EXPECT_EQ(doc.ToBytes(), expected);

    // A character the code page cannot hold switches the file to UTF-8 rather than lose it.
    doc.WriteString("Neu", "Name", QString::fromUtf8("日本"));
    const QByteArray widened = doc.ToBytes();
    // The leading UTF-8 mark shows the whole file was re-encoded.
    EXPECT_TRUE(widened.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(IniDocument::FromBytes(widened).ReadString(u"neu", u"name", ""),
              QString::fromUtf8("日本"));
}

TEST(IniDocument, SaveIsAtomicAndAFailedSaveLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("DM_DB.dmd");
    const QByteArray old("[A]\r\nk=old\r\n");
    WriteAll(path, old);

    IniDocument doc;
    ASSERT_TRUE(doc.Load(path));
    doc.WriteString("A", "k", "new");
    ASSERT_TRUE(doc.Save(path));
    EXPECT_EQ(ReadAll(path), QByteArray("[A]\r\nk=new\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList{"DM_DB.dmd"});  // no temporary left

    // A disk that fills up during the write: the file-size limit makes the write fail midway.
    for (int i = 0; i < 20000; ++i)
        doc.WriteString(QString("Title %1").arg(i), "TAG", QString(40, 'x'));
    // The 20000 added sections of about 60 bytes each make the document large enough for the write
    // to fail part-way; Save must report false.
    EXPECT_FALSE(WithFullDisk([&] { return doc.Save(path); }));
    // The old contents and a single file show the temporary was discarded and never renamed over
    // the target.
    EXPECT_EQ(ReadAll(path), QByteArray("[A]\r\nk=new\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"DM_DB.dmd"});

    // Loading a file that does not exist fails.
    EXPECT_FALSE(IniDocument().Load(dir.filePath("missing.ini")));
}

}  // namespace

// Issue 31, mend 1: the Windows program reads a file without a mark as Windows-1252. So a file
// is written as Windows-1252 whenever every character fits, otherwise as UTF-8 with a mark; a
// file read with a mark keeps it.
TEST(IniDocument, WrittenForTheWindowsReader)
{
    // fits holds only characters Windows-1252 can encode (umlauts, accents, the dash and the
    // euro), wide adds characters it lacks, and ascii needs neither.
    const QString fits = QString::fromUtf8("[Musik]\r\nTitel=Müller – Für Élise €\r\n");
    const QString wide = QString::fromUtf8("[Musik]\r\nTitel=Müller 東京\r\n");
    const QString ascii = QStringLiteral("[Musik]\r\nTitel=Mueller\r\n");
    struct Case {
        const char* name;
        QByteArray read;       // the file as found (empty: a new file)
        QString text;          // what the document holds when it is written
        TextEncoding written;  // the encoding on disk afterwards
    } cases[] = {
        {"new, fits", {}, fits, TextEncoding::Windows1252},
        {"new, does not fit", {}, wide, TextEncoding::Utf8Bom},
        {"ASCII read, Müller added", ascii.toUtf8(), fits, TextEncoding::Windows1252},
        {"UTF-8 without mark read", fits.toUtf8(), fits, TextEncoding::Windows1252},
        {"UTF-8 without mark, wide", wide.toUtf8(), wide, TextEncoding::Utf8Bom},
        {"Windows-1252 read", *EncodeWindows1252(fits), fits, TextEncoding::Windows1252},
        {"Windows-1252 read, wide added", *EncodeWindows1252(fits), wide, TextEncoding::Utf8Bom},
        {"UTF-8 with mark, fits", "\xEF\xBB\xBF" + fits.toUtf8(), fits, TextEncoding::Utf8Bom},
        {"UTF-16 LE stays", *EncodeText(fits, TextEncoding::Utf16LE), fits, TextEncoding::Utf16LE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty read stands for a new file and takes the encoding of a default document.
        const TextEncoding read =
            c.read.isEmpty() ? IniDocument().Encoding() : IniDocument::FromBytes(c.read).Encoding();
        IniDocument doc = IniDocument::FromText(c.text, read);
        const QByteArray bytes = doc.ToBytes();
        // Encoding is checked after ToBytes, because writing is what settles it.
        EXPECT_EQ(doc.Encoding(), c.written);
        // Whatever encoding is chosen, decoding must give back the exact text.
        const DecodedText back = DecodeText(bytes);
        EXPECT_EQ(back.text, c.text);
        if (c.written == TextEncoding::Windows1252) {
            // A plain Windows-1252 decode of the bytes must give the same text, with no UTF-8 mark
            // in front.
            EXPECT_EQ(DecodeWindows1252(bytes), c.text) << "what the Windows reader shows";
            EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
        }
        if (c.written == TextEncoding::Utf8Bom) {
            EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        }
    }
}
