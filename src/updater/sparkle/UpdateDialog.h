// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QUrl>

// Tells the user that a newer version exists; "Download" opens its page in the browser.
class UpdateDialog : public QDialog
{
    Q_OBJECT

public:
    UpdateDialog(const QString& appName, const QString& version, const QString& currentVersion, const QUrl& link);

    QUrl link() const { return m_link; }

private:
    void onDownload();

    QUrl m_link;
};
