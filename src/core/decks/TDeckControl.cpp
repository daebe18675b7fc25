#include "TDeckControl.h"

#include "core/audio/AudioEngine.h"
#include "core/player/TSinglePlayer.h"
#include "core/titles/PlayerTitleInfo.h"

#include "core/base/Clock.h"
#include "core/base/OperatorQuestions.h"
#include "core/playlist/THistory.h"
#include "core/settings/TIniImage.h"

#include <cmath>

TDeckControl::TDeckControl(Services services) : io_(services), navigator_(services.list, *this)
{
    volume_ = normalVolume_ = io_.system.Volume;
    for (TSinglePlayer* deck : {&io_.deck1, &io_.deck2}) {
        deck->OnStateChange = [this](TSinglePlayer& d, int code) { OnStateChange(d, code); };
        deck->OnTitleLoaded = [this](TSinglePlayer& d, TPlayerTitle* title) {
            OnTitleLoaded(d, title);
        };
        deck->OnPosition = [this](TSinglePlayer& d, TPlayerChannel& c, double position,
                                  double length) { OnPosition(d, c, position, length); };
    }
}

TDeckControl::~TDeckControl()
{
    for (TSinglePlayer* deck : {&io_.deck1, &io_.deck2}) {
        deck->OnStateChange = nullptr;
        deck->OnTitleLoaded = nullptr;
        deck->OnPosition = nullptr;
    }
}

uint32_t TDeckControl::Now() const
{
    return uint32_t(io_.clock.NowMs());
}

bool TDeckControl::HasTitle(const TSinglePlayer& deck) const
{
    return deck.Title.Get() != nullptr;
}

bool TDeckControl::Active(const TSinglePlayer& deck) const
{
    return deck.IsPlaying() || deck.Paused;
}

TSinglePlayer& TDeckControl::IdleDeck() const
{
    return Active(io_.deck1) ? io_.deck2 : io_.deck1;
}

void TDeckControl::Repaint()
{
    if (OnRepaint) OnRepaint();
}

int TDeckControl::MeterValue(int shown, int value)
{
    if (value <= 0) return 0;
    if (value < shown) return shown - int((shown - value) * 0.2);
    return value;
}

// --- deck events

void TDeckControl::OnPosition(TSinglePlayer& deck, TPlayerChannel& channel, double position,
                              double length)
{
    if (ShuttingDown) return;
    const int d = IndexOf(deck);
    const uint32_t level = channel.Level();
    meters_[d] = MeterValue(meters_[d], int(((level & 0xFFFF) + (level >> 16)) / 2));
    if (OnShowMeter) {
        OnShowMeter(d, meters_[d]);
        if (!Other(deck).IsPlaying()) {
            meters_[1 - d] = 0;
            OnShowMeter(1 - d, 0);
        }
    }
    if (OnShowPosition) OnShowPosition(d, position, length);
}

void TDeckControl::OnTitleLoaded(TSinglePlayer& deck, TPlayerTitle* title)
{
    if (ShuttingDown) return;
    const int d = IndexOf(deck);
    QString& stored = d == 0 ? io_.system.title_1 : io_.system.title_2;
    if (title && title->HasValidMarker()) {
        stored = title->FileName;
        if (OnDeckTitleStored) OnDeckTitleStored(d, title->FileName);
    } else {
        stored.clear();  // in memory only
    }
    if (OnShowTitle) OnShowTitle(d, title);
    Repaint();
}

