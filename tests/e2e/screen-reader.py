#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Corvala developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads and drives Corvala through the accessibility bus, as a screen reader does.

Each command acts on the application named Corvala on the session's AT-SPI bus and exits with 0
when it did what it says, else with 1 and a sentence on standard error. A NAME is an object's name,
or "@ROLE" for the first shown object of a role ("@password text"):

  dump                        prints the tree of every window shown
  audit                       fails on a control shown and enabled without a role or a name, or a
                              push button without an action
  require NAME...             fails unless each name is on a shown object
  press NAME                  runs the object's press (or toggle) action
  type NAME TEXT              gives the field the keyboard and types the text in place of its own;
                              prints the events heard meanwhile, one a line
  texts NAME                  prints every text the object gives, one a line: name, description,
                              its text whole, then around each offset, and its value
  wait ROLE TEXT              waits until a shown object of the role ("alert", ...) has the text in
                              its name or description; prints its name and description
  listen ROLE TEXT            prints "ready" once listening, then waits for an event of an object of
                              the role whose name or description holds the text
  focus NAME                  gives the object the keyboard
  tab COUNT                   presses Tab COUNT times (xdotool) and prints the name of the object
                              each focus event was for, one a line ("-" for none)
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

APP_NAME = "Corvala"
TIMEOUT = 20.0
# A control is something a person uses: it must be named, and a push button must act.
CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TOGGLE_BUTTON,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_LINK,
    pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_SLIDER, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_LIST,
    pyatspi.ROLE_DIALOG, pyatspi.ROLE_POPUP_MENU,
}
NO_ROLE = {pyatspi.ROLE_UNKNOWN, pyatspi.ROLE_INVALID, pyatspi.ROLE_REDUNDANT_OBJECT}
ROLES = {"alert": pyatspi.ROLE_ALERT, "notification": pyatspi.ROLE_NOTIFICATION}


def fail(message):
    sys.stderr.write(message + "\n")
    sys.exit(1)


def application():
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == APP_NAME:
                return app
        time.sleep(0.1)
    fail("Corvala is not on the accessibility bus")


def shown(accessible):
    try:
        return accessible.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def walk(accessible, depth=0):
    """Every shown object under `accessible`, with its depth; hidden ones hide their children."""
    if not shown(accessible) and accessible.getRole() != pyatspi.ROLE_APPLICATION:
        return
    yield depth, accessible
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            yield from walk(child, depth + 1)


def actions(accessible):
    try:
        action = accessible.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(index) for index in range(action.nActions)]


def describe(accessible):
    state = accessible.getState()
    marks = [name for name, value in (("focusable", pyatspi.STATE_FOCUSABLE),
                                       ("focused", pyatspi.STATE_FOCUSED),
                                       ("checked", pyatspi.STATE_CHECKED)) if state.contains(value)]
    if not state.contains(pyatspi.STATE_ENABLED) and not state.contains(pyatspi.STATE_SENSITIVE):
        marks.append("disabled")
    text = "%s \"%s\"" % (accessible.getRoleName(), accessible.name)
    if accessible.description:
        text += " (%s)" % accessible.description
    if marks:
        text += " [%s]" % ", ".join(marks)
    try:
        content = accessible.queryText().getText(0, -1)
    except NotImplementedError:
        content = None
    if content and accessible.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_ENTRY):
        text += " text: \"%s\"" % content
    names = [name for name in actions(accessible) if name != "SetFocus"]
    if names:
        text += " actions: " + ", ".join(names)
    return text


def dump_lines():
    return ["  " * depth + describe(accessible) for depth, accessible in walk(application())]


def find(name, timeout=TIMEOUT):
    """The shown object of that name; "@ROLE" names the first shown object of the role instead."""
    deadline = time.monotonic() + timeout
    while True:
        for _, accessible in walk(application()):
            if accessible.name == name or (name.startswith("@") and accessible.getRoleName() == name[1:]):
                return accessible
        if time.monotonic() >= deadline:
            fail("No object named \"%s\" is shown; the tree:\n%s" % (name, "\n".join(dump_lines())))
        time.sleep(0.1)


