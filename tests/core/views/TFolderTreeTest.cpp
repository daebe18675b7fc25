/*
 * Tests the folder tree built from a map of folder paths to titles: one node per path component,
 * matched without letter case, the titles a selection collects, finding the folder of a title
 * path, and the text that stores a selected node and leads back to it. TreeRig builds one tree
 * from five paths, filing each record under its path up to the last slash, and owns the records
 * the tree points to.
 */
#include "core/views/TFolderTree.h"

#include <gtest/gtest.h>

namespace {

struct TreeRig {
    std::vector<std::unique_ptr<TPlayerTitle>> records;
    TFolderTree tree;

    TreeRig()
    {
        TFolderMap map;
        for (const char* path :
             {"/m/Rock/a.mp3", "/m/Rock/b.mp3", "/m/Rock/Live/c.mp3", "/M/pop/d.mp3", "/x/e.mp3"}) {
            records.push_back(std::make_unique<TPlayerTitle>());
            records.back()->FileName = path;
            const QString folder =
                QString::fromLatin1(path).left(QString::fromLatin1(path).lastIndexOf('/') + 1);
            map[folder].push_back(records.back().get());
        }
        tree.Build(map);
    }
    static QStringList Names(const TTitleList& titles)
    {
        QStringList names;
        // Keeps only the file name after the last slash.
        for (const TTitleRef& t : titles) names << t->FileName.section('/', -1);
        return names;
    }
};

TEST(FolderTree, OneNodePerComponentMatchedWithoutLetterCase)
{
    TreeRig rig;
    ASSERT_EQ(rig.tree.Roots().size(), 2u);
    const TFolderTree::Node* m = rig.tree.Roots()[0].get();
    // /m and /M become one node, so the roots are M and x.
    EXPECT_EQ(m->name, QString("M")) << "named by the first folder in path order";
    EXPECT_FALSE(m->hasTitles);
    EXPECT_EQ(m->ImageIndex(true), 1);
    EXPECT_EQ(m->ImageIndex(false), 10);
    ASSERT_EQ(m->children.size(), 2u) << "/M/pop joins /m";
    const TFolderTree::Node* rock = m->Child(u"ROCK");
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->ImageIndex(false), 86);
    EXPECT_EQ(rock->Path(), QString("/M/Rock/"));
    EXPECT_EQ(rock->titles.size(), 2u);
}

TEST(FolderTree, SelectionTitlesWithAndWithoutSubfolders)
{
    TreeRig rig;
    const TFolderTree::Node* m = rig.tree.Roots()[0].get();
    const TFolderTree::Node* rock = m->Child(u"Rock");
    const TFolderTree::Node* x = rig.tree.Roots()[1].get();
    // Without subfolders only the titles of the rock node come back, though x is selected too.
    EXPECT_EQ(TreeRig::Names(TFolderTree::SelectionTitles({x, rock}, rock, false)),
              QStringList({"a.mp3", "b.mp3"}));
    // With subfolders each node is walked once although rock also lies under m.
    EXPECT_EQ(TreeRig::Names(TFolderTree::SelectionTitles({x, rock, m}, rock, true)),
              QStringList({"e.mp3", "a.mp3", "b.mp3", "c.mp3", "d.mp3"}))
        << "each node once, in selection order, depth first";
    EXPECT_TRUE(TFolderTree::SelectionTitles({}, nullptr, false).empty());
    const auto roots = rig.tree.RootNodes();
    EXPECT_EQ(TFolderTree::SelectionTitles({roots.begin(), roots.end()}, nullptr, true).size(), 5u)
        << "everything";
}

TEST(FolderTree, LocateWalksTheFolderOfATitle)
{
    TreeRig rig;
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"/M/ROCK/live/c.mp3", "/M/Rock/Live/"},
        {"/m/pop/d.mp3", "/M/pop/"},
        {"/m/Jazz/z.mp3", nullptr},
        {"/m/Rock/Live/Deeper/q.mp3", nullptr},
        {"nofolder.mp3", nullptr},
    };
    // A path is found only when each of its folder components exists; an unknown or deeper folder,
    // or a path without a folder, gives null.
    for (const auto& c : cases) {
        const TFolderTree::Node* node = rig.tree.Locate(QString::fromLatin1(c.path));
        if (!c.folder) {
            EXPECT_EQ(node, nullptr) << c.path;
            continue;
        }
        ASSERT_NE(node, nullptr) << c.path;
        EXPECT_EQ(node->Path(), QString::fromLatin1(c.folder));
    }
}

TEST(FolderTree, TheStoredSelectionTextNamesANodeAndBack)
{
    TreeRig rig;
    const TFolderTree::Node* live = rig.tree.Locate("/m/Rock/Live/c.mp3");
    ASSERT_NE(live, nullptr);
    // Node names joined by a bar with spaces; no node gives --.
    EXPECT_EQ(TFolderTree::SelectionText(live), QString("M | Rock | Live"));
    EXPECT_EQ(TFolderTree::SelectionText(nullptr), QString("--"));
    EXPECT_EQ(rig.tree.NodeOfSelectionText("M | Rock | Live"), live);
    EXPECT_EQ(rig.tree.NodeOfSelectionText(" m  | ROCK | live "), live) << "trimmed, any case";
    EXPECT_EQ(rig.tree.NodeOfSelectionText("M | Jazz"), nullptr);
    EXPECT_EQ(rig.tree.NodeOfSelectionText("--"), nullptr);
    EXPECT_EQ(rig.tree.NodeOfSelectionText(""), nullptr);
}

}  // namespace
