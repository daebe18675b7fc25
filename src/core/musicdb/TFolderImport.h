#pragma once

#include "ImportChoice.h"

#include "core/titles/TPlayerTitle.h"

#include <functional>
#include <memory>
#include <vector>

class Clock;
class DMMusicDB;
class DMPlayList;
class MessagePump;
class OperatorQuestions;
class ProgressRunner;
class TTagReadAhead;
class WaitIndicator;
struct INI_IMAGE;

// What the import dialog opens with.
struct TImportDialogStart {
    TImportChoice initial;  // the last import folder and the stored file types
    // "Gefundene Dateien zur existenten DB hinzufügen?" may be ticked only when there is a
    // database to add to; with an empty one it is off and stays off.
    bool addToOldEnabled = true;
};

// Fills the database from folders: the scan collects the files not yet catalogued, a progress
// job reads their tags, and the result is committed, optionally kept as an import playlist, and
// saved once. The same tag read refreshes titles already in the database. Window thread only.
class TFolderImport {
public:
    struct Services {
        DMMusicDB& db;
        OperatorQuestions& questions;
        ProgressRunner& progress;
        WaitIndicator& wait;
        MessagePump& pump;
        const Clock& clock;
    };

    TFolderImport(Services services, INI_IMAGE& ini);
    ~TFolderImport();

    // An import playlist was created: its node is selected in the playlist tree.
    std::function<void(DMPlayList& playlist)> OnImportPlaylist;
    // Titles were added or changed: the trees and views are built anew.
    std::function<void()> OnTitlesChanged;

    TImportDialogStart DialogStart() const;
    // Runs the import the operator chose in the dialog.
    void Run(const TImportChoice& choice);
    // Titles that the last import committed; 0 after a cancel or when nothing was new.
    int Imported() const { return imported_; }
    // False when the full save after the last import or refresh failed (FileGuard tells the
    // operator; the tool ends non-zero).
    bool Saved() const { return saved_; }

    // "Alle Titelinformationen aktualisieren...": asks, then job 2 over every title.
    void RefreshAll();
    // Jobs 4 (a folder's titles) and 11 (the selected rows).
    // A title still changed (its edit did not reach its file) is not read again, so no refresh
    // puts the old tags back over an edit; the operator is told how many were kept.
    void RefreshTitles(const std::vector<TTitleRef>& titles, int job);

private:
    void FinishScan(bool newDatabase);
    bool ReadNewTags();
    void DropNewTitlesFrom(int index);
    void CreateImportPlaylist();
    void SaveInFull();
    void RefreshTitle(TPlayerTitle& title);
    void TellKeptEdits();

    Services io_;
    INI_IMAGE& ini_;
    int imported_ = 0;
    bool saved_ = true;
    int keptEdits_ = 0;  // titles a refresh left alone: their edits are not in their files
    // Reads the tags of the files the scan finds while it goes on; lives for one import.
    std::unique_ptr<TTagReadAhead> reader_;
};