def audit():
    faults = []
    for _, accessible in walk(application()):
        state = accessible.getState()
        if not state.contains(pyatspi.STATE_ENABLED) and not state.contains(pyatspi.STATE_SENSITIVE):
            continue
        role = accessible.getRole()
        if role not in CONTROL_ROLES and not state.contains(pyatspi.STATE_FOCUSABLE):
            continue
        if role in NO_ROLE:
            faults.append("no role: " + describe(accessible))
        elif not accessible.name.strip():
            faults.append("no name: " + describe(accessible))
        elif role == pyatspi.ROLE_PUSH_BUTTON and not [a for a in actions(accessible) if a != "SetFocus"]:
            faults.append("no action: " + describe(accessible))
    if faults:
        fail("\n".join(faults) + "\nThe tree:\n" + "\n".join(dump_lines()))


def press(name):
    accessible = find(name)
    names = actions(accessible)
    for wanted in ("Press", "Toggle"):
        if wanted in names:
            accessible.queryAction().doAction(names.index(wanted))
            return
    fail("\"%s\" has no press action: %s" % (name, describe(accessible)))


# What a screen reader hears of a field while it is typed into.
TYPING_EVENTS = ("object:text-changed", "object:text-caret-moved", "object:property-change:accessible-name",
                 "object:property-change:accessible-description", "object:property-change:accessible-value")


def type_text(name, text):
    """Qt Quick's fields offer no EditableText over AT-SPI (Qt 5.15): the reader's user gives the
    field the keyboard through the tree and types, as they would; the tree then shows the text.
    Prints each event heard meanwhile, one a line: its type and what it carried."""
    focus(name)
    accessible = find(name)
    masked = accessible.getRole() == pyatspi.ROLE_PASSWORD_TEXT
    heard = []

    def on_event(event):
        heard.append("%s %s" % (event.type, event.any_data))

    context = GLib.MainContext.default()

    def settle():
        while context.pending():
            context.iteration(False)

    pyatspi.Registry.registerEventListener(on_event, *TYPING_EVENTS)
    try:
        # xdotool's typing can swap two keys on a loaded machine: the field is typed again then.
        for attempt in range(3):
            subprocess.run(["xdotool", "key", "ctrl+a", "BackSpace"], check=False)
            subprocess.run(["xdotool", "type", "--delay", "50", text], check=False)
            deadline = time.monotonic() + TIMEOUT
            while len(accessible.queryText().getText(0, -1)) < len(text) and time.monotonic() < deadline:
                settle()
                time.sleep(0.05)
            settle()
            content = accessible.queryText().getText(0, -1)
            # A password field gives only its mask: its length says the typing arrived.
            if content == text or (masked and len(content) == len(text) and len(set(content)) == 1):
                return
        fail("\"%s\" holds \"%s\", not \"%s\"" % (name, accessible.queryText().getText(0, -1), text))
    finally:
        pyatspi.Registry.deregisterEventListener(on_event, *TYPING_EVENTS)
        print("\n".join(heard))


def texts(name):
    """Every text a screen reader can have from the object, one a line: its name, description and
    value, its whole text and each piece of it around every offset."""
    accessible = find(name)
    lines = [accessible.name, accessible.description]
    try:
        text = accessible.queryText()
    except NotImplementedError:
        text = None
    if text is not None:
        count = text.characterCount
        lines += [text.getText(0, -1), text.getText(0, count)]
        for offset in range(count + 1):
            for boundary in (pyatspi.TEXT_BOUNDARY_CHAR, pyatspi.TEXT_BOUNDARY_WORD_START,
                             pyatspi.TEXT_BOUNDARY_SENTENCE_START, pyatspi.TEXT_BOUNDARY_LINE_START):
                for query in (text.getTextAtOffset, text.getTextBeforeOffset, text.getTextAfterOffset):
                    lines.append(query(offset, boundary)[0])
    try:
        lines.append(str(accessible.queryValue().currentValue))
    except NotImplementedError:
        pass
    print("\n".join(lines))


