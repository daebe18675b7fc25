/*
 * Builds the tree of playlist names under an invisible root that owns every node through
 * unique_ptr children. Every insertion goes through Insert, which puts the node in its sorted
 * place with Less, so a change of text or kind is done by Take followed by Insert again. Each edit
 * ends in Changed, which calls OnChanged unless a TBatch is holding it back. Focus is a raw node
 * pointer, and selection is a flag on each node; FocusPathText and RestoreFocus carry the focus
 * over a restart as a " | "-joined path.
 */
#include "TPlaylistTree.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace {

const QString kPathSeparator = QStringLiteral("\\");
const QString kFocusSeparator = QStringLiteral(" | ");

// The user's locale, letter case respected.
int LocaleCompare(const QString& a, const QString& b)
{
    // The collator is built once, on the first comparison, with the system locale of that moment.
    // Case-sensitive means "abc" and "ABC" are not compared as equal.
    static const QCollator collator = [] {
        QCollator c{QLocale::system()};
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    return collator.compare(a, b);
}

}  // namespace

bool TPlaylistNode::IsSystemGroup() const
{
    return IsGroup() && IsTopLevel() && TPlaylistTree::IsSystemGroupName(Text);
}

int TPlaylistNode::Row() const
{
    if (!Parent) return 0;
    for (size_t i = 0; i < Parent->Children.size(); ++i) {
        if (Parent->Children[i].get() == this) return int(i);
    }
    return -1;
}

bool TPlaylistNode::IsAtOrBelow(const TPlaylistNode* ancestor) const
{
    // The walk starts at the node itself, so a node counts as at or below itself; MoveNode relies
    // on this to refuse a move onto the node.
    for (const TPlaylistNode* n = this; n; n = n->Parent) {
        if (n == ancestor) return true;
    }
    return false;
}

TPlaylistTree::TPlaylistTree()
{
    root_.Expanded = true;
}

bool TPlaylistTree::IsSystemGroupName(const QString& text)
{
    return text.compare(u"__STATISTIK", Qt::CaseInsensitive) == 0 ||
           text.compare(u"__IMPORTED", Qt::CaseInsensitive) == 0;
}

bool TPlaylistTree::IsHiddenPlaylistName(const QString& name)
{
    return name.compare(u"~~LAST~~", Qt::CaseInsensitive) == 0 ||
           name.compare(u"~~JINGLE~~", Qt::CaseInsensitive) == 0;
}

QStringList TPlaylistTree::SplitPath(const QString& text)
{
    QStringList parts = text.split(kPathSeparator);
    // Examples: "A\B\" gives ["A", "B"], and "A\\B" gives ["A", "", "B"]. A text without any part
    // gives an empty list, and AddPath then returns null.
    if (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
    return parts;
}

QString TPlaylistTree::NodePath(const TPlaylistNode* node, bool keepTrailing)
{
    return RelativePath(nullptr, node) + (keepTrailing && node ? kPathSeparator : QString());
}

QString TPlaylistTree::RelativePath(const TPlaylistNode* ancestor, const TPlaylistNode* node)
{
    QStringList parts;
    // The root has no parent, so its text never joins the path. The ancestor's own text is the
    // first part: for the node of "A\B\C" and ancestor B, the result is "B\C". An ancestor that is
    // not on the way up gives the full path.
    for (const TPlaylistNode* n = node; n && n->Parent; n = n->Parent) {
        parts.prepend(n->Text);
        if (n == ancestor) break;
    }
    return parts.join(kPathSeparator);
}

TPlaylistTree::TNamedNodes TPlaylistTree::ChildNames(const TPlaylistNode* node) const
{
    TNamedNodes names;
    for (const auto& child : (node ? node : &root_)->Children) {
        if (!child->IsSystemGroup()) names.emplace_back(child->Text, child.get());
    }
    return names;
}

QStringList TPlaylistTree::Names(const TNamedNodes& named)
{
    QStringList out;
    for (const auto& [text, node] : named) out.append(text);
    return out;
}

bool TPlaylistTree::Less(const TPlaylistNode& a, const TPlaylistNode& b) const
{
    // Groups come before playlists, and system groups before other groups. Two system groups
    // compare as equal, so they keep their existing order. Descending reverses only the text
    // order, not these ranks.
    if (a.IsGroup() != b.IsGroup()) return a.IsGroup();
    if (a.IsGroup()) {
        const bool systemA = a.IsSystemGroup();
        const bool systemB = b.IsSystemGroup();
        if (systemA || systemB) return systemA && !systemB;
    }
    const int order = LocaleCompare(a.Text, b.Text);
    return descending_ ? order > 0 : order < 0;
}

void TPlaylistTree::Insert(TPlaylistNode* parent, std::unique_ptr<TPlaylistNode> node)
{
    node->Parent = parent;
    auto& siblings = parent->Children;
    // upper_bound requires the siblings to be sorted already, and it places the node after every
    // equal sibling, so equal texts keep the order in which they were inserted.
    const auto at = std::upper_bound(siblings.begin(), siblings.end(), node,
                                     [this](const auto& a, const auto& b) { return Less(*a, *b); });
    siblings.insert(at, std::move(node));
}

std::unique_ptr<TPlaylistNode> TPlaylistTree::Take(TPlaylistNode* node)
{
    // The node must have a parent and be among its children, so the root cannot be taken. The
    // caller gets ownership back; if the result is dropped, the whole subtree is freed.
    auto& siblings = node->Parent->Children;
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [node](const auto& child) { return child.get() == node; });
    std::unique_ptr<TPlaylistNode> taken = std::move(*it);
    siblings.erase(it);
    return taken;
}

