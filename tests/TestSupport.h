// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BuildConfig.h"

#include <QCoreApplication>
#include <QDebug>
#include <QStringList>
#include <QtMessageHandler>

// The identity the application sets at start; the INI store and the log follow from it.
inline void setApplicationIdentity()
{
    QCoreApplication::setOrganizationDomain(QStringLiteral(CORVALA_ORG_DOMAIN));
    QCoreApplication::setOrganizationName(QStringLiteral(CORVALA_ORG_DOMAIN));
    QCoreApplication::setApplicationName(QStringLiteral("Corvala"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVALA_APP_VERSION));
}

// Collects the log lines written while it exists: "Type - message".
class LogCapture
{
public:
    LogCapture() { s_lines.clear(), m_previous = qInstallMessageHandler(&LogCapture::handle); }
    ~LogCapture() { qInstallMessageHandler(m_previous); }

    static QStringList lines() { return s_lines; }
    static bool contains(const QString& text)
    {
        for (const QString& line : s_lines) {
            if (line.contains(text)) {
                return true;
            }
        }
        return false;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        static const char* names[] = {"Debug", "Warning", "Critical", "Fatal", "Info"};
        s_lines.append(QString::fromLatin1(names[type]) + QStringLiteral(" - ") + message);
    }

    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};
