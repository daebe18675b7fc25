/*
 * Plays one title on one output device through an AudioStream. Open binds the title, and Load
 * opens its file from disk or from a RAM copy, flattens the equalizer, stores the length in the
 * title and applies loudness levelling. Play sets the end sync and optional fade syncs before
 * starting, and skips leading silence on a fresh start. The other methods forward to the stream
 * and do nothing, or return zero, while no stream is open. Close drops the stream before the RAM
 * image it reads from.
 */
#include "TPlayerChannel.h"

#include "core/audio/LoudnessAnalysis.h"

#include "core/audio/AudioEngine.h"
#include "core/base/Clock.h"
#include "core/base/Logging.h"
#include "core/settings/TIniImage.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

TPlayerChannel::TPlayerChannel(AudioEngine& engine, const SYSTEM_IMAGE& system, const Clock& clock)
    : TPlayerBase(TKind::Channel), engine_(engine), system_(system), clock_(clock)
{
}

TPlayerChannel::~TPlayerChannel()
{
    Close();
}

bool TPlayerChannel::Open(const TTitleRef& title, int device)
{
    Close();
    title_ = title;
    return Load(device);
}

bool TPlayerChannel::Load(int device)
{
    // Load may be called again with a new device, so any earlier stream and RAM image are dropped
    // first.
    Close();
    device_ = device;
    TPlayerTitle* title = title_.Get();
    if (!title || !QFileInfo(title->FileName).isFile()) return false;
    if (useRamCache_) {
        QFile file(title->FileName);
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcPlayer) << "Datei nicht lesbar:" << title->FileName << file.errorString();
            return false;
        }
        ramImage_ = file.readAll();
        // The stream reads ramImage_ through this pointer, so ramImage_ must outlive stream_:
        // Close resets the stream before clearing it.
        stream_ = AudioStream::OpenMemory(&ramImage_);
    } else {
        stream_ = AudioStream::OpenFile(title->FileName);
    }
    if (!stream_) {
        ramImage_.clear();
        return false;
    }
    stream_->AttachTo(engine_.Device(device_));
    // Every band is flattened on each load, so one title's equalizer settings never carry over to
    // the next.
    for (int band = 0; band < PeakingEqualizer::kBands; ++band)
        stream_->Equalizer().SetGain(band, 0);
    title->Length = float(stream_->Length());
    // Levelling needs a measured title. A LoudnessGainDb of -6 dB becomes 10^(-6/20) ≈ 0.501 of
    // the amplitude.
    if (levelling_ && system_.Loudness && title->Measured) {
        const TLoudness loudness{title->LoudnessLufs, title->TruePeakDbtp, 0, 0};
        stream_->SetGain(
            float(std::pow(10.0, LoudnessGainDb(loudness, double(system_.LoudnessTarget)) / 20.0)));
    }
    return true;
}

bool TPlayerChannel::SkipsSilence(const TPlayerTitle& title) const
{
    // The measured end must lie after the start and at most 0.05 s past the stream's length. With
    // a 180.00 s stream, an end at 180.04 s is accepted and one at 180.10 s is not.
    return levelling_ && system_.SkipSilence && title.Measured && stream_ &&
           title.SoundEnd > title.SoundStart && title.SoundEnd <= stream_->Length() + 0.05;
}

double TPlayerChannel::SoundLength(double length) const
{
    const TPlayerTitle* title = title_.Get();
    return title && SkipsSilence(*title) ? std::min(length, double(title->SoundEnd)) : length;
}

void TPlayerChannel::Close()
{
    stream_.reset();
    ramImage_.clear();
    // The sync handles belonged to the dropped stream, so they are zeroed with it.
    endSync_ = fadeSync_ = halfFadeSync_ = 0;
}

void TPlayerChannel::RemoveSyncs()
{
    if (!stream_) return;
    stream_->RemoveSync(endSync_);
    endSync_ = 0;
    RemoveFadeSyncs();
}

void TPlayerChannel::RemoveFadeSyncs()
{
    if (!stream_) return;
    stream_->RemoveSync(fadeSync_);
    stream_->RemoveSync(halfFadeSync_);
    fadeSync_ = halfFadeSync_ = 0;
}

