// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The windows on a real X server, where window flags decide about grabs and focus: showing the
// notification must leave the pointer and the keyboard with the user's application, and a row menu
// must not take the activation from the main window, which hides when the user clicks elsewhere.

#include "AppContext.h"
#include "ClipboardOwnerWatch.h"
#include "ClipboardReader.h"
#include "FullScreenFocus.h"
#include "QmlTestSupport.h"
#include "Settings.h"
#include "TestSupport.h"
#include "WindowPlacement.h"
#include "X11ClipboardOwner.h"
#include "qml/TestServiceSetup.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <QWindow>
#include <QX11Info>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

class TestWindowsX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void showingGrabsNothing_data();
    void showingGrabsNothing();
    void deactivationWithMenuOpenHidesBoth();
    void hidingWithMenuOpenHidesBoth();
    void escapeClosesTheMenuThenTheWindow();
    void showFromTrayRaises();
    void clicksOnlyOnTheCard();
    void showingAgainSendsNoShape();
    void cardShownUnderThePointerHolds();
    void opensInTheCornerWithoutIconGeometry();
    void cardNeverCoversTheWindow();
    void followsTheCompositingManager();
    void framesWithoutStrayPixels_data();
    void framesWithoutStrayPixels();
    void clipboardOwnerWatchSeesEveryNewOwner();
    void fullScreenFocus_data();
    void fullScreenFocus();
    void clipboardReaderAsksTheOwner_data();
    void clipboardReaderAsksTheOwner();
    void clipboardReaderLeavesOwnDataToQt();
    void clipboardReaderRefusesWhatIsNotText_data();
    void clipboardReaderRefusesWhatIsNotText();
    void clipboardReaderDoesNotWaitForASilentOwner();
    void clipboardReaderLeavesABusyOwnerItsWindow();

private:
    // Clicks the first row's menu handle; the menu once it shows, or null.
    QWindow* openRowMenu();
    // Opens the main window as a click on a tray icon at the top left (or at `icon`) does.
    void showFromTray(const QRect& icon = QRect(0, 0, 24, 24));
    // The same, and waits until the window is active; false when it does not become so.
    bool showActive();
    // A shadowed window, hidden, around a 100 x 80 card item named "card"; null, with the reason in
    // the log, when it does not load.
    std::unique_ptr<QQuickWindow> shadowedCard(int verticalOffset);

    QQuickWindow* m_root = nullptr;
    QQuickWindow* m_popup = nullptr;
    QQmlApplicationEngine* m_engine = nullptr;
    WindowPlacement* m_placement = nullptr;
    // Holds the desktop's background picture, which goes with the connection.
    xcb_connection_t* m_desktop = nullptr;
};

namespace {
// Another client's grab fails with AlreadyGrabbed while this process holds one.
struct GrabResult
{
    bool pointerFree = false;
    bool keyboardFree = false;
};

GrabResult tryGrabFromAnotherClient()
{
    GrabResult result;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return result;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    auto* pointer = xcb_grab_pointer_reply(connection,
                                           xcb_grab_pointer(connection,
                                                            0,
                                                            root,
                                                            XCB_EVENT_MASK_BUTTON_PRESS,
                                                            XCB_GRAB_MODE_ASYNC,
                                                            XCB_GRAB_MODE_ASYNC,
                                                            XCB_NONE,
                                                            XCB_NONE,
                                                            XCB_CURRENT_TIME),
                                           nullptr);
    result.pointerFree = pointer && pointer->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(pointer);
    auto* keyboard = xcb_grab_keyboard_reply(
        connection,
        xcb_grab_keyboard(connection, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr);
    result.keyboardFree = keyboard && keyboard->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(keyboard);
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
    xcb_disconnect(connection);
    return result;
}

// Position among the root window's children, bottom to top; -1 when not found.
int stackingIndex(WId window)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    auto* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    int index = -1;
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            if (children[i] == window) {
                index = i;
            }
        }
    }
    std::free(tree);
    xcb_disconnect(connection);
    return index;
}

// The rectangles of a window's input shape, as the X server keeps them.
QVector<QRect> inputShape(WId window)
{
    QVector<QRect> rects;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    auto* reply = xcb_shape_get_rectangles_reply(
        connection,
        xcb_shape_get_rectangles(connection, static_cast<xcb_window_t>(window), XCB_SHAPE_SK_INPUT),
        nullptr);
    if (reply) {
        const xcb_rectangle_t* r = xcb_shape_get_rectangles_rectangles(reply);
        for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply); ++i) {
            rects.append(QRect(r[i].x, r[i].y, r[i].width, r[i].height));
        }
    }
    std::free(reply);
    xcb_disconnect(connection);
    return rects;
}

// The root window's pixels in `rect` as the screen shows them, composited or not.
QImage screenPixels(const QRect& rect)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    auto* reply = xcb_get_image_reply(connection,
                                      xcb_get_image(connection,
                                                    XCB_IMAGE_FORMAT_Z_PIXMAP,
                                                    screen->root,
                                                    static_cast<int16_t>(rect.x()),
                                                    static_cast<int16_t>(rect.y()),
                                                    static_cast<uint16_t>(rect.width()),
                                                    static_cast<uint16_t>(rect.height()),
                                                    ~0u),
                                      nullptr);
    QImage image;
    // The screen of xvfb-run is 24 bits deep, kept in 32 bits a pixel.
    if (reply && reply->depth == 24
        && xcb_get_image_data_length(reply) == static_cast<int>(rect.width() * rect.height() * 4)) {
        image = QImage(xcb_get_image_data(reply), rect.width(), rect.height(), QImage::Format_RGB32).copy();
    }
    std::free(reply);
    xcb_disconnect(connection);
    return image;
}

QRgb screenPixel(const QPoint& point)
{
    const QImage image = screenPixels(QRect(point, QSize(1, 1)));
    return image.isNull() ? QRgb(0) : image.pixel(0, 0);
}

int brightness(QRgb pixel)
{
    return qRed(pixel) + qGreen(pixel) + qBlue(pixel);
}

