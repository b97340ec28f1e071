#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

"""The real window as a screen reader meets it, through AT-SPI, the desktop's accessibility bus.

Starts the bus and the program, listening to its events as a screen reader does, and checks: the top level
is a window (AT-SPI's frame) named "Tavrenel"; no accessible is named with blanks only, no container is without
a name, and the heading is a heading; after +2 and Calculate, the window shows -3.16 and 72.24, and assistive
technology is told both values with their captions: an announcement where Qt has them (6.8), otherwise a
notification that shows; after abc, it is told why nothing was calculated, and after -1, -2.22 and 73.18; the
program's standard error holds the one diagnostic, for abc, and nothing of Qt's (but with --font-size).
With --whole-runs, the entry's text is one run of attributes from its first character to its last, as Orca 43
needs to read it whole (Qt 6.4's own line edit gives runs of no characters), and each character's place lies
within the entry, left to right.
With --font-size POINTS, the window runs with Qt's desktop font at that size (through the qt6ct platform
theme, as a user sets it) and must lie within the screen, SCREEN_WIDTHxSCREEN_HEIGHT, where the form scrolls;
the X server's pointer then clicks Calculate where the window shows it (xdotool), rather than AT-SPI pressing it.
Runs on the display in DISPLAY or WAYLAND_DISPLAY, inside a session bus of its own (dbus-run-session).
Usage: check_atspi.py PROGRAM [--whole-runs] [--font-size POINTS SCREEN]
"""

import os
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

