/*
 * Makes a flat tool button with an icon from the parent's style, so the parent must not be null.
 * CR LF breaks in the hint become newlines.
 */
#include "HintButton.h"

#include <QToolButton>

QToolButton* MakeHintButton(QWidget* parent, const char* name, const QString& hint,
                            QStyle::StandardPixmap icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(QString(hint).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setAutoRaise(true);
    return button;
}