// The desktop's colour: neither the white of the specks nor the black of an empty screen.
constexpr QRgb desktopColour = 0xff3a6b35;

// Paints the root window in desktopColour, and names a picture of it in _XROOTPMAP_ID, from which
// compositing managers take the desktop's background.
void paintDesktop(xcb_connection_t* connection)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_pixmap_t picture = xcb_generate_id(connection);
    xcb_create_pixmap(connection, screen->root_depth, picture, screen->root, 1, 1);
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    const uint32_t colour = desktopColour & 0xffffff;
    xcb_create_gc(connection, gc, picture, XCB_GC_FOREGROUND, &colour);
    const xcb_rectangle_t all{0, 0, 1, 1};
    xcb_poly_fill_rectangle(connection, picture, gc, 1, &all);
    xcb_free_gc(connection, gc);
    auto* atom = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, 13, "_XROOTPMAP_ID"), nullptr);
    if (atom) {
        xcb_change_property(
            connection, XCB_PROP_MODE_REPLACE, screen->root, atom->atom, XCB_ATOM_PIXMAP, 32, 1, &picture);
    }
    std::free(atom);
    xcb_change_window_attributes(connection, screen->root, XCB_CW_BACK_PIXMAP, &picture);
    xcb_clear_area(connection, 0, screen->root, 0, 0, 0, 0);
    xcb_flush(connection);
}

// Whether the whole screen shows the desktop alone: no window, no frame left from before.
bool desktopOnly(const QRect& screen)
{
    const QImage image = screenPixels(screen);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0xffffff) != (desktopColour & 0xffffff)) {
                return false;
            }
        }
    }
    return !image.isNull();
}

// A 32-bit CARDINAL property of a window; empty when it has none.
QVector<quint32> cardinals(WId window, const QByteArray& name)
{
    QVector<quint32> values;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    auto* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData()), nullptr);
    if (atom) {
        auto* reply = xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, static_cast<xcb_window_t>(window), atom->atom, XCB_ATOM_CARDINAL, 0, 16),
            nullptr);
        if (reply && reply->format == 32) {
            const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply));
            for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i) {
                values.append(data[i]);
            }
        }
        std::free(reply);
    }
    std::free(atom);
    xcb_disconnect(connection);
    return values;
}

// A window manager as far as EWMH hints go: a check window and the hints it lists on the root
// window, _GTK_FRAME_EXTENTS among them, as Mutter and KWin list it. Gone with the object.
class HintingWindowManager
{
public:
    HintingWindowManager()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_root = screen->root;
        m_check = xcb_generate_id(m_connection);
        xcb_create_window(m_connection,
                          XCB_COPY_FROM_PARENT,
                          m_check,
                          m_root,
                          -1,
                          -1,
                          1,
                          1,
                          0,
                          XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT,
                          0,
                          nullptr);
        const xcb_atom_t supportingCheck = atom("_NET_SUPPORTING_WM_CHECK");
        const xcb_atom_t supported[] = {atom("_NET_SUPPORTING_WM_CHECK"), atom("_GTK_FRAME_EXTENTS")};
        xcb_change_property(
            m_connection, XCB_PROP_MODE_REPLACE, m_check, supportingCheck, XCB_ATOM_WINDOW, 32, 1, &m_check);
        xcb_change_property(
            m_connection, XCB_PROP_MODE_REPLACE, m_root, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 32, 2, supported);
        xcb_change_property(
            m_connection, XCB_PROP_MODE_REPLACE, m_root, supportingCheck, XCB_ATOM_WINDOW, 32, 1, &m_check);
        xcb_flush(m_connection);
    }

    ~HintingWindowManager()
    {
        xcb_delete_property(m_connection, m_root, atom("_NET_SUPPORTED"));
        xcb_delete_property(m_connection, m_root, atom("_NET_SUPPORTING_WM_CHECK"));
        xcb_destroy_window(m_connection, m_check);
        // A disconnect drops what is still buffered: the hints would stay on the root window.
        xcb_flush(m_connection);
        xcb_disconnect(m_connection);
    }

    HintingWindowManager(const HintingWindowManager&) = delete;
    HintingWindowManager& operator=(const HintingWindowManager&) = delete;

private:
    xcb_atom_t atom(const char* name)
    {
        auto* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_window_t m_check = XCB_WINDOW_NONE;
};

// A compositing manager of the test's own, ended with the object.
class Compositor
{
public:
    explicit Compositor(const QStringList& arguments) { m_process.start(QStringLiteral("xcompmgr"), arguments); }

    ~Compositor()
    {
        m_process.terminate();
        m_process.waitForFinished(20000);
    }

    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    bool started() { return m_process.waitForStarted(); }

private:
    QProcess m_process;
};

} // namespace

void TestWindowsX11::showFromTray(const QRect& icon)
{
    QMetaObject::invokeMethod(m_root, "showFromTray", Q_ARG(QVariant, QVariant(icon)));
}

bool TestWindowsX11::showActive()
{
    showFromTray();
    m_root->requestActivate();
    return QTest::qWaitForWindowActive(m_root);
}

QWindow* TestWindowsX11::openRowMenu()
{
    QQuickItem* handle = nullptr;
    if (!QTest::qWaitFor(
            [&] { return (handle = findVisualItem(m_root->contentItem(), QStringLiteral("itemMenuMouseArea"))); })) {
        return nullptr;
    }
    const QPointF centre = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2));
    QTest::mouseClick(m_root, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    QWindow* menu = handle->parentItem()->findChild<QWindow*>(QStringLiteral("popupMenu"));
    return menu && QTest::qWaitFor([menu] { return menu->isVisible(); }) ? menu : nullptr;
}

