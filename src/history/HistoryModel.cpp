// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "HistoryModel.h"

#include "HistoryStore.h"

#include <QClipboard>
#include <QDebug>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLocale>
#include <QUrl>

// Serves the stored links to a list view, newest first, from a vector that grows by a page when
// the view asks for more. New rows arrive through the store's added() signal and go on top;
// removals go to the store first and come back as removed(), which makes the list read again from
// the first page. Only reload() marks the rows as read, and until then both signals are ignored.
// Once the store is destroyed, the rows already held stay readable, but nothing more is fetched or
// removed.
HistoryModel::HistoryModel(HistoryStore* store, QObject* parent, FirstRead firstRead)
    : QAbstractListModel(parent)
    , m_store(store)
    , m_copier([](const QString& text) { QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard); })
{
    if (m_store) {
        // A new row is put on top, so a list scrolled down stays where it is; only removals read
        // the rows again.
        connect(m_store, &HistoryStore::added, this, &HistoryModel::insertNewest);
        connect(m_store, &HistoryStore::removed, this, [this] {
            if (m_read) {
                reload();
            }
        });
    }
    if (firstRead == FirstRead::AtOnce) {
        reload();
    } else {
        // Nothing to fetch until load(): a view shown before reads nothing.
        m_atEnd = true;
    }
}

int HistoryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) {
        return QVariant();
    }
    const HistoryEntry& entry = m_rows.at(index.row());
    switch (role) {
    case IdRole:
        return entry.id;
    case ShortUrlRole:
        return entry.shortUrl;
    case LongUrlRole:
        return entry.longUrl;
    case TimeTextRole:
        return timeText(entry.timeUtc, QDateTime::currentDateTimeUtc());
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> HistoryModel::roleNames() const
{
    return {{IdRole, "entryId"}, {ShortUrlRole, "shortUrl"}, {LongUrlRole, "longUrl"}, {TimeTextRole, "timeText"}};
}

bool HistoryModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !m_atEnd && m_store;
}

void HistoryModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent)) {
        return;
    }
    // The last row's id is the cursor, so rows put on top meanwhile do not shift the next page; 0
    // asks for the newest rows.
    const qint64 before = m_rows.isEmpty() ? 0 : m_rows.constLast().id;
    const QVector<HistoryEntry> page = m_store->page(before, PageSize, m_filter);
    // A short page means the store has no more: 250 matching rows come as 100, 100 and 50. With
    // exactly 200, a third read comes back empty and ends it.
    m_atEnd = page.size() < PageSize;
    if (page.isEmpty()) {
        return;
    }
    const bool wasEmpty = m_rows.isEmpty();
    beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size() + page.size() - 1);
    m_rows += page;
    endInsertRows();
    if (wasEmpty) {
        emit countChanged();
    }
}

void HistoryModel::setFilter(const QString& filter)
{
    if (filter == m_filter) {
        return;
    }
    m_filter = filter;
    emit filterChanged();
    reload();
}

void HistoryModel::setCopier(std::function<void(const QString&)> copier)
{
    m_copier = std::move(copier);
}

QString HistoryModel::timeText(const QDateTime& then, const QDateTime& now)
{
    // Whole units, rounded down: 3599 seconds give 59 min, 3600 give 1 h, 86399 give 23 h. A time
    // ahead of now is negative and reads as just now.
    const qint64 seconds = then.secsTo(now);
    if (seconds < 60) {
        return tr("just now");
    }
    if (seconds < 3600) {
        return tr("%1 min ago").arg(seconds / 60);
    }
    if (seconds < 86400) {
        return tr("%1 h ago").arg(seconds / 3600);
    }
    return QLocale().toString(then.toLocalTime().date(), QLocale::ShortFormat);
}

void HistoryModel::copy(const QString& text)
{
    m_copier(text);
}

bool HistoryModel::open(const QString& link)
{
    if (QDesktopServices::openUrl(QUrl(link))) {
        return true;
    }
    qWarning() << "No browser could be started to open a short link";
    emit openFailed(link);
    return false;
}

void HistoryModel::remove(int row)
{
    // The row is not taken out here: it goes when the store's removed() signal brings reload().
    if (m_store && row >= 0 && row < m_rows.size()) {
        m_store->remove(m_rows.at(row).id);
    }
}

void HistoryModel::clear()
{
    if (m_store) {
        m_store->clear();
    }
}

void HistoryModel::refreshTimes()
{
    if (!m_rows.isEmpty()) {
        emit dataChanged(index(0), index(m_rows.size() - 1), {TimeTextRole});
    }
}

void HistoryModel::insertNewest(const HistoryEntry& entry)
{
    // A row written before the first read comes with it.
    if (!m_read || !HistoryStore::matches(entry, m_filter)) {
        return;
    }
    const bool wasEmpty = m_rows.isEmpty();
    beginInsertRows(QModelIndex(), 0, 0);
    m_rows.prepend(entry);
    endInsertRows();
    // The store keeps its newest rows only; the ones it dropped go from the list too.
    int kept = m_rows.size();
    // The same cut as the store's own DELETE: were MaxRows 3, a new id 10 would drop ids 7 and
    // below. Ids fall towards the end, so the scan stops at the first row that stays.
    while (kept > 0 && m_rows.at(kept - 1).id <= entry.id - HistoryStore::MaxRows) {
        --kept;
    }
    if (kept < m_rows.size()) {
        beginRemoveRows(QModelIndex(), kept, m_rows.size() - 1);
        m_rows.resize(kept);
        endRemoveRows();
    }
    if (wasEmpty) {
        emit countChanged();
    }
}

void HistoryModel::load()
{
    if (!m_read) {
        reload();
    }
}

void HistoryModel::reload()
{
    m_read = true;
    const bool wasEmpty = m_rows.isEmpty();
    beginResetModel();
    m_rows.clear();
    // Cleared before fetchMore() below, which does nothing while it is set.
    m_atEnd = false;
    endResetModel();
    // The first page at once: the screen and its empty state are right from the start.
    fetchMore(QModelIndex());
    // Needed for a list that became empty: fetchMore() returns before its own signal when the page
    // has no rows.
    if (wasEmpty != m_rows.isEmpty()) {
        emit countChanged();
    }
}
