/*
 * Tests TLayoutFile and TWindowPos. Save writes a TLayoutValues as an INI file with CRLF lines:
 * sections MainWindow, WinPos, Menu, ~~HEADER~~ and ActPlayList, each with its keys in a fixed
 * order. Read takes section and key names in any letter case and fills only the values the file
 * holds, leaving the others. IsValid accepts only ProduktVersion 7, CheckAndPurge also deletes a
 * file that fails, and List names the valid .dml files in a folder. TWindowPos::FromText parses a
 * five-part position and falls back to default parts.
 */
#include "core/workspace/TLayoutFile.h"

#include "core/base/IniDocument.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Fills every field away from its default, so the round trip checks all of them: twelve column
// flags alternating true and false, and three column layouts.
TLayoutValues Sample()
{
    TLayoutValues v;
    v.dockState = QStringLiteral("AAAA/wAAAAD9AAAAAw==");
    v.window = TWindowPos(2, 10, 20, 1100, 900);
    v.QatPosition = 1;
    v.ShowTabGroups = false;
    v.version = QStringLiteral("3.0.1");
    v.columns = {true, false, true, false, true, false, true, false, true, false, true, false};
    v.columnLayout = {{81, QStringLiteral("<Z>INTERPRET</Z>Interpret")},
                      {47, QStringLiteral("<Z>TITLE</Z>Titel")},
                      {59, QStringLiteral("<Z>LENGTH</Z>Länge")}};
    return v;
}

// Builds a minimal layout file whose header section holds only the given line.
QByteArray Layout(const char* version)
{
    return QByteArray("[MainWindow]\r\nState=AAAA\r\n[~~HEADER~~]\r\n") + version + "\r\n";
}

}  // namespace

// Written by the program and read back field by field: every key of the table, in its order.
TEST(TLayoutFile, SavedFileHoldsEveryKeyInTheOrderGiven)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("A.dml");
    ASSERT_TRUE(TLayoutFile::Save(path, Sample()));

    IniDocument doc;
    ASSERT_TRUE(doc.Load(path));
    EXPECT_EQ(doc.Sections(),
              (QStringList{"MainWindow", "WinPos", "Menu", "~~HEADER~~", "ActPlayList"}));
    using Entries = std::vector<std::pair<QString, QString>>;
    EXPECT_EQ(doc.Entries(u"MainWindow"), (Entries{{"State", "AAAA/wAAAAD9AAAAAw=="}}));
    EXPECT_EQ(
        doc.Entries(u"WinPos"),
        (Entries{
            {"State", "2"}, {"Left", "10"}, {"Top", "20"}, {"Width", "1100"}, {"Height", "900"}}));
    EXPECT_EQ(doc.Entries(u"Menu"), (Entries{{"QatPosition", "1"}, {"ShowTabGroups", "0"}}));
    // ProduktVersion 7 is written by Save itself; TLayoutValues has no field for it.
    EXPECT_EQ(doc.Entries(u"~~HEADER~~"), (Entries{{"Version", "3.0.1"}, {"ProduktVersion", "7"}}));
    Entries playlist;
    const char* keys[] = {"Interpret", "Title",    "Length", "Note",  "PlayCount", "LastPlay",
                          "Album",     "Filename", "Track",  "Genre", "Year",      "Comment"};
    // The twelve column flags are written as "1" or "0" under these keys, in this order.
    for (int i = 0; i < 12; ++i) playlist.push_back({keys[i], i % 2 == 0 ? "1" : "0"});
    // Each column layout becomes a ColN_Width and ColN_Header pair, numbered from 1.
    playlist.push_back({"Col1_Width", "81"});
    playlist.push_back({"Col1_Header", "<Z>INTERPRET</Z>Interpret"});
    playlist.push_back({"Col2_Width", "47"});
    playlist.push_back({"Col2_Header", "<Z>TITLE</Z>Titel"});
    playlist.push_back({"Col3_Width", "59"});
    playlist.push_back({"Col3_Header", "<Z>LENGTH</Z>Länge"});
    EXPECT_EQ(doc.Entries(u"ActPlayList"), playlist);
    EXPECT_TRUE(ReadAll(path).contains("\r\n"));

    // And the program reads back what it wrote, over values that differ in every field.
    TLayoutValues back;
    // Three column slots are made ready for the file's Col1 to Col3 entries; the other fields keep
    // their defaults until Read fills them.
    back.columnLayout.resize(3);
    ASSERT_TRUE(TLayoutFile::Read(path, back));
    EXPECT_EQ(back, Sample());
}

