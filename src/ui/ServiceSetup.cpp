// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServiceSetup.h"

#include "KeyStore.h"
#include "ServiceCatalogue.h"
#include "Settings.h"
#include "Shortener.h"
#include "ShortenerService.h"

#include <QDebug>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace {

const QString TestUrl = QStringLiteral("https://example.com/");

// The server as the service row names it: its host, and a port other than the scheme's own.
QString serverShown(const QString& url)
{
    const QUrl address(ServiceSetup::normalisedAddress(url));
    return address.port() < 0 ? address.host() : address.host() + QLatin1Char(':') + QString::number(address.port());
}

} // namespace

// The settings supply everything about the services except their keys, which the key store
// delivers through callbacks. m_user is what the user chose, and choice() lays the pinned values
// over it and the defaults under it. Code that shows or uses a service goes through choice(),
// while the setters change m_user and the settings together.
ServiceSetup::ServiceSetup(Settings* settings,
                           KeyStore* keyStore,
                           const ServiceChoice& pinned,
                           const ServiceChoice& defaults,
                           HttpsOptions httpsOptions,
                           QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_keyStore(keyStore)
    , m_pinned(pinned)
    , m_defaults(defaults)
    , m_httpsOptions(std::move(httpsOptions))
{
    m_user.kind = m_settings->serviceKind();
    m_user.url = m_settings->serviceUrl();
    m_user.domain = m_settings->serviceDomain();
    m_others = m_settings->otherServices();
    // keyringAvailable has no signal of its own in this class: its property notifies through
    // changed().
    connect(m_keyStore, &KeyStore::keyringAvailableChanged, this, &ServiceSetup::changed);
    readKey();
    readOtherKeys();
}

QString ServiceSetup::serviceId(const ServiceChoice& choice)
{
    return keyEntry(choice.kind, choice.url);
}

QVariantList ServiceSetup::configured() const
{
    // The service in use is described by its effective values, so a pinned or default one is
    // listed even if the user never chose any.
    const ServiceChoice current = choice();
    const QString currentId = serviceId(current);
    QVariantList list{QVariantMap{{QStringLiteral("id"), currentId},
                                  {QStringLiteral("summary"), summaryOf(current)},
                                  {QStringLiteral("isDefault"), true}}};
    for (const ServiceChoice& other : m_others) {
        // m_others may hold the service in use as well, for instance after the user types the
        // address of one already set up. It is listed once, as the default.
        if (serviceId(other) != currentId) {
            list.append(QVariantMap{{QStringLiteral("id"), serviceId(other)},
                                    {QStringLiteral("summary"), summaryOf(other)},
                                    {QStringLiteral("isDefault"), false}});
        }
    }
    return list;
}

QHash<QString, ServiceChoice> ServiceSetup::choicesById() const
{
    QHash<QString, ServiceChoice> choices;
    for (ServiceChoice other : m_others) {
        // Entries of m_others carry no key; it is joined in here from m_otherKeys. While a read is
        // under way, or for a kind that needs no key, the lookup gives an empty string.
        other.key = m_otherKeys.value(serviceId(other));
        choices.insert(serviceId(other), other);
    }
    // Inserted last on purpose: if m_others holds the same id, this replaces that entry, so the
    // service in use keeps its effective domain and key.
    choices.insert(serviceId(choice()), choice());
    return choices;
}

void ServiceSetup::readOtherKeys()
{
    // Each round gets its own number, and the callbacks compare it with the current one. An answer
    // from an earlier round neither stores a key nor lowers the counter, which by then counts the
    // new round's reads.
    const quint64 generation = ++m_otherKeysGeneration;
    m_otherKeys.clear();
    m_otherKeysPending = 0;
    for (const ServiceChoice& other : qAsConst(m_others)) {
        if (!ServiceCatalogue::needsKey(other.kind)) {
            continue;
        }
        // Counted before read() is called, so the callback always finds its own read in the count.
        // isReady() stays false until the count is back at 0; with three others of which two need
        // keys, that takes two answers.
        ++m_otherKeysPending;
        const QString id = serviceId(other);
        m_keyStore->read(keyEntry(other.kind, other.url),
                         [self = QPointer<ServiceSetup>(this), generation, id](const QString& key) {
                             if (!self || generation != self->m_otherKeysGeneration) {
                                 return;
                             }
                             // An empty key is stored and counted like any other: the read is
                             // finished, even if it found nothing.
                             self->m_otherKeys.insert(id, key);
                             --self->m_otherKeysPending;
                             emit self->changed();
                             emit self->choiceChanged();
                         });
    }
    emit changed();
    emit choiceChanged();
}

void ServiceSetup::addService()
{
    if (kindPinned()) {
        return;
    }
    const ServiceChoice current = choice();
    // Kinds already set up, the one in use included. If A is in use, B is among the others and the
    // catalogue offers A, B and C in that order, the loop below picks C. When no offered kind is
    // free, the current kind is used again, for instance for a second server.
    QStringList taken{current.kind};
    for (const ServiceChoice& other : qAsConst(m_others)) {
        taken.append(other.kind);
    }
    if (std::none_of(m_others.cbegin(), m_others.cend(), [&current](const ServiceChoice& other) {
            return serviceId(other) == serviceId(current);
        })) {
        // The key is left out: it stays in the keyring under the service's entry, and
        // readOtherKeys() fetches it from there.
        m_others.append({current.kind, current.url, current.domain, QString()});
        m_settings->setOtherServices(m_others);
    }
    qInfo() << "Another shortening service is being set up";
    QString kind = current.kind;
    for (const QVariant& offered : services()) {
        const QString candidate = offered.toMap().value(QStringLiteral("kind")).toString();
        if (!taken.contains(candidate)) {
            kind = candidate;
            break;
        }
    }
    // The new service starts from its kind's own address, if it had one.
    m_user.kind.clear();
    // With m_user.kind cleared, setKind() does not take the call for an unchanged kind and return
    // early, which it otherwise would when the current kind is used again.
    setKind(kind);
    // The service used so far is now one of the others, so its key has to be read into
    // m_otherKeys; setKind() reads only the key of the new service.
    readOtherKeys();
}

void ServiceSetup::makeDefault(const QString& id)
{
    if (kindPinned()) {
        return;
    }
    for (int i = 0; i < m_others.size(); ++i) {
        if (serviceId(m_others.at(i)) != id) {
            continue;
        }
        // Both services are copied before the slot is overwritten, as they trade places in it.
        // With A in use and the others B and C, choosing C leaves C in use and the others B and A.
        const ServiceChoice chosen = m_others.at(i);
        const ServiceChoice current = choice();
        m_others[i] = {current.kind, current.url, current.domain, QString()};
        m_settings->setOtherServices(m_others);
        qInfo() << "Shortening service in use chosen from those set up:" << chosen.kind;
        m_user = {chosen.kind, chosen.url, chosen.domain, QString()};
        m_settings->setServiceKind(chosen.kind);
        m_settings->setServiceUrl(chosen.url);
        m_settings->setServiceDomain(chosen.domain);
        clearTest();
        // Both reads are needed, since each of the two services has changed sides: the chosen
        // one's key belongs in m_user now, the former one's in m_otherKeys.
        readKey();
        readOtherKeys();
        return;
    }
}

void ServiceSetup::removeService(const QString& id)
{
    const int before = m_others.size();
    m_others.erase(std::remove_if(m_others.begin(),
                                  m_others.end(),
                                  [&id](const ServiceChoice& other) { return serviceId(other) == id; }),
                   m_others.end());
    // Nothing had this id, so neither the settings nor the keys need touching.
    if (m_others.size() == before) {
        return;
    }
    qInfo() << "Shortening service removed from those set up";
    m_settings->setOtherServices(m_others);
    // The id may also be that of the service in use, which stays set up; patterns naming it then
    // still name a service that exists and are kept.
    if (id != serviceId(choice())) {
        m_settings->forgetPatternService(id);
    }
    readOtherKeys();
}

void ServiceSetup::setPinned(const ServiceChoice& pinned)
{
    m_pinned = pinned;
    // A pinned kind, server or key changes which key is needed, or whether one has to be read at
    // all. readKey() also emits both signals, so the new pins show at once.
    readKey();
}

ServiceChoice ServiceSetup::resolved(const ServiceChoice& user) const
{
    return ServiceChoice::resolve(m_pinned, user, m_defaults);
}

ServiceChoice ServiceSetup::choice() const
{
    return resolved(m_user);
}

bool ServiceSetup::userApplies() const
{
    // False when a pinned or default kind is in effect instead of the user's, for instance before
    // the user has chosen any. The user's key is then not the current service's, and a field equal
    // to the stored one still counts as a change.
    return m_user.kind == choice().kind;
}

bool ServiceSetup::incomplete() const
{
    // While the key is still being read it can be empty here, so the answer is final only once
    // isReady() is true.
    const ServiceChoice current = choice();
    return (ServiceCatalogue::needsKey(current.kind) && current.key.isEmpty())
        || (ServiceCatalogue::needsServer(current.kind) && current.url.isEmpty());
}

QString ServiceSetup::normalisedAddress(const QString& url)
{
    QUrl address(url.trimmed(), QUrl::StrictMode);
    if (!address.isValid() || address.scheme().isEmpty() || address.host().isEmpty()) {
        return url;
    }
    address.setScheme(address.scheme().toLower());
    address.setHost(address.host().toLower());
    const int defaultPort = address.scheme() == QLatin1String("https") ? 443
        : address.scheme() == QLatin1String("http")                    ? 80
                                                                       : -1;
    if (address.port() == defaultPort) {
        address.setPort(-1);
    }
    QString path = address.path();
    while (path.endsWith(QLatin1Char('/'))) {
        path.chop(1);
    }
    address.setPath(path);
    return address.toString();
}

QString ServiceSetup::keyEntry(const QString& kind, const QString& url)
{
    return legacyKeyEntry(kind, normalisedAddress(url));
}

QString ServiceSetup::legacyKeyEntry(const QString& kind, const QString& url)
{
    return url.isEmpty() ? kind : kind + QLatin1Char(' ') + url;
}

QVariantList ServiceSetup::services()
{
    QVariantList list;
    for (const ServiceCatalogue::Entry& entry : ServiceCatalogue::entries()) {
        // Entries not offered are left out of the window's list, and addService() therefore does
        // not pick them either.
        if (!entry.offered) {
            continue;
        }
        QVariantList hosts;
        for (const auto& host : entry.hosts) {
            hosts.append(QVariantMap{{QStringLiteral("name"), host.first}, {QStringLiteral("url"), host.second}});
        }
        list.append(QVariantMap{{QStringLiteral("kind"), entry.kind},
                                {QStringLiteral("name"), entry.name},
                                {QStringLiteral("selfHosted"), entry.needsServer},
                                {QStringLiteral("needsKey"), entry.needsKey},
                                {QStringLiteral("hasDomain"), entry.hasDomain},
                                {QStringLiteral("hosts"), hosts}});
    }
    return list;
}

QString ServiceSetup::kind() const
{
    return choice().kind;
}

void ServiceSetup::setKind(const QString& kind)
{
    // Compared with the user's own kind and not the effective one, so choosing the kind that is
    // already the default still records it as the user's choice.
    if (kindPinned() || kind == m_user.kind) {
        return;
    }
    qInfo() << "Shortening service chosen:" << kind;
    // An address belongs to the service it was given for: each kind keeps its own, so no other
    // service is ever sent there (is.gd to a Shlink server), and choosing a kind again finds it.
    if (ServiceCatalogue::find(m_user.kind)) {
        // This must come before m_user.kind changes, or the old address would be filed under the
        // new kind.
        m_settings->setServiceUrlOf(m_user.kind, m_user.url);
    }
    m_user.kind = kind;
    m_settings->setServiceKind(kind);
    const QString url = ServiceCatalogue::find(kind) ? m_settings->serviceUrlOf(kind) : QString();
    if (url != m_user.url) {
        m_user.url = url;
        m_settings->setServiceUrl(url);
    }
    clearTest();
    // The key belongs to a kind and its address, so it is read only after both are settled.
    // readKey() also emits the signals for the whole change.
    readKey();
}

QString ServiceSetup::url() const
{
    return choice().url;
}

void ServiceSetup::setUrl(const QString& url)
{
    // An address checkServerUrl() objects to is dropped here without a message; the screen can
    // call that method itself to show the reason.
    if (urlPinned() || (url == m_user.url && userApplies()) || !checkServerUrl(url).isEmpty()) {
        return;
    }
    qInfo() << "Server of the shortening service:" << url;
    clearTest();
    // Adopted before the old choice is noted, so that "before" and the key written below belong to
    // the same kind.
    adoptKind();
    const ServiceChoice before = choice();
    // A corrected address keeps the key the user sees: it moves to the new entry.
    const bool keyMoves = m_ready && !keyPinned() && ServiceCatalogue::needsKey(before.kind) && !m_user.key.isEmpty();
    m_user.url = url;
    m_settings->setServiceUrl(url);
    // With no key in hand to move, or with its read unfinished, the new address's own entry is
    // read instead.
    if (!keyMoves) {
        readKey();
        return;
    }
    const ServiceChoice after = choice();
    const QString oldEntry = keyEntry(before.kind, before.url);
    const QString newEntry = keyEntry(after.kind, after.url);
    if (oldEntry != newEntry) {
        ++m_keyGeneration;
        m_keyStore->write(newEntry, m_user.key, keyLabel(after));
        m_keyStore->write(oldEntry, QString());
        const QString legacyEntry = legacyKeyEntry(before.kind, before.url);
        // The entry under the old spelling is emptied too, or readKey() would find the key there
        // again if the user went back to the old address.
        if (legacyEntry != oldEntry) {
            m_keyStore->write(legacyEntry, QString());
        }
        qInfo() << "Key of the shortening service moved to the new server for" << after.kind;
    }
    emit changed();
    emit choiceChanged();
}

QString ServiceSetup::domain() const
{
    return choice().domain;
}

void ServiceSetup::setDomain(const QString& domain)
{
    if (domainPinned() || (domain == m_user.domain && userApplies())) {
        return;
    }
    // Unlike setUrl(), this reads no key: the domain is not part of the key's entry.
    clearTest();
    adoptKind();
    m_user.domain = domain;
    m_settings->setServiceDomain(domain);
    emit changed();
    emit choiceChanged();
}

QString ServiceSetup::key() const
{
    // A pinned key stays hidden, and so does a key stored for a kind that is not in effect.
    return keyPinned() || !userApplies() ? QString() : m_user.key;
}

void ServiceSetup::setKey(const QString& key)
{
    adoptKind();
    const ServiceChoice current = choice();
    // m_ready matters here: during a read m_user.key is empty, so clearing the key would look like
    // no change, and the stored key would come back when the answer arrives.
    if (keyPinned() || !ServiceCatalogue::needsKey(current.kind) || (key == m_user.key && userApplies() && m_ready)) {
        return;
    }
    clearTest();
    // A read still under way must not put back the key the user has just replaced.
    ++m_keyGeneration;
    m_user.key = key;
    // The read that would have set this is dropped by the new generation, so without this line the
    // service would stay unready.
    m_ready = true;
    m_keyStore->write(keyEntry(current.kind, current.url), key, keyLabel(current));
    qInfo() << "Key of the shortening service changed for" << current.kind;
    emit changed();
    emit choiceChanged();
}

QString ServiceSetup::keyLabel(const ServiceChoice& choice)
{
    if (!ServiceCatalogue::needsServer(choice.kind)) {
        return tr("Corvala: %1 key").arg(ServiceCatalogue::displayName(choice.kind));
    }
    return tr("Corvala: %1 key for %2").arg(ServiceCatalogue::displayName(choice.kind), serverShown(choice.url));
}

void ServiceSetup::adoptKind()
{
    // Does nothing when the kind is already the user's. The setters call it before storing a
    // value, so that userApplies() holds for that value afterwards.
    const QString effective = choice().kind;
    if (m_user.kind != effective) {
        m_user.kind = effective;
        m_settings->setServiceKind(effective);
    }
}

void ServiceSetup::readKey()
{
    const ServiceChoice current = choice();
    const quint64 generation = ++m_keyGeneration;
    // The old key is cleared and m_ready set before the store is asked, so even an immediate
    // answer is not overwritten. The signals at the end announce the cleared state; accept() emits
    // them again once the key is there.
    m_user.key.clear();
    m_ready = keyPinned() || !ServiceCatalogue::needsKey(current.kind);
    if (!m_ready) {
        const QString entry = keyEntry(current.kind, current.url);
        const QString legacyEntry = legacyKeyEntry(current.kind, current.url);
        // The store may outlive this object, and answer after it is gone.
        auto accept = [self = QPointer<ServiceSetup>(this), generation](const QString& key) {
            if (!self || generation != self->m_keyGeneration) {
                return;
            }
            self->m_user.key = key;
            self->m_ready = true;
            emit self->changed();
            emit self->choiceChanged();
        };
        m_keyStore->read(
            entry, [self = QPointer<ServiceSetup>(this), generation, entry, legacyEntry, accept](const QString& key) {
                if (!self || generation != self->m_keyGeneration) {
                    return;
                }
                // With both names equal there is no second place to look, and an empty key is the
                // final answer.
                if (!key.isEmpty() || legacyEntry == entry) {
                    accept(key);
                    return;
                }
                // A key stored before addresses were normalised moves to its entry.
                self->m_keyStore->read(legacyEntry,
                                       [self, generation, entry, legacyEntry, accept](const QString& legacyKey) {
                                           // The key is written to the new entry before the old
                                           // one is emptied. If none is found nothing is written,
                                           // but accept() still runs, so that m_ready becomes true
                                           // and incomplete() can report the missing key.
                                           if (self && generation == self->m_keyGeneration && !legacyKey.isEmpty()) {
                                               self->m_keyStore->write(entry, legacyKey, keyLabel(self->choice()));
                                               self->m_keyStore->write(legacyEntry, QString());
                                           }
                                           accept(legacyKey);
                                       });
            });
    }
    emit changed();
    emit choiceChanged();
}

QString ServiceSetup::summary() const
{
    return summaryOf(choice());
}

QString ServiceSetup::summaryOf(const ServiceChoice& current)
{
    QString text = ServiceCatalogue::displayName(current.kind);
    QString detail = ServiceCatalogue::needsServer(current.kind) ? serverShown(current.url)
        : ServiceCatalogue::hasDomain(current.kind)              ? current.domain
                                                                 : QString();
    // A public service on another of its servers (v.gd for is.gd) names that server.
    const ServiceCatalogue::Entry* entry = ServiceCatalogue::find(current.kind);
    // The catalogue may not know the kind, in which case find() gives null and the detail chosen
    // above stands.
    if (entry && !entry->hosts.isEmpty() && !current.url.isEmpty()) {
        detail = serverShown(current.url);
    }
    // A server named like the service itself is not repeated: the line reads "is.gd", not "is.gd ·
    // is.gd".
    if (!detail.isEmpty() && detail != text) {
        text += QStringLiteral(" · ") + detail;
    }
    return text;
}

bool ServiceSetup::keyringAvailable() const
{
    return m_keyStore->keyringAvailable();
}

QString ServiceSetup::checkServerUrl(const QString& url) const
{
    return ShortenerService::checkServerUrl(url);
}

QString ServiceSetup::serviceName(const QString& kind) const
{
    return ServiceCatalogue::displayName(kind);
}

void ServiceSetup::test(const QString& kind, const QString& url, const QString& domain, const QString& key)
{
    // A new number makes the answer of a test still running count for nothing, even if this one
    // ends at a check below without sending a request.
    const quint64 generation = ++m_testGeneration;
    // The values come from the caller and not from m_user, so they can be tried without being
    // saved; pinned values still take precedence.
    const ServiceChoice choice = resolved({kind, url, domain, key});
    // Said for this screen, where the fields are: the service's own words send the user here.
    if (ServiceCatalogue::needsServer(choice.kind) && choice.url.isEmpty()) {
        finishTest(false, tr("Enter the address of your server above."));
        return;
    }
    if (ServiceCatalogue::needsKey(choice.kind) && choice.key.isEmpty()) {
        finishTest(false, tr("Enter the API key or token above."));
        return;
    }
    if (ServiceCatalogue::needsServer(choice.kind) && !choice.url.isEmpty()) {
        const QString problem = checkServerUrl(choice.url);
        if (!problem.isEmpty()) {
            finishTest(false, problem);
            return;
        }
    }
    // Shared because the callback needs the same service to read the answer, long after this
    // method has returned.
    std::shared_ptr<ShortenerService> service = ServiceCatalogue::create(choice);
    auto request = Shortener::request(*service, QUrl(TestUrl));
    if (const ShorteningError* refused = std::get_if<ShorteningError>(&request)) {
        finishTest(false, refused->detail);
        return;
    }
    qInfo() << "Testing the shortening service" << choice.kind;
    m_testing = true;
    m_testResult.clear();
    emit testChanged();
    send(std::get<HttpsRequest>(request), [this, service, generation](const HttpsClient::Result& result) {
        // Whatever made this test outdated has already set the test's state, so the late answer
        // leaves it alone.
        if (generation != m_testGeneration) {
            return;
        }
        const Shortener::Outcome outcome = Shortener::read(*service, result);
        finishTest(outcome.succeeded(), outcome.succeeded() ? outcome.shortUrl.toString() : outcome.error.detail);
    });
}

void ServiceSetup::send(const HttpsRequest& request, std::function<void(const HttpsClient::Result&)> done)
{
    // Created for the first test and kept for later ones; as a child of this object it is deleted
    // with it.
    if (!m_client) {
        m_client = new HttpsClient(m_httpsOptions, this);
    }
    m_client->send(request, std::move(done));
}

void ServiceSetup::clearTest()
{
    // A result, or a test still running, belongs to the service it was run with.
    ++m_testGeneration;
    // With no test running and no result shown there is nothing to clear, and testChanged() is
    // spared. That is the usual case, as every edited field ends up here.
    if (!m_testing && m_testResult.isEmpty()) {
        return;
    }
    m_testing = false;
    m_testSucceeded = false;
    m_testResult.clear();
    emit testChanged();
}

void ServiceSetup::finishTest(bool succeeded, const QString& text)
{
    // The log gets the service's own words; the replacements below change only what the screen
    // shows.
    qInfo() << "Test of the shortening service:" << (succeeded ? "short link" : "failed:") << text;
    m_testing = false;
    m_testSucceeded = succeeded;
    // Plainly a yes or a no, whatever the service's words; said for this screen, which the
    // service's words would send the user to.
    QString detail = text;
    detail.replace(ShortenerService::refusedKeyText(), tr("The shortening service refused the access key."));
    detail.replace(ShortenerService::keyLineBreakText(),
                   tr("The access key contains a line break. Enter it again above."));
    m_testResult = succeeded ? tr("Works: %1").arg(detail) : tr("Failed: %1").arg(detail);
    emit testChanged();
}

void ServiceSetup::fieldChanged()
{
    clearTest();
}
