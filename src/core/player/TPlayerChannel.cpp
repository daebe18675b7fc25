#include "TPlayerChannel.h"

#include "core/audio/LoudnessAnalysis.h"

#include "TSinglePlayer.h"
#include "core/audio/AudioEngine.h"
#include "core/base/Clock.h"
#include "core/base/Logging.h"
#include "core/settings/TIniImage.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

TPlayerChannel::TPlayerChannel(TSinglePlayer* player, AudioEngine& engine,
                               const SYSTEM_IMAGE& system, const Clock& clock)
    : TPlayerBase(TKind::Channel), Player(player), engine_(engine), system_(system), clock_(clock)
{
}

TPlayerChannel::~TPlayerChannel()
{
    Close();
}

int TPlayerChannel::PlayerDevice() const
{
    const TSinglePlayer* player = Player.Get();
    return player ? player->Device : -1;
}

bool TPlayerChannel::Open(const TTitleRef& title)
{
    Close();
    Title = title;
    return Load();
}

bool TPlayerChannel::Load()
{
    Close();
    TPlayerTitle* title = Title.Get();
    if (!title || !QFileInfo(title->FileName).isFile()) return false;
    if (UseRamCache) {
        QFile file(title->FileName);
        if (!file.open(QIODevice::ReadOnly)) return false;
        RamImage = file.readAll();
        Stream = AudioStream::OpenMemory(&RamImage);
    } else {
        Stream = AudioStream::OpenFile(title->FileName);
    }
    if (!Stream) {
        RamImage.clear();
        return false;
    }
    Stream->AttachTo(engine_.Device(PlayerDevice()));
    SetupEqualizer();
    if (Player) title->Length = float(Stream->Length());
    if (Levelling && system_.Loudness && title->Measured) {
        const TLoudness loudness{title->LoudnessLufs, title->TruePeakDbtp, 0, 0};
        Stream->SetGain(
            float(std::pow(10.0, LoudnessGainDb(loudness, double(system_.LoudnessTarget)) / 20.0)));
    }
    return true;
}

bool TPlayerChannel::SkipsSilence(const TPlayerTitle& title) const
{
    return Levelling && system_.SkipSilence && title.Measured && Stream &&
           title.SoundEnd > title.SoundStart && title.SoundEnd <= Stream->Length() + 0.05;
}

double TPlayerChannel::SoundLength(double length) const
{
    const TPlayerTitle* title = Title.Get();
    return title && SkipsSilence(*title) ? std::min(length, double(title->SoundEnd)) : length;
}

void TPlayerChannel::Close()
{
    Stream.reset();
    RamImage.clear();
    Equalizer = false;
    EndSync = FadeSync = HalfFadeSync = 0;
}

void TPlayerChannel::RemoveSyncs()
{
    if (!Stream) return;
    Stream->RemoveSync(EndSync);
    EndSync = 0;
    RemoveFadeSyncs();
}

void TPlayerChannel::RemoveFadeSyncs()
{
    if (!Stream) return;
    Stream->RemoveSync(FadeSync);
    Stream->RemoveSync(HalfFadeSync);
    FadeSync = HalfFadeSync = 0;
}

void TPlayerChannel::SetFadeSyncs(uint32_t fadeMs)
{
    if (!Stream) return;
    const double length = SoundLength(Stream->Length());
    const double fade = fadeMs * 0.001;
    // A title no longer than the fade gets only its end sync.
    if (fade >= length) return;
    FadeSync = Stream->SetSync(length - fade, kFadeSync);
    HalfFadeSync = Stream->SetSync(length - fadeMs * 0.0005, kHalfFadeSync);
}

