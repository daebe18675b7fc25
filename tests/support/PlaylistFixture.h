/*
 * Builds a current playlist on fake services, plus a navigator that follows its edits. The titles
 * it hands out are owned by the fixture, so pointers in lists stay valid for its whole life.
 * SaveTab emissions are counted in saves. Rows reads the titles back as plain text for
 * comparisons.
 */
#pragma once

#include "core/playlist/TPlaylistNavigator.h"

#include "FakeOperator.h"
#include "core/base/Clock.h"
#include "core/playlist/TCurrentPlaylist.h"

#include <memory>
#include <vector>

// Titles and a current playlist with scripted operator answers.
struct PlaylistFixture {
    // Holds the titles that the list and the cursor only point to.
    std::vector<std::unique_ptr<TPlayerTitle>> owned;
    ScriptedQuestions questions;
    DirectProgressRunner progress;
    RecordingWait wait;
    ManualClock clock;
    // Declared after the services it takes, so they exist before it is built.
    TCurrentPlaylist list{{questions, wait, progress, clock}};
    // What comes next: the cursor that follows the list's edits.
    TPlaylistNavigator cursor{list};
    int saves = 0;

    PlaylistFixture()
    {
        QObject::connect(&list, &TCurrentPlaylist::SaveTab, [this](const TTitleList&) { ++saves; });
    }

    TPlayerTitle* Title(const QString& interpret, const QString& title, float length = 200)
    {
        owned.push_back(std::make_unique<TPlayerTitle>());
        TPlayerTitle* t = owned.back().get();
        // The path is made from the artist and the title, so equal pairs give equal paths, e.g.
        // "/musik/Band - T1.mp3".
        t->FileName = "/musik/" + interpret + " - " + title + ".mp3";
        t->Interpret = interpret;
        t->Title = title;
        t->Length = length;
        return t;
    }
    // n distinct titles "A1".."An".
    TTitleList Titles(int n, const QString& prefix = "T")
    {
        TTitleList refs;
        // Titles(3) gives T1, T2 and T3, all by "Band".
        for (int i = 1; i <= n; ++i) refs.push_back(Title("Band", prefix + QString::number(i)));
        return refs;
    }
    // Title texts of the data rows.
    QStringList Rows() const
    {
        QStringList out;
        // Starts at row 1, so row 0 is never read; a row without a title shows as "?".
        for (int r = 1; r < list.RowCount(); ++r)
            out << (list.TitleAt(r) ? list.TitleAt(r)->Title : "?");
        return out;
    }
};
