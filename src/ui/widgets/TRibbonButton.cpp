#include "TRibbonButton.h"

#include <QAction>
#include <QActionEvent>
#include <QMenu>
#include <QRegularExpression>

namespace {

constexpr int kLargeIcon = 32;
constexpr int kSmallIcon = 16;
// Wider than this a large button's one-line caption is broken in two.
constexpr int kLargeCaptionChars = 11;

}  // namespace

TRibbonButton::TRibbonButton(QAction* action, TSize size, QWidget* parent)
    : QToolButton(parent), size_(size)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);  // the keys stay with the panel the operator works in
    switch (size_) {
        case TSize::Large:
            setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            setIconSize(QSize(kLargeIcon, kLargeIcon));
            setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
            break;
        case TSize::Small:
            setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            setIconSize(QSize(kSmallIcon, kSmallIcon));
            setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            break;
        case TSize::QuickAccess:
            setToolButtonStyle(Qt::ToolButtonIconOnly);
            setIconSize(QSize(kSmallIcon, kSmallIcon));
            break;
    }
    setDefaultAction(action);
    // A command with a menu opens it at once (the column chooser).
    if (action->menu()) setPopupMode(QToolButton::InstantPopup);
    setObjectName(action->objectName() + QStringLiteral("_Button"));
    ShowCommand();
}

QString TRibbonButton::LargeCaption(const QString& text)
{
    QString caption = text;
    caption.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (caption.contains(QLatin1Char('\n')) || caption.size() <= kLargeCaptionChars) return caption;
    int best = -1;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] != QLatin1Char(' ')) continue;
        if (best < 0 || qAbs(i - caption.size() / 2) < qAbs(best - caption.size() / 2)) best = i;
    }
    if (best > 0) caption[best] = QLatin1Char('\n');
    return caption;
}

QString TRibbonButton::OneLineCaption(const QString& text)
{
    QString caption = text;
    caption.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A hyphen at a line break only split the word.
    caption.replace(QRegularExpression(QStringLiteral("(\\w)-\\n(\\w)")), QStringLiteral("\\1\\2"));
    caption.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return caption;
}

QString TRibbonButton::HintOf(const QAction* action)
{
    QString hint = action->property("hint").toString();
    if (hint.isEmpty()) hint = OneLineCaption(action->text());
    const QKeySequence key = action->shortcut();
    if (!key.isEmpty()) hint += QStringLiteral(" (%1)").arg(key.toString(QKeySequence::NativeText));
    return hint;
}

void TRibbonButton::actionEvent(QActionEvent* event)
{
    QToolButton::actionEvent(event);
    // The base class has just copied the command's text and hint over ours.
    if (event->type() == QEvent::ActionChanged && event->action() == defaultAction()) ShowCommand();
}

void TRibbonButton::ShowCommand()
{
    QAction* action = defaultAction();
    if (!action) return;
    switch (size_) {
        case TSize::Large:
            setText(LargeCaption(action->text()));
            break;
        case TSize::Small:
            setText(OneLineCaption(action->text()));
            break;
        case TSize::QuickAccess:
            // A command without a picture shows its caption instead.
            setToolButtonStyle(action->icon().isNull() ? Qt::ToolButtonTextOnly
                                                       : Qt::ToolButtonIconOnly);
            setText(OneLineCaption(action->text()));
            break;
    }
    setToolTip(HintOf(action));
}
