#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>

// Whether a compositing manager draws the desktop, followed while the application runs: without
// one, the transparent parts of a window show black, so the windows draw no shadow and no rounded
// corners of their own. Compositors come and go (a desktop switches its effects off, one crashes).
class CompositingWatcher : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    explicit CompositingWatcher(QObject* parent);
    ~CompositingWatcher() override;

    bool running() const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

signals:
    void runningChanged(bool running);

private:
    void setRunning(bool running);

    bool m_running = true;
    // The selection a compositing manager owns and the first event number of XFixes; 0 where
    // nothing is watched.
    std::uint32_t m_selection = 0;
    std::uint8_t m_xfixesFirstEvent = 0;
};
