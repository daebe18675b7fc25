/*
 * Tests the saved playlists: the tree of groups and playlists built from backslash-separated
 * names, the favourite tabs beside the default tab, the name rules, and the operations that must
 * keep tree, tabs, grid and file sections in step. TreeRig wraps a MusicDBRig whose files persist.
 * Start rereads the database and the playlist file and rebuilds TSavedPlaylists; Restart stores
 * its state in the settings first, so a test can see what survives. Name dialogs are answered from
 * the typed queue, and questions from scripted answers.
 */
#include "core/playlist/TNameRules.h"
#include "core/playlist/TSavedPlaylists.h"
#include "core/settings/AppSettings.h"
#include "support/MusicDBRig.h"
#include "support/QtPrinters.h"

#include "core/playlist/TCurrentPlaylist.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// The tree as indented lines: "+" marks a group, "*" a ticked "Fav".
QString Render(const TPlaylistTree& tree)
{
    QStringList lines;
    const std::function<void(const TPlaylistNode&, int)> walk = [&](const TPlaylistNode& n,
                                                                    int depth) {
        for (const auto& c : n.Children) {
            lines << QString(depth * 2, ' ') + (c->IsGroup() ? "+" : "") + c->Text +
                         (c->Fav ? "*" : "");
            walk(*c, depth + 1);
        }
    };
    walk(tree.Root(), 0);
    return lines.join('\n');
}

// A database with titles a..f in its file, the current playlist and the saved playlists, over
// files that survive Restart().
struct TreeRig : MusicDBRig {
    RecordingWait wait;
    TCurrentPlaylist list{{questions, wait, progress, clock}};
    // Kept by the rig across Start and Restart, so state stored by StoreState is what the next
    // Build reads.
    TAppSettings settings = TAppSettings::Defaults();
    std::unique_ptr<TSavedPlaylists> saved;
    std::deque<QString> typed;  // what the operator types into the name dialog; empty: "Abbruch"
    // Each name-dialog request with its preset, name list and checkExisting flag, in order.
    std::vector<TSavedPlaylists::TNameRequest> requests;

    TreeRig()
    {
        // Titles a to f are saved into the database file before any Start.
        for (const char* p : {"a", "b", "c", "d", "e", "f"}) Add(QString("/m/%1.mp3").arg(p));
        db->Save();
    }

    // A start: the database and its playlists read anew, tree and tabs built.
    void Start(const QByteArray& playlistFile = {})
    {
        // With no file given, the playlist file stays as the previous run left it.
        if (!playlistFile.isEmpty()) Write(PlPath(), playlistFile);
        // The old object is destroyed before the database is reopened.
        saved.reset();
        Reopen();
        db->Load();
        questions.asked.clear();  // the database's own notices on first load
        db->LoadPlaylists();
        saved = std::make_unique<TSavedPlaylists>(
            TSavedPlaylists::Services{*db, list, questions, settings});
        // Previous handlers are removed first, so repeated Starts never stack them. The handler
        // writes the grid's titles into the playlist of the current tab, if there is one.
        QObject::disconnect(&list, &TCurrentPlaylist::SaveTab, nullptr, nullptr);
        QObject::connect(&list, &TCurrentPlaylist::SaveTab, [this](const TTitleList& titles) {
            if (DMPlayList* tab = saved->CurrentTabPlaylist()) tab->AssignTitles(titles);
        });
        // Each request takes one typed answer; an empty queue gives nullopt, the cancelled dialog.
        saved->AskName = [this](const TSavedPlaylists::TNameRequest& request) {
            requests.push_back(request);
            std::optional<QString> answer;
            if (!typed.empty()) answer = typed.front();
            if (!typed.empty()) typed.pop_front();
            return answer;
        };
        // Build comes last, once the name dialog and SaveTab are wired.
        saved->Build();
    }
    // At close: the state goes into the settings that the next start reads.
    void Restart()
    {
        // Storing state before Start lets the next start restore the focus and the last playlist.
        saved->StoreState();
        Start();
    }

