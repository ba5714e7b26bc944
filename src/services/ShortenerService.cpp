// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShortenerService.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHostAddress>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>

namespace {

// The angle brackets make this look like a tag to `plainText`, which is why `fail` swaps it out
// while it cleans a text.
const QString Mask = QStringLiteral("<redacted>");
// Longest link a browser takes, and the longest clipboard text the monitor considers.
constexpr int MaxLinkLength = 2083;
// Counted in UTF-16 units, the ellipsis included.
constexpr int MaxDetailLength = 200;

QString tr(const char* text)
{
    return QCoreApplication::translate("ShortenerService", text);
}

// The format category covers characters that show nothing but alter the text around them, such as
// zero-width joiners and marks that reverse the reading direction.
bool isUnprintable(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
}

// The service's words as one line of plain text: no markup, no control characters, whatever the
// body held. Not yet cut, so the key can be masked in the very text that is shown.
QString plainText(const QString& text)
{
    // Only the start can be shown; a megabyte of markup is not worth parsing.
    QString plain = text.left(8 * MaxDetailLength);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    plain.replace(tag, QStringLiteral(" "));
    // Brackets left without a partner, as when the cut at 1600 characters falls inside a tag, go
    // here.
    plain.remove(QLatin1Char('<'));
    plain.remove(QLatin1Char('>'));
    for (QChar& c : plain) {
        if (isUnprintable(c)) {
            c = QLatin1Char(' ');
        }
    }
    // Collapses the runs of spaces left by tags and control characters and trims the ends.
    return plain.simplified();
}

// Short enough for a notification card.
QString cutDetail(QString plain)
{
    // A text of 200 characters stays whole; one of 250 is cut to 199 and gets the ellipsis as its
    // 200th.
    if (plain.size() > MaxDetailLength) {
        plain.truncate(MaxDetailLength - 1);
        // The cut may fall between the halves of a surrogate pair; the first half alone is not a
        // character.
        if (plain.at(plain.size() - 1).isHighSurrogate()) {
            plain.chop(1);
        }
        plain = plain.trimmed() + QChar(0x2026);
    }
    return plain;
}

// Every form the secret may take in a text: raw, percent-encoded, form-encoded, as QUrl prints a
// query that carries it, JSON with escaped slashes as PHP writes it, and base64 and base64url
// with and without padding. Longest first, so no part of a longer form is left behind.
QStringList secretForms(const QString& secret)
{
    QStringList forms{secret};
    const QByteArray percent = QUrl::toPercentEncoding(secret);
    forms << QString::fromLatin1(percent);
    // Leaving the space out of the encoding lets it become "+" without confusion, since a real "+"
    // is "%2B" by then: "a b+c" gives "a+b%2Bc".
    QByteArray form = QUrl::toPercentEncoding(secret, " ");
    form.replace(' ', '+');
    forms << QString::fromLatin1(form);

    // Prints the URL in several ways and keeps what follows "k=". That works because the URL has a
    // single query item and no earlier "k=".
    const auto printed = [&forms](const QUrl& url) {
        for (const QString& text : {url.toString(),
                                    url.toDisplayString(),
                                    QString::fromLatin1(url.toEncoded()),
                                    url.query(QUrl::FullyDecoded)}) {
            const int start = text.indexOf(QStringLiteral("k="));
            if (start >= 0) {
                forms << text.mid(start + 2);
            }
        }
    };
    QUrl url(QStringLiteral("https://h/"));
    // The key is tried both as it is and escaped by `queryValue`, since the two print differently
    // once it holds "%" or "+".
    for (const QString& value : {secret, ShortenerService::queryValue(secret)}) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("k"), value);
        url.setQuery(query);
        printed(url);
    }
    url.setQuery(QStringLiteral("k=") + QString::fromLatin1(percent), QUrl::StrictMode);
    printed(url);
    // "a/b" becomes "a\/b" in such JSON, which the raw form would not match.
    forms << QString(secret).replace(QLatin1Char('/'), QStringLiteral("\\/"));
    const QByteArray utf8 = secret.toUtf8();
    for (const QByteArray::Base64Options encoding : {QByteArray::Base64Encoding, QByteArray::Base64UrlEncoding}) {
        forms << QString::fromLatin1(utf8.toBase64(encoding))
              << QString::fromLatin1(utf8.toBase64(encoding | QByteArray::OmitTrailingEquals));
    }

    // An empty form would match at every position, and the loop in `redacted` would insert masks
    // without end.
    forms.removeAll(QString());
    forms.removeDuplicates();
    // If base64 without padding were masked ahead of the padded form, the "=" signs would stay in
    // the text and hint at the key's length.
    std::stable_sort(
        forms.begin(), forms.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return forms;
}

