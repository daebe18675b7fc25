#pragma once

#include <QDialog>
#include <QStringList>

#include <optional>

class QComboBox;
class QPushButton;
class OperatorQuestions;

// The name dialog: "Name:" with the names that live beside the new one in its drop-down list.
// "OK" closes only on a name that passes the rules; "Abbruch" always closes.
class TCreateName : public QDialog {
    Q_OBJECT
public:
    TCreateName(bool checkExisting, const QStringList& names, OperatorQuestions& questions,
                QWidget* parent = nullptr);

    // The accepted name, or none after "Abbruch".
    static std::optional<QString> Execute(QWidget* parent, bool checkExisting,
                                          const QStringList& names, const QString& preset,
                                          OperatorQuestions& questions);

    QString Name() const;
    void SetName(const QString& name);

    QComboBox* NameList = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

public slots:
    void accept() override;

private:
    OperatorQuestions& questions_;
    QStringList names_;
    bool checkExisting_;
};