// The fade syncs sit before the sound end. With a sound length of 200 s and fadeMs 4000, the fade
// sync fires at 196 s and the half-fade sync at 198 s.
void TPlayerChannel::SetFadeSyncs(uint32_t fadeMs)
{
    if (!stream_) return;
    const double length = SoundLength(stream_->Length());
    const double fade = fadeMs * 0.001;
    // A title no longer than the fade gets only its end sync.
    if (fade >= length) return;
    fadeSync_ = stream_->SetSync(length - fade, kFadeSync);
    halfFadeSync_ = stream_->SetSync(length - fadeMs * 0.0005, kHalfFadeSync);
}

bool TPlayerChannel::Play(bool restart, std::optional<uint32_t> fadeMs)
{
    TPlayerTitle* title = title_.Get();
    if (!stream_ || !title || !QFileInfo(title->FileName).isFile()) return false;
    // Syncs from an earlier Play are removed first, so repeated starts or seeks never stack them.
    RemoveSyncs();
    if (fadeMs) SetFadeSyncs(*fadeMs);
    endSync_ = stream_->SetSync(AudioStream::kEndOfStream, kEndSync);

    if (!stream_->Device()) stream_->AttachTo(engine_.Device(device_));
    if (!stream_->Device() || !stream_->Device()->Running()) {
        // Refused (no device, a device that does not run or takes no more streams): the title
        // stays stopped and the device is opened afresh; the operator starts the title again.
        qCWarning(lcPlayer) << "Gerät" << device_ << "spielt" << title->FileName
                            << "nicht ab; es wird neu geöffnet";
        // Its own device: the monitor's failure must not reopen the decks' device under them.
        engine_.Free(device_);
        // The device is freed and initialised again; the title stays stopped.
        engine_.Init(device_);
        return false;
    }
    stream_->Play(restart);
    // A fresh start begins at the first sound.
    if (restart && SkipsSilence(*title) && title->SoundStart > 0)
        stream_->SetPosition(title->SoundStart);
    if (system_.SaveStatistics) {
        // 0 means "not measuring", so a clock reading of 0 counts as 1.
        const auto now = uint32_t(clock_.NowMs());
        title->StartTick = now == 0 ? 1 : now;
    }
    return true;
}

void TPlayerChannel::Pause()
{
    if (stream_) stream_->Pause();
}

void TPlayerChannel::Stop()
{
    if (stream_) stream_->Stop();
}

void TPlayerChannel::FadeOut(int ms)
{
    if (stream_) stream_->SlideToSilence(ms);
}

bool TPlayerChannel::IsPlaying() const
{
    return stream_ && stream_->IsActive();
}

void TPlayerChannel::SetPosition(double seconds, bool resume, std::optional<uint32_t> fadeMs)
{
    if (!stream_) return;
    stream_->Pause();
    stream_->SetPosition(seconds);
    if (resume) Play(false, fadeMs);
}

double TPlayerChannel::Position() const
{
    return stream_ ? stream_->Position() : 0;
}

double TPlayerChannel::Length() const
{
    return stream_ ? stream_->Length() : 0;
}

void TPlayerChannel::SetVolume(int percent)
{
    if (stream_) stream_->SetVolume(float(percent) * 0.01f);
}

int TPlayerChannel::Volume() const
{
    // The small offset keeps float error from losing a percent. 29 % is stored as 0.29f, which
    // reads back as about 28.99999, and truncation would give 28 without it.
    return stream_ ? int(std::trunc(stream_->Volume() * 100.0f + 1e-4f)) : 0;
}

void TPlayerChannel::SetTempo(float percent)
{
    if (stream_) stream_->SetTempo(percent);
}

void TPlayerChannel::SetSpeed(double factor)
{
    if (!stream_) return;
    stream_->SetRateFactor(factor);
}

void TPlayerChannel::SetPitch(float semitones)
{
    if (stream_) stream_->SetPitch(semitones);
}

void TPlayerChannel::SetBandGain(int band, float dB)
{
    // A band past the top is ignored by the equalizer's own range check.
    if (!stream_ || band < 0) return;
    stream_->Equalizer().SetGain(band, dB);
}

float TPlayerChannel::BandGain(int band) const
{
    return stream_ ? stream_->Equalizer().Gain(band) : 0;
}

std::optional<AudioStream::Event> TPlayerChannel::NextEvent()
{
    if (!stream_) return std::nullopt;
    return stream_->NextEvent();
}

uint32_t TPlayerChannel::Level() const
{
    return stream_ ? stream_->Level() : 0;
}

std::array<float, AudioStream::kFftValues> TPlayerChannel::Fft() const
{
    return stream_ ? stream_->Fft() : std::array<float, AudioStream::kFftValues>{};
}
