/*
 * Runs two players as one programme. The constructor connects each deck's state, title and
 * position signals to per-deck handlers, and connects the poller's tick to DecideTick. Decide
 * passes each player event to its handler and then derives the state again from the decks through
 * Settled, except while a cross-fade runs. A fade's state is left only in DecideTick, once the
 * fade chart reaches 100 percent. DecideTick also steps a running volume ramp and sends each new
 * volume to both decks. Once shuttingDown_ is set, the event, tick, position and title handlers do
 * nothing.
 */
#include "TDeckControl.h"

#include "core/audio/AudioEngine.h"
#include "core/base/Clock.h"
#include "core/base/Logging.h"
#include "core/base/OperatorQuestions.h"
#include "core/player/TPlayerPoller.h"
#include "core/player/TSinglePlayer.h"
#include "core/playlist/THistory.h"
#include "core/playlist/TPlaylistNavigator.h"
#include "core/settings/TIniImage.h"

#include <algorithm>

TDeckControl::TDeckControl(Services services, StartValues start)
    : io_(services),
      decks_(services.deck1, services.deck2),
      fade_(start.fadeTime),
      volume_(start.volume),
      master_(services.audio, services.system)
{
    // This is called even though fade_ was already built with fadeTime, because it also passes the
    // fader's millisecond value to both decks, which the initializer does not do.
    SetFadeTime(start.fadeTime);
    for (int d = 0; d < 2; ++d) {
        TSinglePlayer* deck = &decks_.Deck(d);
        // The lambda captures d by value, so each handler knows which deck sent the signal. A
        // reference capture would see d == 2 after the loop.
        connect(deck, &TSinglePlayer::StateChanged, this,
                [this, d](TPlayerEvent event) { Decide(d, event); });
        connect(deck, &TSinglePlayer::TitleLoaded, this,
                [this, d](TPlayerTitle* title) { OnTitleLoaded(d, title); });
        connect(deck, &TSinglePlayer::PositionChanged, this,
                [this, d](double position, double length) { OnPosition(d, position, length); });
    }
    connect(&io_.poller, &TPlayerPoller::Ticked, this, &TDeckControl::DecideTick);
}

TDeckControl::~TDeckControl() = default;

// --- the state

TDeckControl::TState TDeckControl::Settled() const
{
    // A paused deck wins over a playing one: Paused is reported even while the other deck sounds.
    for (int d = 0; d < 2; ++d)
        if (decks_.Deck(d).IsPaused()) return {TPhase::Paused, d};
    const bool first = decks_.Deck(0).IsPlaying();
    const bool second = decks_.Deck(1).IsPlaying();
    // Both sound only while the outgoing one finishes: the other one is on air.
    if (first && second) return {TPhase::OnAir, outgoing_ == 0 ? 1 : 0};
    if (first) return {TPhase::OnAir, 0};
    if (second) return {TPhase::OnAir, 1};
    // With neither deck paused nor playing, the default TState is returned: Idle, deck 0.
    return {};
}

void TDeckControl::Enter(TState state)
{
    state_ = state;
}

void TDeckControl::Decide(int d, TPlayerEvent event)
{
    if (shuttingDown_) return;
    TSinglePlayer& deck = decks_.Deck(d);
    switch (event) {
        case TPlayerEvent::Stopped:
            OnStopped(d, deck.Title());
            break;
        case TPlayerEvent::Started:
            OnStarted(d);
            break;
        case TPlayerEvent::Paused:
            ShowLevel(0, 0);
            ShowLevel(1, 0);
            emit SpectrumCleared();
            ShowPauseButton(true);
            break;
        case TPlayerEvent::Playing:
            ShowPauseButton(false);
            break;
        case TPlayerEvent::NextDue:
            OnNextDue(d);
            break;
        case TPlayerEvent::FadePoint:
            // The deck reached its fade point. It fades out over the fader time, and StartFade
            // makes it the outgoing deck, so the Settled step below is skipped.
            deck.FadeOut(int(fade_.FadeMs()));
            StartFade(d, fade_.FadeMs());
            break;
        case TPlayerEvent::Refused:
            OnRefused(d);
            break;
    }
    // During Fading the state is kept until DecideTick ends the fade. Every other event derives it
    // again from the decks.
    if (state_.phase != TPhase::Fading) Enter(Settled());
    emit RepaintNeeded();
    // This is emitted after the state was settled, so waiting hand-overs already see the stopped
    // deck.
    if (event == TPlayerEvent::Stopped) emit ReadyForHandOverNow();
}