// An empty secret gives no matchers, which turns `redacted` into a plain pass-through. Ignoring
// case also catches percent escapes written with lower-case digits, "%2f" for "%2F".
QVector<QStringMatcher> secretMatchers(const QString& secret)
{
    QVector<QStringMatcher> matchers;
    if (!secret.isEmpty()) {
        for (const QString& form : secretForms(secret)) {
            matchers.append(QStringMatcher(form, Qt::CaseInsensitive));
        }
    }
    return matchers;
}

} // namespace

// The matchers are built once, as `redacted` runs for each error. They read `m_secret`, so that
// member has to be declared ahead of `m_secretForms`.
ShortenerService::ShortenerService(QString secret)
    : m_secret(std::move(secret))
    , m_secretForms(secretMatchers(m_secret))
{ }

// By default a service has no words of its own to add; `fail` then shows its text alone.
QString ShortenerService::errorDetail(const QByteArray& body) const
{
    Q_UNUSED(body)
    return QString();
}

// Runs the service's own `readReply` and checks its result once more. On failure the response is
// empty and the reason is in `error`, set either by `readReply` or here.
ShortenerResponse ShortenerService::handleReply(int httpStatus, const QByteArray& body)
{
    ShortenerResponse response = readReply(httpStatus, body);
    // Whatever a service's reading let through, a hostile server never reaches the clipboard.
    if (response.shortUrl.isValid() && !isAcceptableLink(response.shortUrl.toString())) {
        setErrorString(notALinkText());
        response = ShortenerResponse();
    }
    if (!response.shortUrl.isValid()) {
        // Masked before it is cut: a key across the cut would leave its first part behind.
        qWarning() << "Shortening service reply not used, HTTP status:" << httpStatus
                   << "body:" << redacted(QString::fromUtf8(body)).left(512);
    }
    return response;
}

// The reading for services that do not override it. No host is passed on, so a 404 gets the
// general text with its status number.
ShortenerResponse ShortenerService::readReply(int httpStatus, const QByteArray& body)
{
    if (httpStatus >= 200 && httpStatus < 300) {
        return handleResponse(body);
    }
    return failStatus(httpStatus, errorDetail(body));
}

QString ShortenerService::errorString() const
{
    return m_error.detail;
}

ShorteningError ShortenerService::error() const
{
    return m_error;
}

QString ShortenerService::redacted(QString text) const
{
    for (const QStringMatcher& form : m_secretForms) {
        const int length = form.pattern().size();
        // The search goes on behind the mask just written. A key such as "act" occurs within the
        // mask itself and would otherwise be found again forever.
        for (int at = form.indexIn(text); at >= 0; at = form.indexIn(text, at + Mask.size())) {
            text.replace(at, length, Mask);
        }
    }
    return text;
}

// The result is the reason for the user, empty when the address passes. `endpoint` relies on these
// checks before it appends a path.
QString ShortenerService::checkServerUrl(const QString& url)
{
    if (url.trimmed().isEmpty()) {
        return tr("Enter the address of the server.");
    }
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme().isEmpty() || parsed.host().isEmpty()) {
        // "shlink.example.com" is a web address short of its scheme.
        const QUrl withScheme(QStringLiteral("https://") + url, QUrl::StrictMode);
        const bool missingScheme
            = !url.contains(QStringLiteral("://")) && withScheme.isValid() && !withScheme.host().isEmpty();
        return missingScheme ? tr("Use an https:// address.") : tr("This is not a web address.");
    }
    const QString scheme = parsed.scheme().toLower();
    const QString host = parsed.host();
    // No name is looked up: apart from "localhost", a host counts as local if it is written as a
    // loopback IP address. A host name gives a null address, which is not loopback.
    const bool local
        = host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
    if (scheme != QLatin1String("https") && !(scheme == QLatin1String("http") && local)) {
        return tr("Use an https:// address.");
    }
    if (!parsed.userInfo().isEmpty()) {
        return tr("Leave the user name and password out of the address.");
    }
    // `endpoint` replaces nothing but the path, so a query or fragment would be carried along into
    // each request.
    if (parsed.hasQuery() || parsed.hasFragment()) {
        return tr("Leave \"?\" and \"#\" and what follows them out of the address.");
    }
    return QString();
}