void TestWindowsX11::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        QSKIP("Needs an X server");
    }
    setApplicationIdentity();
    registerTestSettingsSingleton();
    // One row, so that a row menu can be opened.
    Settings().addPattern(QStringLiteral("example.com"));
    m_engine = new QQmlApplicationEngine(this);
    m_placement = AppContext::setContextProperties(m_engine->rootContext());
    // A child of the engine: it goes with the documents that bind to it.
    m_engine->rootContext()->setContextProperty(QStringLiteral("serviceSetup"), new TestServiceSetup(m_engine));
    m_engine->load(QUrl(QStringLiteral("qrc:/qml/main.qml")));
    QVERIFY(!m_engine->rootObjects().isEmpty());
    m_root = qobject_cast<QQuickWindow*>(m_engine->rootObjects().constFirst());
    QVERIFY(m_root);
    // The card is a document of its own, as the application loads it.
    m_engine->load(QUrl(QStringLiteral("qrc:/qml/NotificationPopup.qml")));
    QCOMPARE(m_engine->rootObjects().size(), 2);
    m_popup = qobject_cast<QQuickWindow*>(m_engine->rootObjects().constLast());
    QVERIFY(m_popup);
    m_desktop = xcb_connect(nullptr, nullptr);
    QVERIFY(!xcb_connection_has_error(m_desktop));
    paintDesktop(m_desktop);
}

void TestWindowsX11::cleanupTestCase()
{
    if (m_desktop) {
        xcb_disconnect(m_desktop);
    }
}

void TestWindowsX11::showingGrabsNothing_data()
{
    QTest::addColumn<bool>("mainWindowShown");
    QTest::newRow("main window hidden") << false;
    QTest::newRow("main window active") << true;
}

void TestWindowsX11::showingGrabsNothing()
{
    QFETCH(bool, mainWindowShown);
    if (mainWindowShown) {
        QVERIFY(showActive());
    }
    QWindow* focusBefore = QGuiApplication::focusWindow();

    QMetaObject::invokeMethod(
        m_popup, "open", Q_ARG(QVariant, QStringLiteral("Link shortened")), Q_ARG(QVariant, QStringLiteral("Update")));
    QVERIFY(QTest::qWaitForWindowExposed(m_popup));

    const GrabResult grab = tryGrabFromAnotherClient();
    QVERIFY2(grab.pointerFree, "showing the popup grabbed the pointer");
    QVERIFY2(grab.keyboardFree, "showing the popup grabbed the keyboard");
    QCOMPARE(QGuiApplication::focusWindow(), focusBefore);
    QCOMPARE(m_root->isVisible(), mainWindowShown);

    const WId window = m_popup->winId();
    QMetaObject::invokeMethod(m_popup, "close");
    QTRY_VERIFY(!m_popup->isVisible());
    // Hidden, not destroyed: the next card shows in the same X window instead of making one.
    QVERIFY(m_popup->handle());
    QCOMPARE(m_popup->winId(), window);
}

void TestWindowsX11::deactivationWithMenuOpenHidesBoth()
{
    QVERIFY(showActive());

    // The hidden window drops its screens, the row and its menu with them.
    const QPointer<QWindow> menu = openRowMenu();
    QVERIFY(menu);
    QCOMPARE(QGuiApplication::focusWindow(), m_root);

    QWindow other;
    other.resize(50, 50);
    other.show();
    other.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QTRY_VERIFY(!m_root->isVisible());
    QTRY_VERIFY(!menu || !menu->isVisible());
}

// A tray click closes the active window directly; the window keeps its activation until then.
void TestWindowsX11::hidingWithMenuOpenHidesBoth()
{
    QVERIFY(showActive());
    const QPointer<QWindow> menu = openRowMenu();
    QVERIFY(menu);

    m_root->close();
    QVERIFY(!m_root->isVisible());
    QTRY_VERIFY(!menu || !menu->isVisible());
}

// The menu never has the keyboard here: the main window takes Escape for it.
void TestWindowsX11::escapeClosesTheMenuThenTheWindow()
{
    QVERIFY(showActive());
    const QPointer<QWindow> menu = openRowMenu();
    QVERIFY(menu);
    QCOMPARE(QGuiApplication::focusWindow(), m_root);

    QTest::keyClick(m_root, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    QVERIFY(m_root->isVisible());
    QTest::keyClick(m_root, Qt::Key_Escape);
    QTRY_VERIFY(!m_root->isVisible());
}

void TestWindowsX11::showFromTrayRaises()
{
    showFromTray();
    QVERIFY(QTest::qWaitForWindowExposed(m_root));
    QWindow other;
    other.setGeometry(m_root->geometry());
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QTRY_VERIFY(stackingIndex(other.winId()) > stackingIndex(m_root->winId()));

    showFromTray();
    QTRY_VERIFY(stackingIndex(m_root->winId()) > stackingIndex(other.winId()));
}

std::unique_ptr<QQuickWindow> TestWindowsX11::shadowedCard(int verticalOffset)
{
    QQmlComponent component(m_engine);
    component.setData(R"(
        import QtQuick 2.12
        import "qrc:/qml"
        ShadowedWindow {
            shadowEnabled: true
            shadowBlurRadius: 30
            content: card
            Item { id: card; objectName: "card"; width: 100; height: 80 }
        })",
                      QUrl(QStringLiteral("qrc:/test/ShadowedCard.qml")));
    std::unique_ptr<QObject> object(component.create());
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    if (!window) {
        qWarning() << "The shadowed card did not load:" << component.errorString();
        return nullptr;
    }
    window->setProperty("shadowVerticalOffset", verticalOffset);
    object.release();
    return std::unique_ptr<QQuickWindow>(window);
}

// The shadow's margins let clicks through; the card takes them, also after its size changes.
void TestWindowsX11::clicksOnlyOnTheCard()
{
    const std::unique_ptr<QQuickWindow> made = shadowedCard(17);
    QVERIFY(made);
    QQuickWindow* window = made.get();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_COMPARE(window->size(), QSize(160, 140));
    QTRY_COMPARE(inputShape(window->winId()), QVector<QRect>{QRect(30, 13, 100, 80)});

    QQuickItem* card = findVisualItem(window->contentItem(), QStringLiteral("card"));
    QVERIFY(card);
    card->setSize(QSizeF(150, 60));
    QTRY_COMPARE(inputShape(window->winId()), QVector<QRect>{QRect(30, 13, 150, 60)});
}

