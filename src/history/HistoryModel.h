// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HistoryEntry.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QVector>

#include <functional>

class HistoryStore;

// The history for the window, newest first, read from the store a page at a time as the list
// scrolls, so ten thousand rows cost no more than the ones on screen.
class HistoryModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY countChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        ShortUrlRole,
        LongUrlRole,
        TimeTextRole,
    };
    static constexpr int PageSize = 100;
    // When the first page is read: at once, or at the first load(), when a screen shows the rows.
    enum class FirstRead { AtOnce, AtLoad };

    explicit HistoryModel(HistoryStore* store, QObject* parent = nullptr, FirstRead firstRead = FirstRead::AtOnce);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    QString filter() const { return m_filter; }
    void setFilter(const QString& filter);
    bool isEmpty() const { return m_rows.isEmpty(); }

    // How the clipboard is written: by default directly; the application routes it through the
    // monitor so the copy is not shortened again.
    void setCopier(std::function<void(const QString&)> copier);

    // "just now", "5 min ago", "3 h ago", then the date.
    static QString timeText(const QDateTime& then, const QDateTime& now);

public slots:
    void copy(const QString& text);
    // False, and openFailed(), when no browser could be started.
    bool open(const QString& link);
    void remove(int row);
    void clear();
    void reload();
    // Reads the first page, unless the rows were read already.
    void load();
    // The rows' times are relative to now: they are said anew, the rows left as they are.
    void refreshTimes();

signals:
    void filterChanged();
    void countChanged();
    void openFailed(const QString& link);

private:
    void insertNewest(const HistoryEntry& entry);

    QPointer<HistoryStore> m_store;
    QVector<HistoryEntry> m_rows;
    QString m_filter;
    bool m_atEnd = false;
    bool m_read = false;
    std::function<void(const QString&)> m_copier;
};