void TDeckControl::OnStateChange(TSinglePlayer& deck, int code)
{
    if (ShuttingDown) return;
    TSinglePlayer& other = Other(deck);
    const int d = IndexOf(deck);
    switch (code) {
        case TSinglePlayer::kStopped: {
            TPlayerTitle* held = deck.Title.Get();
            if (!other.IsPlaying()) {
                meters_[d] = 0;
                if (OnShowMeter) OnShowMeter(d, 0);
            }
            navigator_.RemovePlayedTitles = io_.system.RemovePlayedTitlesFromPlaylist;
            navigator_.LoadNextTitle();
            // A title from outside the database lives as long as its deck plays it.
            if (held && held->HasValidMarker() && held->Temporary && other.Title.Get() != held) {
                if (deck.Title.Get() == held) deck.SetTitle(nullptr);
                io_.history.RemoveFromHistory(held);
                if (OnReleaseTemporary) OnReleaseTemporary(held);
            }
            break;
        }
        case TSinglePlayer::kStarted:
            if (TPlayerTitle* title = deck.Title.Get()) {
                io_.history.AddToHistory(
                    title, io_.clock.Now().time().toString(QStringLiteral("HH:mm:ss")));
                navigator_.RemovePlayedTitles = io_.system.RemovePlayedTitlesFromPlaylist;
                navigator_.OnDeckStarted(title, HasTitle(other));
                if (OnTitleStarted) OnTitleStarted(*title);
            }
            break;
        case TSinglePlayer::kPaused:
            meters_[0] = meters_[1] = 0;
            if (OnShowMeter) {
                OnShowMeter(0, 0);
                OnShowMeter(1, 0);
            }
            PauseDown = true;
            if (OnPauseButton) OnPauseButton(true);
            break;
        case TSinglePlayer::kPlaying:
            PauseDown = false;
            if (OnPauseButton) OnPauseButton(false);
            break;
        case TSinglePlayer::kNextDue:
            if (HasTitle(other)) {
                other.SetVolume(volume_);
                other.Play();
            } else {
                deck.SetTitle(nullptr);
            }
            break;
        case TSinglePlayer::kFadePoint:
            deck.FadeOut(fadeTime_ * 100);
            FadeInProgress = true;
            StartChart(uint32_t(fadeTime_ * 100));
            break;
        default:
            break;
    }
    Repaint();
}

// --- loading

bool TDeckControl::LoadIntoIdleDeck(TPlayerTitle* title)
{
    if (!IsValidTitle(title, true)) return false;
    IdleDeck().SetTitle(title);
    PausedAtLoad = io_.deck1.Paused || io_.deck2.Paused;
    return true;
}

bool TDeckControl::LoadTitle(int deck, TPlayerTitle* title)
{
    if (deck == kIdleDeck) return LoadIntoIdleDeck(title);
    if (!IsValidTitle(title, true)) return false;
    TSinglePlayer* target = nullptr;
    if (deck == 0)
        target = &io_.deck1;
    else if (deck == 1)
        target = &io_.deck2;
    else if (deck == kNextDeck)
        target = io_.deck1.IsPlaying() ? &io_.deck2 : &io_.deck1;
    if (!target) return true;  // other deck values are ignored
    target->SetTitle(title);
    return true;
}

bool TDeckControl::LoadFromOtherList(TPlayerTitle* title, bool start)
{
    if (FadeInProgress || !MayLoadTitle(title)) return false;
    if (!LoadIntoIdleDeck(title)) return false;
    navigator_.TitleDisplaced();
    if (start) FadeToNext();
    return true;
}

void TDeckControl::PlayFromFirstRow()
{
    if (io_.list.DataRowCount() > 0) io_.list.CurrentRow = 1;
    if (AnyDeckPaused()) Stop();
    PlaySelected();
}

void TDeckControl::LoadTitleMessage(int deck, TPlayerTitle* title)
{
    navigator_.HandToDeck(deck, title);
}

void TDeckControl::UnloadIdleDeck()
{
    if (io_.deck1.IsPlaying())
        io_.deck2.SetTitle(nullptr);
    else if (io_.deck2.IsPlaying())
        io_.deck1.SetTitle(nullptr);
}

TPlayerTitle* TDeckControl::ReferenceTitle()
{
    if (Active(io_.deck1)) return io_.deck1.Title.Get();
    if (Active(io_.deck2)) return io_.deck2.Title.Get();
    return nullptr;
}

TPlayerTitle* TDeckControl::IdleDeckTitle()
{
    return IdleDeck().Title.Get();
}