// A hidden window keeps its input shape and frame extents: a card shown again at the same size
// sends neither, each of which made the server send events at every card.
void TestWindowsX11::showingAgainSendsNoShape()
{
    const std::unique_ptr<QQuickWindow> made = shadowedCard(0);
    QVERIFY(made);
    QQuickWindow* window = made.get();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_COMPARE(inputShape(window->winId()), QVector<QRect>{QRect(30, 30, 100, 80)});
    QTRY_COMPARE(cardinals(window->winId(), "_GTK_FRAME_EXTENTS"), (QVector<quint32>{30, 30, 30, 30}));
    window->hide();

    // A round trip of each connection: whatever the server sent the watcher for Qt's requests so
    // far is then in the watcher's queue.
    const auto settle = [](xcb_connection_t* connection) {
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    };
    xcb_connection_t* watcher = xcb_connect(nullptr, nullptr);
    QVERIFY(!xcb_connection_has_error(watcher));
    const auto id = static_cast<xcb_window_t>(window->winId());
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(watcher, id, XCB_CW_EVENT_MASK, &mask);
    xcb_shape_select_input(watcher, id, 1);
    settle(watcher);

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    settle(QX11Info::connection());
    settle(watcher);
    const QByteArray extentsName = QByteArrayLiteral("_GTK_FRAME_EXTENTS");
    auto* extents = xcb_intern_atom_reply(
        watcher,
        xcb_intern_atom(watcher, 1, static_cast<uint16_t>(extentsName.size()), extentsName.constData()),
        nullptr);
    QVERIFY(extents);
    const xcb_atom_t extentsAtom = extents->atom;
    std::free(extents);
    const uint8_t shapeNotify = xcb_get_extension_data(watcher, &xcb_shape_id)->first_event + XCB_SHAPE_NOTIFY;
    int extentsChanges = 0;
    int shapeChanges = 0;
    while (xcb_generic_event_t* event = xcb_poll_for_event(watcher)) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_PROPERTY_NOTIFY && reinterpret_cast<xcb_property_notify_event_t*>(event)->atom == extentsAtom) {
            ++extentsChanges;
        } else if (type == shapeNotify) {
            ++shapeChanges;
        }
        std::free(event);
    }
    xcb_disconnect(watcher);
    QCOMPARE(extentsChanges, 0);
    QCOMPARE(shapeChanges, 0);
    QCOMPARE(inputShape(window->winId()), QVector<QRect>{QRect(30, 30, 100, 80)});
    QCOMPARE(cardinals(window->winId(), "_GTK_FRAME_EXTENTS"), (QVector<quint32>{30, 30, 30, 30}));
}

// A card that shows under the resting pointer holds, as one the pointer moves onto does: the server
// tells the card that the pointer entered as it maps. One shown with the pointer elsewhere does
// not hold, whatever the last card under the pointer held.
void TestWindowsX11::cardShownUnderThePointerHolds()
{
    const auto open = [this] {
        return QMetaObject::invokeMethod(
                   m_popup, "open", Q_ARG(QVariant, QStringLiteral("Message")), Q_ARG(QVariant, QString()))
            && QTest::qWaitForWindowExposed(m_popup);
    };
    const auto close = [this] {
        QMetaObject::invokeMethod(m_popup, "close");
        return QTest::qWaitFor([this] { return !m_popup->isVisible(); });
    };
    const auto pointerAt = [](const QPoint& position) {
        QCursor::setPos(position);
        return QTest::qWaitFor([&] { return QCursor::pos() == position; });
    };
    QVERIFY(pointerAt(QPoint(2, 2)));
    QVERIFY(open());
    QVERIFY(!m_popup->property("hovered").toBool());
    const QRect card = m_popup->property("cardRect").toRect().translated(m_popup->position());
    QVERIFY(close());

    QVERIFY(pointerAt(card.center()));
    QVERIFY(open());
    QTRY_VERIFY(m_popup->property("hovered").toBool());
    QVERIFY(close());
    QVERIFY(!m_popup->property("hovered").toBool());

    QVERIFY(pointerAt(QPoint(2, 2)));
    QVERIFY(open());
    QVERIFY(!m_popup->property("hovered").toBool());
    QVERIFY(close());
}

// StatusNotifierItem hosts give no icon geometry. Where no click on the icon told where it is, the
// window opens in the corner by the panel (none here: the top right), wherever the pointer is: a
// card's button or a terminal's `--open` are not by the icon.
void TestWindowsX11::opensInTheCornerWithoutIconGeometry()
{
    m_root->close();
    QCursor::setPos(300, 200);
    QTRY_COMPARE(QCursor::pos(), QPoint(300, 200));
    showFromTray(QRect());
    QVERIFY(QTest::qWaitForWindowExposed(m_root));
    const QRect available = m_root->screen()->availableGeometry();
    QCOMPARE(m_root->position(), QPoint(available.right() + 1 - m_root->width(), available.top()));
    m_root->close();
}

// A card on screen gets out of the way of the window as it opens over it, and a card that comes
// while the window is open goes beside it.
void TestWindowsX11::cardNeverCoversTheWindow()
{
    const QRect available = m_root->screen()->availableGeometry();
    const QRect icon(available.right() - 30, 2, 24, 24);
    m_placement->setCardSurroundings([icon] { return icon; }, [this] { return m_root; });
    m_root->close();
    QMetaObject::invokeMethod(
        m_popup, "open", Q_ARG(QVariant, QStringLiteral("Link shortened")), Q_ARG(QVariant, QString()));
    QVERIFY(QTest::qWaitForWindowExposed(m_popup));
    showFromTray(icon);
    QVERIFY(QTest::qWaitForWindowExposed(m_root));
    QVERIFY(m_popup->isVisible());
    QTRY_VERIFY2(!m_popup->geometry().intersects(m_root->geometry()),
                 qPrintable(QStringLiteral("card %1,%2 window %3,%4")
                                .arg(m_popup->x())
                                .arg(m_popup->y())
                                .arg(m_root->x())
                                .arg(m_root->y())));

    QMetaObject::invokeMethod(m_popup, "close");
    QTRY_VERIFY(!m_popup->isVisible());
    QMetaObject::invokeMethod(
        m_popup, "open", Q_ARG(QVariant, QStringLiteral("Link shortened")), Q_ARG(QVariant, QString()));
    QVERIFY(QTest::qWaitForWindowExposed(m_popup));
    QVERIFY(!m_popup->geometry().intersects(m_root->geometry()));

    // The window moved over the card (dragged by its header): the card goes, or gets out of the way.
    QSignalSpy closed(m_popup, SIGNAL(closeClicked()));
    m_root->setPosition(m_popup->position());
    QTRY_VERIFY(!m_popup->isVisible() || !m_popup->geometry().intersects(m_root->geometry()));
    QCOMPARE(closed.size(), m_popup->isVisible() ? 0 : 1);

    m_root->close();
    QMetaObject::invokeMethod(m_popup, "close");
    m_placement->setCardSurroundings({}, {});
}

