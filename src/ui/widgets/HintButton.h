#pragma once

#include <QString>
#include <QStyle>

class QToolButton;
class QWidget;

// A flat tool button with a standard icon and a hint (line breaks of the hint kept).
QToolButton* MakeHintButton(QWidget* parent, const char* name, const QString& hint,
                            QStyle::StandardPixmap icon);
