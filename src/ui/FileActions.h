// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QVector>

#include <functional>

class HistoryStore;
class Settings;
struct HistoryEntry;

// What the window does with files and images: the QR code of a short link copied as an image or
// saved as PNG, the pattern list exported to and imported from a text file (one pattern a line),
// the history exported as CSV. Each action returns its outcome as a map the window words:
// "outcome" ("done", "cancelled" or "failed"), "path", "count" (patterns or rows) and "reason"
// (the system's words for a failure).
class FileActions : public QObject
{
    Q_OBJECT
    // True while a file dialog is open: the window stays although it is no longer active.
    Q_PROPERTY(bool dialogOpen READ dialogOpen NOTIFY dialogOpenChanged)

public:
    enum class Dialog { Open, Save };
    // Asks the user for a file; an empty path when they cancel.
    using Chooser = std::function<QString(
        Dialog dialog, const QString& title, const QString& suggestedName, const QString& filter)>;

    // Side in pixels of a QR code copied or saved.
    static constexpr int QrSide = 512;
    // Largest pattern file read.
    static constexpr qint64 MaxPatternFileSize = 1024 * 1024;

    // `settings` holds the patterns, `history` the rows (none: no history to export); both must
    // outlive this object.
    FileActions(Settings* settings, HistoryStore* history, Chooser chooser, QObject* parent);

    bool dialogOpen() const { return m_dialogOpen; }

    Q_INVOKABLE bool copyQrCode(const QString& text);
    Q_INVOKABLE QVariantMap saveQrCode(const QString& text);
    Q_INVOKABLE QVariantMap exportPatterns();
    Q_INVOKABLE QVariantMap importPatterns();
    Q_INVOKABLE QVariantMap exportHistory();

    // The rows as CSV for a spreadsheet: a header line, every field quoted, lines ended by CRLF,
    // and a text that a spreadsheet would take for a formula made plain text.
    static QByteArray historyCsv(const QVector<HistoryEntry>& rows);
    static QString csvField(const QString& text);
    // The patterns of a text file: one a line, blank lines and lines starting with "#" left out.
    static QStringList patternsOf(const QByteArray& file);

signals:
    void dialogOpenChanged();

private:
    QString choose(Dialog dialog, const QString& title, const QString& suggestedName, const QString& filter);
    static QVariantMap
    outcome(const QString& outcome, const QString& path = QString(), int count = 0, const QString& reason = QString());
    static QVariantMap write(const QString& path, const QByteArray& data, int count);

    Settings* m_settings;
    HistoryStore* m_history;
    Chooser m_chooser;
    bool m_dialogOpen = false;
};
