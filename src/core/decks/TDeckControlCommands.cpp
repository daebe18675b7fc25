// The deck programme's commands: what the operator's buttons, keys and double-clicks do, and how
// titles reach the decks. The state they leave is settled at the end of each.
#include "TDeckControl.h"

#include "core/base/Clock.h"
#include "core/base/OperatorQuestions.h"
#include "core/player/TSinglePlayer.h"
#include "core/playlist/TPlaylistNavigator.h"
#include "core/settings/TIniImage.h"
#include "core/titles/PlayerTitleInfo.h"

namespace {

constexpr int kIdleDeck = -2;  // deck 2 while deck 1 plays or is paused, else deck 1
constexpr int kNextDeck = -1;  // deck 2 while deck 1 plays, else deck 1

}  // namespace

// --- loading

bool TDeckControl::LoadTitle(int deck, TPlayerTitle* title)
{
    // A title that fails IsValidTitle is never put into a deck, and the caller gets false.
    if (!IsValidTitle(title, true)) return false;
    // kIdleDeck and kNextDeck choose a deck by what plays. Any other value is taken as a deck
    // index.
    TSinglePlayer& target = deck == kIdleDeck   ? decks_.IdleDeck()
                            : deck == kNextDeck ? decks_.NextDeck()
                                                : decks_.Deck(deck);
    target.SetTitle(title);
    // A deck paused then keeps the list where it is when the paused deck gives way.
    if (deck == kIdleDeck) pausedAtLoad_ = decks_.AnyPaused();
    // Only a successful load reaches this line.
    return true;
}

bool TDeckControl::LoadIntoIdleDeck(TPlayerTitle* title)
{
    return LoadTitle(kIdleDeck, title);
}

void TDeckControl::LoadTitleMessage(int deck, TPlayerTitle* title)
{
    // Other deck values are ignored.
    if (deck != 0 && deck != 1 && deck != kNextDeck) return;
    // If the message's title cannot be loaded, the list moves on to its next playable title.
    if (!LoadTitle(deck, title)) LoadNextTitle();
}

void TDeckControl::LoadNextTitle()
{
    // Every row gets one try, the header included (after "clear all" NextIndex names it).
    for (int tries = 0, pass = io_.navigator.PassLength(); tries < pass; ++tries) {
        // An empty optional ends the search early. Otherwise pass limits the tries: with
        // PassLength 5 and every file missing, there are 5 tries and then the idle deck is
        // emptied.
        const std::optional<TPlayerTitle*> next = io_.navigator.TakeNext();
        if (!next) break;
        if (LoadTitle(kNextDeck, *next)) return;
    }
    UnloadIdleDeck();
}

void TDeckControl::UnloadIdleDeck()
{
    // Only while one deck plays is the other one emptied. With neither playing, both keep their
    // titles.
    if (decks_.Deck(0).IsPlaying())
        decks_.Deck(1).SetTitle(nullptr);
    else if (decks_.Deck(1).IsPlaying())
        decks_.Deck(0).SetTitle(nullptr);
}

TPlayerTitle* TDeckControl::IdleDeckTitle() const
{
    return decks_.IdleDeck().Title();
}

void TDeckControl::ShowMissingFile()
{
    // The row of a title that could not be loaded shows the missing-file colour at once.
    emit RepaintNeeded();
}

bool TDeckControl::MayLoadTitle(TPlayerTitle* title)
{
    if (!title || !title->HasValidMarker()) return false;
    for (int d = 0; d < 2; ++d) {
        const TSinglePlayer& deck = decks_.Deck(d);
        // A paused deck already holding the same song is resumed instead. false tells the caller
        // to load nothing.
        if (deck.IsPaused() && TCurrentPlaylist::SameSong(deck.Title(), title)) {
            Pause(false);
            return false;
        }
    }
    for (int d = 0; d < 2; ++d) {
        const TSinglePlayer& deck = decks_.Deck(d);
        // For a playing deck with the same song the operator is asked. ask is passed by reference,
        // so the question's own setting can change it. Only a yes allows the load.
        if (deck.IsPlaying() && TCurrentPlaylist::SameSong(deck.Title(), title)) {
            bool& ask = io_.system.Confirmation(ConfirmSwitch::PlaySameTitle);
            return io_.questions.Confirm(
                       QStringLiteral(" Frage "),
                       QStringLiteral("Der Titel läuft gerade.\nSoll er trotzdem geladen werden?"),
                       ask, 1) == kAnswerYes;
        }
    }
    // While a different title plays, the load may go ahead.
    if (AnyDeckPlaying()) return true;
    // When nothing plays and the title already sits in a deck, that deck starts and nothing is
    // loaded.
    for (int d = 0; d < 2; ++d) {
        if (title == decks_.Deck(d).Title()) {
            DeckPlay(d);
            return false;
        }
    }
    return true;
}

