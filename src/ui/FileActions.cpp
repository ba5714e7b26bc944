// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileActions.h"

#include "HistoryEntry.h"
#include "HistoryStore.h"
#include "QrImageProvider.h"
#include "Settings.h"

#include <QBuffer>
#include <QClipboard>
#include <QDebug>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>

namespace {
// The most rows the history keeps.
const int MaxHistoryRows = 10000;
} // namespace

// The chooser may be empty; the actions that need a path then report "cancelled".
FileActions::FileActions(Settings* settings, HistoryStore* history, Chooser chooser, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_history(history)
    , m_chooser(std::move(chooser))
{ }

// Gives an empty path when there is no chooser, when a dialog is already open and when the user
// cancels, so callers treat all three as cancelled. The flag matters if the chooser runs an event
// loop: another action may then be called before the first has returned.
QString FileActions::choose(Dialog dialog, const QString& title, const QString& suggestedName, const QString& filter)
{
    if (!m_chooser || m_dialogOpen) {
        return QString();
    }
    // Set before the signal, so that whoever reads dialogOpen in response sees the new value; the
    // same holds for the reset below.
    m_dialogOpen = true;
    emit dialogOpenChanged();
    const QString path = m_chooser(dialog, title, suggestedName, filter);
    m_dialogOpen = false;
    emit dialogOpenChanged();
    return path;
}

QVariantMap FileActions::outcome(const QString& outcome, const QString& path, int count, const QString& reason)
{
    return {{QStringLiteral("outcome"), outcome},
            {QStringLiteral("path"), path},
            {QStringLiteral("count"), count},
            {QStringLiteral("reason"), reason}};
}

QVariantMap FileActions::write(const QString& path, const QByteArray& data, int count)
{
    // Whole or not at all: a failure leaves a file there as it was.
    QSaveFile file(path);
    // The order counts: a failed open or a short write skips commit(), and the QSaveFile then
    // discards its temporary file when it is destroyed.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        qWarning() << "File not written:" << file.errorString();
        return outcome(QStringLiteral("failed"), path, 0, file.errorString());
    }
    return outcome(QStringLiteral("done"), path, count);
}

bool FileActions::copyQrCode(const QString& text)
{
    const QImage image = QrImageProvider::render(text.toUtf8(), QrSide);
    // Without an image the clipboard keeps what it held.
    if (image.isNull()) {
        return false;
    }
    QGuiApplication::clipboard()->setImage(image);
    return true;
}

