#include "core/base/PathOrder.h"

#include <gtest/gtest.h>

#include <QString>

#include <random>

namespace {

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

// The quick comparison orders as Qt's comparison without case does: for listed pairs where
// the first difference is a case, an ASCII letter against an umlaut, a prefix, or a character
// beyond the Basic Plane, and for many random paths with long shared beginnings.
TEST(PathOrder, OrdersAsTheComparisonWithoutCase)
{
    const char* pairs[][2] = {
        {"/m/a.mp3", "/m/a.mp3"},
        {"/m/a.mp3", "/m/A.mp3"},
        {"/m/ab", "/m/aB c"},
        {"/m/a", "/m/ab"},
        {"/m/Z", "/m/a"},
        {"/m/z", "/m/Ä"},
        {"/m/ä", "/m/Ä"},
        {"/m/ä1", "/m/Äz"},
        {"/m/_x", "/m/ax"},
        {"/m/[", "/m/a"},
        {"/m/ß", "/m/ss"},
        {"", "/"},
        {"/m/\xF0\x9F\x92\x96", "/m/\xEF\xBC\xA1"},
        {"/m/a b", "/m/a.b"},
    };
    for (const auto& pair : pairs) {
        const QString a = QString::fromUtf8(pair[0]);
        const QString b = QString::fromUtf8(pair[1]);
        EXPECT_EQ(Sign(ComparePathsNoCase(a, b)), Sign(a.compare(b, Qt::CaseInsensitive)))
            << pair[0] << " / " << pair[1];
        EXPECT_EQ(Sign(ComparePathsNoCase(b, a)), Sign(b.compare(a, Qt::CaseInsensitive)))
            << pair[1] << " / " << pair[0];
    }

    const QString alphabet = QString::fromUtf8("aAbBzZäÄöÖß _./-0\xF0\x9F\x92\x96\xEF\xBC\xA1");
    std::mt19937 random(7);
    const auto randomText = [&](int length) {
        QString text;
        while (text.size() < length) {
            const int i = int(random() % alphabet.size());
            if (alphabet[i].isLowSurrogate()) continue;
            text += alphabet[i];
            if (alphabet[i].isHighSurrogate()) text += alphabet[i + 1];
        }
        return text;
    };
    for (int i = 0; i < 20000; ++i) {
        const QString shared = "/musik/" + randomText(int(random() % 30));
        const QString a = shared + randomText(int(random() % 6));
        const QString b = shared + randomText(int(random() % 6));
        ASSERT_EQ(Sign(ComparePathsNoCase(a, b)), Sign(a.compare(b, Qt::CaseInsensitive)))
            << a.toStdString() << " / " << b.toStdString();
    }
}

}  // namespace