CAPTIONS = ("Productivity Changes Compared to 2017 ($ per Hour):", "Labor Productivity, Prediction($ per Hour):")
REASON = 'the entry "abc" is not a number'
DIAGNOSTIC = f"tavrenel: cannot calculate: {REASON}"


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def wait_for(what, condition, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = condition()
        if found:
            return found
        # Events reach their listeners from GLib's main loop.
        GLib.MainContext.default().iteration(False)
        time.sleep(0.05)
    fail(f"no {what} within {seconds} s")


def descendants(node):
    yield node
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            yield from descendants(child)


def centre(node):
    extents = node.get_extents(Atspi.CoordType.SCREEN)
    return extents.x + extents.width // 2, extents.y + extents.height // 2


def main():
    arguments = sys.argv[1:]
    whole_runs = "--whole-runs" in arguments
    if whole_runs:
        arguments.remove("--whole-runs")
    program = arguments[0] if arguments else None
    font_size = None
    if len(arguments) == 4 and arguments[1] == "--font-size":
        font_size = int(arguments[2])
        screen_width, screen_height = (int(side) for side in arguments[3].split("x"))
    elif len(arguments) != 1:
        fail(f"usage: {sys.argv[0]} PROGRAM [--whole-runs] [--font-size POINTS SCREEN]")

    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    settings = tempfile.TemporaryDirectory()
    if font_size:
        os.makedirs(f"{settings.name}/qt6ct")
        with open(f"{settings.name}/qt6ct/qt6ct.conf", "w", encoding="utf-8") as configuration:
            configuration.write(f'[Fonts]\ngeneral="DejaVu Sans,{font_size},-1,5,50,0,0,0,0,0"\n')
        environment.update(XDG_CONFIG_HOME=settings.name, QT_QPA_PLATFORMTHEME="qt6ct")
    try:
        heard = []

        def hear(event):
            if event.type.startswith("object:announcement"):
                heard.append(("announcement", event.any_data))
            elif event.detail1 == 1 and event.source.get_role() == Atspi.Role.NOTIFICATION:
                heard.append(("notification", event.source.get_name()))

        listener = Atspi.EventListener.new(hear)
        # What a screen reader listens to, so that the program sends all it would send to one.
        for kind in ("object:announcement", "object:state-changed:showing", "object:text-changed",
                     "object:text-caret-moved", "object:text-selection-changed", "object:property-change"):
            listener.register(kind)

        # As on a desktop, a runtime folder of the user's, without which Qt says on standard error that it
        # makes one.
        if "XDG_RUNTIME_DIR" not in environment:
            runtime = tempfile.TemporaryDirectory()
            environment["XDG_RUNTIME_DIR"] = runtime.name
        errors = tempfile.TemporaryFile(mode="w+", encoding="utf-8", errors="replace")
        window = subprocess.Popen([program], env=environment, stderr=errors)
        try:
            check(window, heard, whole_runs, font_size and (screen_width, screen_height))
        finally:
            window.terminate()
            window.wait(10)
        # (Debian 13's qt6ct, the platform theme that sets the large font, writes lines of its own there.)
        errors.seek(0)
        diagnostics = errors.read().splitlines()
        if not font_size and diagnostics != [DIAGNOSTIC]:
            fail(f"standard error holds {diagnostics}, not the one diagnostic [{DIAGNOSTIC!r}]")
    finally:
        bus.terminate()
        bus.wait(10)
        settings.cleanup()


def check(window, heard, whole_runs, screen):
    desktop = Atspi.get_desktop(0)

    def application():
        for index in range(desktop.get_child_count()):
            candidate = desktop.get_child_at_index(index)
            if candidate is not None and candidate.get_process_id() == window.pid and candidate.get_child_count():
                return candidate
        return None

    top = wait_for("window on the accessibility bus", application).get_child_at_index(0)
    if top.get_role() != Atspi.Role.FRAME or top.get_name() != "Tavrenel":
        fail(f"the top level is a {top.get_role_name()} named '{top.get_name()}', not a frame named 'Tavrenel'")
    if screen:
        extents = top.get_extents(Atspi.CoordType.SCREEN)
        if extents.x < 0 or extents.y < 0 or extents.x + extents.width > screen[0] or extents.y + extents.height > screen[1]:
            fail(f"the window ({extents.width}x{extents.height} at {extents.x},{extents.y}) is not within the screen")

    def find(role, name=None):
        for node in descendants(top):
            if node.get_role() == role and (name is None or node.get_name() == name):
                return node
        return None

    entry = find(Atspi.Role.TEXT)
    button = find(Atspi.Role.PUSH_BUTTON, "Calculate")
    if entry is None or button is None:
        fail("the window has no entry or no Calculate button")

    pointed = False  # whether the pointer is on Calculate

    def calculate(text):
        nonlocal pointed
        Atspi.EditableText.set_text_contents(entry, text)
        announced = len(heard)
        if screen:
            # The pointer moves there once: xdotool's --sync waits for a move, which a move to where it is
            # never makes.
            move = [] if pointed else ["mousemove", "--sync", *map(str, centre(button))]
            pointed = True
            subprocess.run(["xdotool", *move, "click", "1"], check=True)
        else:
            Atspi.Action.do_action(button, 0)
        return wait_for(f"announcement after {text}", lambda: heard[announced:])[0]

    said = calculate("+2")
    wait_for("result -3.16 and 72.24", lambda: find(Atspi.Role.LABEL, "-3.16") and find(Atspi.Role.LABEL, "72.24"))
    if not all(caption in said[1] for caption in CAPTIONS) or "-3.16" not in said[1] or "72.24" not in said[1]:
        fail(f"the {said[0]} says '{said[1]}', not both values with their captions")
    if whole_runs:
        check_runs(entry)
    failure = calculate("abc")
    if REASON not in failure[1] or not find(Atspi.Role.LABEL, "72.24"):
        fail(f"after abc the {failure[0]} says '{failure[1]}', not why, or the results went")
    later = calculate("-1")
    if "-2.22" not in later[1] or "73.18" not in later[1]:
        fail(f"after -1 the {later[0]} says '{later[1]}', not -2.22 and 73.18")

    headings = []
    for node in descendants(top):
        name, role = node.get_name(), node.get_role_name()
        if name and not name.strip():
            fail(f"a {role} is named with blanks only")
        if node.get_child_count() and not name.strip():
            fail(f"a {role} holds {node.get_child_count()} accessibles and has no name")
        if node.get_role() == Atspi.Role.HEADING:
            headings.append(name)
    if headings != ["Tavrenel"]:
        fail(f"the headings are {headings}, not the one 'Tavrenel'")

    how = "a click at Calculate's place" if screen else "AT-SPI's press of Calculate"
    print(f"PASS: a frame named Tavrenel, no blank names, no unnamed containers, a heading; after +2 and {how},"
          f" -3.16 and 72.24, and the {said[0]} '{said[1]}'; after abc, '{failure[1]}'; after -1, '{later[1]}'"
          + ("; the entry's text one run of attributes" if whole_runs else ""))


def check_runs(entry):
    """The entry's text as one run of attributes, each character within the entry and right of the one before."""
    count = Atspi.Text.get_character_count(entry)
    runs = [Atspi.Text.get_attribute_run(entry, offset, False) for offset in range(count)]
    spans = {(run.start_offset, run.end_offset) for run in runs}
    if count == 0 or spans != {(0, count)}:
        fail(f"the entry's {count} characters are in the runs {sorted(spans)}, not in one from 0 to {count}")
    box = entry.get_extents(Atspi.CoordType.SCREEN)
    places = [Atspi.Text.get_character_extents(entry, offset, Atspi.CoordType.SCREEN) for offset in range(count)]
    for offset, place in enumerate(places):
        inside = (box.x <= place.x and place.x + place.width <= box.x + box.width
                  and box.y <= place.y and place.y + place.height <= box.y + box.height)
        if not inside or place.width <= 0 or (offset and place.x <= places[offset - 1].x):
            fail(f"character {offset} of the entry is at {place.x},{place.y} ({place.width}x{place.height}), "
                 f"not within the entry at {box.x},{box.y} ({box.width}x{box.height}) and after the one before")


if __name__ == "__main__":
    main()