TPlaylistNode* TPlaylistTree::AddNode(TPlaylistNode* parent, const QString& text,
                                      DMPlayList* playlist)
{
    auto node = std::make_unique<TPlaylistNode>();
    node->Text = text;
    node->Playlist = playlist;
    node->IsPlaylist = playlist != nullptr;
    TPlaylistNode* raw = node.get();
    Insert(parent ? parent : &root_, std::move(node));
    Changed();
    return raw;
}

TPlaylistNode* TPlaylistTree::AddPath(const QString& path, DMPlayList* playlist, bool makeVisible)
{
    TPlaylistNode* node = &root_;
    for (const QString& part : SplitPath(path)) {
        TPlaylistNode* next = nullptr;
        for (const auto& child : node->Children) {
            // Matches groups and playlists alike, letter case ignored, so "Rock\A" and "rock\B"
            // share one node, which carries the text of the first name added.
            if (child->Text.compare(part, Qt::CaseInsensitive) == 0) {
                next = child.get();
                break;
            }
        }
        if (!next) {
            auto created = std::make_unique<TPlaylistNode>();
            created->Text = part;
            next = created.get();
            Insert(node, std::move(created));
        }
        node = next;
    }
    if (node == &root_) return nullptr;  // an empty name makes no node
    if (playlist) {
        // The object changes the node's kind and so its place among its siblings.
        auto taken = Take(node);
        taken->Playlist = playlist;
        taken->IsPlaylist = true;
        Insert(node->Parent, std::move(taken));
    }
    if (makeVisible) {
        node->Expanded = true;
        MakeVisible(node);
    }
    Changed();
    return node;
}

TPlaylistNode* TPlaylistTree::FindNodeOfObject(const DMPlayList* playlist) const
{
    TPlaylistNode* found = nullptr;
    ForEach([&](TPlaylistNode& node) {
        // Only the first match in tree order is kept.
        if (!found && node.IsPlaylist && node.Playlist.Address() == playlist) found = &node;
    });
    return found;
}

std::vector<TPlaylistNode*> TPlaylistTree::SelectedNodesWithDescendants() const
{
    std::vector<TPlaylistNode*> out;
    ForEach([&](TPlaylistNode& node) {
        // A selected node is taken whatever its kind; below a selected ancestor, only playlists
        // are taken. The early returns add each node at most once.
        if (node.Selected) {
            out.push_back(&node);
            return;
        }
        for (const TPlaylistNode* up = node.Parent; up; up = up->Parent) {
            if (up->Selected) {
                if (node.IsPlaylist) out.push_back(&node);
                return;
            }
        }
    });
    return out;
}

std::vector<TPlaylistNode*> TPlaylistTree::PlaylistNodes(TPlaylistNode* node)
{
    std::vector<TPlaylistNode*> out;
    const std::function<void(TPlaylistNode*)> walk = [&](TPlaylistNode* n) {
        if (n->IsPlaylist) out.push_back(n);
        for (const auto& child : n->Children) walk(child.get());
    };
    if (node) walk(node);
    return out;
}

void TPlaylistTree::ForEach(const std::function<void(TPlaylistNode&)>& visit) const
{
    const std::function<void(const TPlaylistNode&)> walk = [&](const TPlaylistNode& n) {
        for (const auto& child : n.Children) {
            visit(*child);
            walk(*child);
        }
    };
    walk(root_);
}

void TPlaylistTree::DeleteNode(TPlaylistNode* node)
{
    if (!node || node == &root_) return;
    // Focus inside the doomed subtree is cleared first, because the pointer would otherwise point
    // at freed nodes.
    if (focused_ && focused_->IsAtOrBelow(node)) focused_ = nullptr;
    Take(node);
    Changed();
}

