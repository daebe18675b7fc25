/*
 * Checks TSameSongIndex against the pairwise TCurrentPlaylist::SameSong test. For each probe,
 * Contains must equal whether SameSong holds for any listed title. The probes vary letter case,
 * umlauts, empty and blank titles, the artist, and lengths just inside and just outside a 5 s
 * window.
 */
#include "core/playlist/TCurrentPlaylist.h"
#include "core/playlist/TSameSongIndex.h"

#include <gtest/gtest.h>

namespace {

// The index answers exactly as the same-song test against every listed title.
TEST(SameSongIndex, AgreesWithTheSameSongTest)
{
    // Builds an owned title whose file name is made from artist and title; the length is in
    // seconds.
    const auto title = [](const char* interpret, const char* name, float length) {
        auto t = std::make_unique<TPlayerTitle>();
        t->FileName = QString("/m/%1 - %2.mp3").arg(interpret, name);
        t->Interpret = QString::fromUtf8(interpret);
        t->Title = QString::fromUtf8(name);
        t->Length = length;
        return t;
    };
    std::vector<std::unique_ptr<TPlayerTitle>> listed;
    listed.push_back(title("Abba", "Waterloo", 166.5f));
    listed.push_back(title("Die Ärzte", "Schrei nach Liebe", 240.0f));
    listed.push_back(title("Queen", "", 100.0f));
    const struct {
        const char* interpret;
        const char* name;
        float length;
    } cases[] = {
        {"ABBA", "waterloo", 171.4f},                // letter case; 4.9 s apart
        {"Abba", "Waterloo", 171.5f},                // 5.0 s apart: another song
        {"Abba", "Waterloo", 161.6f},                // shorter by 4.9 s
        {"die ärzte", "SCHREI NACH LIEBE", 240.0f},  // umlauts in another case
        {"Die Arzte", "Schrei nach Liebe", 240.0f},
        {"Queen", "", 103.0f},  // empty title texts are equal
        {"Queen", " ", 100.0f},
        {"Abba", "Waterloo ", 166.5f},
        {"Sting", "Waterloo", 166.5f},
    };
    TSameSongIndex index;
    // The index holds raw pointers into listed, which owns the titles and outlives the index.
    for (const auto& t : listed) index.Add(t.get());
    for (const auto& c : cases) {
        const auto probe = title(c.interpret, c.name, c.length);
        // The expected answer comes from trying SameSong against each listed title, so the test
        // demands agreement rather than fixed answers.
        bool expected = false;
        for (const auto& t : listed)
            expected = expected || TCurrentPlaylist::SameSong(t.get(), probe.get());
        EXPECT_EQ(index.Contains(probe.get()), expected) << c.interpret << " / " << c.name;
    }
    EXPECT_TRUE(index.Contains(listed[0].get())) << "the same object";
    // A null probe is never contained.
    EXPECT_FALSE(index.Contains(nullptr));
}

}  // namespace
