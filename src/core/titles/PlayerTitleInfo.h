#pragma once

#include "TPlayerTitle.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>

// What a player reads from a title's file and the display texts derived from a title.
// Window thread only. Every function treats an invalid title as none.

// The title is valid; with `checkFile`, also whether its file exists (FileMissing follows).
bool IsValidTitle(TPlayerTitle* title, bool checkFile);
bool IsValidTitle(const TTitleRef& title, bool checkFile);

// Bit rate, sample rate, Xing/Info flag, channel mode text and (when none is held) the cover.
void ReadAudioInfo(TPlayerTitle* title);
// The held cover (given up), else the first picture of the file by the cover search order.
QByteArray TakeCover(TPlayerTitle* title);
// The first picture of an ID3v2 tag by the cover search order; empty when there is none.
QByteArray ReadCoverFromFile(const QString& fileName);

int32_t LengthMs(const TPlayerTitle* title);
QString RatingText(TPlayerTitle* title);
QString LastPlayedText(const TPlayerTitle* title, const QDateTime& now);

// "Stereo", "Joint Stereo", "Dualchannel", "Singlechannel"; "--" for anything else.
QString ChannelModeText(int mode);
// The time text of the decks, the monitor and the jingle player: "%02d:%02d.%01d" of minutes,
// seconds and tenths, each truncated; a time below 0 shows as 0.
QString PlayTimeText(double seconds);