void TPlaylistTree::Clear()
{
    focused_ = nullptr;
    root_.Children.clear();
    Changed();
}

void TPlaylistTree::SetText(TPlaylistNode* node, const QString& text)
{
    TPlaylistNode* parent = node->Parent;
    auto taken = Take(node);
    taken->Text = text;
    Insert(parent, std::move(taken));
    Changed();
}

QString TPlaylistTree::UniqueText(const TPlaylistNode* node, const TPlaylistNode* parent) const
{
    const auto taken = [&](const QString& text) {
        return std::any_of(parent->Children.begin(), parent->Children.end(), [&](const auto& c) {
            return c.get() != node && !c->IsSystemGroup() &&
                   c->Text.compare(text, Qt::CaseInsensitive) == 0;
        });
    };
    QString text = node->Text;
    // The counter is always appended to the original text. Example: with "Mix" and "Mix (1)"
    // taken, the result is "Mix (2)".
    for (int counter = 1; taken(text); ++counter)
        text = QStringLiteral("%1 (%2)").arg(node->Text).arg(counter);
    return text;
}

bool TPlaylistTree::MoveNode(TPlaylistNode* node, TPlaylistNode* newParent)
{
    if (!node || node == &root_) return false;
    if (!newParent) newParent = &root_;
    // Below itself the subtree would hang from nothing.
    if (newParent->IsAtOrBelow(node)) return false;
    // Computed while the node still sits under its old parent. The node itself is skipped, so a
    // move within the same parent keeps its text.
    const QString text = UniqueText(node, newParent);
    auto taken = Take(node);
    taken->Text = text;
    Insert(newParent, std::move(taken));
    Changed();
    return true;
}

void TPlaylistTree::ExpandAll()
{
    // Leaves are set collapsed, and every node with children is expanded.
    ForEach([](TPlaylistNode& node) { node.Expanded = !node.Children.empty(); });
}

void TPlaylistTree::CollapseSystemGroups()
{
    const std::function<void(TPlaylistNode&)> collapse = [&](TPlaylistNode& n) {
        n.Expanded = false;
        for (const auto& c : n.Children) collapse(*c);
    };
    for (const auto& top : root_.Children) {
        if (top->IsSystemGroup()) collapse(*top);
    }
}

void TPlaylistTree::MakeVisible(TPlaylistNode* node)
{
    // Starts at the parent, so the node itself keeps its Expanded flag.
    for (TPlaylistNode* up = node ? node->Parent : nullptr; up; up = up->Parent)
        up->Expanded = true;
}

void TPlaylistTree::SetFocused(TPlaylistNode* node)
{
    focused_ = node == &root_ ? nullptr : node;
}

void TPlaylistTree::SelectOnly(TPlaylistNode* node)
{
    // A null node clears the selection and the focus, and selects nothing.
    ForEach([](TPlaylistNode& n) { n.Selected = false; });
    if (node && node != &root_) node->Selected = true;
    SetFocused(node);
    MakeVisible(node);
}

QString TPlaylistTree::FocusPathText() const
{
    QStringList parts;
    for (const TPlaylistNode* n = focused_; n && n->Parent; n = n->Parent) parts.prepend(n->Text);
    return parts.join(kFocusSeparator);
}

void TPlaylistTree::RestoreFocus(const QString& pathText)
{
    TPlaylistNode* node = &root_;
    // Splits on the trimmed separator and trims each part, so changes in the spacing around "|"
    // still match. Texts must match exactly, letter case included, unlike AddPath.
    for (const QString& raw : pathText.split(kFocusSeparator.trimmed())) {
        const QString part = raw.trimmed();
        TPlaylistNode* next = nullptr;
        for (const auto& child : node->Children) {
            if (child->Text == part) {
                next = child.get();
                break;
            }
        }
        if (!next) break;
        node = next;
    }
    // When the first part finds no child, the node is still the root and nothing changes.
    if (node != &root_) SelectOnly(node);
}

void TPlaylistTree::SetDescending(bool descending)
{
    if (descending_ == descending) return;
    descending_ = descending;
    SortAll(root_);
    Changed();
}

void TPlaylistTree::SortAll(TPlaylistNode& node)
{
    // stable_sort keeps equal siblings, such as two system groups, in their current order.
    std::stable_sort(node.Children.begin(), node.Children.end(),
                     [this](const auto& a, const auto& b) { return Less(*a, *b); });
    for (const auto& child : node.Children) SortAll(*child);
}

void TPlaylistTree::Changed()
{
    // hold_.Pass() decides whether the notice goes out now or is left for the batch to send when
    // it ends.
    if (hold_.Pass() && OnChanged) OnChanged();
}