    TPlayerTitle* T(const char* name) { return db->FindTitle(QString("/m/%1.mp3").arg(name)); }
    TTitleList Titles(std::initializer_list<const char*> names)
    {
        TTitleList out;
        for (const char* n : names) out.push_back(T(n));
        return out;
    }
    // The first node whose full path equals the text exactly, or null.
    TPlaylistNode* Node(const QString& path)
    {
        TPlaylistNode* found = nullptr;
        saved->Tree().ForEach([&](TPlaylistNode& n) {
            if (!found && TPlaylistTree::NodePath(&n) == path) found = &n;
        });
        return found;
    }
    void Focus(const QString& path) { saved->Tree().SelectOnly(Node(path)); }
    QString Tabs() const { return saved->Tabs().Captions().join(" | "); }
    QString CurrentTab() const { return saved->Tabs().At(saved->Tabs().Current()).caption; }
    QStringList Sections() const
    {
        QStringList out;
        // The header lines of the playlist file, without their brackets.
        for (const QString& line : Text(PlPath()).split('\n'))
            if (line.startsWith('[')) out << line.mid(1, line.size() - 2);
        return out;
    }
    QStringList Grid() const
    {
        QStringList out;
        for (const TTitleRef& t : list.GridTitles()) out << QFileInfo(t->FileName).baseName();
        return out;
    }
    QString AskedText() const { return questions.asked.empty() ? "" : questions.asked.back().text; }
};

TEST(PlaylistTree, BuildsGroupsFromTheNamesInSiblingOrder)
{
    const struct {
        QStringList names;
        bool descending;
        const char* tree;
    } cases[] = {
        // One group with a subgroup and a playlist; groups before playlists at every level.
        {{"Zeta", "Party\\2009\\Sommer", "Party\\Winter"},
         false,
         "+Party\n  +2009\n    Sommer\n  Winter\nZeta"},
        // Letter case of an existing part is kept; system groups lead the groups.
        {{"party\\A", "Party\\B", "Abend\\X", "__Statistik\\2026\\R", "__Imported\\I"},
         false,
         "+__Statistik\n  +2026\n    R\n+__Imported\n  I\n+Abend\n  X\n+party\n  A\n  B"},
        // Reversed order keeps groups first and system groups first among them.
        {{"a", "b", "G\\x", "H\\y", "__Imported\\i"},
         true,
         "+__Imported\n  i\n+H\n  y\n+G\n  x\nb\na"},
        // An empty part before a backslash is kept, an empty last part dropped.
        {{"\\Lead\\", "Tail\\"}, false, "+\n  Lead\nTail"},
    };
    for (const auto& c : cases) {
        DMMusicDB db;
        TPlaylistTree tree;
        // Descending reverses the order but keeps groups before playlists and system groups first
        // among the groups.
        tree.SetDescending(c.descending);
        std::vector<std::unique_ptr<DMPlayList>> lists;
        for (const QString& name : c.names) {
            lists.push_back(db.NewPlaylist(name));
            tree.AddPath(name, lists.back().get(), true);
        }
        // Example: "\\Lead\\" splits into "", "Lead" and a dropped empty last part, giving a group
        // with empty text that holds Lead.
        EXPECT_EQ(Render(tree), QString(c.tree)) << c.names.join(", ").toStdString();
    }
}

