// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BuildConfig.h"
#include "KeyStore.h"
#include "ServiceSetup.h"
#include "Settings.h"

#include <QTimer>

// The Service screen's set-up object with the network replaced: the test sets the reply the
// service gives, and what the deployment pins.
class TestServiceSetup : public ServiceSetup
{
    Q_OBJECT
    Q_PROPERTY(int replyStatus MEMBER m_replyStatus)
    Q_PROPERTY(QString replyBody MEMBER m_replyBody)
    Q_PROPERTY(int requestCount MEMBER m_requestCount)
    Q_PROPERTY(QString lastAuthorization MEMBER m_lastAuthorization)

public:
    // Settings and KeyStore are made here without a parent, because the base class needs both
    // before this object can own anything. The private constructor adopts them afterwards.
    explicit TestServiceSetup(QObject* parent = nullptr)
        : TestServiceSetup(new Settings, new KeyStore(QStringLiteral(CORVALA_ORG_DOMAIN)), parent)
    { }

    Q_INVOKABLE void pin(const QString& kind, const QString& url, const QString& domain, const QString& key)
    {
        setPinned({kind, url, domain, key});
    }

protected:
    // Takes the place of the network call: the request is counted, its Authorization header is
    // kept, and the reply is built from replyStatus and replyBody as they stand now. Changing them
    // later does not alter a reply already on its way.
    void send(const HttpsRequest& request, std::function<void(const HttpsClient::Result&)> done) override
    {
        ++m_requestCount;
        m_lastAuthorization = QString::fromUtf8(request.header("Authorization"));
        HttpsClient::Result result;
        result.status = m_replyStatus;
        result.body = m_replyBody.toUtf8();
        // The callback runs from the event loop, so send() returns first, as with a real request.
        // With this as context, it is dropped if the object dies before then.
        QTimer::singleShot(0, this, [result, done = std::move(done)] { done(result); });
    }

private:
    TestServiceSetup(Settings* settings, KeyStore* keyStore, QObject* parent)
        : ServiceSetup(settings, keyStore, {}, defaults(), {}, parent)
    {
        settings->setParent(this);
        keyStore->setParent(this);
    }

    // Static, because it runs while the base class is still being constructed.
    static ServiceChoice defaults()
    {
        ServiceChoice choice;
        choice.kind = QStringLiteral("bitly");
        choice.url = QStringLiteral("https://api-ssl.bitly.com");
        return choice;
    }

    int m_replyStatus = 200;
    QString m_replyBody;
    int m_requestCount = 0;
    QString m_lastAuthorization;
};