void TPlayerChannel::Play(bool restart)
{
    TPlayerTitle* title = Title.Get();
    if (!Stream || !title || !QFileInfo(title->FileName).isFile()) return;
    RemoveSyncs();
    Stream->SetRateFactor(1.0);
    if (const TSinglePlayer* player = Player.Get(); player && player->AutoFade)
        SetFadeSyncs(player->FadeTime);
    EndSync = Stream->SetSync(AudioStream::kEndOfStream, kEndSync);

    if (!Stream->Device()) Stream->AttachTo(engine_.Device(PlayerDevice()));
    if (Stream->Device() && Stream->Device()->Running()) {
        Stream->Play(restart);
        // A fresh start begins at the first sound.
        if (restart && SkipsSilence(*title) && title->SoundStart > 0)
            Stream->SetPosition(title->SoundStart);
    } else {
        // Refused (no device, a device that does not run or takes no more streams): the title
        // stays stopped, so the player's poll finds it inactive and runs the end handling; the
        // device is opened afresh and the operator starts the title again.
        qCWarning(lcPlayer) << "Gerät" << PlayerDevice() << "spielt" << title->FileName
                            << "nicht ab; es wird neu geöffnet";
        // Its own device: the monitor's failure must not reopen the decks' device under them.
        engine_.Free(PlayerDevice());
        engine_.Init(PlayerDevice());
    }
    if (system_.SaveStatistics) {
        // 0 means "not measuring", so a clock reading of 0 counts as 1.
        const auto now = uint32_t(clock_.NowMs());
        title->StartTick = now == 0 ? 1 : now;
    }
}

void TPlayerChannel::Pause()
{
    if (Stream) Stream->Pause();
}

void TPlayerChannel::Stop()
{
    if (Stream) Stream->Stop();
}

void TPlayerChannel::FadeOut(int ms)
{
    if (Stream) Stream->SlideToSilence(ms);
}

bool TPlayerChannel::IsPlaying() const
{
    return Stream && Stream->IsActive();
}

void TPlayerChannel::SetPosition(double seconds)
{
    if (!Stream) return;
    Stream->Pause();
    Stream->SetPosition(seconds);
    const TSinglePlayer* player = Player.Get();
    if (!player || !player->Paused) Play(false);
}

double TPlayerChannel::Position() const
{
    return Stream ? Stream->Position() : 0;
}

double TPlayerChannel::Length() const
{
    return Stream ? Stream->Length() : 0;
}

void TPlayerChannel::SetVolume(int percent)
{
    if (Stream) Stream->SetVolume(float(percent) * 0.01f);
}

int TPlayerChannel::Volume() const
{
    return Stream ? int(std::trunc(Stream->Volume() * 100.0f + 1e-4f)) : 0;
}

void TPlayerChannel::SetTempo(float percent)
{
    if (Stream) Stream->SetTempo(percent);
}

void TPlayerChannel::SetRate(float hz)
{
    if (Stream) Stream->SetRateFactor(hz / AudioStream::kRate);
}

void TPlayerChannel::SetPitch(float semitones)
{
    if (Stream) Stream->SetPitch(semitones);
}

void TPlayerChannel::SetupEqualizer()
{
    if (!Stream) return;
    for (int band = 0; band < PeakingEqualizer::kBands; ++band)
        Stream->Equalizer().SetGain(band, 0);
    Equalizer = true;
}

void TPlayerChannel::SetBandGain(int band, float dB)
{
    if (!Stream || !Equalizer || band < 0) return;
    Stream->Equalizer().SetGain(band, dB);
}

float TPlayerChannel::BandGain(int band) const
{
    return Stream ? Stream->Equalizer().Gain(band) : 0;
}

std::optional<AudioStream::Event> TPlayerChannel::NextEvent()
{
    if (!Stream) return std::nullopt;
    return Stream->NextEvent();
}

uint32_t TPlayerChannel::Level() const
{
    return Stream ? Stream->Level() : 0;
}

std::array<float, AudioStream::kFftValues> TPlayerChannel::Fft() const
{
    return Stream ? Stream->Fft() : std::array<float, AudioStream::kFftValues>{};
}