TEST(PlaylistTree, PathHelpers)
{
    // The C++ literal is a\\b\, so the empty part between the two backslashes is kept and the
    // trailing one is dropped.
    EXPECT_EQ(TPlaylistTree::SplitPath("a\\\\b\\"), (QStringList{"a", "", "b"}));
    EXPECT_EQ(TPlaylistTree::SplitPath("a"), QStringList{"a"});
    DMMusicDB db;
    auto p = db.NewPlaylist("Party\\2009\\Sommer");
    TPlaylistTree tree;
    TPlaylistNode* sommer = tree.AddPath(p->Name(), p.get(), false);
    EXPECT_EQ(TPlaylistTree::NodePath(sommer), "Party\\2009\\Sommer");
    // true adds a trailing backslash.
    EXPECT_EQ(TPlaylistTree::NodePath(sommer, true), "Party\\2009\\Sommer\\");
    // The relative path includes the text of the first node itself.
    EXPECT_EQ(TPlaylistTree::RelativePath(sommer->Parent, sommer), "2009\\Sommer");
    EXPECT_EQ(tree.FindNodeOfObject(p.get()), sommer);
    tree.SelectOnly(sommer->Parent->Parent);
    EXPECT_EQ(tree.SelectedNodesWithDescendants().size(), 2u) << "Party and the playlist below";
    EXPECT_EQ(tree.FocusPathText(), "Party");
    // Parts are split at " | " and matched exactly; "sommer" fails, so the focus stops at 2009.
    tree.RestoreFocus("Party | 2009 | sommer");
    EXPECT_EQ(tree.Focused(), sommer->Parent) << "exact texts only: the deepest node reached";
}

TEST(FavoriteTabs, SortedPositionBesideTheDefaultTab)
{
    const struct {
        QStringList captions;
        const char* name;
        int position;
    } cases[] = {
        {{"Standard", "Alpha", "Zeta"}, "Mix", 2},       // before the default's caption: +1
        {{"Standard", "Alpha", "Zeta"}, "aaa", 1},       // first after the default tab
        {{"Standard", "Alpha", "Zeta"}, "standard", 2},  // equal to the default's caption: +1
        {{"Standard", "Alpha", "Zeta"}, "Tango", 2},     // after it: its rank
        {{"Standard", "Alpha", "Zeta"}, "Zz", 3},        // the tab count: appended
        {{"Standard"}, "Abend", 1},
        {{"Standard"}, "Tanz", 1},
        {{"Standard", "mix"}, "Mix", 1},  // letter case ignored: before the equal one
    };
    for (const auto& c : cases) {
        // Position 0 is the default tab. Example: "Mix" ranks 1 after Alpha, and since it sorts
        // before "Standard" it gets +1, so 2.
        EXPECT_EQ(TFavoriteTabs::InsertPosition(c.captions, c.name), c.position)
            << c.name << " among " << c.captions.join(",").toStdString();
    }
}

TEST(NameRules, RefusalsAndTheirNotices)
{
    const struct {
        const char* text;
        bool checkExisting;
        TNameRules::TVerdict verdict;
        const char* notice;
        int picture;
    } cases[] = {
        {"", false, TNameRules::TVerdict::Empty, "Es muß ein Namen angegeben werden!!", 0},
        {"__imported", false, TNameRules::TVerdict::SystemName,
         "Der angegebene Name ist ein Duomix Systembezeichner und darf nicht verwendet werden!", 0},
        {"__Statistik", true, TNameRules::TVerdict::SystemName, nullptr, 0},
        {"__importedX", true, TNameRules::TVerdict::Accepted, nullptr, 0},
        {"mix", true, TNameRules::TVerdict::Exists,
         "Der angegebene Name \"mix\" existiert bereits!\n\nGeben Sie bitte einen anderen Namen "
         "ein!",
         2},
        {"mix", false, TNameRules::TVerdict::Accepted, nullptr, 0},
        {" Mix", true, TNameRules::TVerdict::Accepted, nullptr, 0},  // taken as typed
    };
    for (const auto& c : cases) {
        ScriptedQuestions questions;
        const QStringList names{"Mix", "Abend"};
        EXPECT_EQ(TNameRules::Check(c.text, c.checkExisting, names), c.verdict) << c.text;
        // Accept asks exactly one question on a refusal and none on acceptance. Cases with no
        // notice check only that count.
        const bool accepted = TNameRules::Accept(c.text, c.checkExisting, names, questions);
        EXPECT_EQ(accepted, c.verdict == TNameRules::TVerdict::Accepted) << c.text;
        ASSERT_EQ(questions.asked.size(), accepted ? 0u : 1u) << c.text;
        if (!c.notice) continue;
        EXPECT_EQ(questions.asked[0].caption, " Info ");
        EXPECT_EQ(questions.asked[0].text, QString::fromUtf8(c.notice));
        EXPECT_EQ(questions.asked[0].picture, c.picture);
        EXPECT_FALSE(questions.asked[0].showButton2) << "one button \"Ok\"";
    }
}