// Without a compositing manager a transparent pixel shows black: no shadow then, and the window
// paints its corners opaque. A compositor that starts or stops later changes both.
void TestWindowsX11::followsTheCompositingManager()
{
    // Shadows of the windows' own need a window manager that leaves their margins to them.
    const HintingWindowManager windowManager;
    auto shownOpaque = [this] {
        const QImage image = m_root->grabWindow();
        return !image.isNull() && qAlpha(image.pixel(0, 0)) == 255;
    };
    showFromTray();
    QVERIFY(QTest::qWaitForWindowExposed(m_root));
    QVERIFY(!m_root->property("shadowEnabled").toBool());
    QVERIFY(shownOpaque());

    QProcess compositor;
    compositor.start(QStringLiteral("xcompmgr"), QStringList());
    QVERIFY2(compositor.waitForStarted(), "xcompmgr is missing");
    QTRY_VERIFY_WITH_TIMEOUT(m_root->property("shadowEnabled").toBool(), 20000);
    QTRY_COMPARE(qAlpha(m_root->grabWindow().pixel(0, 0)), 0);
    QVERIFY(m_popup->property("shadowEnabled").toBool());

    compositor.terminate();
    QVERIFY(compositor.waitForFinished(20000));
    QTRY_VERIFY_WITH_TIMEOUT(!m_root->property("shadowEnabled").toBool(), 20000);
    QVERIFY(!m_popup->property("shadowEnabled").toBool());
    QTRY_VERIFY(shownOpaque());
    m_root->close();
}

void TestWindowsX11::framesWithoutStrayPixels_data()
{
    QTest::addColumn<bool>("composited");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("hinting");

    QTest::newRow("no compositor") << false << QStringList() << false;
    QTest::newRow("xcompmgr") << true << QStringList{QStringLiteral("-n")} << false;
    // Shadows every window, but those with an alpha channel.
    QTest::newRow("xcompmgr -c") << true << QStringList{QStringLiteral("-c")} << false;
    // Shadows every window's whole rectangle.
    QTest::newRow("xcompmgr -s") << true << QStringList{QStringLiteral("-s")} << false;
    QTest::newRow("frame extents honoured") << true << QStringList{QStringLiteral("-n")} << true;
}

// The card and the main window on the screen: their corners show what is behind them or the
// window's own colours, never a lighter speck, and a window has margins for its own shadow only
// where the window manager leaves them out of its shadows, told in _GTK_FRAME_EXTENTS.
void TestWindowsX11::framesWithoutStrayPixels()
{
    QFETCH(bool, composited);
    QFETCH(QStringList, arguments);
    QFETCH(bool, hinting);

    auto* watcher = qvariant_cast<QObject*>(m_engine->rootContext()->contextProperty(QStringLiteral("compositor")));
    QVERIFY(watcher);
    // Nothing left on the screen by a row that failed.
    m_popup->close();
    m_root->close();
    std::optional<HintingWindowManager> windowManager;
    if (hinting) {
        windowManager.emplace();
    }
    std::optional<Compositor> compositor;
    if (composited) {
        compositor.emplace(arguments);
        QVERIFY2(compositor->started(), "xcompmgr is missing");
    }
    QTRY_COMPARE_WITH_TIMEOUT(watcher->property("running").toBool(), composited, 20000);
    QTRY_COMPARE(watcher->property("frameExtentsHonoured").toBool(), hinting);
    const bool ownShadow = composited && hinting;

    for (QQuickWindow* window : {m_popup, m_root}) {
        const QByteArray name = window == m_popup ? "card" : "main window";
        const QRect screen = window->screen()->geometry();
        // A compositor that starts or ends repaints the screen a moment later.
        QTRY_VERIFY_WITH_TIMEOUT(desktopOnly(screen), 10000);
        if (window == m_popup) {
            QMetaObject::invokeMethod(window,
                                      "open",
                                      Q_ARG(QVariant, QStringLiteral("Link shortened")),
                                      Q_ARG(QVariant, QStringLiteral("Undo")));
        } else {
            showFromTray();
        }
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_COMPARE(window->property("shadowEnabled").toBool(), ownShadow);

        // The window takes its new size (with or without the margins) a moment after its content.
        QRect card;
        QMargins margins;
        const auto settled = [&] {
            card = window->property("cardRect").toRectF().toRect();
            margins = QMargins(
                card.left(), card.top(), window->width() - card.right() - 1, window->height() - card.bottom() - 1);
            return ownShadow ? !margins.isNull() : margins.isNull();
        };
        const auto sizes = [&] {
            return QStringLiteral("%1: card %2,%3 %4x%5 in a window %6x%7")
                .arg(QString::fromUtf8(name))
                .arg(card.x())
                .arg(card.y())
                .arg(card.width())
                .arg(card.height())
                .arg(window->width())
                .arg(window->height());
        };
        QTRY_VERIFY2(settled(), qPrintable(sizes()));
        if (ownShadow) {
            QTRY_COMPARE(cardinals(window->winId(), "_GTK_FRAME_EXTENTS"),
                         (QVector<quint32>{quint32(margins.left()),
                                           quint32(margins.right()),
                                           quint32(margins.top()),
                                           quint32(margins.bottom())}));
        } else {
            // The window is the card alone (settled above): a compositor that shadows it shadows
            // the card.
            QTRY_VERIFY2(cardinals(window->winId(), "_GTK_FRAME_EXTENTS").isEmpty(), name);
        }

        const QRect onScreen = card.translated(window->position());
        QVERIFY2(screen.contains(onScreen), name);
        // Drawn once the card's left edge shows on the screen.
        const QPoint edge(onScreen.left() + 1, onScreen.center().y());
        QTRY_VERIFY2(screenPixel(edge) != desktopColour, name);
        const QVector<QPair<QPoint, QPoint>> corners{{onScreen.topLeft(), {12, 0}},
                                                     {onScreen.topRight(), {-12, 0}},
                                                     {onScreen.bottomLeft(), {12, 0}},
                                                     {onScreen.bottomRight(), {-12, 0}}};
        for (const auto& corner : corners) {
            const QRgb shown = screenPixel(corner.first);
            const QRgb own = screenPixel(corner.first + corner.second);
            QVERIFY2(brightness(shown) <= qMax(brightness(own), brightness(desktopColour)) + 24,
                     qPrintable(QStringLiteral("%1: corner at %2,%3 shows %4, the window %5, the desktop %6")
                                    .arg(QString::fromUtf8(name))
                                    .arg(corner.first.x())
                                    .arg(corner.first.y())
                                    .arg(shown, 6, 16)
                                    .arg(own, 6, 16)
                                    .arg(desktopColour, 6, 16)));
        }
        if (ownShadow) {
            // The look of the own shadow stays: below the card the desktop darkens.
            const QPoint below(onScreen.center().x(), onScreen.bottom() + 4);
            QTRY_VERIFY2(brightness(screenPixel(below)) + 6 < brightness(desktopColour), name);
        }

        window->close();
        QTRY_VERIFY(!window->isVisible());
    }

    compositor.reset();
    windowManager.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!watcher->property("running").toBool(), 20000);
    QTRY_VERIFY(!watcher->property("frameExtentsHonoured").toBool());
}

