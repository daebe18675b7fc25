#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The rows of the export panel's file list: the audio files of one target folder, and the
// files an export added to it.
class TExportFileList {
public:
    struct Row {
        QString name;
        QString size;
    };

    // Lists the audio files of the folder (its subfolders not) by name.
    void List(const QString& folder);
    void Clear();
    // A row for each source that exists, unless a row of that name is already there.
    void AddExported(const QStringList& sources);
    void Remove(const QStringList& names);

    const std::vector<Row>& Rows() const { return rows_; }
    static bool IsAudioFile(const QString& name);

    std::function<void()> OnChanged;

private:
    bool Has(const QString& name) const;
    void Changed();

    std::vector<Row> rows_;
};