TEST(SavedPlaylists, DraggingNodes)
{
    const struct {
        const char* node;
        const char* target;  // empty: empty space
        bool moved;
        const char* tree;
    } cases[] = {
        // Onto a group holding Mix and Mix (1): the first free text.
        {"Mix", "Sets", true,
         "+__Imported\n  I\n+Sets\n  +Deep\n    Z\n  Mix\n  Mix (1)\n  Mix (2)"},
        // Onto a playlist: beside it.
        {"Mix", "Sets\\Deep\\Z", true,
         "+__Imported\n  I\n+Sets\n  +Deep\n    Mix\n    Z\n  Mix\n  Mix (1)"},
        // A group onto itself or below itself would hang from nothing: refused.
        {"Sets", "Sets", false, nullptr},
        {"Sets", "Sets\\Deep", false, nullptr},
        {"Sets", "Sets\\Deep\\Z", false, nullptr},
        // A system group is not dragged; empty space makes a top-level node.
        {"__Imported", "Sets", false, nullptr},
        {"Sets\\Deep", "", true, "+__Imported\n  I\n+Deep\n  Z\n+Sets\n  Mix\n  Mix (1)\nMix"},
    };
    // Sets already holds Mix and Mix (1), so the top-level Mix dropped onto Sets takes "Mix (2)".
    const QByteArray file =
        "[Mix]\r\nTitle_0=/m/a.mp3\r\n[Sets\\Mix]\r\nTitle_0=/m/b.mp3\r\n"
        "[Sets\\Mix (1)]\r\nTitle_0=/m/c.mp3\r\n[Sets\\Deep\\Z]\r\n"
        "Title_0=/m/d.mp3\r\n[__Imported\\I]\r\nTitle_0=/m/e.mp3\r\n";
    for (const auto& c : cases) {
        TreeRig rig;
        rig.Start(file);
        const QString before = Render(rig.saved->Tree());
        TPlaylistNode* node = rig.Node(c.node);
        // An empty target text stands for a null node, the empty space.
        EXPECT_EQ(rig.saved->Drop(node, *c.target ? rig.Node(c.target) : nullptr), c.moved)
            << c.node << " onto " << c.target;
        // A refused drop leaves the rendered tree unchanged.
        EXPECT_EQ(Render(rig.saved->Tree()), c.moved ? QString(c.tree) : before) << c.node;
        // The names, and so the sections, follow the nodes.
        QStringList names;
        for (TPlaylistNode* n : TPlaylistTree::PlaylistNodes(&rig.saved->Tree().Root()))
            names << n->Playlist->Name();
        QStringList sections = rig.Sections();
        sections.removeAll("~~LAST~~");
        names.sort();
        sections.sort();
        // After every drop, the sorted playlist names must equal the file's sections without
        // "~~LAST~~", so names changed by a move reach the file.
        EXPECT_EQ(names, sections) << c.node;
    }
}

