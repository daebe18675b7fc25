/*
 * Binds one side player to the shared widgets in both directions. Operator input goes to the
 * player: volume and position values, the pause click, and the position bar's mouse and arrow keys
 * through the event filter. The player's view comes back through Show and ShowLevel, which block
 * the widgets' signals while writing, so drawing a view never echoes back as operator input.
 */
#include "TSideControls.h"

#include "core/views/TLevelMeter.h"
#include "ui/widgets/TTrackBar.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>

TSideControls::TSideControls(TSidePlayer& player, Widgets widgets, QObject* parent)
    : QObject(parent), player_(player), w_(widgets)
{
    // Mouse and keys on the position bar are seen here before the slider handles them.
    w_.position->installEventFilter(this);
    connect(w_.volume, &QSlider::valueChanged, this,
            [this](int position) { player_.SetVolumePosition(position); });
    connect(w_.position, &QSlider::valueChanged, this,
            [this](int position) { player_.BarMoved(position); });
    connect(w_.pause, &QAbstractButton::clicked, this,
            [this](bool down) { player_.PauseButton(down); });
}

QString TSideControls::LabelHtml(const QString& markup)
{
    // Empty markup gives an empty string, which clears the title label.
    if (markup.isEmpty()) return {};
    const QString indent = QStringLiteral("<IND x=\"60\">");
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">");
    // Each line becomes a table row: text before the indent marker is the escaped left cell, the
    // rest the bold right cell. Two lines, the first with the caption Titel: before the marker and
    // Song after it, the second only Artist, give the rows Titel:/Song and empty/Artist.
    for (const QString& line : markup.split(QStringLiteral("<BR>"))) {
        const qsizetype at = line.indexOf(indent);
        QString value = at < 0 ? line : line.mid(at + indent.size());
        // Bold tags are dropped because the cell is already bold, and this happens before
        // escaping, which would otherwise show them as text.
        value.remove(QStringLiteral("<B>")).remove(QStringLiteral("</B>"));
        html += QStringLiteral("<tr><td width=\"60\">%1</td><td><b>%2</b></td></tr>")
                    .arg(at < 0 ? QString() : line.left(at).toHtmlEscaped(), value.toHtmlEscaped());
    }
    return html + QStringLiteral("</table>");
}

void TSideControls::Show(const TSidePlayer::TView& view)
{
    {
        const QSignalBlocker block(w_.position);
        w_.position->setRange(0, view.positionMax);
        w_.position->setTickInterval(std::max(1, view.tickFrequency));
        // A positionMax of 5000 gives single steps of 50 and page steps of 500; under 100 the
        // single step floors at 1, under 10 the page step too.
        w_.position->setSingleStep(std::max(1, view.positionMax / 100));
        w_.position->setPageStep(std::max(1, view.positionMax / 10));
        // While seekState is 2 the bar keeps its own value instead of taking the view's position.
        if (view.seekState != 2) w_.position->setValue(view.position);
        w_.position->SetSelection(0, view.selectionEnd);
    }
    {
        const QSignalBlocker block(w_.volume);
        w_.volume->setValue(view.volumePosition);
        w_.volume->setEnabled(view.volumeEnabled);
        // The sounding volume: from the selection start down to silence.
        w_.volume->SetSelection(view.selectionStart, w_.volume->maximum());
    }
    {
        const QSignalBlocker block(w_.pause);
        w_.pause->setChecked(view.pauseDown);
    }
    const QString html = LabelHtml(view.titleMarkup);
    // Only a changed text is written, so an unchanged title is not laid out again on every view.
    if (w_.title->text() != html) w_.title->setText(html);
}

void TSideControls::ShowLevel(uint32_t level)
{
    // The low 16 bits are the left channel and the high 16 the right: 0x00400010 gives 16 left and
    // 64 right, each passed to TLevelMeter::Next with that meter's previous value.
    const int left = TLevelMeter::Next(left_, int(level & 0xFFFF));
    const int right = TLevelMeter::Next(right_, int(level >> 16));
    if (left != left_) w_.left->setValue(left_ = left);
    if (right != right_) w_.right->setValue(right_ = right);
}

bool TSideControls::eventFilter(QObject* watched, QEvent* event)
{
    // Objects other than the position bar get the default filtering.
    if (watched != w_.position) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            player_.BarMouseDown();
            break;
        case QEvent::MouseButtonRelease:
            // Mouse events return false, so the slider still moves; the release passes the value
            // the drag ended on.
            player_.BarMouseUp(w_.position->value());
            break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Other keys map to 0. BarKeyDown's answer decides the key's fate: Pass lets the
            // slider handle it, Handled puts the player's bar position on the slider without
            // calling BarMoved, Swallow drops it.
            const int arrow = key->key() == Qt::Key_Left ? -1 : key->key() == Qt::Key_Right ? 1 : 0;
            switch (player_.BarKeyDown(arrow)) {
                case TSidePlayer::TKey::Pass:
                    return false;
                case TSidePlayer::TKey::Handled: {
                    const QSignalBlocker block(w_.position);
                    w_.position->setValue(player_.Bar().position);
                    return true;
                }
                case TSidePlayer::TKey::Swallow:
                    return true;
            }
            break;
        }
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Auto-repeat releases are skipped, so BarKeyUp comes once, when the held arrow is
            // really let go.
            if (key->isAutoRepeat()) return false;
            if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)
                player_.BarKeyUp(key->key() == Qt::Key_Left ? -1 : 1);
            break;
        }
        default:
            break;
    }
    return false;
}