TEST(TLayoutFile, MissingKeysKeepThePresentValues)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("A.dml");
    // Section and key names in odd letter case, a Left that is not a number, and only a few keys.
    WriteAll(path,
             "[~~hEaDeR~~]\r\nproduktversion=7\r\n[WinPos]\r\nstate=2\r\nLeft=abc\r\n"
             "[ActPlayList]\r\nTitle=0\r\nCol2_Width=99\r\n");
    TLayoutValues present = Sample();
    TLayoutValues read = present;
    ASSERT_TRUE(TLayoutFile::Read(path, read));
    TLayoutValues expected = present;
    // The Left of "abc" keeps the present 10; Title=0 clears the second flag and Col2_Width=99
    // sets the second layout's width.
    expected.dockState.clear();  // the file has no arrangement: the window keeps its own
    expected.window.state = 2;
    expected.columns[1] = false;
    expected.columnLayout[1].width = 99;
    EXPECT_EQ(read, expected);
}

// Only "7" is valid; another version is deleted by the check, a missing file is not an error.
TEST(TLayoutFile, OnlyProduktVersionSevenIsValidAndOthersArePurged)
{
    const struct {
        const char* header;
        bool valid;
    } cases[] = {
        {"ProduktVersion=7", true},   {"produktversion = 7 ", true}, {"ProduktVersion=6", false},
        {"ProduktVersion=07", false}, {"Version=7", false},          {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        QTemporaryDir dir;
        const QString path = dir.filePath("L.dml");
        WriteAll(path, Layout(c.header));
        EXPECT_EQ(TLayoutFile::IsValid(path), c.valid);
        // IsValid only reads the file.
        EXPECT_TRUE(QFile::exists(path)) << "the check alone changes nothing";
        EXPECT_EQ(TLayoutFile::CheckAndPurge(path), c.valid);
        // CheckAndPurge returns the same verdict and deletes the file when it is invalid.
        EXPECT_EQ(QFile::exists(path), c.valid);
        TLayoutValues untouched = Sample();
        // Read refuses an invalid file and returns false.
        EXPECT_EQ(TLayoutFile::Read(path, untouched), c.valid);
    }
    QTemporaryDir dir;
    // A missing file is reported as invalid and is not an error.
    EXPECT_FALSE(TLayoutFile::CheckAndPurge(dir.filePath("missing.dml")));
}

TEST(TLayoutFile, ListingNamesTheValidLayoutsAndDropsOldOnes)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Layouts");
    const QString last = dir.filePath("Layout.dml");
    // A missing folder gives no names.
    EXPECT_EQ(TLayoutFile::List(folder, last).names, QStringList{}) << "no folder";

    WriteAll(folder + "/b.dml", Layout("ProduktVersion=7"));
    WriteAll(folder + "/Alt.dml", Layout("ProduktVersion=6"));
    WriteAll(folder + "/A.dml", Layout("ProduktVersion=7"));
    WriteAll(folder + "/C.txt", Layout("ProduktVersion=7"));
    // Names come without the ".dml"; the .txt file is neither listed nor deleted, while the
    // version 6 file is deleted.
    TLayoutFile::TListing listing = TLayoutFile::List(folder, last);
    EXPECT_FALSE(listing.hasLast) << "no last layout file";
    EXPECT_EQ(listing.names, (QStringList{"A", "b"}));
    EXPECT_FALSE(QFile::exists(folder + "/Alt.dml")) << "another version vanishes";
    EXPECT_TRUE(QFile::exists(folder + "/C.txt"));

    // hasLast follows the validity of the last-layout file.
    WriteAll(last, Layout("ProduktVersion=7"));
    EXPECT_TRUE(TLayoutFile::List(folder, last).hasLast);
    WriteAll(last, Layout("ProduktVersion=6"));
    EXPECT_FALSE(TLayoutFile::List(folder, last).hasLast);
    EXPECT_EQ(TLayoutFile::PathOf(folder, "A"), folder + "/A.dml");
}

// "Main" "Pos": five parts or the designed window; a window that cannot be reached falls back.
TEST(TWindowPos, StoredPositionAndItsFallbacks)
{
    const struct {
        const char* text;
        TWindowPos expected;
    } cases[] = {
        {"--", {2, 0, 0, 1200, 1024}},
        {"0 | 10 | 20 | 1200 | 1024", {0, 10, 20, 1200, 1024}},
        {"0 | 10 | 20 | 1200", {2, 0, 0, 1200, 1024}},
        {"0 | x | 20 | y | 700", {0, 0, 20, 1200, 700}},
        {"0 | -1500 | 20 | 1200 | 700", {0, 0, 20, 1200, 700}},      // off the left edge
        {"0 | -1200 | 20 | 1200 | 700", {0, 0, 20, 1200, 700}},      // right edge at 0
        {"0 | -1199 | 20 | 1200 | 700", {0, -1199, 20, 1200, 700}},  // one pixel shows
        {"0 | 30 | -900 | 800 | 700", {0, 30, 0, 800, 1024}},        // off the top edge
        {"2 | 5 | 6 | 700 | 500 | 9", {2, 5, 6, 700, 500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TWindowPos::FromText(QString::fromLatin1(c.text)), c.expected);
    }
}
