// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DesktopSession.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QDBusInterface;

// A Wayland desktop for an end-to-end test: a real compositor with Xwayland, started headless in the
// session's own folders, with the stand-in of the shortening service and the session's home as on
// X11. Clients and Corvala get the compositor's WAYLAND_DISPLAY and Xwayland's DISPLAY; copies and
// pastes are made on both sides as native Wayland and X11 applications make them. The compositor and
// everything it started end with the session.
//
// Start it with start(script, false): it has no X11 tray host.
class WaylandSession : public DesktopSession
{
public:
    enum class Compositor {
        // KDE's kwin_wayland on its virtual backend.
        KWin,
        // wlroots' sway on its headless backend, run as an unprivileged user (it refuses root).
        Sway,
        // GNOME's mutter, headless with a virtual monitor.
        Mutter,
        // Weston on its headless backend: a compositor without data-control that does not hand
        // Wayland copies to Xwayland while no X11 window has the focus.
        Weston,
    };

    enum class Answer {
        Data,
        // The owner offers the text but never writes it, as a hung application does.
        Never,
        // The owner writes the text, but never the password manager's mark it offers beside it.
        NeverTheMark,
    };

    explicit WaylandSession(Compositor compositor);
    ~WaylandSession() override;

    static QString name(Compositor compositor);
    Compositor compositor() const { return m_compositor; }

    // Absolute path of the compositor's socket; Xwayland's ":N".
    QString waylandDisplay() const;
    QString x11Display() const;
    // The interfaces the compositor announces, as wayland-info lists them.
    QStringList globals() const;
    // True while the compositor runs.
    bool compositorRunning() const;
    // Kills the compositor and its Xwayland at once, as a crash does.
    void killCompositor();

    // A copy in a native Wayland application (wl-copy), offered as `mimeType`. True once wl-copy has
    // asked for the clipboard, or has lost it at once (to Corvala's short link); false if it failed.
    // With Answer::Never the owner is stopped once the clipboard is seen to be its own, so it never
    // writes; a reader that asked in between got the text (copyWaylandFormats has no such gap, where
    // the compositor offers data-control).
    bool copyWayland(const QString& text,
                     const QString& mimeType = QStringLiteral("text/plain;charset=utf-8"),
                     Answer answer = Answer::Data);
    // A copy's formats: each MIME type with its bytes, in the order they are offered.
    using Formats = QList<QPair<QString, QByteArray>>;
    // A copy offered in several formats at once (x-kde-passwordManagerHint beside the text, say),
    // made through the data-control protocol: KWin and sway, not Mutter. True once it owns the
    // clipboard; with Answer::Never it never writes, and no stop of a process is involved.
    bool copyWaylandFormats(const Formats& formats, Answer answer = Answer::Data);
    // A copy of `text` whose owner keeps every request until a line is written to it, as a busy
    // application does; null unless it took the clipboard. Its output so far goes to `said`.
    QProcess* copyWaylandHeld(const QString& text, QByteArray& said);
    // `clients` data-control clients at once, each setting `selections` selections of `text` in a
    // row, as fast as the compositor takes them. True once all have ended, having set them all.
    bool copyWaylandBurst(const QString& text, int selections, int clients);
    // The types readers asked the last copyWaylandFormats() for, in order.
    QStringList typesAskedOfLastCopy();
    // What a native Wayland application pastes (wl-paste), in `mimeType` or the type wl-paste picks;
    // empty if nothing could be read. Without data-control (Mutter) wl-paste, like wl-copy, maps a
    // window of its own for the keyboard focus, which it takes from the focused one.
    QString pasteWayland(const QString& mimeType = QString()) const;
    // The types the clipboard is offered in to Wayland applications.
    QStringList waylandTypes() const;
    // A copy in an X11 application inside Xwayland (xclip, an unmapped window).
    bool copyX11(const QString& text) { return copy(text); }
    // A copy in an X11 window that is mapped and holds the focus. True once it owns the clipboard.
    bool copyX11Focused(const QString& text, Answer answer = Answer::Data);
    // What an X11 application inside Xwayland pastes (xclip).
    QString pasteX11() const { return clipboard(); }
    // What an X11 window that is mapped and holds the focus pastes: KWin and sway hand it the
    // Wayland clipboard, which an unmapped X11 client never gets from them. Empty if nothing.
    QString pasteX11Focused();

protected:
    QString startDisplay(QProcessEnvironment& environment) override;

private:
    // Each starts its compositor with `environment` and, once both servers answer, sets in it what
    // the clients need. Empty result on success, else what failed.
    QString startKWin(QProcessEnvironment& environment);
    QString startSway(QProcessEnvironment& environment);
    QString startMutter(QProcessEnvironment& environment);
    QString startWeston(QProcessEnvironment& environment);
    // Waits for the file the compositor's first client writes (the WAYLAND_DISPLAY, DISPLAY and
    // XAUTHORITY it was given, a relative socket name being in `runtimeDir`), then, after `admit`
    // has let the session's clients into the X server, until both servers answer.
    QString waitForServers(const QString& readyPath,
                           const QString& runtimeDir,
                           QProcessEnvironment& environment,
                           const std::function<bool(const QString& display)>& admit = {});
    // Mutter gives a Wayland client the clipboard only with a keyboard on the seat: a remote desktop
    // session provides one while the connection that created it stays.
    QString addMutterKeyboard();
    // A shell command that writes what a client of the compositor is given into `path`.
    static QString readyCommand(const QString& path, bool stayRunning);
    // True once the helper `owner` says it holds the clipboard; false if it ended first.
    // `output`, if given, keeps everything it said.
    static bool waitForOwner(QProcess* owner, QByteArray* output = nullptr);
    QString runWayland(const QString& program, const QStringList& arguments, bool* ok = nullptr) const;

    Compositor m_compositor;
    QPointer<QProcess> m_compositorProcess;
    qint64 m_compositorGroup = 0;
    // Sway runs as another user, who needs a runtime folder of its own it can reach.
    std::unique_ptr<QTemporaryDir> m_swayRoot;
    std::unique_ptr<QDBusInterface> m_remoteDesktop;
    int m_copies = 0;
    QPointer<QProcess> m_lastCopy;
    QByteArray m_lastCopyOutput;
};

Q_DECLARE_METATYPE(WaylandSession::Compositor)
