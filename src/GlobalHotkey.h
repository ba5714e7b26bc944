#pragma once

#include <QObject>
#include <QString>

#include <memory>

// Ctrl+Alt+V for the whole desktop: on X11 the key is grabbed on the root window; elsewhere it
// is not supported and never grabbed.
class GlobalHotkey : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool supported READ isSupported CONSTANT)
    Q_PROPERTY(bool active READ isActive NOTIFY stateChanged)
    Q_PROPERTY(QString problem READ problem NOTIFY stateChanged)

public:
    explicit GlobalHotkey(QObject* parent = nullptr);
    ~GlobalHotkey() override;

    bool isSupported() const;
    bool isActive() const;
    // Why the last grab failed, for the user; empty when it did not.
    QString problem() const;

    // False, with problem() set, when the key cannot be had (another application holds it).
    bool grab();
    void release();

signals:
    void activated();
    void stateChanged();

private:
    void setProblem(const QString& problem);

    struct Private;
    std::unique_ptr<Private> d;
    QString m_problem;
};