// Applied twice to a short link: to the service's text in `linkResponse` and to the finished URL
// in `handleReply`.
bool ShortenerService::isAcceptableLink(const QString& text)
{
    if (text.isEmpty() || text.size() > MaxLinkLength || std::any_of(text.begin(), text.end(), isUnprintable)) {
        return false;
    }
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // The length is checked again because encoding makes a link longer: 400 times "é" is 400
    // characters in the text but 2400 as "%C3%A9".
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http"))
        && !url.host().isEmpty() && url.toEncoded().size() <= MaxLinkLength;
}

QString ShortenerService::missingKeyText()
{
    return tr("No access token is configured for the shortening service. Choose a service in Settings.");
}

QString ShortenerService::transportErrorText(const HttpsClient::Result& result)
{
    using Failure = HttpsClient::Failure;
    const QString& server = result.server;
    const QString& reason = result.detail;
    // Without a default branch the compiler can warn when a new `Failure` value has no text here.
    switch (result.failure) {
    // No failure has no text; the result is the empty string at the end.
    case Failure::None:
        break;
    case Failure::InvalidRequest:
        return tr("The request to the shortening service at %1 was not sent: it is not valid.").arg(server);
    case Failure::NotHttps:
        return tr("The shortening service at %1 was not contacted: its address does not use HTTPS.").arg(server);
    case Failure::HostNotFound:
        return tr("The server %1 of the shortening service was not found.").arg(server);
    case Failure::ConnectionRefused:
        return tr("The shortening service at %1 refused the connection.").arg(server);
    case Failure::UntrustedCertificate:
        return tr("The shortening service at %1 presented a certificate that is not trusted.").arg(server);
    case Failure::CertificateNameMismatch:
        return tr("The shortening service at %1 presented a certificate for another name.").arg(server);
    case Failure::CertificateExpired:
        return tr("The shortening service at %1 presented an expired certificate.").arg(server);
    case Failure::SecureConnectionFailed:
        // Both values go in with one call, so a "%2" inside the server's name would not be taken
        // for the second placeholder.
        return tr("The secure connection to the shortening service at %1 failed: %2.").arg(server, reason);
    case Failure::TimedOut:
        return tr("The shortening service did not answer in time.");
    case Failure::ClosedWithoutReply:
        return tr("The shortening service at %1 closed the connection without a complete reply.").arg(server);
    case Failure::ReplyTooLarge:
        return tr("The shortening service sent a reply that is too large.");
    case Failure::MalformedReply:
        return tr("The shortening service at %1 sent a malformed reply.").arg(server);
    case Failure::NotHttp:
        return tr("The shortening service at %1 sent a reply that is not HTTP.").arg(server);
    case Failure::CompressedReply:
        return tr("The shortening service at %1 sent a compressed reply that was not asked for.").arg(server);
    case Failure::NoHttpsOnPort:
        return tr("The shortening service at %1 does not speak HTTPS on this port.").arg(server);
    case Failure::ProxyFailed:
        return tr("The connection to %1 through the proxy failed: %2.").arg(server, reason);
    case Failure::ProxyAuthenticationRequired:
        return tr("The proxy asks for a user name and password; set them in the proxy's address.");
    case Failure::ProxyCredentialsRefused:
        return tr("The proxy %1 refused the user name and password set in its address.").arg(result.proxy);
    case Failure::ProxyTimedOut:
        return tr("The proxy %1 did not answer in time.").arg(result.proxy);
    case Failure::NetworkError:
        return tr("The connection to the shortening service at %1 failed: %2.").arg(server, reason);
    }
    return QString();
}

QString ShortenerService::missingServerText()
{
    return tr("No server address is configured for the shortening service. Choose a service in Settings.");
}

QString ShortenerService::keyLineBreakText()
{
    return tr("The access key contains a line break. Enter it again in Settings.");
}

QString ShortenerService::notALinkText()
{
    return tr("The shortening service answered with something that is not a link.");
}

QString ShortenerService::refusedKeyText()
{
    return tr("The shortening service refused the access key. Check it in Settings.");
}

