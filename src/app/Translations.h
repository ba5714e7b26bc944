// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

#include <memory>
#include <vector>

// The translations of Corvala's own texts and of Qt's, for the user's languages.
class Translations
{
public:
    // Loads Corvala's translation from the resources (or from folder, where given) and Qt's own
    // from its installed translations, for the first of the locale's languages that has one, and
    // installs them in the application. English, the source language, needs none.
    void install(const QLocale& locale, const QString& folder = QStringLiteral(":/i18n"));
    // The language of Corvala's translation in use; empty for the source texts.
    QString language() const { return m_language; }

private:
    std::vector<std::unique_ptr<QTranslator>> m_translators;
    QString m_language;
};
