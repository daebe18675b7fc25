#pragma once

// A generated catalogue of the size an operator's collection reaches: paths in a few thousand
// folders, repeated artists, genres and albums, some ratings, plays and DSP settings.
#include "core/base/TTextFile.h"
#include "core/musicdb/DMMusicDB.h"

#include <QDir>
#include <QStringList>

inline std::unique_ptr<TPlayerTitle> SampleTitle(int i)
{
    static const QStringList genres = {"Rock",  "Pop",     "Schlager", "Jazz",
                                       "Dance", "Klassik", "Hip-Hop",  "Country"};
    auto t = std::make_unique<TPlayerTitle>();
    const int artist = i / 37;
    const int album = i / 12;
    t->FileName = QString("/home/dj/Musik/Interpret %1/Album %2/%3 - Titel Nummer %4.mp3")
                      .arg(artist)
                      .arg(album)
                      .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                      .arg(i);
    t->Track = QString::number(i % 12 + 1);
    t->Interpret = QString("Interpret %1").arg(artist);
    t->Title = QString("Titel Nummer %1").arg(i);
    t->Genre = genres[i % genres.size()];
    t->Year = QString::number(1960 + i % 60);
    t->Album = QString("Album %1").arg(album);
    if (i % 5 == 0) t->Comment = "Remastered";
    if (i % 9 == 0) t->DiscNumber = "1";
    t->Length = 120.0f + float(i % 300) + 0.25f;
    t->Note = int8_t(i % 6);
    t->PlayCount = i % 40;
    t->LastPlay = i % 3 ? 45000.0 + (i % 1000) * 0.37 : 0.0;
    t->Favorit = i % 17 == 0;
    if (i % 50 == 0) {
        t->Dsp->Enabled = true;
        t->Dsp->Tempo = 2.5f;
        t->Dsp->Eq[3] = -1.5f;
    }
    return t;
}

inline void FillSample(DMMusicDB& db, int count)
{
    for (int i = 0; i < count; ++i) {
        auto t = SampleTitle(i);
        db.AddTitle(t);
    }
    db.CommitNewTitles();
    db.CorrectedNotes = true;
    db.ClearDSP = true;
}

// "[name]\r\nFavorite=0\r\nTitle_0=..." for count playlists of `perList` titles each.
inline QString SamplePlaylists(const DMMusicDB& db, int count, int perList)
{
    QString out;
    for (int p = 0; p < count; ++p) {
        out += QString("[Gruppe %1\\Playliste %2]\r\nFavorite=%3\r\n")
                   .arg(p / 20)
                   .arg(p)
                   .arg(p % 7 == 0);
        for (int k = 0; k < perList; ++k) {
            const TPlayerTitle* t = db.TitleAt((p * 7919 + k * 104729) % db.Count());
            out += QString("Title_%1=%2\r\n").arg(k).arg(t->FileName);
        }
    }
    return out;
}

// DM_DB.dmd and DM_PL.dmp of a generated catalogue in a folder (playlists of 50 titles); false
// when a file could not be written.
inline bool WriteSampleFiles(const QString& folder, int titles, int playlists)
{
    DMMusicDB db;
    db.DatabasePath = QDir(folder).filePath("DM_DB.dmd");
    FillSample(db, titles);
    return db.Save() &&
           TTextFile(SamplePlaylists(db, playlists, 50)).Write(QDir(folder).filePath("DM_PL.dmp"));
}
