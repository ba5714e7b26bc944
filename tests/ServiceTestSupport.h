// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ShortenerService.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <QtTest>

// Texts and replies the tests of every service share.
namespace ServiceTest {

const QString NotALink = QStringLiteral("The shortening service answered with something that is not a link.");
const QString UnknownResponse = QStringLiteral("Unknown shortener service response.");
const QString RefusedKey = QStringLiteral("The shortening service refused the access key. Check it in Settings.");
const QString MissingKey
    = QStringLiteral("No access token is configured for the shortening service. Choose a service in Settings.");
const QString MissingServer
    = QStringLiteral("No server address is configured for the shortening service. Choose a service in Settings.");
const QString SaidPrefix = QStringLiteral(" The service said: ");

// The long links whose characters must reach the service unchanged.
inline void addLongUrlRows()
{
    QTest::addColumn<QString>("longUrl");
    QTest::addColumn<QByteArray>("encoded"); // the fully encoded form the service must receive
    QTest::newRow("plain") << "https://example.com/a" << QByteArray("https://example.com/a");
    QTest::newRow("ampersand, plus and fragment")
        << "https://example.com/p?x=1&y=a+b#frag" << QByteArray("https://example.com/p?x=1&y=a+b#frag");
    QTest::newRow("escaped ampersand stays escaped")
        << "https://example.com/?q=a%26b" << QByteArray("https://example.com/?q=a%26b");
    QTest::newRow("space") << "https://example.com/a b" << QByteArray("https://example.com/a%20b");
    QTest::newRow("non-ASCII host, path and query") << QStringLiteral("https://bücher.example/straße?q=ü")
                                                    << QByteArray("https://xn--bcher-kva.example/stra%C3%9Fe?q=%C3%BC");
}

// One value of a form or query, decoded as a server does: "+" is a space, then percent escapes.
inline QByteArray formValue(const QByteArray& encoded, const QByteArray& name)
{
    for (const QByteArray& pair : encoded.split('&')) {
        if (pair.startsWith(name + '=')) {
            QByteArray value = pair.mid(name.size() + 1);
            value.replace('+', ' ');
            return QByteArray::fromPercentEncoding(value);
        }
    }
    return QByteArray();
}

// A megabyte of markup in the place of the service's message.
inline QString hugeMarkup()
{
    return QStringLiteral("<b>Invalid</b> <script>alert(1)</script>") + QString(1 << 20, QLatin1Char('x'));
}

} // namespace ServiceTest

namespace ServiceTest {

// hugeMarkup() as the user sees it: plain text cut to 200 characters.
inline QString hugeMarkupDetail()
{
    return QStringLiteral("Invalid alert(1) ") + QString(182, QLatin1Char('x')) + QChar(0x2026);
}

// A JSON string value; QJsonDocument escapes whatever needs it.
inline QByteArray jsonString(const QString& text)
{
    QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace ServiceTest
