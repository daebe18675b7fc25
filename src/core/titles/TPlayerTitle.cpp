/*
 * Resets a title record, finds its tag texts by field, and gives titles without their own DSP
 * settings a shared disabled set to read.
 */
#include "TPlayerTitle.h"

const TDSPSettings& TTitleDsp::Read() const
{
    // There is one function-local instance, so every title without its own settings reads the same
    // set and reading never allocates.
    static const TDSPSettings disabled;
    return own_ ? *own_ : disabled;
}

void TPlayerTitle::Reset()
{
    Dsp.Reset();
    FileName.clear();
    Interpret.clear();
    Title.clear();
    Track.clear();
    Genre.clear();
    Year.clear();
    Album.clear();
    Comment.clear();
    DiscNumber.clear();
    // ChannelMode and SampleRate return to their declared defaults rather than to empty or zero.
    ChannelMode = QStringLiteral("--");
    Note = 0;
    Length = 0;
    LastPlay = 0;
    PlayCount = 0;
    Bitrate = 0;
    SampleRate = 44100;
    InfoFlag = false;
    Favorit = false;
    Temporary = false;
    FileMissing = false;
    StartTick = 0;
    Cover.clear();
    Changed = false;
    TagsRead = false;
    RemovalMark = false;
    Measured = false;
    LoudnessLufs = TruePeakDbtp = SoundStart = SoundEnd = 0;
}

QString TPlayerTitle::TagText(const QString& stored)
{
    return stored.compare(QLatin1String("(null)"), Qt::CaseInsensitive) == 0 ? QString() : stored;
}

QString& TPlayerTitle::Field(TTagField field)
{
    switch (field) {
        case TTagField::Title:
            return Title;
        case TTagField::Interpret:
            return Interpret;
        case TTagField::Album:
            return Album;
        case TTagField::Year:
            return Year;
        case TTagField::Track:
            return Track;
        case TTagField::Genre:
            return Genre;
        case TTagField::Comment:
            return Comment;
        case TTagField::DiscNumber:
            // DiscNumber falls out of the switch to the final return, which also answers any value
            // no case matches.
            break;
    }
    return DiscNumber;
}

QString TPlayerTitle::GetField(TTagField field) const
{
    // The const_cast only reuses the non-const lookup; the field is read and never written.
    return TagText(const_cast<TPlayerTitle*>(this)->Field(field));
}