QString ShortenerService::rateLimitText(const QString& when)
{
    // `when` follows "try again" in the sentence, so a caller passes a phrase such as "in a
    // minute".
    return tr("The shortening service's rate limit is reached; try again %1.").arg(when.isEmpty() ? tr("later") : when);
}

QString ShortenerService::monthlyLimitText()
{
    return tr("The shortening service's monthly limit is reached.");
}

QString ShortenerService::refusedLinkText()
{
    return tr("The shortening service did not shorten the link.");
}

QString ShortenerService::unknownResponseText()
{
    return tr("Unknown shortener service response.");
}

// Returns the empty response that stands for a failure, so that a reader can report and return in
// one statement. `text` is ours; `detail` comes from the server and is cleaned first.
ShortenerResponse ShortenerService::fail(const QString& text, const QString& detail, ShorteningError::Remedy remedy)
{
    // Masked before the markup is taken out (which could join a key split by a tag) and again
    // after, then cut, so no part of the secret survives at the cut; the mask itself looks like
    // markup and is held in a private-use character meanwhile.
    const QChar held(0xe000);
    QString plain = plainText(redacted(detail).replace(Mask, held));
    // The second masking catches a key that the cleaning put together: "ab<cd" does not match the
    // key "abcd" until the lone "<" is removed.
    plain = cutDetail(redacted(plain).replace(Mask, held));
    // During the cut each mask counted as one character and could not be split; putting it back
    // may take the text beyond 200.
    plain.replace(held, Mask);
    setErrorString(plain.isEmpty() ? text : text + tr(" The service said: ") + plain);
    // Has to follow `setErrorString`, which resets the remedy to `None`.
    m_error.remedy = remedy;
    return ShortenerResponse();
}

// The common reading of a failed status. A caller that knows a more exact cause from the body has
// to test it first, as this looks at the number alone.
ShortenerResponse ShortenerService::failStatus(int httpStatus, const QString& detail, const QString& serverHost)
{
    if (httpStatus == 401 || httpStatus == 403) {
        return fail(refusedKeyText(), detail, ShorteningError::Remedy::CheckKey);
    }
    if (httpStatus == 429) {
        return fail(rateLimitText(), detail);
    }
    // Without a host there is nothing to name, and a 404 gets the general text below.
    if (httpStatus == 404 && !serverHost.isEmpty()) {
        return fail(tr("No shortening API was found at %1.").arg(serverHost), detail);
    }
    return fail(tr("The shortening service failed (HTTP %1).").arg(httpStatus), detail);
}

ShortenerResponse ShortenerService::linkResponse(const QString& shortLink, const QString& longUrl)
{
    if (!isAcceptableLink(shortLink)) {
        qWarning() << "Short link not acceptable:" << redacted(shortLink).left(MaxDetailLength);
        setErrorString(notALinkText());
        return ShortenerResponse();
    }
    ShortenerResponse response;
    // The short link has just passed the strict check, so it parses the same way here. The long
    // one is read tolerantly and may be empty or invalid without turning the response into a
    // failure.
    response.shortUrl = QUrl(shortLink, QUrl::StrictMode);
    response.longUrl = QUrl(longUrl, QUrl::TolerantMode);
    return response;
}

// Joins a base address and an API path. An invalid result means that the setup error has been set.
QUrl ShortenerService::endpoint(const QString& server, const QString& path)
{
    if (server.isEmpty()) {
        setSetupError(missingServerText(), ShorteningError::Remedy::ChooseService);
        return QUrl();
    }
    const QString reason = checkServerUrl(server);
    if (!reason.isEmpty()) {
        setSetupError(tr("The shortening service's address cannot be used. ") + reason, ShorteningError::Remedy::None);
        return QUrl();
    }
    QUrl url(server, QUrl::StrictMode);
    QString prefix = url.path(QUrl::FullyEncoded);
    // With the prefix "/s/" and the path "/api" this gives "/s/api", not "/s//api"; a bare "/"
    // becomes empty.
    while (prefix.endsWith(QLatin1Char('/'))) {
        prefix.chop(1);
    }
    // The prefix is still encoded, so the path is set in a mode that keeps existing escapes;
    // decoded mode would turn "%20" into "%2520".
    url.setPath(prefix + path, QUrl::TolerantMode);
    return url;
}

