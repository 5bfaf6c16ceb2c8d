# A stand-in for the spot database on 127.0.0.1: answers every GET with a page of spots.
# spotserver.py PORT [dx]: European reporters, or with "dx" reporters all over the world.
import http.server, sys
REPORTERS = [("QX7RPT","IO91WM",-21),("QX1AB","JO22OH",-18),("QX2CD","JN58SD",-24),
             ("QX3EF","KP20LE",-9),("QX4GH","JO65HP",-3),("QX5IJ","IO83QM",-26),
             ("QX6KL","KO85TS",-15),("QX7MN","JN45NM",-22),("QX8OP","JN18EU",-12),
             ("QX9QR","KN04FR",-19),("QX0ST","JP50UM",-7),("QX1UV","IO64XC",-25)]
DX_REPORTERS = [("QX1DX","FN31PR",-24),("QX2DX","EM12KX",-27),("QX3DX","CM87UX",-26),
                ("QX4DX","GF05TJ",-28),("QX5DX","QF56OD",-29),("QX6DX","PM95UQ",-25),
                ("QX7DX","OL72BG",-23),("QX8DX","MK82TW",-22),("QX9DX","KG33XK",-26),
                ("QX0DX","BP51AD",-27),("QX1EU","IO91WM",-12),("QX2EU","JN58SD",-15),
                ("QX3DX","RE78IR",-29),("QX4DX","GG66RD",-25)]
if len(sys.argv) > 2 and sys.argv[2] == "dx":
    REPORTERS = DX_REPORTERS
def row(i, call, grid, snr):
    marker = '<tr id="evenrow"><td align=left>&nbsp;' if i % 2 == 0 else '<tr id="oddrow"><td align=left>&nbsp;'
    cells = [f"2022-05-10 {10 + i // 6:02d}:{(i * 10) % 60:02d}", "QX9ZZQ", "3.570104", str(snr), "0",
             "JO59JW", "+37", "5.012", call, grid, "0", "0", "2", "1.4A Kiwi"]
    out = marker + cells[0]
    for c in cells[1:]:
        out += "&nbsp;</td><td align=left>&nbsp;" + c
    return out + "&nbsp;</td></tr>"
PAGE = ("<html><body><table>\r\n" +
        "".join(row(i, *r) + "\r\n" for i, r in enumerate(REPORTERS)) +
        "</table></body></html>\r\n").encode()
class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(PAGE)))
        self.end_headers()
        self.wfile.write(PAGE)
    def log_message(self, *args): pass
http.server.HTTPServer(("127.0.0.1", int(sys.argv[1])), Handler).serve_forever()
