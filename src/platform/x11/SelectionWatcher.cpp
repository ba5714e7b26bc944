#include "SelectionWatcher.h"

#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QX11Info>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>

SelectionWatcher::SelectionWatcher(const QByteArray& prefix, bool ownedElsewhere, QObject* parent)
    : QObject(parent)
    , m_owned(ownedElsewhere)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    xcb_connection_t* connection = QX11Info::connection();
    const QByteArray name = prefix + QByteArray::number(QX11Info::appScreen());
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData()), nullptr);
    if (atom) {
        m_selection = atom->atom;
    }
    std::free(atom);
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (m_selection != XCB_ATOM_NONE && xfixes && xfixes->present) {
        // Qt has negotiated the XFixes version on this connection already.
        m_xfixesFirstEvent = xfixes->first_event;
        xcb_xfixes_select_selection_input(connection,
                                          static_cast<xcb_window_t>(QX11Info::appRootWindow()),
                                          m_selection,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                              | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                              | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        QCoreApplication::eventDispatcher()->installNativeEventFilter(this);
    } else {
        qWarning() << "Cannot follow the owner of a selection: the X server lacks XFixes" << name;
    }
    // Asked after the selection is watched, so no change falls between the two.
    bool owned = false;
    if (m_selection != XCB_ATOM_NONE) {
        xcb_get_selection_owner_reply_t* owner
            = xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, m_selection), nullptr);
        owned = owner && owner->owner != XCB_WINDOW_NONE;
        std::free(owner);
    }
    m_owned = owned;
}

SelectionWatcher::~SelectionWatcher()
{
    if (m_xfixesFirstEvent != 0 && QCoreApplication::eventDispatcher()) {
        QCoreApplication::eventDispatcher()->removeNativeEventFilter(this);
    }
}

bool SelectionWatcher::owned() const
{
    return m_owned;
}

bool SelectionWatcher::nativeEventFilter(const QByteArray& eventType, void* message, long* result)
{
    Q_UNUSED(result)
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != m_xfixesFirstEvent + XCB_XFIXES_SELECTION_NOTIFY) {
        return false;
    }
    const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    if (notify->selection == m_selection) {
        const bool owned
            = notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER && notify->owner != XCB_WINDOW_NONE;
        if (owned != m_owned) {
            m_owned = owned;
            emit ownedChanged(m_owned);
        }
    }
    // Qt follows other selections (the clipboard, the tray) through the same events.
    return false;
}
