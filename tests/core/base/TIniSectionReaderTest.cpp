/*
 * Checks that TIniSectionReader, walking text section by section with Next, Name and Entries,
 * yields the same section names as IniDocument parses from the same text, and the expected
 * entries. A fresh reader then checks that key lookup on its first section matches the document's
 * value and skips comment lines.
 */
#include "core/base/IniDocument.h"
#include "core/base/TIniSectionReader.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The fast reader of the database load must see a file exactly as IniDocument does.
TEST(TIniSectionReader, ReadsSectionsAndEntriesAsIniDocumentDoes)
{
    // Covers a key before any section, padded CRLF lines, a comment, a line without '=', an empty
    // key, an empty section name, a bracket inside a name, a repeated section and a final line
    // without a newline.
    const QString text =
        "key=before any section\n"
        "  [ First ]  \r\n"
        "; comment=no\r\n"
        "\r\n"
        "  Tag =  1 | A | B  \r\n"
        "no equals sign\r\n"
        "tag=second of the same key\r\n"
        "=empty key\r\n"
        "[]\n"
        "a=b=c\n"
        "[x]y]\n"
        "[First]\n"
        "k=v\n"
        "[Last]";
    const IniDocument doc = IniDocument::FromText(text);
    QStringList fromDocument;
    for (const QString& section : doc.Sections()) fromDocument << "[" + section + "]";
    QStringList fromReader;
    TIniSectionReader reader(text);
    QStringList readerEntries;
    while (reader.Next()) {
        fromReader << "[" + reader.Name().toString() + "]";
        for (const auto& entry : reader.Entries())
            readerEntries << entry.key.toString() + "=" + entry.value.toString();
    }
    EXPECT_EQ(fromReader, fromDocument);
    EXPECT_EQ(fromReader, (QStringList{"[First]", "[]", "[x]y]", "[First]", "[Last]"}));
    // Entries before the first section, comment lines and lines without '=' are absent; keys and
    // values come out trimmed, and a value keeps any later '=' signs.
    EXPECT_EQ(readerEntries, (QStringList{"Tag=1 | A | B", "tag=second of the same key",
                                          "=empty key", "a=b=c", "k=v"}));

    TIniSectionReader first(text);
    ASSERT_TRUE(first.Next());
    EXPECT_EQ(first.Value(u"TAG").value().toString(), doc.Value(u"first", u"tag").value());
    EXPECT_FALSE(first.Value(u"comment").has_value());
    // Empty text yields no section at all.
    EXPECT_FALSE(TIniSectionReader(u"").Next());
}

}  // namespace
