// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "UpdateDialog.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the offer of a new version and opens its link when the user accepts. Both buttons close
// the dialog, and closing deletes it, so it must be created with new and watched through a guarded
// pointer.
UpdateDialog::UpdateDialog(const QString& appName,
                           const QString& version,
                           const QString& currentVersion,
                           const QUrl& link)
    : QDialog(nullptr)
    , m_link(link)
{
    setObjectName(QStringLiteral("updateDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(appName);

    auto* layout = new QVBoxLayout(this);
    auto* headline = new QLabel(tr("A new version of %1 is available").arg(appName), this);
    QFont font = headline->font();
    font.setBold(true);
    headline->setFont(font);
    layout->addWidget(headline);
    // Both values go in with one arg() call, so a "%2" inside the first would stay as text and not
    // be replaced by the second.
    auto* details = new QLabel(tr("Version %1 is available; you have version %2.").arg(version, currentVersion), this);
    details->setObjectName(QStringLiteral("details"));
    layout->addWidget(details);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* download = buttons->addButton(tr("Download"), QDialogButtonBox::AcceptRole);
    download->setObjectName(QStringLiteral("download"));
    // Pressing Enter triggers the download.
    download->setDefault(true);
    QPushButton* later = buttons->addButton(tr("Later"), QDialogButtonBox::RejectRole);
    later->setObjectName(QStringLiteral("later"));
    layout->addWidget(buttons);

    connect(download, &QPushButton::clicked, this, &UpdateDialog::onDownload);
    connect(later, &QPushButton::clicked, this, &QDialog::reject);
}

void UpdateDialog::onDownload()
{
    QDesktopServices::openUrl(m_link);
    // Closes the dialog and, through WA_DeleteOnClose, schedules its deletion.
    accept();
}