bool TDeckControl::LoadFromOtherList(TPlayerTitle* title, bool start)
{
    if (IsFading()) {
        Ignored(QStringLiteral("Abspielen"));
        return false;
    }
    if (!MayLoadTitle(title)) return false;
    return LoadFromOutside(title, start);
}

bool TDeckControl::PlayFromList(TPlayerTitle* title, bool start)
{
    if (!title || !title->HasValidMarker()) return false;
    if (IsFading()) {
        Ignored(QStringLiteral("Abspielen"));
        return false;
    }
    // MayLoadTitle may already have resumed or started a deck; in that case it returns false and
    // nothing more happens.
    if (!MayLoadTitle(title) || !LoadTitle(kIdleDeck, title)) return false;
    if (start) FadeToNext();
    io_.navigator.TitleDisplaced();
    return true;
}

bool TDeckControl::LoadFromOutside(TPlayerTitle* title, bool start)
{
    // The idle deck's title is saved before the load replaces it.
    TPlayerTitle* displaced = IdleDeckTitle();
    if (!LoadTitle(kIdleDeck, title)) return false;
    // Only a playlist title pushed out of the idle deck comes next again; a title from outside
    // the list (an earlier hand-over) moves NextIndex nowhere.
    io_.navigator.TitleDisplaced(displaced);
    // The signal goes out only when a different title was really pushed out.
    if (displaced && displaced != title) emit TitleDisplaced(displaced);
    if (start) FadeToNext();
    return true;
}

bool TDeckControl::ReadyForHandOver() const
{
    return !IsFading() && !(decks_.Deck(0).IsPlaying() && decks_.Deck(1).IsPlaying());
}

// --- starting and fading

void TDeckControl::StartDeck(TSinglePlayer& deck)
{
    // The volume is set before Play, so a deck that starts after a ramp uses the current volume.
    deck.SetVolume(volume_.Volume());
    deck.Play();
}

void TDeckControl::StartFade(int outgoing, uint32_t ms)
{
    fade_.Begin(ms, uint32_t(io_.clock.NowMs()));
    outgoing_ = outgoing;
    // The state records the outgoing deck. Decide keeps this state until DecideTick ends the fade.
    Enter({TPhase::Fading, outgoing});
    emit FadeChartMoved(0);
}

void TDeckControl::StopPausedDecks(bool& deck1WasPaused, bool& deck2WasPaused)
{
    TSinglePlayer& deck1 = decks_.Deck(0);
    TSinglePlayer& deck2 = decks_.Deck(1);
    deck1WasPaused = deck1.IsPaused();
    deck2WasPaused = deck2.IsPaused();
    if (deck1WasPaused) deck1.Stop(false);
    if (deck2WasPaused) deck2.Stop(false);
    // After the paused decks are stopped, Pause(false) runs its resume path, which also shows the
    // pause button and settles the state.
    if (!IsFading()) Pause(false);
}