TEST(SavedPlaylists, RenamingAGroupRenamesSectionsAndTabCaptions)
{
    TreeRig rig;
    rig.Start(
        "[Party\\2009\\Sommer]\r\nFavorite=1\r\nTitle_0=/m/a.mp3\r\n"
        "[Party\\Winter]\r\nFavorite=1\r\nTitle_0=/m/b.mp3\r\n[Other]\r\nTitle_0=/m/c.mp3\r\n");
    // Only the two Favorite=1 playlists get tabs, captioned with their full paths.
    EXPECT_EQ(rig.Tabs(), "Standard | Party\\2009\\Sommer | Party\\Winter");
    rig.Focus("Party");
    rig.typed = {"Fest"};
    rig.saved->Rename();
    ASSERT_EQ(rig.requests.size(), 1u);
    EXPECT_TRUE(rig.requests[0].checkExisting);
    // Accept checks against the focused group's level, including its own old name.
    EXPECT_EQ(rig.requests[0].names, (QStringList{"Party", "Other"})) << "own old name listed";
    EXPECT_EQ(rig.requests[0].preset, "Party");
    EXPECT_EQ(rig.Sections(), (QStringList{"Fest\\2009\\Sommer", "Fest\\Winter", "Other"}));
    EXPECT_EQ(rig.Tabs(), "Standard | Fest\\2009\\Sommer | Fest\\Winter");
    rig.Restart();
    // After the restart the renamed group and both favourite marks come back from the file.
    EXPECT_EQ(Render(rig.saved->Tree()), "+Fest\n  +2009\n    Sommer*\n  Winter*\nOther");
}

TEST(SavedPlaylists, TheDefaultTabStaysAndTakesTheCaptionStandard)
{
    TreeRig rig;
    rig.Start(
        "[Standard]\r\nFavorite=1\r\nTitle_0=/m/a.mp3\r\n[Zeta]\r\nFavorite=1\r\n"
        "Title_0=/m/d.mp3\r\n[Abend]\r\nFavorite=1\r\nTitle_0=/m/b.mp3\r\n"
        "[~~LAST~~]\r\nTitle_0=/m/c.mp3\r\n");
    // The user's playlist captioned "Standard" lost its tab to the default playlist; the others
    // sort after the default tab whatever the file's order.
    EXPECT_EQ(rig.Tabs(), "Standard | Abend | Zeta");
    // Tab 0 belongs to "~~LAST~~", whose title c fills the grid. The user's "Standard" shows in
    // the tree without a mark.
    EXPECT_EQ(rig.saved->Tabs().At(0).playlist->Name(), "~~LAST~~");
    EXPECT_EQ(Render(rig.saved->Tree()), "Abend*\nStandard\nZeta*");
    EXPECT_EQ(rig.Grid(), QStringList{"c"});

    // Closing the default tab gives one notice and leaves the tabs as they were.
    rig.saved->CloseTab(0);
    ASSERT_EQ(rig.questions.asked.size(), 1u);
    EXPECT_EQ(rig.questions.asked[0].caption, "Info");
    EXPECT_EQ(rig.AskedText(), "Die Standard Playliste kann nicht entfernt werden");
    EXPECT_EQ(rig.questions.asked[0].button1Text, "Ok");
    EXPECT_EQ(rig.Tabs(), "Standard | Abend | Zeta");

    rig.saved->SelectTab(1);
    EXPECT_EQ(rig.Grid(), QStringList{"b"});
    rig.saved->CloseTab(1);
    EXPECT_EQ(rig.Tabs(), "Standard | Zeta");
    EXPECT_EQ(rig.Grid(), QStringList{"d"}) << "the tab that became current is shown";
    EXPECT_FALSE(rig.Node("Abend")->Fav);
    // The file now uses "\n" line endings and writes the cleared mark as Favorite=0.
    EXPECT_TRUE(rig.Text(rig.PlPath()).contains("[Abend]\nFavorite=0"));
}

