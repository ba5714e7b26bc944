// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
// corvala-shortener-standin: the local stand-in for the shortening services (Bitly v3 and v4,
// Shlink, YOURLS, Kutt, is.gd at once; see ShortenerStandIn.h), for end-to-end tests and for trying
// Corvala out: CORVALA_SERVICE=shlink CORVALA_SERVICE_URL=https://127.0.0.1:PORT.
//   --cert FILE --key FILE   PEM certificate and key (or --make-cert DIR: writes DIR/cert.pem, DIR/key.pem)
//   --port N                 port on 127.0.0.1 (default: any free port)
//   --script FILE            scripted replies, a JSON array (see ShortenerStandIn::parseScript)
//   --fallback JSON          one reply used after the script instead of the service's own answers
//   --token TOKEN            the only access token or key accepted, by every service that takes one
//   --record FILE            appends each request as one JSON line
//   --keep-alive             keeps connections open after a reply, as the real service does
//   --keep-alive-timeout S   with --keep-alive: announces "Keep-Alive: timeout=S" and closes a
//                            connection idle that long
// Prints the port on standard output when it listens; runs until it is terminated.
#include "ShortenerStandIn.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption certOption(
        QStringLiteral("cert"), QStringLiteral("PEM certificate."), QStringLiteral("file"));
    const QCommandLineOption keyOption(
        QStringLiteral("key"), QStringLiteral("PEM private key."), QStringLiteral("file"));
    const QCommandLineOption makeCertOption(QStringLiteral("make-cert"),
                                            QStringLiteral("Make cert.pem and key.pem in this folder."),
                                            QStringLiteral("dir"));
    const QCommandLineOption portOption(
        QStringLiteral("port"), QStringLiteral("Port."), QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption scriptOption(
        QStringLiteral("script"), QStringLiteral("Scripted replies."), QStringLiteral("file"));
    const QCommandLineOption fallbackOption(
        QStringLiteral("fallback"), QStringLiteral("Reply after the script."), QStringLiteral("json"));
    const QCommandLineOption tokenOption(
        QStringLiteral("token"), QStringLiteral("Accepted token."), QStringLiteral("token"));
    const QCommandLineOption keepAliveOption(QStringLiteral("keep-alive"),
                                             QStringLiteral("Keep connections open after a reply."));
    const QCommandLineOption keepAliveTimeoutOption(QStringLiteral("keep-alive-timeout"),
                                                    QStringLiteral("Idle seconds announced and allowed."),
                                                    QStringLiteral("S"));
    const QCommandLineOption recordOption(
        QStringLiteral("record"), QStringLiteral("Request log."), QStringLiteral("file"));
    parser.addOptions({certOption,
                       keyOption,
                       makeCertOption,
                       portOption,
                       scriptOption,
                       fallbackOption,
                       tokenOption,
                       recordOption,
                       keepAliveOption,
                       keepAliveTimeoutOption});
    parser.process(app);

    QString certPath = parser.value(certOption);
    QString keyPath = parser.value(keyOption);
    if (parser.isSet(makeCertOption)) {
        const QDir dir(parser.value(makeCertOption));
        certPath = dir.filePath(QStringLiteral("cert.pem"));
        keyPath = dir.filePath(QStringLiteral("key.pem"));
        if (!dir.mkpath(QStringLiteral(".")) || !ShortenerStandIn::createCertificate(certPath, keyPath)) {
            std::fprintf(stderr, "Could not make a certificate in %s\n", qPrintable(dir.path()));
            return 1;
        }
    }

    ShortenerStandIn standIn;
    if (parser.isSet(scriptOption)) {
        QFile file(parser.value(scriptOption));
        const auto script
            = file.open(QIODevice::ReadOnly) ? ShortenerStandIn::parseScript(file.readAll()) : std::nullopt;
        if (!script) {
            std::fprintf(stderr, "Could not read the script %s\n", qPrintable(file.fileName()));
            return 1;
        }
        for (const ShortenerStandIn::Reply& reply : *script) {
            standIn.enqueue(reply);
        }
    }
    if (parser.isSet(fallbackOption)) {
        const auto fallback = ShortenerStandIn::parseScript('[' + parser.value(fallbackOption).toUtf8() + ']');
        if (!fallback || fallback->size() != 1) {
            std::fprintf(stderr, "Could not read the fallback reply\n");
            return 1;
        }
        standIn.setFallback(fallback->constFirst());
    }
    standIn.setExpectedToken(parser.value(tokenOption).toUtf8());
    standIn.setKeepAlive(parser.isSet(keepAliveOption));
    standIn.setKeepAliveTimeout(parser.value(keepAliveTimeoutOption).toInt());

    if (parser.isSet(recordOption)) {
        auto* record = new QFile(parser.value(recordOption), &standIn);
        if (!record->open(QIODevice::WriteOnly | QIODevice::Append)) {
            std::fprintf(stderr, "Could not open the record %s\n", qPrintable(record->fileName()));
            return 1;
        }
        QObject::connect(
            &standIn, &ShortenerStandIn::requestReceived, record, [record](const ShortenerStandIn::Request& request) {
                record->write(ShortenerStandIn::toJson(request) + '\n');
                record->flush();
            });
    }

    if (!standIn.listen(certPath, keyPath, static_cast<quint16>(parser.value(portOption).toUInt()))) {
        std::fprintf(stderr, "Could not listen: %s\n", qPrintable(standIn.errorString()));
        return 1;
    }
    std::printf("%u\n", standIn.serverPort());
    std::fflush(stdout);
    return app.exec();
}
