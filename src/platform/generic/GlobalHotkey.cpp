/*
 * Refuses a desktop-wide key on every grab(), leaving the reason for problem() to hand out.
 */
#include "GlobalHotkey.h"

struct GlobalHotkey::Private
{
};

GlobalHotkey::GlobalHotkey(QObject* parent)
    : QObject(parent)
{ }

GlobalHotkey::~GlobalHotkey() = default;

bool GlobalHotkey::isSupported() const
{
    return false;
}

bool GlobalHotkey::isActive() const
{
    return false;
}

QString GlobalHotkey::problem() const
{
    return m_problem;
}

bool GlobalHotkey::grab()
{
    setProblem(tr("The shortcut is not available on this system."));
    return false;
}

void GlobalHotkey::release() { }

void GlobalHotkey::setProblem(const QString& problem)
{
    // Stored before the signal, so that a slot calling problem() reads the new text.
    m_problem = problem;
    emit stateChanged();
}