void TDeckControl::DecideTick(int64_t nowMs)
{
    if (shuttingDown_) return;
    if (state_.phase == TPhase::Fading) {
        // Tick gives the fade's progress in percent. nowMs is cut to 32 bits just as in
        // StartFade's Begin, so the start and the current time wrap alike.
        const double x = fade_.Tick(uint32_t(nowMs));
        // At 100 percent or more the fade is over: the state comes from the decks again and the
        // chart goes back to 0.
        if (x >= 100.0) {
            Enter(Settled());
            emit FadeChartMoved(0);
            emit ReadyForHandOverNow();
        } else {
            emit FadeChartMoved(x);
        }
    }
    // The volume ramps step every 50 ms.
    if (volume_.Running() && nowMs - lastRampTick_ >= TVolumeRamps::kTickMs) {
        // The tick time is recorded only when a step is taken, so steps stay at least kTickMs
        // apart even when the poller ticks more often.
        lastRampTick_ = nowMs;
        // Tick reports whether the volume moved. Only then are the decks and the slider updated.
        if (volume_.Tick(io_.system.MuteValue)) {
            decks_.Deck(0).SetVolume(volume_.Volume());
            decks_.Deck(1).SetVolume(volume_.Volume());
            emit VolumeShown(volume_.View());
        }
    }
}

void TDeckControl::OnStopped(int d, TPlayerTitle* held)
{
    TSinglePlayer& deck = decks_.Deck(d);
    // The outgoing deck has stopped, so Settled no longer treats it as the deck leaving; -1
    // matches no deck.
    if (d == outgoing_) outgoing_ = -1;
    // While the other deck plays, that deck's OnPosition zeroes this meter instead.
    if (!decks_.Other(deck).IsPlaying()) ShowLevel(d, 0);
    // A fade with nothing waiting ended: the deck lets its title go now, not at half the fade.
    if (unloadWhenStopped_[size_t(d)] && deck.Title() == held) deck.SetTitle(nullptr);
    // The flag is cleared on every stop, so a later stop does not unload a title by mistake.
    unloadWhenStopped_[size_t(d)] = false;
    // Each stop refills the idle deck from the navigator.
    LoadNextTitle();
    // A title from outside the database lives as long as its deck plays it.
    if (held && held->HasValidMarker() && held->Temporary && decks_.Other(deck).Title() != held) {
        // The check against the other deck keeps a title loaded in both decks until the second one
        // stops. The stopped deck is emptied only if it still holds the title, because
        // LoadNextTitle may already have replaced it.
        if (deck.Title() == held) deck.SetTitle(nullptr);
        io_.history.RemoveFromHistory(held);
        emit TemporaryReleased(held);
    }
}

bool TDeckControl::WantsToSound() const
{
    // Pause and Stop clear wanted_. A paused phase never wants sound.
    if (!wanted_ || state_.phase == TPhase::Paused) return false;
    // When Idle, sound is wanted only if the list still has data rows. For example, Idle with
    // DataRowCount 0 gives false.
    return state_.phase != TPhase::Idle || io_.navigator.List().DataRowCount() > 0;
}

void TDeckControl::GoOnAfterSilence()
{
    if (shuttingDown_ || IsFading() || !WantsToSound()) return;
    TSinglePlayer& next = decks_.NextDeck();
    TSinglePlayer& silent = decks_.Other(next);
    qCWarning(lcPlayer)
        << "Kein Ton vom Programm: es geht mit dem nächsten spielbaren Titel weiter";
    // If the next deck is empty or already active, the navigator's next title is loaded first. If
    // that leaves it empty, nothing starts.
    if (!next.HasTitle() || next.IsActive()) LoadNextTitle();
    if (!next.HasTitle()) return;
    StartDeck(next);
    // The silent deck is stopped only once the new one actually plays, so a failed start leaves
    // the old deck as it was.
    if (silent.IsPlaying() && next.IsPlaying()) silent.Stop(true);
}

