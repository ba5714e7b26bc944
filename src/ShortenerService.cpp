/*
 * Turns a service's HTTP reply into a short link or an error text, masks the secret in texts, and
 * builds HTTPS addresses. handleReply() goes through the virtual readReply(), which gives the body
 * of a 2xx reply to handleResponse() and otherwise stores the status, with errorDetail() when
 * there is one, for errorString(). Masking is a separate step: redacted() works on the text passed
 * to it, while setErrorString() stores its text as given.
 */
#include "ShortenerService.h"

namespace {
const QString Mask = QStringLiteral("<redacted>");
} // namespace

ShortenerService::ShortenerService(QString secret)
    : m_secret(std::move(secret))
{ }

QString ShortenerService::errorDetail(const QByteArray& body) const
{
    Q_UNUSED(body)
    return QString();
}

ShortenerResponse ShortenerService::handleReply(int httpStatus, const QByteArray& body)
{
    return readReply(httpStatus, body);
}

ShortenerResponse ShortenerService::readReply(int httpStatus, const QByteArray& body)
{
    if (httpStatus >= 200 && httpStatus < 300) {
        return handleResponse(body);
    }
    QString text = QStringLiteral("HTTP %1").arg(httpStatus);
    const QString detail = errorDetail(body);
    if (!detail.isEmpty()) {
        text += QStringLiteral(": ") + detail;
    }
    setErrorString(text);
    return ShortenerResponse();
}

QString ShortenerService::errorString() const
{
    return m_errorString;
}

QString ShortenerService::redacted(QString text) const
{
    // Replacing an empty text would insert the mask between all characters.
    if (!m_secret.isEmpty()) {
        text.replace(m_secret, Mask);
        // A URL in an error text may carry the token percent-encoded.
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(m_secret));
        // A secret "a/b" is also searched for as "a%2Fb"; one that encoding leaves unchanged was
        // masked above.
        if (encoded != m_secret) {
            text.replace(encoded, Mask);
        }
    }
    return text;
}

void ShortenerService::setErrorString(QString text)
{
    m_errorString = std::move(text);
}

QUrl ShortenerService::serviceUrl(const QString& host, const QString& path)
{
    QString name = host;
    int port = -1;
    // "host:port" and "[v6]:port"; a bare IPv6 address has more than one colon and no port.
    const int colon = host.lastIndexOf(QLatin1Char(':'));
    // In "[::1]:8080" the last colon follows "]", so 8080 is the port; "::1" stays whole.
    // Requiring colon > 0 also keeps at(colon - 1) in range.
    if (colon > 0 && (host.count(QLatin1Char(':')) == 1 || host.at(colon - 1) == QLatin1Char(']'))) {
        bool ok = false;
        const int value = host.mid(colon + 1).toInt(&ok);
        if (ok && value > 0 && value < 65536) {
            name = host.left(colon);
            port = value;
        }
    }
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