// Another client taking the clipboard, and this process's own write, are seen after one round
// trip; nothing is seen when nobody took it.
// Cards hold back while the active window fills the screen, as the window manager marks it.
void TestWindowsX11::fullScreenFocus_data()
{
    QTest::addColumn<bool>("activeSet");
    QTest::addColumn<QByteArrayList>("states");
    QTest::addColumn<bool>("fullScreen");
    QTest::newRow("full-screen and active") << true << QByteArrayList{"_NET_WM_STATE_FULLSCREEN"} << true;
    QTest::newRow("among other states") << true << QByteArrayList{"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_FULLSCREEN"}
                                        << true;
    QTest::newRow("maximised") << true << QByteArrayList{"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}
                               << false;
    QTest::newRow("full-screen, not active") << false << QByteArrayList{"_NET_WM_STATE_FULLSCREEN"} << false;
}

void TestWindowsX11::fullScreenFocus()
{
    QFETCH(bool, activeSet);
    QFETCH(QByteArrayList, states);
    QFETCH(bool, fullScreen);
    // Another client's window, and the root's property a window manager would set.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    QVERIFY(!xcb_connection_has_error(connection));
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection,
                      XCB_COPY_FROM_PARENT,
                      window,
                      screen->root,
                      0,
                      0,
                      10,
                      10,
                      0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual,
                      0,
                      nullptr);
    const auto atom = [connection](const QByteArray& name) {
        auto* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    };
    std::vector<xcb_atom_t> stateAtoms;
    for (const QByteArray& state : states) {
        stateAtoms.push_back(atom(state));
    }
    xcb_change_property(connection,
                        XCB_PROP_MODE_REPLACE,
                        window,
                        atom("_NET_WM_STATE"),
                        XCB_ATOM_ATOM,
                        32,
                        uint32_t(stateAtoms.size()),
                        stateAtoms.data());
    const xcb_atom_t active = atom("_NET_ACTIVE_WINDOW");
    if (activeSet) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, screen->root, active, XCB_ATOM_WINDOW, 32, 1, &window);
    } else {
        xcb_delete_property(connection, screen->root, active);
    }
    // Once the server answered, it has done what came before.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    const bool found = FullScreenFocus::active();
    xcb_delete_property(connection, screen->root, active);
    xcb_destroy_window(connection, window);
    xcb_disconnect(connection);
    QCOMPARE(found, fullScreen);
}

void TestWindowsX11::clipboardOwnerWatchSeesEveryNewOwner()
{
    ClipboardOwnerWatch watch;
    watch.mark();
    QVERIFY(!watch.changedSinceMark());
    // First, while the clipboard's last change is older than this process's time for it.
    QGuiApplication::clipboard()->setText(QStringLiteral("https://example.com/"));
    QTRY_VERIFY(watch.changedSinceMark());
    watch.mark();
    QVERIFY(!watch.changedSinceMark());

    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    QVERIFY(!xcb_connection_has_error(other));
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(other)).data;
    const xcb_window_t window = xcb_generate_id(other);
    xcb_create_window(other,
                      XCB_COPY_FROM_PARENT,
                      window,
                      screen->root,
                      0,
                      0,
                      1,
                      1,
                      0,
                      XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT,
                      0,
                      nullptr);
    xcb_intern_atom_reply_t* clipboard
        = xcb_intern_atom_reply(other, xcb_intern_atom(other, 0, 9, "CLIPBOARD"), nullptr);
    QVERIFY(clipboard);
    xcb_set_selection_owner(other, window, clipboard->atom, XCB_CURRENT_TIME);
    std::free(clipboard);
    // Done once this answers: the change is made before the watch asks.
    std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    QVERIFY(watch.changedSinceMark());
    // Changed stays changed until the next mark.
    QVERIFY(watch.changedSinceMark());
    watch.mark();
    QVERIFY(!watch.changedSinceMark());

    // The owner's window goes: the clipboard is empty now, a change as well.
    xcb_destroy_window(other, window);
    std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    QVERIFY(watch.changedSinceMark());
    xcb_disconnect(other);
}

