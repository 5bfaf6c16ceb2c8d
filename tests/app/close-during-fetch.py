#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Closing the main window of the real program while "Hent logg" fetches ends the program at
# once, with status 0: against a server that accepts and never answers (the no-data limit is
# 120 s), and against one whose connection queue is full (the connect waits up to 3 s). Runs
# under xvfb-run: xdotool clicks "Hent logg", and the window is closed as a window manager
# closes it, with a WM_DELETE_WINDOW message.
#
#   close-during-fetch.py VINDROSK MAP_PICTURE
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

from Xlib import X, display, protocol

PROGRAM, PICTURE = sys.argv[1], sys.argv[2]
LONGEST_END_S = 1.0  # from the close to the program's end


def silent_server():
    """A listener that accepts connections and never answers; the event tells a connection."""
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(4)
    accepted = threading.Event()
    kept = []

    def serve():
        listener.settimeout(30)
        try:
            kept.append(listener.accept()[0])
            accepted.set()
        except OSError:
            pass

    threading.Thread(target=serve, daemon=True).start()
    return listener, accepted, kept


def full_backlog_listener():
    """A listener with a backlog of 0 that never accepts, its queue filled by connections of
    its own: a further connect attempt hangs until the client's own time limit."""
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(0)
    fillers = []
    for _ in range(4):
        filler = socket.socket()
        filler.setblocking(False)
        try:
            filler.connect(listener.getsockname())
        except BlockingIOError:
            pass
        fillers.append(filler)
    time.sleep(0.2)
    return listener, fillers


def main_window(timeout_s=20):
    found = subprocess.run(["xdotool", "search", "--sync", "--name", "Vindrosk v.0.5"],
                           capture_output=True, text=True, timeout=timeout_s, check=True)
    return int(found.stdout.split()[0])


def close_window(window_id):
    screen = display.Display()
    window = screen.create_resource_object("window", window_id)
    message = protocol.event.ClientMessage(
        window=window, client_type=screen.intern_atom("WM_PROTOCOLS"),
        data=(32, [screen.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
    window.send_event(message, event_mask=X.NoEventMask)
    screen.flush()
    screen.close()


def run_case(name, port, fetch_started):
    work = tempfile.mkdtemp(prefix="vindrosk-close-")
    try:
        shutil.copy(PICTURE, work)
        environment = dict(os.environ, QT_QPA_PLATFORM="xcb", HOME=work,
                           XDG_CONFIG_HOME=os.path.join(work, "config"),
                           XDG_DATA_HOME=os.path.join(work, "data"))
        app = subprocess.Popen([PROGRAM, "--server", f"http://127.0.0.1:{port}"], cwd=work,
                               env=environment)
        try:
            window = main_window()
            time.sleep(1)  # the window settles
            # "Hent logg" lies at (288, 22), 94 x 31, in the client area.
            subprocess.run(["xdotool", "mousemove", "--window", str(window), "335", "37",
                            "click", "1"], check=True)
            if not fetch_started():
                print(f"{name}: the fetch did not start")
                return False
            start = time.monotonic()
            close_window(window)
            status = app.wait(timeout=20)
            took = time.monotonic() - start
        finally:
            if app.poll() is None:
                app.kill()
                app.wait()
        ok = status == 0 and took < LONGEST_END_S
        print(f"{name}: exit status {status} {took:.2f} s after the close"
              f" ({'ok' if ok else 'FAILED'})")
        return ok
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    listener, accepted, _ = silent_server()
    ok = run_case("SilentServer", listener.getsockname()[1], lambda: accepted.wait(10))
    backlog, _fillers = full_backlog_listener()
    # Nothing tells that the connect is under way: it is, a moment after the click.
    ok = run_case("ConnectThatHangs", backlog.getsockname()[1],
                  lambda: time.sleep(0.5) or True) and ok
    print("2 passed, 0 failed" if ok else "closing during a fetch: FAILED")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