bool TDeckControl::AnyDeckPlaying()
{
    return io_.deck1.IsPlaying() || io_.deck2.IsPlaying();
}

bool TDeckControl::AnyDeckPaused()
{
    return io_.deck1.Paused || io_.deck2.Paused;
}

void TDeckControl::ResumePausedDeck()
{
    Pause(false);
}

bool TDeckControl::MayLoadTitle(TPlayerTitle* title)
{
    if (!title || !title->HasValidMarker()) return false;
    for (TSinglePlayer* deck : {&io_.deck1, &io_.deck2}) {
        if (deck->Paused && TCurrentPlaylist::SameSong(deck->Title.Get(), title)) {
            Pause(false);
            return false;
        }
    }
    for (TSinglePlayer* deck : {&io_.deck1, &io_.deck2}) {
        if (deck->IsPlaying() && TCurrentPlaylist::SameSong(deck->Title.Get(), title)) {
            bool& ask = io_.system.Confirmation(ConfirmSwitch::PlaySameTitle);
            return io_.questions.Confirm(
                       QStringLiteral(" Frage "),
                       QStringLiteral("Der Titel läuft gerade.\nSoll er trotzdem geladen werden?"),
                       ask, 1) == kAnswerYes;
        }
    }
    if (AnyDeckPlaying()) return true;
    if (title == io_.deck1.Title.Get()) {
        DeckPlay(0);
        return false;
    }
    if (title == io_.deck2.Title.Get()) {
        DeckPlay(1);
        return false;
    }
    return true;
}

// --- the cross-fade

void TDeckControl::StartChart(uint32_t duration)
{
    FadeChartDuration = duration;
    FadeChartStart = Now();
    if (OnFadeStarted) OnFadeStarted();
}

double TDeckControl::FadeTimerTick()
{
    if (FadeChartDuration == 0) FadeChartDuration = 1;
    const double x = double(Now() - FadeChartStart) / double(FadeChartDuration) * 100.0;
    if (x >= 100.0) {
        FadeInProgress = false;
        return 100.0;
    }
    return x;
}

void TDeckControl::SetFadeTime(int tenths)
{
    fadeTime_ = std::clamp(tenths, 0, 100);
    io_.deck1.SetFadeTime(uint32_t(fadeTime_ * 100));
    io_.deck2.SetFadeTime(uint32_t(fadeTime_ * 100));
}

void TDeckControl::FadeToNext()
{
    const bool deck1WasPaused = io_.deck1.Paused;
    const bool deck2WasPaused = io_.deck2.Paused;
    if (deck1WasPaused) io_.deck1.Stop(false);
    if (deck2WasPaused) io_.deck2.Stop(false);
    Pause(false);
    if (FadeInProgress) return;

    const int t = fadeTime_ == 0 ? 100 : fadeTime_ * 100;
    bool fading = false;
    const auto crossTo = [&](TSinglePlayer& incoming, TSinglePlayer& outgoing,
                             bool outgoingWasPaused) {
        if (outgoingWasPaused) {
            incoming.SetVolume(volume_);
            incoming.Play();
            if (!PausedAtLoad) navigator_.LoadNextTitle();
            PausedAtLoad = false;
        } else {
            outgoing.FadeOut(t);
            FadeInProgress = fading = true;
        }
    };
    if ((io_.deck2.IsPlaying() || deck2WasPaused) && HasTitle(io_.deck1)) {
        crossTo(io_.deck1, io_.deck2, deck2WasPaused);
    } else if ((io_.deck1.IsPlaying() || deck1WasPaused) && HasTitle(io_.deck2)) {
        crossTo(io_.deck2, io_.deck1, deck1WasPaused);
    } else if (!io_.deck1.IsPlaying() && HasTitle(io_.deck1)) {
        io_.deck1.SetVolume(volume_);
        io_.deck1.Play();
    } else if (io_.deck1.IsPlaying() && !HasTitle(io_.deck2)) {
        io_.deck1.FadeOut(fadeTime_ * 100);
    } else if (io_.deck2.IsPlaying() && !HasTitle(io_.deck1)) {
        io_.deck2.FadeOut(fadeTime_ * 100);
    }
    if (fading) StartChart(uint32_t(t));
}

