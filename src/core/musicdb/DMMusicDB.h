#pragma once

#include "TLoadReport.h"

#include "DMPlayList.h"
#include "TSectionWriter.h"
#include "core/base/TextEncoding.h"
#include "core/titles/TPlayerTitle.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class Clock;
class MessagePump;
class OperatorQuestions;
class ProgressRunner;
class ProgressReporter;

struct TCaseInsensitiveLess {
    bool operator()(const QString& a, const QString& b) const
    {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    }
};
// Folder path (with its closing separator) -> the titles in it, in Titles order.
using TFolderMap = std::map<QString, TTitleList, TCaseInsensitiveLess>;

// What the database needs from around it; any may be null (the command-line tool has no operator).
struct TMusicDBServices {
    OperatorQuestions* questions = nullptr;
    ProgressRunner* progress = nullptr;
    MessagePump* pump = nullptr;
    const Clock* clock = nullptr;
};

// The catalogue: owns every title record and every saved playlist, keeps the database file and
// the playlist file, and reports its changes through the On... notifications. Titles are sorted
// by path without regard to letter case; everyone else holds records through TTitleRef.
//
// The implementation is split by subject: DMMusicDB.cpp (the lists), DMMusicDBFile.cpp (the
// database file), DMMusicDBPlaylists.cpp (the playlist store), DMMusicDBStatistics.cpp
// (ratings, play counting, title details).
class DMMusicDB final : public TPlayerBase {
public:
    explicit DMMusicDB(TMusicDBServices services = {});
    ~DMMusicDB() override;

    QString DatabasePath;
    QString PlaylistPath;

    bool WriteTags = true;
    bool CorrectedNotes = false;
    bool ClearDSP = false;
    bool AskOnDelete = true;
    // The statistics playlist of this run; owned by the database, not in the playlist list.
    DMPlayList* StatisticsPlaylist = nullptr;

    // Notifications, called only when set.
    std::function<void()> OnClear;
    std::function<void(TPlayerTitle& title, bool alsoFromPlaylists, bool& allow)> OnDeleteTitle;
    std::function<void(DMPlayList& playlist, bool& allow)> OnDeletePlaylist;
    std::function<void()> OnSaveBegin;
    std::function<void()> OnSaveEnd;
    std::function<void(TPlayerTitle& title, bool& writeTags, bool progress, int index)> OnSaveTitle;
    std::function<void(int count)> OnProgressMax;
    std::function<void()> OnProgressEnd;
    std::function<void(int step, int count)> OnProgress;
    std::function<void(DMPlayList& playlist)> OnPlaylistAdded;
    std::function<void(DMPlayList& playlist)> OnPlaylistChanged;
    // Writes a record's tags into its audio file; set by the tag writer.
    std::function<bool(TPlayerTitle& title)> WriteFileTags;
    // Whether deck 1 or deck 2 holds the title: its file is not written then.
    std::function<bool(const TPlayerTitle& title)> InDeck;
    // Tags of titles were saved: the database view and the current playlist show them anew.
    std::function<void(const TTitleList& titles)> OnTagsSaved;

    // --- titles
    int Count() const { return int(titles_.size()); }
    TPlayerTitle* TitleAt(int index) const;
    TPlayerTitle* FindTitle(QStringView path) const;
    // Takes the record into NewTitles; false (record stays with the caller) when the path is
    // known already or cannot be stored in the files (a line break).
    bool AddTitle(std::unique_ptr<TPlayerTitle>& record);
    int NewTitleCount() const { return int(newTitles_.size()); }
    TPlayerTitle* NewTitleAt(int index) const;
    // NewTitles in path order (letter case ignored), as a scan found them in any order.
    void SortNewTitles();
    // Abandons NewTitles from the index on; the records go back to the caller.
    std::vector<std::unique_ptr<TPlayerTitle>> DropNewTitlesFrom(int index);
    // Refused records (a path Titles holds already) are freed; their paths go to refused.
    void CommitNewTitles(QStringList* refused = nullptr);
    void Clear(bool notify);
    TFolderMap FolderMap() const;
    bool AnyChanged() const;
    TTitleList ChangedTitles() const;
    TTitleList MarkedTitles() const;
    bool RemoveTitle(TPlayerTitle* record, bool notify);
    // Takes the titles out of Titles and their sections out of the file; the records go to the
    // caller. Titles refused by OnDeleteTitle are taken out of the list.
    std::vector<std::unique_ptr<TPlayerTitle>> RemoveTitles(TTitleList& titles,
                                                            bool alsoFromPlaylists);