void TDeckControl::OnStarted(int d)
{
    TSinglePlayer& deck = decks_.Deck(d);
    TPlayerTitle* title = deck.Title();
    if (!title) return;
    // Starting any title marks the programme as wanted, so the silence watch expects sound from
    // now on.
    wanted_ = true;
    // The history entry is stamped with the clock's time of day, for example 14:05:09.
    io_.history.AddToHistory(title, io_.clock.Now().time().toString(QStringLiteral("HH:mm:ss")));
    if (!decks_.Other(deck).HasTitle()) LoadNextTitle();
    io_.navigator.DeckStarted(title);
    emit TitleStarted(title);
    // Negative notes are clamped, so a note of -1 shows 0.
    emit RatingShown(std::max<int>(0, title->Note));
}

void TDeckControl::OnNextDue(int d)
{
    TSinglePlayer& deck = decks_.Deck(d);
    TSinglePlayer& other = decks_.Other(deck);
    // A waiting title starts at once. The due deck itself is not stopped here.
    if (other.HasTitle()) {
        StartDeck(other);
    } else if (deck.IsPlaying()) {
        // Nothing waits: the title fades out over the whole fade, then leaves its deck.
        unloadWhenStopped_[size_t(d)] = true;
    } else {
        // Not playing and nothing waiting: the title is released at once.
        deck.SetTitle(nullptr);
    }
}

void TDeckControl::OnRefused(int d)
{
    const TPlayerTitle* title = decks_.Deck(d).Title();
    emit OperatorWarning(
        QStringLiteral("Deck %1 kann \"%2\" nicht abspielen: das Ausgabegerät nimmt keinen Ton "
                       "an. Der Titel bleibt geladen; bitte das Gerät in den Einstellungen prüfen.")
            .arg(d + 1)
            .arg(title ? title->GetTitle() : QString()));
}

void TDeckControl::Ignored(const QString& command)
{
    emit StatusNotice(
        QStringLiteral("\"%1\" wird während der Überblendung nicht ausgeführt.").arg(command));
}

void TDeckControl::ShowPauseButton(bool down)
{
    pauseDown_ = down;
    emit PauseButtonShown(down);
}

// --- what the decks show

void TDeckControl::OnPosition(int d, double position, double length)
{
    if (shuttingDown_) return;
    TSinglePlayer& deck = decks_.Deck(d);
    ShowLevel(d, deck.Channel().Level());
    if (!decks_.Other(deck).IsPlaying()) ShowLevel(1 - d, 0);
    emit PositionShown(d, position, length);
    if (deck.HasTitle()) emit SpectrumReady(d, &deck.Channel());
}

void TDeckControl::OnTitleLoaded(int d, TPlayerTitle* title)
{
    if (shuttingDown_) return;
    // A reference to this deck's stored setting, so the assignments below write into the system
    // image.
    QString& stored = d == 0 ? io_.system.title_1 : io_.system.title_2;
    // Only titles with a valid marker have their file name kept and announced. Any other title
    // clears the stored name.
    if (title && title->HasValidMarker()) {
        stored = title->FileName;
        emit DeckTitleStored(d, title->FileName);
    } else {
        stored.clear();  // in memory only
    }
    emit TitleShown(d, title);
    emit RepaintNeeded();
}

// --- the fader and the volumes

void TDeckControl::SetFadeTime(int tenths)
{
    fade_.SetFadeTime(tenths);
    decks_.Deck(0).SetFadeTime(fade_.FadeMs());
    decks_.Deck(1).SetFadeTime(fade_.FadeMs());
}

void TDeckControl::SetVolume(int value, bool fromOperator)
{
    // Both decks take the resulting volume. The settings keep the normal volume only when
    // SetVolume reports it.
    const bool normal = volume_.SetVolume(value, fromOperator);
    decks_.Deck(0).SetVolume(volume_.Volume());
    decks_.Deck(1).SetVolume(volume_.Volume());
    if (normal) io_.system.Volume = volume_.NormalVolume();
}

void TDeckControl::StartRamp(TRamp ramp)
{
    volume_.Start(ramp, io_.system.MuteValue);
    // The ramp's timer starts now, so the first step comes one kTickMs after the start.
    lastRampTick_ = io_.clock.NowMs();
    emit VolumeShown(volume_.View());
}

TDeckControl::TClockFollowUp TDeckControl::ClockFollowUp()
{
    const bool active = decks_.ActiveTitle() != nullptr;
    // ratingEnabled and clearRating are always opposites, both taken from whether an active deck
    // holds a title.
    return {active, !active, master_.FollowUp()};
}
