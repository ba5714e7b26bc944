// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: no reply of any shortening service puts a piece of the access key into the log
// or into an error text. Input: the HTTP status on the first line, then the body, in which the
// bytes 0x01 to 0x08 stand for the key in each form a server may echo it in (raw, percent-,
// form- or JSON-escaped, base64 and base64url with and without padding).
#include "ServiceCatalogue.h"
#include "ShortenerService.h"

#include <QByteArray>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Characters that change in every encoding, so each form differs from the others.
const QString Key = QStringLiteral("Zq9/Xw+7Vj=Kp&Ru8 Ts4?Lm");
constexpr int Piece = 6;

QStringList& logged()
{
    static QStringList lines;
    return lines;
}

void capture(QtMsgType, const QMessageLogContext&, const QString& message)
{
    logged().append(message);
}

const QList<QByteArray>& keyForms()
{
    static const QList<QByteArray> forms = [] {
        const QByteArray raw = Key.toUtf8();
        QByteArray form = QUrl::toPercentEncoding(Key, " ");
        form.replace(' ', '+');
        return QList<QByteArray>{raw,
                                 QUrl::toPercentEncoding(Key),
                                 form,
                                 QByteArray(raw).replace("/", "\\/"),
                                 raw.toBase64(),
                                 raw.toBase64(QByteArray::OmitTrailingEquals),
                                 raw.toBase64(QByteArray::Base64UrlEncoding),
                                 raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)};
    }();
    return forms;
}

// Every piece of the key, in each of its forms.
const QStringList& pieces()
{
    static const QStringList all = [] {
        QStringList list;
        for (const QByteArray& form : keyForms()) {
            const QString text = QString::fromLatin1(form);
            for (int i = 0; i + Piece <= text.size(); ++i) {
                list << text.mid(i, Piece);
            }
        }
        list.removeDuplicates();
        return list;
    }();
    return all;
}

bool holdsPiece(const QString& text)
{
    for (const QString& piece : pieces()) {
        if (text.contains(piece, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

void leak(const QString& kind, const QString& text)
{
    std::fprintf(stderr, "Key piece leaked by %s: %s\n", qPrintable(kind), qPrintable(text));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(capture);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    // A piece the input spells out itself is the server's own text, not an echo of the key.
    if (holdsPiece(QString::fromUtf8(bytes))) {
        return 0;
    }
    const int split = bytes.indexOf('\n');
    bool statusRead = false;
    const int status = split < 0 ? 200 : bytes.left(split).trimmed().toInt(&statusRead);
    QByteArray body;
    for (const char c : split < 0 ? bytes : bytes.mid(split + 1)) {
        if (c >= 1 && c <= 8) {
            body += keyForms().at(c - 1);
        } else {
            body += c;
        }
    }

    for (const QString& kind : ServiceCatalogue::kinds()) {
        if (!ServiceCatalogue::needsKey(kind)) {
            continue;
        }
        const ServiceChoice choice{kind, QStringLiteral("https://127.0.0.1:1"), QString(), Key};
        std::unique_ptr<ShortenerService> service = ServiceCatalogue::create(choice);
        logged().clear();
        const ShortenerResponse reply = service->handleReply(statusRead ? status : 200, body);
        for (const QString& line : logged()) {
            if (holdsPiece(line)) {
                leak(kind, line);
            }
        }
        if (holdsPiece(service->errorString())) {
            leak(kind, service->errorString());
        }
        // What reaches the clipboard is the service's link, which may well hold anything.
        Q_UNUSED(reply)
    }
    return 0;
}
