#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QVariant>

// The main window's private messages, numbered as the Windows program numbered them
// (WM_USER + n), delivered as posted events so they run after what is already queued.
enum class DmMessage : int {
    ProgressWork = 1524,  // the progress dialog starts its work
    ShowCover = 1525,     // title: show its cover in the cover panel
    Ignored1526 = 1526,
    LoadTitle = 1527,      // first: 0 deck 1, 1 deck 2, -1 idle deck; second: title
    EmptyDatabase = 1530,  // lead the operator to the first import
    ShowTagCover = 1531,   // title: show its cover in the tag panel
    RefreshTagPanel = 1532,
    PlayCommandLine = 1535,
    Ignored1536 = 1536,
    DeferredStartup = 1537,
    CaptionAndStartup = 1538,  // set the caption, then the deferred start-up at once
};

class DmMessageEvent final : public QEvent {
public:
    static QEvent::Type EventType()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    DmMessageEvent(DmMessage message, qintptr first = 0, QVariant second = {})
        : QEvent(EventType()), message_(message), first_(first), second_(std::move(second))
    {
    }

    DmMessage Message() const { return message_; }
    qintptr First() const { return first_; }
    const QVariant& Second() const { return second_; }

private:
    DmMessage message_;
    qintptr first_;
    QVariant second_;
};

inline void PostDmMessage(QObject* target, DmMessage message, qintptr first = 0,
                          QVariant second = {})
{
    QCoreApplication::postEvent(target, new DmMessageEvent(message, first, std::move(second)));
}
