#include "TDeckControl.h"

#include "core/audio/AudioEngine.h"
#include "core/player/TSinglePlayer.h"
#include "core/titles/PlayerTitleInfo.h"

#include "core/base/Clock.h"
#include "core/base/OperatorQuestions.h"
#include "core/playlist/THistory.h"
#include "core/playlist/TPlaylistNavigator.h"
#include "core/settings/TIniImage.h"

#include <algorithm>

TDeckControl::TDeckControl(Services services, StartValues start)
    : io_(services),
      decks_(services.deck1, services.deck2),
      fade_(start.fadeTime),
      volume_(start.volume),
      master_(services.audio, services.system),
      transport_(
          {decks_, fade_, volume_, services.navigator, *this, services.clock, services.system})
{
    SetFadeTime(start.fadeTime);
    transport_.OnMeterReset = [this](int deck) { ShowLevel(deck, 0); };
    transport_.OnStopped = [this] { ClearSpectrum(); };
    transport_.OnPauseButton = [this](bool down) {
        if (OnPauseButton) OnPauseButton(down);
    };
    transport_.OnRepaint = [this] { Repaint(); };
    transport_.OnFadeStarted = [this] {
        if (OnFadeStarted) OnFadeStarted();
    };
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

void TDeckControl::Repaint()
{
    if (OnRepaint) OnRepaint();
}

void TDeckControl::ShowLevel(int deck, uint32_t level)
{
    if (OnShowLevel) OnShowLevel(deck, level);
}

void TDeckControl::ClearSpectrum()
{
    if (OnClearSpectrum) OnClearSpectrum();
}

// --- deck events

void TDeckControl::OnPosition(TSinglePlayer& deck, TPlayerChannel& channel, double position,
                              double length)
{
    if (shuttingDown_) return;
    const int d = decks_.IndexOf(deck);
    ShowLevel(d, channel.Level());
    if (!decks_.Other(deck).IsPlaying()) ShowLevel(1 - d, 0);
    if (OnShowPosition) OnShowPosition(d, position, length);
    if (OnSpectrum && TTwinDecks::HasTitle(deck)) OnSpectrum(d, channel);
}

void TDeckControl::OnTitleLoaded(TSinglePlayer& deck, TPlayerTitle* title)
{
    if (shuttingDown_) return;
    const int d = decks_.IndexOf(deck);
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
    if (shuttingDown_) return;
    TSinglePlayer& other = decks_.Other(deck);
    const int d = decks_.IndexOf(deck);
    switch (code) {
        case TSinglePlayer::kStopped: {
            TPlayerTitle* held = deck.Title.Get();
            if (!other.IsPlaying()) ShowLevel(d, 0);
            transport_.Navigation().LoadNextTitle(*this);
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
                transport_.Navigation().OnDeckStarted(*this, title, TTwinDecks::HasTitle(other));
                if (OnTitleStarted) OnTitleStarted(*title);
                if (OnShowRating) OnShowRating(std::max<int>(0, title->Note));
            }
            break;
        case TSinglePlayer::kPaused:
            ShowLevel(0, 0);
            ShowLevel(1, 0);
            ClearSpectrum();
            transport_.ShowPauseButton(true);
            break;
        case TSinglePlayer::kPlaying:
            transport_.ShowPauseButton(false);
            break;
        case TSinglePlayer::kNextDue:
            if (TTwinDecks::HasTitle(other))
                transport_.StartDeck(other);
            else
                deck.SetTitle(nullptr);
            break;
        case TSinglePlayer::kFadePoint:
            transport_.FadeOutAtFadePoint(deck);
            break;
        default:
            break;
    }
    Repaint();
    if (code == TSinglePlayer::kStopped && OnReadyForHandOver) OnReadyForHandOver();
}

// --- loading

bool TDeckControl::LoadIntoIdleDeck(TPlayerTitle* title)
{
    if (!IsValidTitle(title, true)) return false;
    decks_.IdleDeck().SetTitle(title);
    transport_.NoteLoad();
    return true;
}

bool TDeckControl::LoadTitle(int deck, TPlayerTitle* title)
{
    if (deck == kIdleDeck) return LoadIntoIdleDeck(title);
    if (!IsValidTitle(title, true)) return false;
    TSinglePlayer* target = nullptr;
    if (deck == 0 || deck == 1)
        target = &decks_.Deck(deck);
    else if (deck == kNextDeck)
        target = &decks_.NextDeck();
    if (!target) return true;  // other deck values are ignored
    target->SetTitle(title);
    return true;
}

bool TDeckControl::LoadFromOtherList(TPlayerTitle* title, bool start)
{
    if (fade_.InProgress() || !MayLoadTitle(title)) return false;
    return LoadFromOutside(title, start);
}

bool TDeckControl::LoadFromOutside(TPlayerTitle* title, bool start)
{
    TPlayerTitle* displaced = IdleDeckTitle();
    if (!LoadIntoIdleDeck(title)) return false;
    // Only a playlist title pushed out of the idle deck comes next again; a title from outside
    // the list (an earlier hand-over) moves NextIndex nowhere.
    transport_.Navigation().TitleDisplaced(displaced);
    if (displaced && displaced != title && OnTitleDisplaced) OnTitleDisplaced(displaced);
    if (start) FadeToNext();
    return true;
}

bool TDeckControl::ReadyForHandOver() const
{
    return !fade_.InProgress() && !(io_.deck1.IsPlaying() && io_.deck2.IsPlaying());
}

void TDeckControl::LoadTitleMessage(int deck, TPlayerTitle* title)
{
    transport_.Navigation().HandToDeck(*this, deck, title);
}

void TDeckControl::UnloadIdleDeck()
{
    if (io_.deck1.IsPlaying())
        io_.deck2.SetTitle(nullptr);
    else if (io_.deck2.IsPlaying())
        io_.deck1.SetTitle(nullptr);
}

TPlayerTitle* TDeckControl::IdleDeckTitle()
{
    return decks_.IdleDeck().Title.Get();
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

void TDeckControl::SetFadeTime(int tenths)
{
    fade_.SetFadeTime(tenths);
    io_.deck1.SetFadeTime(fade_.FadeMs());
    io_.deck2.SetFadeTime(fade_.FadeMs());
}

double TDeckControl::FadeTimerTick()
{
    const bool wasFading = fade_.InProgress();
    const double x = fade_.Tick(uint32_t(io_.clock.NowMs()));
    if (wasFading && !fade_.InProgress() && OnReadyForHandOver) OnReadyForHandOver();
    return x;
}

// --- volumes

void TDeckControl::SetVolume(int value, bool fromOperator)
{
    const bool normal = volume_.SetVolume(value, fromOperator);
    io_.deck1.SetVolume(volume_.Volume());
    io_.deck2.SetVolume(volume_.Volume());
    if (normal) io_.system.Volume = volume_.NormalVolume();
}

void TDeckControl::StartRamp(TRamp ramp)
{
    volume_.Start(ramp, io_.system.MuteValue);
}

void TDeckControl::MuteTimerTick()
{
    if (!volume_.Tick(io_.system.MuteValue)) return;
    io_.deck1.SetVolume(volume_.Volume());
    io_.deck2.SetVolume(volume_.Volume());
}

TDeckControl::TClockFollowUp TDeckControl::ClockFollowUp()
{
    const bool active = decks_.ActiveTitle() != nullptr;
    return {active, !active, master_.FollowUp()};
}
