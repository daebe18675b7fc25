#pragma once

#include "core/titles/TPlayerTitle.h"

#include <QByteArray>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

// One kind of picture the cover dialog edits: its row name, its ID3v2 picture type and the add
// menu's entries for a file and for the clipboard.
struct TCoverKind {
    const char* name;
    int pictureType;
    const char* fileEntry;       // UTF-8
    const char* clipboardEntry;  // UTF-8
};
inline constexpr int kCoverSlotCount = 5;
const std::array<TCoverKind, kCoverSlotCount>& CoverKinds();

// The five picture slots of the cover dialog (encoded bytes). Opening reads the first title's
// pictures; saving gives every selected file exactly the filled slots' pictures: MP3, WAV and
// AIFF in their ID3v2 tag, FLAC and Ogg Vorbis as FLAC pictures, M4A its front cover only (MP4
// keeps no kinds of pictures). Window thread.
class TCoverPictures {
public:
    // The pictures of the first title's file, slot by slot; the other titles are not read.
    void LoadFrom(const TTitleList& titles);
    const QByteArray& Slot(int slot) const { return slots_[size_t(slot)]; }
    bool Filled(int slot) const { return !slots_[size_t(slot)].isEmpty(); }
    std::vector<int> FilledSlots() const;
    // A picture added into an empty slot or pasted: the dialog has unsaved changes.
    void Add(int slot, const QByteArray& picture);
    // Replacing by double-click and removing leave the modified flag as it is.
    void Replace(int slot, const QByteArray& picture);
    void Remove(int slot);
    bool Modified() const { return modified_; }

    // Every listed file that exists loses all its pictures and gets the filled slots' ones, each
    // file written safely (as the tags are, TitleTagWriter.h). `onTitle` follows each title,
    // written or not. Answers how many files were written; the modified flag is cleared. The titles
    // not written are listed in NotWritten.
    int SaveTo(const TTitleList& titles, const std::function<void(int index)>& onTitle = {});
    // "path: reason" of each title the last SaveTo could not write, or wrote only in part
    // (missing, a type without pictures, read-only, a failed write, M4A's front cover only).
    const QStringList& NotWritten() const { return notWritten_; }
    // The operator's notice for NotWritten; empty when everything was written.
    QString NotWrittenText() const;

private:
    std::array<QByteArray, kCoverSlotCount> slots_;
    bool modified_ = false;
    QStringList notWritten_;
};