QVariantMap FileActions::saveQrCode(const QString& text)
{
    const QString path = choose(Dialog::Save, tr("Save QR code"), tr("qr-code.png"), tr("PNG images (*.png)"));
    if (path.isEmpty()) {
        return outcome(QStringLiteral("cancelled"));
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // Encoded in memory first, so a failure is reported before the chosen file is touched. Saving
    // a null image returns false, which brings a failed rendering here too.
    if (!QrImageProvider::render(text.toUtf8(), QrSide).save(&buffer, "PNG")) {
        return outcome(QStringLiteral("failed"), path, 0, tr("The image could not be made."));
    }
    return write(path, data, 1);
}

QVariantMap FileActions::exportPatterns()
{
    const QString path
        = choose(Dialog::Save, tr("Export websites"), tr("corvala-websites.txt"), tr("Text files (*.txt)"));
    if (path.isEmpty()) {
        return outcome(QStringLiteral("cancelled"));
    }
    const QStringList patterns = m_settings->patternStrings();
    QByteArray data;
    // One pattern a line in UTF-8, the last line ended as well: the form patternsOf() splits
    // again.
    for (const QString& pattern : patterns) {
        data += pattern.toUtf8() + '\n';
    }
    return write(path, data, patterns.size());
}

QStringList FileActions::patternsOf(const QByteArray& file)
{
    QStringList patterns;
    for (const QString& line : QString::fromUtf8(file).split(QLatin1Char('\n'))) {
        // Trimming also drops the "\r" that a file with CRLF line ends leaves after the split.
        const QString pattern = line.trimmed();
        // Duplicates are compared exactly, case included, and the first one keeps its place:
        // "b.org\r\n# note\n\na.com\nb.org" gives b.org, a.com.
        if (pattern.isEmpty() || pattern.startsWith(QLatin1Char('#')) || patterns.contains(pattern)) {
            continue;
        }
        patterns.append(pattern);
    }
    return patterns;
}

// Adds to the present list and removes nothing from it.
QVariantMap FileActions::importPatterns()
{
    const QString path
        = choose(Dialog::Open, tr("Import websites"), QString(), tr("Text files (*.txt);;All files (*)"));
    if (path.isEmpty()) {
        return outcome(QStringLiteral("cancelled"));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return outcome(QStringLiteral("failed"), path, 0, file.errorString());
    }
    // Checked before reading; a file of exactly MaxPatternFileSize bytes still passes.
    if (file.size() > MaxPatternFileSize) {
        return outcome(QStringLiteral("failed"), path, 0, tr("The file is larger than a list of websites can be."));
    }
    // The read has the same limit, so a file that grows after the check cannot fill the memory.
    const QStringList patterns = patternsOf(file.read(MaxPatternFileSize));
    const int before = m_settings->patternStrings().size();
    for (const QString& pattern : patterns) {
        // The list's own checks apply: one too long or there already is left out.
        m_settings->addPattern(pattern);
    }
    // Counted by the growth of the list, since addPattern() may leave some out: 12 patterns before
    // and 15 after reading 5 reports 3.
    const int added = m_settings->patternStrings().size() - before;
    qInfo() << "Patterns imported:" << added << "of" << patterns.size();
    return outcome(QStringLiteral("done"), path, added);
}

QString FileActions::csvField(const QString& text)
{
    QString field = text;
    // A spreadsheet would run a cell that starts with one of these as a formula.
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // Only the first character decides; an empty field stays empty and ends up as a pair of
    // quotes.
    if (!field.isEmpty() && formulaStarts.contains(field.at(0))) {
        field.prepend(QLatin1Char('\''));
    }
    // Inner quotes are doubled before the outer ones are added, which would otherwise be doubled
    // too. In full, =A"1 becomes "'=A""1".
    field.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

QByteArray FileActions::historyCsv(const QVector<HistoryEntry>& rows)
{
    QByteArray csv = "\"time\",\"long link\",\"short link\",\"service\",\"server\"\r\n";
    for (const HistoryEntry& row : rows) {
        // The order must match the header line above. The time is converted to UTC, so its ISO
        // text ends in "Z" whatever the local zone.
        const QStringList fields
            = {row.timeUtc.toUTC().toString(Qt::ISODate), row.longUrl, row.shortUrl, row.service, row.origin};
        QStringList quoted;
        for (const QString& field : fields) {
            quoted.append(csvField(field));
        }
        csv += quoted.join(QLatin1Char(',')).toUtf8() + "\r\n";
    }
    return csv;
}

QVariantMap FileActions::exportHistory()
{
    // Checked before the dialog, so the user is not asked for a file that could not be filled.
    if (!m_history) {
        return outcome(QStringLiteral("failed"), QString(), 0, tr("There is no history."));
    }
    const QString path = choose(Dialog::Save, tr("Export history"), tr("corvala-history.csv"), tr("CSV files (*.csv)"));
    if (path.isEmpty()) {
        return outcome(QStringLiteral("cancelled"));
    }
    // Read after the dialog has closed, so the file holds the history as it is then. With no rows
    // the header line alone is written, and the outcome is "done" with a count of 0.
    const QVector<HistoryEntry> rows = m_history->page(0, MaxHistoryRows);
    return write(path, historyCsv(rows), rows.size());
}
