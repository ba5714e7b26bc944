#pragma once

#include <QObject>

class SelectionWatcher;

// Whether a compositing manager draws the desktop, followed while the application runs: without
// one, the transparent parts of a window show black, so the windows draw no shadow and no rounded
// corners of their own. Compositors come and go (a desktop switches its effects off, one crashes).
class CompositingWatcher : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    explicit CompositingWatcher(QObject* parent);

    bool running() const;

signals:
    void runningChanged(bool running);

private:
    SelectionWatcher* m_selection;
};