TEST(SavedPlaylists, GroupsWithoutPlaylistsAreGoneAfterARestart)
{
    TreeRig rig;
    rig.Start("[Mix]\r\nTitle_0=/m/a.mp3\r\n");
    rig.typed = {"Leer", "Unter"};
    rig.saved->NewGroup();
    // Both groups hold no playlist, so they exist only in memory and the focus rests on Unter.
    rig.saved->NewSubgroup();
    EXPECT_EQ(Render(rig.saved->Tree()), "+Leer\n  +Unter\nMix");
    EXPECT_EQ(rig.saved->Tree().FocusPathText(), "Leer | Unter");
    rig.Restart();
    EXPECT_EQ(Render(rig.saved->Tree()), "Mix");
    // With the focused path gone, no node takes the focus.
    EXPECT_EQ(rig.saved->Tree().Focused(), nullptr);
}

TEST(SavedPlaylists, SaveAsOverwritesOnlyAfterYesAndKeepsTheSettingOnATickedNo)
{
    TreeRig rig;
    rig.Start("[Mix]\r\nTitle_0=/m/a.mp3\r\n");
    rig.list.ShowPlaylist(rig.Titles({"b", "c"}));
    // A reference, so the checks below see the setting as the questions change it.
    bool& confirm = rig.settings.Ini.System.Confirmation(ConfirmSwitch::OverwritePlaylist);

    rig.typed = {"mix"};
    // The second argument ticks the question's box; a ticked No must leave the setting on.
    rig.questions.Script(kAnswerNo, true);
    rig.saved->SaveGridAs();
    EXPECT_EQ(rig.AskedText(), "Soll die existierende Playliste \"Mix\" überschrieben werden?");
    EXPECT_EQ(rig.questions.asked.back().caption, "Achtung");
    // The name dialog does not check existing names here; "mix" meets "Mix" through the overwrite
    // question.
    EXPECT_FALSE(rig.requests.back().checkExisting);
    EXPECT_TRUE(confirm) << "a ticked No must not turn into Yes for later saves";
    // Mix keeps its single title after the refusal.
    EXPECT_EQ(rig.saved->TitlesOf(rig.db->FindPlaylist(u"Mix")).size(), 1u);

    rig.typed = {"mix"};
    rig.questions.Script(kAnswerYes, true);
    rig.saved->SaveGridAs();
    // A ticked Yes turns the confirmation off. Mix is overwritten with b and c, gets a tab that
    // becomes current, and is marked a favourite.
    EXPECT_FALSE(confirm);
    EXPECT_EQ(rig.Tabs(), "Standard | Mix");
    EXPECT_EQ(rig.CurrentTab(), "Mix");
    EXPECT_EQ(rig.Grid(), (QStringList{"b", "c"}));
    EXPECT_TRUE(rig.Node("Mix")->Fav);
}

TEST(SavedPlaylists, RemovingAGroupErasesEveryPlaylistBelowAndItsTab)
{
    TreeRig rig;
    rig.Start(
        "[Sets\\A]\r\nFavorite=1\r\nTitle_0=/m/a.mp3\r\n[Sets\\Deep\\B]\r\nTitle_0=/m/b.mp3\r\n"
        "[Keep]\r\nTitle_0=/m/c.mp3\r\n");
    rig.saved->SelectTab(1);
    rig.Focus("Sets");
    rig.questions.Script(kAnswerYes);
    // Sets\Deep\B goes along with Sets\A, so every playlist below the group goes, not only the
    // direct children.
    rig.saved->RemoveSelection();
    EXPECT_EQ(rig.AskedText(), "Wollen Sie die selektierte Gruppe wirklich entfernen?");
    EXPECT_EQ(Render(rig.saved->Tree()), "Keep");
    EXPECT_EQ(rig.Tabs(), "Standard");
    EXPECT_EQ(rig.Sections(), (QStringList{"Keep"}));
    EXPECT_EQ(rig.db->FindPlaylist(u"Sets\\A"), nullptr);
    // Tab 1 was current; once it closes, the default tab's empty grid is shown.
    EXPECT_TRUE(rig.Grid().isEmpty()) << "the default tab is shown";
}