void TDeckControl::FadeToNext()
{
    bool deck1WasPaused = false;
    bool deck2WasPaused = false;
    StopPausedDecks(deck1WasPaused, deck2WasPaused);
    if (IsFading()) {
        Ignored(QStringLiteral("Überblenden"));
        return;
    }
    TSinglePlayer& deck1 = decks_.Deck(0);
    TSinglePlayer& deck2 = decks_.Deck(1);
    const auto crossTo = [&](TSinglePlayer& incoming, TSinglePlayer& outgoing,
                             bool outgoingWasPaused) {
        // If the outgoing deck was paused and is now stopped, there is nothing to fade: the
        // incoming deck starts at once. The next title is loaded unless a deck was paused when the
        // idle deck was filled.
        if (outgoingWasPaused) {
            StartDeck(incoming);
            if (!pausedAtLoad_) LoadNextTitle();
            pausedAtLoad_ = false;
        } else {
            // Operator fades use ManualFadeMs, while a deck reaching its fade point uses FadeMs.
            outgoing.FadeOut(int(fade_.ManualFadeMs()));
            StartFade(decks_.IndexOf(outgoing), fade_.ManualFadeMs());
        }
    };
    // Deck 2's case is checked first. For example, with deck 1 playing and deck 2 loaded, the
    // second branch fades to deck 2.
    if ((deck2.IsPlaying() || deck2WasPaused) && deck1.HasTitle()) {
        crossTo(deck1, deck2, deck2WasPaused);
    } else if ((deck1.IsPlaying() || deck1WasPaused) && deck2.HasTitle()) {
        crossTo(deck2, deck1, deck1WasPaused);
    } else if (!deck1.IsPlaying() && deck1.HasTitle()) {
        StartDeck(deck1);
    } else if (deck1.IsPlaying() && !deck2.HasTitle()) {
        // Nothing waits: the title fades out over the fader's time.
        deck1.FadeOut(int(fade_.FadeMs()));
    } else if (deck2.IsPlaying() && !deck1.HasTitle()) {
        deck2.FadeOut(int(fade_.FadeMs()));
    }
    // Each branch except the fading one settles the state here.
    if (!IsFading()) Enter(Settled());
}

void TDeckControl::PlayButton()
{
    // Without FadePlayPrevNext, Play switches hard, and it does so even during a fade.
    if (!io_.system.FadePlayPrevNext) {
        PlayHard();
    } else if (IsFading()) {
        Ignored(QStringLiteral("Play"));
    } else {
        PlaySelected();
    }
}

void TDeckControl::PlaySelected()
{
    if (IsFading()) {
        Ignored(QStringLiteral("Play"));
        return;
    }
    if (AnyDeckPaused()) {
        Pause(false);
        return;
    }
    TCurrentPlaylist& list = io_.navigator.List();
    TPlayerTitle* title = list.SelectedTitle();
    if (!title) return;
    // This is taken before loading, because the start below may change what plays.
    const bool nothingPlayed = !AnyDeckPlaying();
    if (!LoadTitle(kIdleDeck, title)) {
        ShowMissingFile();
        return;
    }
    // NextIndex is set before the start: a deck that starts with the other one empty loads the
    // next title at once, and must find the row after this one.
    io_.navigator.PlayingRow(list.TitleRow(title));
    // A snapshot of NextIndex, used to tell whether the start already loaded the next title.
    const int next = io_.navigator.NextIndex();
    FadeToNext();
    // The next title is loaded here only if nothing played before and the start did not load one,
    // so it is never loaded twice.
    if (nothingPlayed && io_.navigator.NextIndex() == next) LoadNextTitle();
}

bool TDeckControl::LoadSelectedRow()
{
    TCurrentPlaylist& list = io_.navigator.List();
    TPlayerTitle* reference = list.SelectedTitle();
    // If the selected title is not in the list, the idle deck's title is used while something
    // plays; otherwise there is no reference.
    if (list.TitleRow(reference) < 0) reference = AnyDeckPlaying() ? IdleDeckTitle() : nullptr;
    // A row found is a data row (1..RowCount-1), so the list holds it.
    const int row = list.TitleRow(reference);
    // row < 1 covers both "not found" (-1) and the header row 0.
    if (row < 1) return false;
    io_.navigator.LoadedRow(row);
    // A missing file is shown and the list moves on to its next playable title.
    if (!LoadTitle(kIdleDeck, list.TitleAt(row))) {
        ShowMissingFile();
        LoadNextTitle();
    }
    return true;
}

