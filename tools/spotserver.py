# SPDX-License-Identifier: GPL-3.0-or-later
# A stand-in for the spot database on 127.0.0.1: answers every GET with a page of spots.
# spotserver.py PORT        European reporters (the main window's screenshot)
# spotserver.py PORT dx     reporters all over the world
# spotserver.py PORT day    a day of spots from reporters round the world, as many as the
#                           query's limit asks for (500 at most)
# spotserver.py PORT three  three spots of the day, one at 00:00 and one at 23:58
# spotserver.py PORT busy   a busy beacon's newest spots, newest first, as many as the query's
#                           limit asks for: 500 from 23:58 back to 13:40, a cut day
# spotserver.py PORT slow   the day page, sent 2 kB every 100 ms (a fetch of some seconds)
# spotserver.py PORT today  the European reporters' spots of today's UTC date (for "Følg")
import datetime, http.server, math, random, sys, time, urllib.parse
REPORTERS = [("QX7RPT","IO91WM",-21),("QX1AB","JO22OH",-18),("QX2CD","JN58SD",-24),
             ("QX3EF","KP20LE",-9),("QX4GH","JO65HP",-3),("QX5IJ","IO83QM",-26),
             ("QX6KL","KO85TS",-15),("QX7MN","JN45NM",-22),("QX8OP","JN18EU",-12),
             ("QX9QR","KN04FR",-19),("QX0ST","JP50UM",-7),("QX1UV","IO64XC",-25)]
DX_REPORTERS = [("QX1DX","FN31PR",-24),("QX2DX","EM12KX",-27),("QX3DX","CM87UX",-26),
                ("QX4DX","GF05TJ",-28),("QX5DX","QF56OD",-29),("QX6DX","PM95UQ",-25),
                ("QX7DX","OL72BG",-23),("QX8DX","MK82TW",-22),("QX9DX","KG33XK",-26),
                ("QX0DX","BP51AD",-27),("QX1EU","IO91WM",-12),("QX2EU","JN58SD",-15),
                ("QX3DX","RE78IR",-29),("QX4DX","GG66RD",-25)]
# Reporters of the day page: callsign, locator, typical SNR, the UTC hour they hear best.
WORLD = [("QX7RPT","IO91WM",-14,12),("QX1AB","JO22OH",-10,11),("QX2CD","JN58SD",-16,13),
         ("QX3EF","KP20LE",-6,10),("QX4GH","JO65HP",-2,12),("QX5IJ","IO83QM",-18,14),
         ("QX6KL","KO85TS",-12,9),("QX7MN","JN45NM",-17,15),("QX8OP","JN18EU",-11,13),
         ("QX9QR","KN04FR",-15,8),("QX0ST","JP50UM",-5,12),("QX1UV","IO64XC",-19,16),
         ("QX2WX","JO89XK",-4,11),("QX3YZ","JO43XO",-8,12),("QX4AC","IN80DK",-20,18),
         ("QX5BD","KM18UA",-21,7),("QX6CE","IO51VV",-17,19),("QX7DF","KN37GW",-20,6),
         ("QX8EG","FN42LI",-23,23),("QX9FH","FN31PR",-22,0),("QX0GI","EN82LK",-24,2),
         ("QX1HJ","EM12KP",-25,3),("QX2IK","DM79LR",-26,4),("QX3JL","CN87TO",-27,5),
         ("QX4KM","PM95VQ",-24,20),("QX5LN","OL72BG",-25,19),("QX6MO","LK16SX",-21,17),
         ("QX7NP","KG33VV",-23,21),("QX8OQ","JF96FA",-24,22),("QX9PR","GG66QS",-26,1),
         ("QX0QS","GF05TK",-27,2),("QX1RT","QF56OD",-25,18),("QX2SU","RE78IR",-27,17),
         ("QX3TV","KL09PI",-20,16),("QX4UW","LL57DK",-22,15),("QX9ZZQ","JO59JW",5,12)]
MODE = sys.argv[2] if len(sys.argv) > 2 else ""
if MODE == "dx":
    REPORTERS = DX_REPORTERS
def row(i, stamp, call, grid, snr):
    marker = '<tr id="evenrow"><td align=left>&nbsp;' if i % 2 == 0 else '<tr id="oddrow"><td align=left>&nbsp;'
    cells = [stamp, "QX9ZZQ", "3.570104", str(snr), "0",
             "JO59JW", "+37", "5.012", call, grid, "0", "0", "2", "1.4A Kiwi"]
    out = marker + cells[0]
    for c in cells[1:]:
        out += "&nbsp;</td><td align=left>&nbsp;" + c
    return out + "&nbsp;</td></tr>"
def page(rows):
    return ("<html><body><table>\r\n" + "".join(r + "\r\n" for r in rows) +
            "</table></body></html>\r\n").encode()
DATE = (datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d") if MODE == "today"
        else "2022-05-10")
PAGE = page(row(i, f"{DATE} {10 + i // 6:02d}:{(i * 10) % 60:02d}", *r)
            for i, r in enumerate(REPORTERS))
def day_page(limit):
    rng = random.Random(14)
    rows = []
    for i in range(min(limit, 500)):
        # More spots by day than by night.
        t = i / 500
        minute = int(1440 * (t - 0.6 / (2 * math.pi) * math.sin(2 * math.pi * t)))
        hour = minute // 60
        # A reporter is heard more often near its best hour.
        weights = [1.0 / (1 + min((hour - best) % 24, (best - hour) % 24)) ** 2
                   for _, _, _, best in WORLD]
        call, grid, snr, _ = rng.choices(WORLD, weights)[0]
        stamp = f"2022-05-10 {hour:02d}:{minute % 60:02d}"
        rows.append(row(i, stamp, call, grid, snr + rng.randint(-6, 6)))
    return page(rows)
# Three spots: the first and the last minute of the day put points on the time axis's ends.
THREE_PAGE = page([row(0, "2022-05-10 23:58", "QX4GH", "JO65HP", -2),
                   row(1, "2022-05-10 11:10", "QX7RPT", "IO91WM", -14),
                   row(2, "2022-05-10 00:00", "QX9FH", "FN31PR", -22)])
def busy_page(limit):
    # Some 1.6 spots a two-minute slot: the 500th newest at 13:40, 309 slots before 23:58.
    rows = []
    for i in range(limit):
        minute = 1438 - 2 * (i * 310 // 500)
        stamp = f"2022-05-10 {minute // 60:02d}:{minute % 60:02d}"
        call, grid, snr = REPORTERS[i % len(REPORTERS)]
        rows.append(row(i, stamp, call, grid, snr))
    return page(rows)
class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = THREE_PAGE if MODE == "three" else PAGE
        if MODE in ("day", "busy", "slow"):
            query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
            limit = int((query.get("limit") or ["500"])[0] or 500)
            body = busy_page(min(limit, 500)) if MODE == "busy" else day_page(limit)
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if MODE == "slow":
            for at in range(0, len(body), 2000):
                self.wfile.write(body[at:at + 2000])
                self.wfile.flush()
                time.sleep(0.1)
            return
        self.wfile.write(body)
    def log_message(self, *args): pass
http.server.HTTPServer(("127.0.0.1", int(sys.argv[1])), Handler).serve_forever()
