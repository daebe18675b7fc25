/*
 * A modal dialog that asks for a name in an editable combo box listing the given names, and closes
 * with OK only once TNameRules::Accept lets the name through. Execute builds the dialog,
 * optionally presets and selects a name, runs it modally and reads Name() back. The overridden
 * accept is reached by the OK button and, because OK is the default button, by Enter. It checks
 * the text against the stored names, the checkExisting flag and the questions object before
 * letting QDialog close.
 */
#include "TCreateName.h"

#include "core/playlist/TNameRules.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCreateName::TCreateName(bool checkExisting, const QStringList& names, OperatorQuestions& questions,
                         QWidget* parent)
    : QDialog(parent), questions_(questions), names_(names), checkExisting_(checkExisting)
{
    setObjectName(QStringLiteral("CreateName"));
    setWindowTitle(QStringLiteral("Duomix \"Namen eingeben\""));
    auto* label = new QLabel(QStringLiteral("Name:"), this);
    NameList = new QComboBox(this);
    NameList->setObjectName(QStringLiteral("NameList"));
    NameList->setEditable(true);
    // With NoInsert, typing a new name and pressing Enter does not add it to the drop-down, so the
    // list keeps only the names handed in.
    NameList->setInsertPolicy(QComboBox::NoInsert);
    NameList->addItems(names);
    // Index -1 starts the field empty instead of showing the first name.
    NameList->setCurrentIndex(-1);
    NameList->setMinimumWidth(260);
    label->setBuddy(NameList);
    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setToolTip(QStringLiteral("Save options and close!"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Abbruch"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setToolTip(QStringLiteral("Cancel without saving!"));
    connect(OkBtn, &QPushButton::clicked, this, &TCreateName::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &TCreateName::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(NameList);
    layout->addLayout(buttons);
    NameList->setFocus();
}

QString TCreateName::Name() const
{
    return NameList->currentText();
}

void TCreateName::SetName(const QString& name)
{
    NameList->setEditText(name);
    // Selecting the whole preset lets the first keystroke replace it.
    NameList->lineEdit()->selectAll();
}

void TCreateName::accept()
{
    // The operator stays in the dialog until the name passes.
    if (!TNameRules::Accept(Name(), checkExisting_, names_, questions_)) {
        // QDialog::accept is skipped, so the dialog stays open and the field gets focus back for a
        // correction.
        NameList->setFocus();
        return;
    }
    QDialog::accept();
}

std::optional<QString> TCreateName::Execute(QWidget* parent, bool checkExisting,
                                            const QStringList& names, const QString& preset,
                                            OperatorQuestions& questions)
{
    TCreateName dialog(checkExisting, names, questions, parent);
    if (!preset.isEmpty()) dialog.SetName(preset);
    // Any result other than Accepted, including closing the window, yields nullopt.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Name();
}
