/*
 * Tests TMenuFile, which saves and loads the ribbon's TMenuState as an INI file whose ~~HEADER~~
 * section holds MenuVersion=4. Load returns an empty optional for a missing file, an empty path or
 * any other version, and ignores the rest of such a file. In a valid file, missing keys keep the
 * designed values, and the quick-access count is read only as far as the ItemN entries go.
 */
#include "core/workspace/TMenuFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Writes the given bytes as the whole file; a failed open ends only this helper, through
// ASSERT_TRUE.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

TEST(TMenuFile, RoundTripsTheRibbonsCustomisation)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Menu.ini");
    TMenuState state;
    state.activeTab = QStringLiteral("Musikdatenbank");
    state.showTabGroups = false;
    state.qatPosition = 1;
    state.quickAccess = {QStringLiteral("Play_Btn"), QStringLiteral("ImportFolder_Btn")};
    ASSERT_TRUE(TMenuFile::Save(path, state));
    // The loaded state equals the saved one field by field.
    EXPECT_EQ(TMenuFile::Load(path), state);

    // The version key sits in its own header section, as the file has always carried it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("[~~HEADER~~]\r\nMenuVersion=4\r\n"));
}

TEST(TMenuFile, AFileOfAnotherVersionOrNoneIsIgnoredWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Menu.ini");
    EXPECT_FALSE(TMenuFile::Load(path)) << "missing file";
    EXPECT_FALSE(TMenuFile::Load(QString())) << "no path";
    // No header, version 3, an empty version and 40 are each refused, though the rest of the file
    // is well formed.
    const char* const headers[] = {"", "[~~HEADER~~]\r\nMenuVersion=3\r\n",
                                   "[~~HEADER~~]\r\nMenuVersion=\r\n",
                                   "[~~HEADER~~]\r\nMenuVersion=40\r\n"};
    for (const char* header : headers) {
        WriteFile(path, QByteArray("[Ribbon]\r\nActiveTab=Ansicht\r\nShowTabGroups=0\r\n"
                                   "[QuickAccess]\r\nCount=1\r\nItem0=Stop_Btn\r\n") +
                            header);
        EXPECT_FALSE(TMenuFile::Load(path)) << header;
    }
    // Only ActiveTab is given, so the other fields keep their designed values.
    WriteFile(path, "[Ribbon]\r\nActiveTab=Ansicht\r\n[~~HEADER~~]\r\nMenuVersion=4\r\n");
    const auto state = TMenuFile::Load(path);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->activeTab, QStringLiteral("Ansicht"));
    EXPECT_TRUE(state->showTabGroups) << "missing keys keep the designed ribbon";
    EXPECT_TRUE(state->quickAccess.isEmpty());
}

TEST(TMenuFile, AnUnwritableFileReportsFailure)
{
    QTemporaryDir dir;
    // The folder does not exist, so the file cannot be opened and Save returns false.
    EXPECT_FALSE(TMenuFile::Save(dir.filePath("no/such/folder/Menu.ini"), {}));
}

// Issue 31, mend 12: a count read from the file is trusted only as far as the entries go.
TEST(TMenuFile, ACountBeyondTheEntriesReadsOnlyTheEntries)
{
    const struct {
        const char* count;
        QStringList expected;
    } cases[] = {
        {"2000000000", {"Play_Btn", "Stop_Btn"}},
        {"2", {"Play_Btn", "Stop_Btn"}},
        {"1", {"Play_Btn"}},
        {"-5", {}},
        {"x", {}},
        {"99999999999999999999", {}},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("Menu.ini");
        WriteFile(path, QByteArray("[~~HEADER~~]\r\nMenuVersion=4\r\n[QuickAccess]\r\nCount=") +
                            c.count + "\r\nItem0=Play_Btn\r\nItem1=Stop_Btn\r\n");
        const auto state = TMenuFile::Load(path);
        ASSERT_TRUE(state) << c.count;
        EXPECT_EQ(state->quickAccess, c.expected) << c.count;
    }
}
