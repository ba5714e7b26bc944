// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Translations.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>

void Translations::install(const QLocale& locale, const QString& folder)
{
    auto own = std::make_unique<QTranslator>();
    // QTranslator walks the locale's UI languages (LANGUAGE first on Unix) and takes the first
    // file that exists, so de_AT finds corvala_de.qm.
    if (!own->load(locale, QStringLiteral("corvala"), QStringLiteral("_"), folder)) {
        return;
    }
    m_language = own->language();
    QCoreApplication::installTranslator(own.get());
    m_translators.push_back(std::move(own));
    // Qt's own texts (the context menus of text fields, the file dialog) in the same language;
    // Debian's qttranslations5-l10n installs them.
    const QString qtFolder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    for (const char* module : {"qtbase", "qtdeclarative"}) {
        auto qt = std::make_unique<QTranslator>();
        if (qt->load(QLocale(m_language), QString::fromLatin1(module), QStringLiteral("_"), qtFolder)) {
            QCoreApplication::installTranslator(qt.get());
            m_translators.push_back(std::move(qt));
        }
    }
    qInfo() << "Translation loaded for" << m_language;
}