// --- commands

void TDeckControl::PlayButton()
{
    if (io_.system.FadePlayPrevNext) {
        if (!FadeInProgress) PlaySelected();
    } else {
        PlayHard();
    }
}

void TDeckControl::PlaySelected()
{
    navigator_.RemovePlayedTitles = io_.system.RemovePlayedTitlesFromPlaylist;
    navigator_.PlaySelectedTitle();
}

bool TDeckControl::LoadSelectedRow()
{
    TCurrentPlaylist& list = io_.list;
    TPlayerTitle* reference = list.SelectedTitle();
    if (list.TitleRow(reference) < 0) {
        reference = io_.deck1.IsPlaying()   ? io_.deck2.Title.Get()
                    : io_.deck2.IsPlaying() ? io_.deck1.Title.Get()
                                            : nullptr;
    }
    const int row = list.TitleRow(reference);
    if (row < 0) return false;
    list.NextIndex = row >= list.RowCount() ? 1 : row;
    if (list.DataRowCount() > 0 && list.NextIndex < list.RowCount()) {
        TPlayerTitle* title = list.TitleAt(list.NextIndex);
        ++list.NextIndex;
        if (!LoadIntoIdleDeck(title)) navigator_.LoadNextTitle();
        return true;
    }
    if (io_.deck1.IsPlaying())
        io_.deck2.SetTitle(nullptr);
    else
        io_.deck1.SetTitle(nullptr);
    return false;
}

void TDeckControl::PlayHard()
{
    if (AnyDeckPaused()) {
        Pause(false);
        return;
    }
    if (LoadSelectedRow()) {
        if (io_.deck2.IsPlaying() && HasTitle(io_.deck1)) {
            io_.deck1.SetVolume(volume_);
            io_.deck1.Play();
            io_.deck2.Stop(true);
        } else if (io_.deck1.IsPlaying() && HasTitle(io_.deck2)) {
            io_.deck2.SetVolume(volume_);
            io_.deck2.Play();
            io_.deck1.Stop(true);
        } else {
            io_.deck1.SetVolume(volume_);
            io_.deck1.Play();
            navigator_.LoadNextTitle();
        }
    }
    PausedAtLoad = false;
}

void TDeckControl::PrevButton()
{
    if (FadeInProgress) return;
    if (!io_.system.FadePlayPrevNext) {
        PrevHard();
    } else if (navigator_.Previous()) {
        FadeToNext();
    }
}

void TDeckControl::NextButton()
{
    if (FadeInProgress) return;
    if (!io_.system.FadePlayPrevNext) {
        NextHard();
    } else if (navigator_.Next()) {
        FadeToNext();
    }
}

void TDeckControl::HardSwitch(bool deck2WasPaused, bool deck1WasPaused)
{
    const auto swap = [this](TSinglePlayer& incoming, TSinglePlayer& outgoing) {
        incoming.SetVolume(volume_);
        incoming.Play();
        outgoing.Stop(true);
        const int d = IndexOf(outgoing);
        meters_[d] = 0;
        if (OnShowMeter) OnShowMeter(d, 0);
    };
    if ((io_.deck2.IsPlaying() || deck2WasPaused) && HasTitle(io_.deck1))
        swap(io_.deck1, io_.deck2);
    else if ((io_.deck1.IsPlaying() || deck1WasPaused) && HasTitle(io_.deck2))
        swap(io_.deck2, io_.deck1);
    PausedAtLoad = false;
}

void TDeckControl::PrevHard()
{
    const bool d1 = io_.deck1.Paused, d2 = io_.deck2.Paused;
    if (d1) io_.deck1.Stop(false);
    if (d2) io_.deck2.Stop(false);
    Pause(false);
    if (navigator_.Previous()) HardSwitch(d2, d1);
}