// Groups and playlists made, marked, renamed, dragged and deleted come back from the files.
TEST(SavedPlaylists, RoundTripThroughTheFiles)
{
    TreeRig rig;
    rig.Start();
    EXPECT_EQ(rig.Tabs(), "Standard");

    rig.list.ShowPlaylist(rig.Titles({"a", "b"}));
    rig.typed = {"Abend"};
    rig.saved->SaveGridAs();  // a favourite, its tab current
    rig.typed = {"Party"};
    rig.saved->NewGroup();
    rig.list.ShowPlaylist(rig.Titles({"c"}));
    rig.typed = {"Sommer"};
    rig.saved->SaveUnderSelection();  // below the focused group, not a favourite
    rig.Focus("Party\\Sommer");
    rig.saved->SetFavoriteChecked(rig.Node("Party\\Sommer"), true);
    rig.typed = {"Leer"};
    // Empty, so it gets no section; after the restart it is gone.
    rig.saved->NewEmptyPlaylist();  // empty: only in memory
    rig.list.ShowPlaylist(rig.Titles({"d", "e"}));
    rig.typed = {"Zwei"};
    rig.saved->SaveUnderSelection();
    rig.typed = {"Frueh"};
    rig.Focus("Abend");
    rig.saved->Rename();
    // The renamed Abend, now Frueh, moves into Party and keeps its name there.
    rig.saved->Drop(rig.Node("Frueh"), rig.Node("Party"));
    rig.Focus("Zwei");
    rig.questions.Script(kAnswerYes);
    rig.saved->RemoveSelection();
    rig.saved->SelectTab(rig.saved->Tabs().IndexOf(rig.db->FindPlaylist(u"Party\\Sommer")));
    // This focus is what the restart must bring back.
    rig.Focus("Party\\Frueh");

    const QString tree = Render(rig.saved->Tree());
    EXPECT_EQ(tree, "+Party\n  Frueh*\n  Sommer*\nLeer*");
    // Captions follow renames in place; the next start sorts them.
    EXPECT_EQ(rig.Tabs(), "Standard | Party\\Frueh | Leer | Party\\Sommer");
    // The default playlist and the new empty one have no titles and so no section.
    EXPECT_EQ(rig.Text(rig.PlPath()),
              "[Party\\Frueh]\nFavorite=1\nTitle_0=/m/a.mp3\nTitle_1=/m/b.mp3\n"
              "[Party\\Sommer]\nFavorite=1\nTitle_0=/m/c.mp3\n");

    rig.Restart();
    EXPECT_EQ(Render(rig.saved->Tree()), "+Party\n  Frueh*\n  Sommer*");
    EXPECT_EQ(rig.Tabs(), "Standard | Party\\Frueh | Party\\Sommer");
    EXPECT_EQ(rig.CurrentTab(), "Party\\Sommer") << "LastPlaylist";
    EXPECT_EQ(rig.Grid(), QStringList{"c"});
    EXPECT_EQ(rig.saved->Tree().FocusPathText(), "Party | Frueh");
}

TEST(SavedPlaylists, TheDatabaseViewFollowsTheFocusOrTheSelectionBelow)
{
    TreeRig rig;
    rig.Start("[G\\A]\r\nTitle_0=/m/a.mp3\r\n[G\\B]\r\nTitle_0=/m/b.mp3\r\nTitle_1=/m/a.mp3\r\n");
    QStringList shown;
    rig.saved->OnShowTitles = [&](const TTitleList& titles) {
        shown.clear();
        for (const TTitleRef& t : titles) shown << QFileInfo(t->FileName).baseName();
    };
    rig.saved->SetPlaylistGroupActive(true);
    rig.Focus("G");
    // A focused group shows nothing while UsePlaylistSubfolder is off.
    rig.saved->FocusChanged();
    EXPECT_TRUE(shown.isEmpty()) << "a group shows nothing without UsePlaylistSubfolder";
    rig.saved->SetUsePlaylistSubfolder(true);
    // Switching the setting shows the titles again at once: those of every playlist below the
    // group in order, so a appears twice.
    EXPECT_EQ(shown, (QStringList{"a", "b", "a"})) << "a title may appear several times";
    rig.Focus("G\\B");
    rig.saved->SetUsePlaylistSubfolder(false);
    EXPECT_EQ(shown, (QStringList{"b", "a"}));

    rig.questions.Script(kAnswerYes);
    // Removing both of G\B's titles empties it, so its node and its section go.
    EXPECT_TRUE(rig.saved->RemoveTitlesFromShownPlaylist(rig.Titles({"b", "a"})));
    EXPECT_EQ(rig.AskedText(),
              "Wollen Sie die selektierten Titel wirklich aus der Playliste "
              "entfernen?");
    EXPECT_EQ(Render(rig.saved->Tree()), "+G\n  A") << "the emptied playlist goes";
    EXPECT_EQ(rig.Sections(), QStringList{"G\\A"});
}