    // --- the database file
    // Reads the database file. With writeBack off nothing is written: the migration and the
    // rewrite are only reported.
    void Load(TLoadReport* report = nullptr, bool writeBack = true);
    bool Save();
    // False when nothing could be written (also when the file does not exist). A title stays
    // changed unless its section reached the file (and its tags its audio file, when asked).
    bool SaveChanged(bool showProgress);
    // Section writes: nothing for a temporary title. With write-behind on they only queue the
    // new values for the writer thread (TSectionWriter) and answer at once.
    bool SaveTitle(TPlayerTitle& record, bool onlyWhenFileExists = false);
    bool SaveTitleDsp(TPlayerTitle& record);
    void SetWriteBehind(bool on) { writer_.SetBackground(on); }
    // Waits until every queued section write is in the file; false when one failed.
    bool FlushWrites() { return writer_.Flush(); }
    bool RemoveMarked();
    // Job 6: the sections of every changed title, then their files' tags. A title whose file
    // took its tags is no longer changed; the others are tried again. Answers how many files.
    int WriteChangedTags();
    // At shutdown: the files' tags of the changed titles (their sections are written already).
    int WriteTagsOfChanged();
    // After the operator's "Ja", job 5: every track text to its leading number. Answers how many
    // titles changed.
    int CorrectTrackNumbers();
    TextEncoding DatabaseEncoding() const { return databaseEncoding_; }
    // A path the files can hold: a section name is one line.
    static bool StorablePath(const QString& path);

    // --- ratings and statistics
    void CountPlay(TPlayerTitle& record);
    // The playlist "__Imported\..." of the titles waiting in NewTitles, in path order; none
    // when there are none.
    DMPlayList* CreateImportPlaylist();
    // A rating or favourite picked for the selected titles: marks them changed and saves their
    // sections in one pass, never writing tags into the audio files. Answers how many changed.
    int SetNote(const TTitleList& titles, int note);
    int SetFavorit(const TTitleList& titles, bool favorit);
    void AddToStatistics(TPlayerTitle& record);
    void InvertRatings();
    bool ResetStatistics();
    void MigrateRatings();
    // Jobs 7 and 8 of the progress dialog; false when the file could not be written or read.
    bool ExportTitleDetails(const QString& path);
    bool ImportTitleDetails(const QString& path);

    // --- playlists
    int PlaylistCount() const { return int(playlists_.size()); }
    DMPlayList* PlaylistAt(int index) const;
    DMPlayList* FindPlaylist(QStringView name) const;
    int PlaylistIndex(const DMPlayList* playlist) const;
    DMPlayList* CreateLastPlaylist();
    DMPlayList* JinglePlaylist();
    bool SetJingleTitles(const TTitleList* titles);
    void LoadPlaylists(TPlaylistLoadReport* report = nullptr, bool writeBack = true);
    // Writes a playlist with titles as a new section and takes it into the list; an empty one
    // stays with the caller (returned back).
    std::unique_ptr<DMPlayList> AddPlaylist(std::unique_ptr<DMPlayList> playlist);
    // Takes a playlist into the list also when it is empty (a new one the operator fills later);
    // one with titles is written as a new section.
    DMPlayList* KeepPlaylist(std::unique_ptr<DMPlayList> playlist);
    // Erases the section and unregisters the playlist; the object goes to the caller.
    std::unique_ptr<DMPlayList> ErasePlaylist(DMPlayList* playlist);
    void PurgeFilesFromPlaylists(const QStringList& paths);
    void RemoveFromPlaylists(TPlayerTitle* title);
    // A new playlist of this database, not yet registered.
    std::unique_ptr<DMPlayList> NewPlaylist(const QString& name);

private:
    using TitleVector = std::vector<std::unique_ptr<TPlayerTitle>>;

    TitleVector::const_iterator LowerBound(QStringView path) const;
    int IndexOfRecord(const TPlayerTitle* record) const;
    std::unique_ptr<TPlayerTitle> TakeAt(int index);
    QString FullText() const;
    bool RemoveSectionsFromFile(const QSet<QString>& foldedNames, bool withProgress);
    // May the file of a changed title take its tags now.
    bool TagsWritable(const TPlayerTitle& title) const;
    // Before a tag write: a notice, once per file type and run, of the fields its files cannot
    // take (they stay in the database).
    void TellUnsupportedTagFields(const TTitleList& titles);
    // The TAG, DATA and DSP keys of the titles in one write; false when the file is missing.
    bool SaveSections(const TTitleList& titles);
    int EditTitles(const TTitleList& titles, const std::function<void(TPlayerTitle&)>& edit);
    // Runs a job in the progress dialog, or directly when there is none.
    void RunJob(int maximum, const QString& caption, int job,
                const std::function<void(ProgressReporter&)>& work);
    void Beep() const;
    void ProcessPending() const;
    QDateTime Now() const;

    TMusicDBServices services_;
    TitleVector titles_;
    TitleVector newTitles_;
    QSet<QString> newKeys_;  // case-folded paths of newTitles_
    std::vector<std::unique_ptr<DMPlayList>> playlists_;
    std::unique_ptr<DMPlayList> statisticsOwned_;
    QSet<QString> toldUnsupported_;  // file types whose unwritable fields were told
    TextEncoding databaseEncoding_ = TextEncoding::Windows1252;  // a new file
    TSectionWriter writer_;  // last: it finishes its writes before the rest goes
};

using TMusicDBRef = TWeakRef<DMMusicDB>;