void TDeckControl::NextHard()
{
    const bool d1 = io_.deck1.Paused, d2 = io_.deck2.Paused;
    if (d1) io_.deck1.Stop(false);
    if (d2) io_.deck2.Stop(false);
    Pause(false);
    if (navigator_.Next()) HardSwitch(d2, d1);
}

void TDeckControl::Pause(bool down)
{
    TSinglePlayer* affected = nullptr;
    if (down) {
        if (io_.deck1.IsPlaying())
            affected = &io_.deck1;
        else if (io_.deck2.IsPlaying())
            affected = &io_.deck2;
        if (affected) affected->Pause(true);
    } else {
        if (io_.deck1.Paused)
            affected = &io_.deck1;
        else if (io_.deck2.Paused)
            affected = &io_.deck2;
        if (affected) {
            affected->SetVolume(volume_);
            affected->Pause(false);
        }
    }
    PauseDown = affected ? affected->Paused : false;
    if (OnPauseButton) OnPauseButton(PauseDown);
}

void TDeckControl::Stop()
{
    for (TSinglePlayer* deck : {&io_.deck1, &io_.deck2}) {
        if (Active(*deck)) deck->Stop(false);
    }
    meters_[0] = meters_[1] = 0;
    if (OnShowMeter) {
        OnShowMeter(0, 0);
        OnShowMeter(1, 0);
    }
    Repaint();
    PauseDown = false;
    if (OnPauseButton) OnPauseButton(false);
}

void TDeckControl::DeckPlay(int index)
{
    if (FadeInProgress) return;
    TSinglePlayer& deck = Deck(index);
    if (Other(deck).IsPlaying()) {
        FadeToNext();
    } else if (deck.IsPlaying()) {
        deck.SetPosition(0);
    } else {
        deck.SetVolume(volume_);
        deck.Play();
        Repaint();
    }
    PauseDown = false;
    if (OnPauseButton) OnPauseButton(false);
}

// --- volumes

void TDeckControl::SetVolume(int value, bool fromOperator)
{
    value = std::clamp(value, 0, 100);
    volume_ = value;
    io_.deck1.SetVolume(value);
    io_.deck2.SetVolume(value);
    if (fromOperator && VolumeEnabled()) {
        ramp_ = TRamp::None;
        rampRunning_ = false;
        normalVolume_ = value;
        io_.system.Volume = value;
    }
}

void TDeckControl::StartRamp(TRamp ramp)
{
    const int target = ramp == TRamp::Mute     ? 0
                       : ramp == TRamp::Silent ? io_.system.MuteValue
                                               : normalVolume_;
    MuteStep = int(std::abs(volume_ - target) * 0.05);
    if (MuteStep == 0) MuteStep = 1;
    ramp_ = ramp;
    rampRunning_ = ramp != TRamp::None;
}

void TDeckControl::MuteTimerTick()
{
    if (!rampRunning_) return;
    int value = 0;
    const int quiet = io_.system.MuteValue;
    switch (ramp_) {
        case TRamp::Mute:
            value = volume_ - MuteStep;
            if (value <= 0) {
                value = 0;
                rampRunning_ = false;
            }
            break;
        case TRamp::Normal:
            value = volume_ + MuteStep;
            if (value >= normalVolume_) {
                value = normalVolume_;
                rampRunning_ = false;
            }
            break;
        case TRamp::Silent:
            if (volume_ > quiet) {
                value = volume_ - MuteStep;
                if (value <= quiet) {
                    value = quiet;
                    rampRunning_ = false;
                }
            } else {
                value = volume_ + MuteStep;
                if (value >= quiet) {
                    value = quiet;
                    rampRunning_ = false;
                }
            }
            break;
        case TRamp::None:
            rampRunning_ = false;
            break;
    }
    SetVolume(value, false);
}

void TDeckControl::SetMasterVolume(int value, bool busy)
{
    if (busy) return;
    io_.audio.SetVolume(io_.system.SoundDevice, float(std::clamp(value, 0, 100)) / 100.0f);
}

int TDeckControl::MasterVolume() const
{
    return int(io_.audio.Volume(io_.system.SoundDevice) * 100.0f);
}