TEST(SavedPlaylists, PlaylistsEmptiedByAPurgeGoWithTheirTabsAndEmptyGroups)
{
    TreeRig rig;
    rig.Start(
        "[A\\B\\Only]\r\nFavorite=1\r\nTitle_0=/m/a.mp3\r\n[A\\Keep]\r\nTitle_0=/m/b.mp3\r\n"
        "[A\\C\\Gone]\r\nTitle_0=/m/a.mp3\r\n[A\\C\\Stays]\r\nTitle_0=/m/c.mp3\r\n");
    rig.saved->SelectTab(1);
    // The snapshot taken before the purge is how DropEmptiedNodes tells which playlists the purge
    // emptied.
    const auto before = rig.saved->PlaylistsWithTitles();
    // "/m/A.mp3" in upper case still removes a, emptying Only and Gone.
    rig.db->PurgeFilesFromPlaylists({"/m/A.mp3"});
    rig.saved->DropEmptiedNodes(before);
    // B had no other child and goes with its playlist; C keeps its other playlist.
    EXPECT_EQ(Render(rig.saved->Tree()), "+A\n  +C\n    Stays\n  Keep");
    EXPECT_EQ(rig.Tabs(), "Standard");
    EXPECT_TRUE(rig.Grid().isEmpty()) << "the default tab is shown";
    EXPECT_EQ(rig.Sections(), (QStringList{"A\\Keep", "A\\C\\Stays"}));
}

// The start builds the tree and the tabs of every playlist and tells their views once: a view
// redrawn per playlist made the start grow with the square of the playlists.
TEST(SavedPlaylists, BuildTellsTheTreeAndTheTabsOnceHoweverManyPlaylists)
{
    TreeRig rig;
    QByteArray file;
    // 30 playlists in six groups of five (i / 5 runs 0 to 5); every third is a favourite, so with
    // the default tab that makes 11 tabs.
    for (int i = 0; i < 30; ++i) {
        file += QString("[Gruppe %1\\Liste %2]\r\nFavorite=%3\r\nTitle_0=/m/a.mp3\r\n")
                    .arg(i / 5)
                    .arg(i)
                    .arg(i % 3 == 0 ? 1 : 0)
                    .toUtf8();
    }
    rig.Start(file);
    int treeChanges = 0;
    int tabChanges = 0;
    // The hooks are set after Start, so only the second Build is counted.
    rig.saved->Tree().OnChanged = [&] { ++treeChanges; };
    rig.saved->Tabs().OnChanged = [&] { ++tabChanges; };
    rig.saved->Build();
    EXPECT_EQ(treeChanges, 1);
    EXPECT_EQ(tabChanges, 1);
    EXPECT_EQ(rig.saved->Tabs().Count(), 11) << "the default tab and ten favourites";
    EXPECT_EQ(rig.saved->Tree().Root().Children.size(), 6u);
    // Cleared because the lambdas refer to the counters, which are destroyed before rig.
    rig.saved->Tree().OnChanged = nullptr;
    rig.saved->Tabs().OnChanged = nullptr;
}

}  // namespace
