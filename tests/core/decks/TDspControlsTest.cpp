/*
 * Tests the DSP controls on the two-deck rig, with a music database file in a temporary directory.
 * It checks gains, presets and slider conversions, then a title's own settings: saving them to the
 * database, applying them when a deck starts, and removing them. The rig links each deck's
 * BeforePlay to the controls with the deck control's current volume, so a starting deck picks up
 * its title's settings.
 */
#include "core/decks/TDspControls.h"
#include "core/musicdb/DMMusicDB.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"
#include "support/TwoDecksRig.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

struct DspRig : TwoDecks {
    QTemporaryDir dir;
    CountingPump pump;
    DMMusicDB db{TMusicDBServices{&questions, &progress, &pump, &clock}};
    // dsp holds a reference to db, so db must be declared before it.
    TDspControls dsp{{*deck1, *deck2, questions, db}};
    DspRig()
    {
        db.DatabasePath = dir.filePath("DM_DB.dmd");
        for (TSinglePlayer* deck : {deck1.get(), deck2.get()}) {
            QObject::connect(deck, &TSinglePlayer::BeforePlay,
                             [this, deck] { dsp.BeforePlay(*deck, decks->Volume()); });
        }
    }
};

TEST(TDspControls, GainsPresetsAndConversions)
{
    DspRig r;
    r.dsp.SetBand(0, -60);
    r.dsp.SetPreamp(20);
    EXPECT_DOUBLE_EQ(r.dsp.BandGain(0), 4.0);

    TDspPresetValues stored;
    stored.Name = "Disco";
    stored.Pitch = 1.5;
    stored.Tempo = 4;
    r.dsp.LoadPresets({stored});
    r.dsp.SelectPreset(0);
    // A stored pitch of 1.5 shows as slider position 150, while tempo 4 stays 4.
    EXPECT_EQ(r.dsp.Positions().Pitch, 150);
    EXPECT_EQ(r.dsp.Positions().Tempo, 4);

    r.dsp.SetTempo(10);
    r.questions.Script(kAnswerNo);
    // "disco" counts as the existing "Disco", so saving asks first and keeps index 0.
    EXPECT_EQ(r.dsp.SavePreset("disco"), 0);  // same name: asked, "Nein" keeps the old values
    EXPECT_EQ(r.questions.asked.back().text,
              QString("Soll die bestehende Konfiguration wirklich überschrieben werden?"));
    EXPECT_FLOAT_EQ(r.dsp.Presets()[0].settings->Tempo, 4.0f);
    EXPECT_EQ(r.dsp.SavePreset("Rock"), 1);
    EXPECT_EQ(r.dsp.StoredPresets()[1].Tempo, 10.0);
    EXPECT_FALSE(r.dsp.DeletePreset(-1));  // nothing selected: nothing happens
}

TEST(TDspControls, TitleOwnSettingsAtStartAndTheirRemoval)
{
    DspRig r;
    // The file holds only a header, so any later "DSP=" line can only come from SaveToTitle.
    WriteAll(r.db.DatabasePath, "[~~HEADER~~]\r\nCorrectedNotes=1\r\nClearDSP=1\r\n");
    r.list.SetCurrentRow(1);
    r.decks->PlayButton();
    ASSERT_TRUE(r.deck1->IsPlaying());
    r.decks->Pause(true);
    EXPECT_FALSE(r.dsp.SaveToTitle());  // "Speichern" while the decks are only paused
    r.decks->Pause(false);

    r.dsp.SetTempo(7);
    ASSERT_TRUE(r.dsp.SaveToTitle());
    TPlayerTitle* title = r.deck1->Title();
    EXPECT_TRUE(title->Dsp->Enabled);
    EXPECT_TRUE(ReadAll(r.db.DatabasePath).contains("\nDSP=1 | "));

    // The title's stored tempo 7 must replace this 0 when BeforePlay runs on the restart.
    r.dsp.SetTempo(0);  // the deck values
    r.decks->Stop();
    r.decks->DeckPlay(0);  // the title starts with its own settings
    EXPECT_EQ(r.dsp.Positions().Tempo, 7);
    EXPECT_FALSE(r.dsp.GlobalDspShown());

    ASSERT_TRUE(r.dsp.ResetTitle());
    EXPECT_FALSE(title->Dsp->Enabled);
    EXPECT_FALSE(ReadAll(r.db.DatabasePath).contains("\nDSP="));
}

}  // namespace
