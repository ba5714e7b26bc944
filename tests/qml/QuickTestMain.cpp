// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the tst_*.qml files with the engine set up as the application sets it up: the theme's font,
// the desktop values, the singleton Settings, here on the test's temporary store, and the Service
// screen's set-up object with the network left out.

#include "AppContext.h"
#include "FileActions.h"
#include "HistoryModel.h"
#include "HistoryStore.h"
#include "QmlTestSupport.h"
#include "QrImageProvider.h"
#include "Settings.h"
#include "TestServiceSetup.h"
#include "TestSupport.h"

#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItemGrabResult>
#include <QtQuickTest>

// The history of the tests: a store in a folder of its own, and a hand to fill it.
class HistoryFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* model READ model CONSTANT)

public:
    explicit HistoryFixture(QObject* parent)
        : QObject(parent)
        , m_store(m_dir.filePath(QStringLiteral("history.sqlite")), this)
        , m_model(&m_store, this)
    { }

    QObject* model() { return &m_model; }

    Q_INVOKABLE void add(const QString& longUrl, const QString& shortUrl, int secondsAgo)
    {
        m_store.add(
            {0, QDateTime::currentDateTimeUtc().addSecs(-secondsAgo), longUrl, shortUrl, "bitly", "bit.ly", QString()});
    }
    // `count` rows https://example.com/page/N shortened to https://bit.ly/N, the last one newest.
    Q_INVOKABLE void fill(int count)
    {
        // One reload of the model at the end, not one per row.
        m_store.blockSignals(true);
        for (int i = 0; i < count; ++i) {
            add(QStringLiteral("https://example.com/page/%1").arg(i), QStringLiteral("https://bit.ly/%1").arg(i), 0);
        }
        m_store.blockSignals(false);
        m_model.reload();
    }
    Q_INVOKABLE void clear() { m_store.clear(); }
    Q_INVOKABLE int count() { return m_store.count(); }
    Q_INVOKABLE QString clipboardText() const { return QGuiApplication::clipboard()->text(); }
    Q_INVOKABLE bool clipboardHasImage() const { return !QGuiApplication::clipboard()->image().isNull(); }
    Q_INVOKABLE bool codeIsSharp(const QString& text, int side) const
    {
        // Every pixel pure black or white: no module was smoothed.
        const QImage image = QrImageProvider::render(text.toUtf8(), side).convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y) & 0xffffff;
                if (pixel != 0 && pixel != 0xffffff) {
                    return false;
                }
            }
        }
        return !image.isNull() && image.width() <= side && image.width() > side * 3 / 4;
    }

private:
    QTemporaryDir m_dir;
    HistoryStore m_store;
    HistoryModel m_model;
};

// The pixels of an Item.grabToImage() result, kept past the callback that receives it.
// TestCase.grabImage() grabs the whole window, which the software renderer on the offscreen
// platform hands back empty.
class GrabbedImage : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int width READ width CONSTANT)
    Q_PROPERTY(int height READ height CONSTANT)

public:
    explicit GrabbedImage(const QImage& image)
        : m_image(image)
    { }

    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    // Unpremultiplied; invalid outside the image.
    Q_INVOKABLE QColor pixel(int x, int y) const { return m_image.valid(x, y) ? m_image.pixelColor(x, y) : QColor(); }

private:
    QImage m_image;
};

class GrabPixels : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Call it in the grab's callback: the result is gone after it.
    Q_INVOKABLE QObject* keep(QObject* grabResult) const
    {
        const auto* grab = qobject_cast<QQuickItemGrabResult*>(grabResult);
        auto* kept = new GrabbedImage(grab ? grab->image() : QImage());
        QQmlEngine::setObjectOwnership(kept, QQmlEngine::JavaScriptOwnership);
        return kept;
    }
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        setApplicationIdentity();
        registerTestSettingsSingleton();
        qmlRegisterType<TestServiceSetup>("net.corvala.test", 1, 0, "TestServiceSetup");
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        AppContext::setContextProperties(engine->rootContext());
        auto* history = new HistoryFixture(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("historyFixture"), history);
        engine->rootContext()->setContextProperty(QStringLiteral("historyModel"), history->model());
        engine->addImageProvider(QStringLiteral("qr"), new QrImageProvider);
        engine->rootContext()->setContextProperty(QStringLiteral("grabPixels"), new GrabPixels(engine));
        // What the application publishes beside the sizes; a test may hand a screen its own.
        engine->rootContext()->setContextProperty(QStringLiteral("serviceSetup"), new TestServiceSetup(engine));
        // File dialogs are cancelled: what the tests look at needs none.
        auto* settings = new Settings(engine);
        engine->rootContext()->setContextProperty(
            QStringLiteral("fileActions"),
            new FileActions(
                settings,
                nullptr,
                [](FileActions::Dialog, const QString&, const QString&, const QString&) { return QString(); },
                engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(corvala_qml, Setup)

#include "QuickTestMain.moc"