void TDeckControl::PlayHard()
{
    if (AnyDeckPaused()) {
        Pause(false);
        return;
    }
    if (LoadSelectedRow()) {
        TSinglePlayer& deck1 = decks_.Deck(0);
        TSinglePlayer& deck2 = decks_.Deck(1);
        // Hard switch: the incoming deck starts and the outgoing one stops at once, with no fade.
        if (deck2.IsPlaying() && deck1.HasTitle()) {
            StartDeck(deck1);
            deck2.Stop(true);
        } else if (deck1.IsPlaying() && deck2.HasTitle()) {
            StartDeck(deck2);
            deck1.Stop(true);
        } else {
            // Deck 1's start loads the next title when deck 2 is empty; only one load here.
            const int next = io_.navigator.NextIndex();
            StartDeck(deck1);
            // The next title is loaded only if starting deck 1 did not already load one.
            if (io_.navigator.NextIndex() == next) LoadNextTitle();
        }
    }
    // A hard play always clears pausedAtLoad_, whether or not a row was loaded.
    pausedAtLoad_ = false;
    if (!IsFading()) Enter(Settled());
}

bool TDeckControl::Step(bool forward)
{
    TCurrentPlaylist& list = io_.navigator.List();
    // ReferenceTitle asks deck 1 first.
    int row = list.TitleRow(ReferenceTitle());
    bool fromIdleTitle = false;
    // If the active title is not in the list, the step counts from the idle deck's title.
    if (row < 0 && AnyDeckPlaying()) {
        row = list.TitleRow(IdleDeckTitle());
        fromIdleTitle = true;
    }
    if (row < 0) return false;
    // With no title in that direction, the idle deck is emptied.
    if (!io_.navigator.StepFrom(row, fromIdleTitle, forward)) {
        UnloadIdleDeck();
        return false;
    }
    // If taking or loading the stepped-to title fails, the next playable title is tried instead.
    if (!LoadTitle(kIdleDeck, io_.navigator.TakeNext().value_or(nullptr))) LoadNextTitle();
    return true;
}

void TDeckControl::StepButton(bool forward)
{
    if (IsFading()) {
        Ignored(forward ? QStringLiteral("Nächster") : QStringLiteral("Zurück"));
        return;
    }
    if (!io_.system.FadePlayPrevNext)
        StepHard(forward);
    else if (Step(forward))
        FadeToNext();
}

// The parameters are deck 2's flag first, matching how StepHard passes them.
void TDeckControl::HardSwitch(bool deck2WasPaused, bool deck1WasPaused)
{
    TSinglePlayer& deck1 = decks_.Deck(0);
    TSinglePlayer& deck2 = decks_.Deck(1);
    const auto swap = [this](TSinglePlayer& incoming, TSinglePlayer& outgoing) {
        StartDeck(incoming);
        outgoing.Stop(true);
        // The stopped deck's meter is zeroed at once.
        ShowLevel(decks_.IndexOf(outgoing), 0);
    };
    if ((deck2.IsPlaying() || deck2WasPaused) && deck1.HasTitle())
        swap(deck1, deck2);
    else if ((deck1.IsPlaying() || deck1WasPaused) && deck2.HasTitle())
        swap(deck2, deck1);
    pausedAtLoad_ = false;
}

void TDeckControl::StepHard(bool forward)
{
    bool deck1WasPaused = false;
    bool deck2WasPaused = false;
    StopPausedDecks(deck1WasPaused, deck2WasPaused);
    // The decks switch only if the step loaded a title.
    if (Step(forward)) HardSwitch(deck2WasPaused, deck1WasPaused);
    if (!IsFading()) Enter(Settled());
}

// --- pause, stop, the deck buttons, seeking