def says(accessible, role, text):
    try:
        return accessible.getRole() == role and (text in accessible.name or text in accessible.description)
    except Exception:
        return False


def wait(role, text):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        for _, accessible in walk(application()):
            if says(accessible, role, text):
                print(accessible.name)
                print(accessible.description)
                return
        time.sleep(0.1)
    fail("No %s says \"%s\"; the tree:\n%s" % (role, text, "\n".join(dump_lines())))


def listen(role, text):
    """Waits for an event that a screen reader speaks from: the object shown, or its name changed."""
    loop = GLib.MainLoop()
    heard = []

    def on_event(event):
        # The alert itself, or the window it shows in.
        for _, accessible in walk(event.source):
            if says(accessible, role, text):
                heard.append("%s %s: %s" % (event.type, accessible.name, accessible.description))
                loop.quit()
                return

    pyatspi.Registry.registerEventListener(on_event, "object:state-changed:showing",
                                           "object:property-change:accessible-name",
                                           "object:property-change:accessible-description",
                                           "window:create")
    application()
    print("ready", flush=True)
    GLib.timeout_add(int(TIMEOUT * 1000), loop.quit)
    loop.run()
    pyatspi.Registry.deregisterEventListener(on_event, "object:state-changed:showing",
                                             "object:property-change:accessible-name",
                                             "object:property-change:accessible-description",
                                             "window:create")
    if not heard:
        fail("No event told of a %s saying \"%s\"" % (role, text))
    print(heard[0])


def tab(count):
    """Presses Tab and notes the object each focus event names; none within a while: "-"."""
    loop = GLib.MainLoop()
    focused = []
    pending = {"timer": None}

    def press():
        if len(focused) == count:
            loop.quit()
            return False
        pending["timer"] = GLib.timeout_add(5000, silent)
        subprocess.run(["xdotool", "key", "Tab"], check=False)
        return False

    def heard(name):
        if pending["timer"] is None:
            return
        GLib.source_remove(pending["timer"])
        pending["timer"] = None
        focused.append(name)
        GLib.idle_add(press)

    def silent():
        pending["timer"] = None
        focused.append("-")
        GLib.idle_add(press)
        return False

    def on_focus(event):
        if event.detail1:
            heard(event.source.name or "(%s without a name)" % event.source.getRoleName())

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    application()
    GLib.idle_add(press)
    loop.run()
    pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")
    for name in focused:
        print(name)


def focus(name):
    accessible = find(name)
    names = actions(accessible)
    if "SetFocus" in names:
        accessible.queryAction().doAction(names.index("SetFocus"))
    else:
        accessible.queryComponent().grabFocus()
    deadline = time.monotonic() + TIMEOUT
    while not accessible.getState().contains(pyatspi.STATE_FOCUSED):
        if time.monotonic() >= deadline:
            fail("\"%s\" does not take the focus: %s" % (name, describe(accessible)))
        time.sleep(0.05)


def main(arguments):
    if not arguments:
        fail(__doc__)
    command, rest = arguments[0], arguments[1:]
    if command == "dump":
        print("\n".join(dump_lines()))
    elif command == "audit":
        audit()
    elif command == "require":
        for name in rest:
            find(name)
    elif command == "press" and len(rest) == 1:
        press(rest[0])
    elif command == "texts" and len(rest) == 1:
        texts(rest[0])
    elif command == "type" and len(rest) == 2:
        type_text(rest[0], rest[1])
    elif command == "wait" and len(rest) == 2 and rest[0] in ROLES:
        wait(ROLES[rest[0]], rest[1])
    elif command == "listen" and len(rest) == 2 and rest[0] in ROLES:
        listen(ROLES[rest[0]], rest[1])
    elif command == "focus" and len(rest) == 1:
        focus(rest[0])
    elif command == "tab" and len(rest) == 1:
        tab(int(rest[0]))
    else:
        fail(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
