#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <unordered_set>

// Hands out one shared QString per distinct text, so that a catalogue keeps each artist, genre,
// year and album once however many titles carry it.
class TStringPool {
public:
    QString Intern(QStringView text)
    {
        if (text.isEmpty()) return {};
        const auto it = strings_.find(text);
        if (it != strings_.end()) return *it;
        return *strings_.insert(text.toString()).first;
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(QStringView s) const { return qHash(s); }
        size_t operator()(const QString& s) const { return qHash(QStringView(s)); }
    };
    struct Equal {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const { return a == b; }
    };
    std::unordered_set<QString, Hash, Equal> strings_;
};