using Formats = QList<QPair<QByteArray, QByteArray>>;
Q_DECLARE_METATYPE(X11ClipboardOwner::Answer)

namespace {

// Reads through `reader` and lets the event loop run until the answer is there.
std::optional<ClipboardReader::Content> readAndWait(ClipboardReader& reader, int maxLength)
{
    std::optional<ClipboardReader::Content> result;
    if (!reader.read(maxLength, [&result](const ClipboardReader::Content& content) { result = content; })) {
        return std::nullopt;
    }
    // Longer than any timeout the tests set; no answer in time reads as none.
    if (!QTest::qWaitFor([&result] { return result.has_value(); }, 10000)) {
        return std::nullopt;
    }
    return result;
}

} // namespace

void TestWindowsX11::clipboardReaderAsksTheOwner_data()
{
    QTest::addColumn<Formats>("formats");
    QTest::addColumn<X11ClipboardOwner::Answer>("answer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("secret");
    QTest::addColumn<bool>("tooLong");

    using Answer = X11ClipboardOwner::Answer;
    const QString link = QStringLiteral("bücher.de");
    QTest::newRow("UTF-8 first") << Formats{{"STRING", "latin"}, {"UTF8_STRING", link.toUtf8()}} << Answer::Data << link
                                 << false << false;
    QTest::newRow("MIME name of UTF-8") << Formats{{"text/plain;charset=utf-8", link.toUtf8()}} << Answer::Data << link
                                        << false << false;
    QTest::newRow("Latin-1 only") << Formats{{"STRING", "caf\xe9"}} << Answer::Data << QStringLiteral("café") << false
                                  << false;
    QTest::newRow("password") << Formats{{"x-kde-passwordManagerHint", "secret"}, {"UTF8_STRING", "hunter2"}}
                              << Answer::Data << QString() << true << false;
    QTest::newRow("other hint") << Formats{{"x-kde-passwordManagerHint", "public"}, {"UTF8_STRING", "hunter2"}}
                                << Answer::Data << QStringLiteral("hunter2") << false << false;
    QTest::newRow("hint never told") << Formats{{"x-kde-passwordManagerHint", "secret"}, {"UTF8_STRING", "hunter2"}}
                                     << Answer::OnlyTargets << QString() << true << false;
    QTest::newRow("no text") << Formats{{"image/png", "\x89PNG"}} << Answer::Data << QString() << false << false;
    // Ten code units are asked for.
    QTest::newRow("at the limit") << Formats{{"UTF8_STRING", "0123456789"}} << Answer::Data
                                  << QStringLiteral("0123456789") << false << false;
    QTest::newRow("one over") << Formats{{"UTF8_STRING", "0123456789a"}} << Answer::Data << QString() << false << true;
    QTest::newRow("more bytes than can fit")
        << Formats{{"UTF8_STRING", QByteArray(31, 'a')}} << Answer::Data << QString() << false << true;
    QTest::newRow("in parts") << Formats{{"UTF8_STRING", QByteArray(300000, 'a')}} << Answer::InParts << QString()
                              << false << true;
    QTest::newRow("owner never answers") << Formats{{"UTF8_STRING", "https://example.com/"}} << Answer::Never
                                         << QString() << false << false;
}

// The text comes straight from another application, as it offers it, within the limits asked for.
void TestWindowsX11::clipboardReaderAsksTheOwner()
{
    QFETCH(Formats, formats);
    QFETCH(X11ClipboardOwner::Answer, answer);
    QFETCH(QString, text);
    QFETCH(bool, secret);
    QFETCH(bool, tooLong);

    X11ClipboardOwner owner(formats, answer);
    QVERIFY(owner.owns());
    // Qt learns of the new owner through its event loop, like the monitor does.
    QTRY_VERIFY(!QGuiApplication::clipboard()->ownsClipboard());
    ClipboardReader reader;
    reader.setTimeout(300);
    if (answer == X11ClipboardOwner::Answer::Never || answer == X11ClipboardOwner::Answer::OnlyTargets) {
        QTest::ignoreMessage(QtWarningMsg, "The clipboard's owner did not answer within 300 ms");
    }
    const std::optional<ClipboardReader::Content> content = readAndWait(reader, 10);
    QVERIFY(content);
    QCOMPARE(content->text, text);
    QCOMPARE(content->secret, secret);
    QCOMPARE(content->tooLong, tooLong);
    // The same reader reads again: nothing of the last answer lingers.
    if (answer == X11ClipboardOwner::Answer::Data) {
        const std::optional<ClipboardReader::Content> again = readAndWait(reader, 10);
        QVERIFY(again);
        QCOMPARE(again->text, text);
    }
}

// This process's own data would have to be served by its own event loop, blocked by the read: it
// is left to QClipboard.
void TestWindowsX11::clipboardReaderLeavesOwnDataToQt()
{
    // A fresh time, as a key press would give: the last owner set the clipboard later than this
    // process's own time for it.
    QX11Info::setAppTime(QX11Info::getTimestamp());
    QGuiApplication::clipboard()->setText(QStringLiteral("https://example.com/"));
    QTRY_VERIFY(QGuiApplication::clipboard()->ownsClipboard());
    ClipboardReader reader;
    bool called = false;
    QVERIFY(!reader.read(100, [&called](const ClipboardReader::Content&) { called = true; }));
    QCoreApplication::processEvents();
    QVERIFY(!called);
    // Given up here: an owner that takes it within the same millisecond as that fresh time would
    // send a clear that Qt ignores as older than its own, and Qt would believe it owns it still.
    QGuiApplication::clipboard()->clear();
    QTRY_VERIFY(!QGuiApplication::clipboard()->ownsClipboard());
}

void TestWindowsX11::clipboardReaderRefusesWhatIsNotText_data()
{
    QTest::addColumn<Formats>("formats");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("notText");

    const QByteArray withNul("https://example.com/nul-\0https://evil.example/", 46);
    QTest::newRow("NUL in UTF-8") << Formats{{"UTF8_STRING", withNul}} << QString() << true;
    QTest::newRow("NUL in Latin-1") << Formats{{"STRING", withNul}} << QString() << true;
    // As a C string ends.
    QTest::newRow("one NUL at the end") << Formats{{"UTF8_STRING", QByteArray("https://example.com/", 21)}}
                                        << QStringLiteral("https://example.com/") << false;
    QTest::newRow("Latin-1 offered as UTF-8")
        << Formats{{"UTF8_STRING", "https://example.com/caf\xe9"}} << QString() << true;
    QTest::newRow("cut in a character") << Formats{{"UTF8_STRING", "https://example.com/\xc3"}} << QString() << true;
    QTest::newRow("valid UTF-8") << Formats{{"UTF8_STRING", "https://example.com/caf\xc3\xa9"}}
                                 << QStringLiteral("https://example.com/caf\u00e9") << false;
    QTest::newRow("replacement character itself") << Formats{{"UTF8_STRING", "https://example.com/\xef\xbf\xbd"}}
                                                  << QStringLiteral("https://example.com/\ufffd") << false;
}

// A text with a NUL or bytes that are not UTF-8 is neither cut at the NUL nor mended with U+FFFD:
// it is marked as no link, and nothing of it is kept.
void TestWindowsX11::clipboardReaderRefusesWhatIsNotText()
{
    QFETCH(Formats, formats);
    QFETCH(QString, text);
    QFETCH(bool, notText);

    X11ClipboardOwner owner(formats, X11ClipboardOwner::Answer::Data);
    QVERIFY(owner.owns());
    QTRY_VERIFY(!QGuiApplication::clipboard()->ownsClipboard());
    ClipboardReader reader;
    reader.setTimeout(300);
    const std::optional<ClipboardReader::Content> content = readAndWait(reader, 100);
    QVERIFY(content);
    QCOMPARE(content->text, text);
    QCOMPARE(content->notText, notText);
    QVERIFY(!content->tooLong);
}

// An owner that never answers holds up neither the event loop nor the next copy's read, and its
// read ends at the limit.
void TestWindowsX11::clipboardReaderDoesNotWaitForASilentOwner()
{
    ClipboardReader reader;
    reader.setTimeout(1500);
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, &ticker, [&ticks] { ++ticks; });
    ticker.start(20);

    {
        X11ClipboardOwner silent(Formats{{"UTF8_STRING", "https://silent.example/"}}, X11ClipboardOwner::Answer::Never);
        QVERIFY(silent.owns());
        QTRY_VERIFY(!QGuiApplication::clipboard()->ownsClipboard());
        int silentCalls = 0;
        QVERIFY(reader.read(100, [&silentCalls](const ClipboardReader::Content&) { ++silentCalls; }));
        // The read is under way and the event loop goes on meanwhile.
        QTRY_VERIFY(ticks >= 5);
        QCOMPARE(silentCalls, 0);

        // Another application copies: its text is read while the silent owner still has not
        // answered, and the superseded read is never called back, not even at its limit.
        X11ClipboardOwner next(Formats{{"UTF8_STRING", "https://next.example/"}});
        QVERIFY(next.owns());
        std::optional<ClipboardReader::Content> content;
        QVERIFY(reader.read(100, [&content](const ClipboardReader::Content& read) { content = read; }));
        QTRY_VERIFY(content);
        QCOMPARE(content->text, QStringLiteral("https://next.example/"));
        QVERIFY(!QTest::qWaitFor([&silentCalls] { return silentCalls > 0; }, 2000));
    }

    // Alone on the clipboard, the silent owner's read ends at its limit, said in the log, with no
    // text.
    X11ClipboardOwner silent(Formats{{"UTF8_STRING", "https://silent.example/"}}, X11ClipboardOwner::Answer::Never);
    QVERIFY(silent.owns());
    QTRY_VERIFY(!QGuiApplication::clipboard()->ownsClipboard());
    QTest::ignoreMessage(QtWarningMsg, "The clipboard's owner did not answer within 1500 ms");
    std::optional<ClipboardReader::Content> content;
    const int ticksBefore = ticks;
    QVERIFY(reader.read(100, [&content](const ClipboardReader::Content& read) { content = read; }));
    QVERIFY(!content);
    QTRY_VERIFY_WITH_TIMEOUT(content, 5000);
    QVERIFY(content->text.isEmpty());
    QVERIFY(!content->tooLong && !content->secret && !content->own);
    QVERIFY(ticks > ticksBefore + 5);
}

