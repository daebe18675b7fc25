/*
 * Checks that ImportExtensions maps flags to extensions in flag order, an empty list giving none,
 * and that NextScanFolder drops the last path part except after a trailing slash or without any
 * slash.
 */
#include "core/musicdb/ImportChoice.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(ImportChoice, ExtensionsAndNextScanFolder)
{
    EXPECT_EQ(ImportExtensions({true, false, true, false, true, false, false, true}),
              (QStringList{".mp1", ".mp3", ".wma", ".m4a"}));
    EXPECT_EQ(ImportExtensions({false, false, false, false, false, false, false, false, true}),
              (QStringList{".flac"}));
    EXPECT_TRUE(ImportExtensions({}).isEmpty());
    EXPECT_EQ(NextScanFolder("/musik/rock"), QString("/musik"));
    EXPECT_EQ(NextScanFolder("/musik/rock/"), QString("/musik/rock"));
    EXPECT_EQ(NextScanFolder("musik"), QString("musik"));
}
