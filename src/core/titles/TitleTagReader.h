#pragma once

#include <QString>

#include <memory>

class TPlayerTitle;

// Reads the tags and the length of one audio file into a title record, the way an import and
// every refresh do: missing tags read "--", a missing title becomes the file name, comment and
// disc stay empty when missing. The length comes from the file's audio properties; the deck
// corrects it when it decodes the title. Line breaks in tag texts become blanks, since the
// database and playlist files hold one value a line.
//
// Answers false when the file is missing or no audio stream can be opened; the record then
// keeps everything but, for an existing file, its FileName.
bool ReadTitleTags(TPlayerTitle& title, const QString& path);

// The same read in two steps, for reading on a worker thread what the window thread's record
// takes over later: ReadTitleTags touches only the result, ApplyTitleTags gives the record what
// the one-step read would have given it and answers as that would have.
struct TTitleTags {
    enum class State { Missing, NotAudio, Read, Failed };
    State state = State::Missing;
    bool fileExists = false;  // names the record even when no audio stream opens
    bool hasTag = false;
    QString path;
    QString Track, Interpret, Title, Genre, Album, Year, Comment, DiscNumber;
    float Length = 0;
};
void ReadTitleTags(TTitleTags& tags, const QString& path);
bool ApplyTitleTags(TPlayerTitle& title, TTitleTags&& tags);

// A title record made from a file outside the database: defaults, then the tags of the file.
std::unique_ptr<TPlayerTitle> MakeTitleFromFile(const QString& path);