void TDeckControl::Pause(bool down)
{
    // Ignored during a cross-fade, not queued; the button shows the decks as they are.
    if (IsFading()) {
        if (down) Ignored(QStringLiteral("Pause"));
        // During a fade the button shows the decks' real pause state.
        ShowPauseButton(AnyDeckPaused());
        return;
    }
    TSinglePlayer* affected = nullptr;
    if (down) {
        // The first playing deck is paused, deck 1 first.
        for (int d = 0; d < 2 && !affected; ++d)
            if (decks_.Deck(d).IsPlaying()) affected = &decks_.Deck(d);
        if (affected) affected->Pause(true);
        if (affected) wanted_ = false;
    } else {
        for (int d = 0; d < 2 && !affected; ++d)
            if (decks_.Deck(d).IsPaused()) affected = &decks_.Deck(d);
        if (affected) {
            // The volume is applied before resuming, so ramp changes made during the pause take
            // effect.
            affected->SetVolume(volume_.Volume());
            affected->Pause(false);
            wanted_ = true;
        }
    }
    // With no deck affected, the button shows up.
    ShowPauseButton(affected ? affected->IsPaused() : false);
    Enter(Settled());
}

void TDeckControl::Stop()
{
    if (IsFading()) {
        Ignored(QStringLiteral("Stop"));
        return;
    }
    for (int d = 0; d < 2; ++d) {
        // Only active decks are stopped. wanted_ is cleared, so the silence watch stays quiet.
        if (decks_.Deck(d).IsActive()) decks_.Deck(d).Stop(false);
    }
    wanted_ = false;
    ShowLevel(0, 0);
    ShowLevel(1, 0);
    emit SpectrumCleared();
    emit RepaintNeeded();
    ShowPauseButton(false);
    Enter(Settled());
}

void TDeckControl::DeckPlay(int index)
{
    if (IsFading()) {
        Ignored(QStringLiteral("Play"));
        return;
    }
    TSinglePlayer& deck = decks_.Deck(index);
    // While the other deck plays, the normal cross-fade rules decide.
    if (decks_.Other(deck).IsPlaying()) {
        FadeToNext();
    } else if (deck.IsPlaying()) {
        // A deck that is already playing starts again from the beginning.
        deck.SetPosition(0);
    } else {
        StartDeck(deck);
        emit RepaintNeeded();
    }
    ShowPauseButton(false);
    if (!IsFading()) Enter(Settled());
}

bool TDeckControl::MaySeek(int index) const
{
    const TSinglePlayer& deck = decks_.Deck(index);
    // Seeking is allowed only on an active deck whose partner is silent.
    return deck.IsActive() && !decks_.Other(deck).IsPlaying();
}

bool TDeckControl::SeekDeck(int index, int64_t ms)
{
    if (!MaySeek(index)) return false;
    decks_.Deck(index).SeekMs(ms);
    return true;
}

// --- the current playlist's own commands

void TDeckControl::PlayFromFirstRow()
{
    // An empty list (nothing selected, an empty folder) starts nothing and stops nothing.
    if (IsFading()) {
        Ignored(QStringLiteral("Abspielen"));
        return;
    }
    // If no first row is selected, nothing is stopped or started.
    if (!io_.navigator.SelectFirstRow()) return;
    // A paused deck is stopped first, because PlaySelected would otherwise only resume it.
    if (AnyDeckPaused()) Stop();
    PlaySelected();
}

bool TDeckControl::LoadRowIntoIdleDeck(int row)
{
    if (IsFading()) {
        Ignored(QStringLiteral("Abspielen"));
        return false;
    }
    TPlayerTitle* title = io_.navigator.List().TitleAt(row);
    // MayLoadTitle may resume or start a deck and return false instead of loading.
    if (!title || !MayLoadTitle(title)) return false;
    if (!LoadTitle(kIdleDeck, title)) {
        ShowMissingFile();
        return false;
    }
    return true;
}

void TDeckControl::PlayRow(int row, bool startNow)
{
    if (!LoadRowIntoIdleDeck(row)) return;
    // The navigator hears of the row only after the load succeeded.
    io_.navigator.LoadedRow(row);
    if (startNow) FadeToNext();
}

void TDeckControl::CtrlEnter()
{
    const int row = io_.navigator.List().CurrentRow();
    if (!LoadRowIntoIdleDeck(row)) return;
    // The same as PlayRow's notice, but using the wrapping variant, before fading at once.
    io_.navigator.LoadedRowWrapping(row);
    FadeToNext();
}
