#pragma once

#include "core/base/TextEncoding.h"

#include <QStringList>

// What a load found, for the command-line check of an operator's files.
struct TLoadReport {
    bool fileFound = false;
    bool readFailed = false;  // the file exists but could not be read: nothing loaded or written
    QString failure;
    TextEncoding encoding = TextEncoding::Utf8;
    int sections = 0;
    QStringList skipped;        // "name: reason"
    QStringList unreadable;     // values that kept defaults, "name: key"
    bool migrationDue = false;  // the header lacks CorrectedNotes: ratings are inverted
    bool rewriteDue = false;    // the header lacks ClearDSP: the file is written anew
};

struct TPlaylistLoadReport {
    bool fileFound = false;
    bool readFailed = false;  // as TLoadReport::readFailed
    QString failure;
    TextEncoding encoding = TextEncoding::Utf8;
    int sections = 0;
    int entries = 0;
    int unknownTitles = 0;  // title lines naming no title of the database
    QStringList skipped;    // "name: reason"
    QStringList erased;     // playlists left empty: their sections are erased
    // Sections whose names differ from an earlier one only in letter case: "name (wie ...)";
    // their entries join that playlist.
    QStringList duplicates;
    // Playlists that stay in the file although no title of theirs is known: the database holds
    // no title at all, so an empty-looking playlist is no reason to erase it.
    int keptForEmptyDatabase = 0;

    QStringList unknownEntries;  // "playlist: path" of the lines counted in unknownTitles
};

// "UTF-8", "Windows-1252", ...
QString EncodingName(TextEncoding encoding);
