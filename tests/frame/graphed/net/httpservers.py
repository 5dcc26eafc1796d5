#!/usr/bin/env python3
"""Local test servers for the HTTP client, on 127.0.0.1 only.

  httpservers.py https CERT KEY   a TLS server: redirects, Basic authentication, an echo of what it got
  httpservers.py proxy            a plain proxy that asks for Basic authentication, and a plain server
                                  that asks for it too
Prints the port it listens on, then serves until its standard input closes.
"""
import base64
import http.server
import ssl
import sys
import threading

USER = base64.b64encode(b"ann:pw").decode()
PROXY_USER = base64.b64encode(b"pu:ppw").decode()


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def reply(self, status, body=b"", headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        port = self.server.server_address[1]
        auth = self.headers.get("Authorization", "none")
        if self.server.mode == "proxy":
            if self.path.startswith("http://"):
                if self.headers.get("Proxy-Authorization") != "Basic " + PROXY_USER:
                    return self.reply(407, b"", [("Proxy-Authenticate", 'Basic realm="proxy"')])
                return self.reply(200, b"proxied " + self.path.encode())
            return self.reply(401, b"login page", [("WWW-Authenticate", 'Basic realm="plain"')])
        if self.path == "/start":
            return self.reply(302, b"", [("Location", "https://127.0.0.1:%d/secret" % port)])
        if self.path == "/secret":
            if auth != "Basic " + USER:
                return self.reply(401, b"", [("WWW-Authenticate", 'Basic realm="test"')])
            return self.reply(200, b"secret body")
        if self.path == "/away":
            return self.reply(302, b"", [("Location", "https://localhost:%d/echo" % port)])
        if self.path == "/echo":
            return self.reply(200, auth.encode())
        if self.path == "/loop":
            return self.reply(302, b"", [("Location", "/loop")])
        if self.path == "/ftp":
            return self.reply(302, b"", [("Location", "ftp://127.0.0.1:%d/echo" % port)])
        if self.path == "/down":
            return self.reply(302, b"", [("Location", "http://127.0.0.1:%d/echo" % port)])
        self.reply(404, b"not here")


def main():
    mode = sys.argv[1]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.mode = mode
    if mode == "https":
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[2], sys.argv[3])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(server.server_address[1], flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
