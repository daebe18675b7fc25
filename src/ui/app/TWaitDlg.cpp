/*
 * A small non-modal wait box: a spinner advanced by each Tick, a bold wrapping text set through
 * SetText, and an optional centred cancel button. The cancel state is one static flag shared by
 * every instance. The button sets it and processes pending events, callers poll it through
 * Cancelled, and the destructor clears it.
 */
#include "TWaitDlg.h"

#include "ui/widgets/TSpinner.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TWaitDlg::TWaitDlg(QWidget* parent, bool withCancel)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TWaitDlg"));
    setWindowTitle(QStringLiteral("Duomix \"Warten...\""));
    setModal(false);

    Spinner = new TSpinner(this);
    WaitText = new QLabel(this);
    WaitText->setObjectName(QStringLiteral("WaitText"));
    WaitText->setAlignment(Qt::AlignCenter);
    WaitText->setWordWrap(true);
    WaitText->setMinimumWidth(280);
    QFont font = WaitText->font();
    font.setBold(true);
    WaitText->setFont(font);

    BottomBar = new QWidget(this);
    CancelButton = new QPushButton(QStringLiteral("Abbrechen"), BottomBar);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    auto* bar = new QHBoxLayout(BottomBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addStretch(1);
    bar->addWidget(CancelButton);
    bar->addStretch(1);
    BottomBar->setVisible(withCancel);  // without cancel the box is shorter by the bar
    connect(CancelButton, &QPushButton::clicked, this, [] {
        // The flag is static, so code holding no pointer to this box can read it through
        // Cancelled.
        cancelled_ = true;
        QCoreApplication::processEvents();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Spinner, 0, Qt::AlignHCenter);
    layout->addWidget(WaitText);
    layout->addWidget(BottomBar);
    // A fixed size follows the layout, so a hidden bar shrinks the box.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TWaitDlg::~TWaitDlg()
{
    cancelled_ = false;
}

void TWaitDlg::SetText(const QString& text)
{
    WaitText->setText(text);
}

void TWaitDlg::Tick()
{
    Spinner->Step();
}