// A read superseded while the owner is still busy with it keeps its window until the owner has
// answered: an owner writing into a window gone meanwhile gets BadWindow, of which Xlib's default
// error handler dies, and the clipboard with it.
void TestWindowsX11::clipboardReaderLeavesABusyOwnerItsWindow()
{
    X11ClipboardOwner owner(Formats{{"UTF8_STRING", "https://example.com/"}}, X11ClipboardOwner::Answer::Held);
    QVERIFY(owner.owns());
    QTRY_VERIFY(!QGuiApplication::clipboard()->ownsClipboard());
    ClipboardReader reader;
    int supersededCalls = 0;
    QVERIFY(reader.read(100, [&supersededCalls](const ClipboardReader::Content&) { ++supersededCalls; }));
    QTRY_COMPARE(owner.requests(), 1);
    std::optional<ClipboardReader::Content> content;
    QVERIFY(reader.read(100, [&content](const ClipboardReader::Content& read) { content = read; }));
    QTRY_COMPARE(owner.requests(), 2);

    owner.release();
    QTRY_VERIFY(content);
    QCOMPARE(content->text, QStringLiteral("https://example.com/"));
    QTRY_COMPARE(owner.answered(), owner.requests());
    QCOMPARE(owner.badWindows(), 0);
    QCOMPARE(supersededCalls, 0);
}

QTEST_MAIN(TestWindowsX11)
#include "tst_windows_x11.moc"