QUrl ShortenerService::keyedEndpoint(const QString& server, const QString& path)
{
    const QUrl url = endpoint(server, path);
    // The key is checked after a valid address alone, so its error cannot replace the one about
    // the address.
    return url.isValid() && hasUsableKey() ? url : QUrl();
}

// Not a plain query: a false result leaves the reason in the error as well.
bool ShortenerService::hasUsableKey()
{
    if (m_secret.isEmpty()) {
        setSetupError(missingKeyText(), ShorteningError::Remedy::ChooseService);
        return false;
    }
    // Pasted with the end of its line: the header that carries it would break the request.
    if (m_secret.contains(QLatin1Char('\n')) || m_secret.contains(QLatin1Char('\r'))) {
        setSetupError(keyLineBreakText(), ShorteningError::Remedy::None);
        return false;
    }
    return true;
}

ShortenerRequest ShortenerService::post(const QUrl& url,
                                        const QByteArray& contentType,
                                        QByteArray body,
                                        const QByteArray& keyHeader) const
{
    ShortenerRequest request;
    request.usePost = true;
    request.request = QNetworkRequest(url);
    // With an empty `keyHeader` no header carries the key, and the caller has to place it
    // elsewhere if it is needed.
    if (!keyHeader.isEmpty()) {
        request.request.setRawHeader(keyHeader, m_secret.toUtf8());
    }
    request.request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    request.body = std::move(body);
    return request;
}

// Replaces the whole error, the remedy included, and masks the key in whatever text it is given.
void ShortenerService::setErrorString(QString text)
{
    m_error = {ShorteningError::Kind::Service, redacted(std::move(text)), ShorteningError::Remedy::None};
}

// For problems found before anything is sent; the different kind sets them apart from a service's
// own failures.
void ShortenerService::setSetupError(QString text, ShorteningError::Remedy remedy)
{
    m_error = {ShorteningError::Kind::Setup, redacted(std::move(text)), remedy};
}

QString ShortenerService::queryValue(QString value)
{
    // The percent sign has to go first: the other way round, "+" would become "%2B" and then
    // "%252B".
    value.replace(QLatin1Char('%'), QStringLiteral("%25"));
    // A bare "+" in a query is commonly decoded as a space.
    value.replace(QLatin1Char('+'), QStringLiteral("%2B"));
    return value;
}

QUrl ShortenerService::serviceUrl(const QString& host, const QString& path)
{
    QString name = host;
    // For `QUrl` -1 means that no port is set, so the default one of HTTPS applies.
    int port = -1;
    // "host:port" and "[v6]:port"; a bare IPv6 address has more than one colon and no port.
    const int colon = host.lastIndexOf(QLatin1Char(':'));
    // "[::1]:8443" splits at its last colon, which follows a bracket; "::1" has two colons and no
    // bracket, and stays whole.
    if (colon > 0 && (host.count(QLatin1Char(':')) == 1 || host.at(colon - 1) == QLatin1Char(']'))) {
        bool ok = false;
        const int value = host.mid(colon + 1).toInt(&ok);
        // Text that is no number from 1 to 65535 is not split off and stays part of the name.
        if (ok && value > 0 && value < 65536) {
            name = host.left(colon);
            port = value;
        }
    }
    // `setHost` takes an IPv6 address without brackets and adds them itself when the URL is
    // printed.
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']'))) {
        name = name.mid(1, name.size() - 2);
    }

    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(name, QUrl::DecodedMode);
    url.setPort(port);
    url.setPath(path, QUrl::DecodedMode);
    return url;
}

QString ShortenerService::hostOf(const QString& server)
{
    // Without a scheme, "name:8443" would be read as scheme "name". The port is dropped from the
    // result, which is empty if the address does not parse.
    const QUrl url = server.contains(QStringLiteral("://")) ? QUrl(server) : QUrl(QStringLiteral("https://") + server);
    return url.host().toLower();
}

// Either returns an object with at least one member or sets the error and returns nothing.
std::optional<QJsonObject> ShortenerService::replyObject(const QByteArray& body)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (document.isNull()) {
        qWarning() << "Failed to parse JSON response." << parseError.errorString();
        setErrorString(QCoreApplication::translate("QApplication", "Unknown shortener service response format."));
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    // A root that is an array gives an empty object too, so "[]" and "{}" both end here.
    if (root.isEmpty()) {
        qWarning() << "No JSON root object found.";
        setErrorString(unknownResponseText());
        return std::nullopt;
    }
    return root;
}
