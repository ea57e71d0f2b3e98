#!/usr/bin/env python3
"""Serves the built page on 127.0.0.1 as a static host would: a browser that accepts gzip
gets NAME.gz (which the web build writes beside NAME) with Content-Encoding: gzip, and only
files inside the site folder are ever sent.

  serve.py SITE_DIR [PORT]    (default port 8080; Ctrl+C stops it)
"""
import email.utils
import http.server
import os
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".json": "application/json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".ico": "image/x-icon",
    ".txt": "text/plain; charset=utf-8",
    ".gz": "application/gzip",
}


def accepts_gzip(header):
    """Whether an Accept-Encoding header allows gzip: named with a weight above 0, or left to *."""
    weights = {}
    for item in (header or "").split(","):
        name, _, parameters = item.partition(";")
        weight = 1.0
        for parameter in parameters.split(";"):
            key, _, value = parameter.strip().partition("=")
            if key.strip().lower() == "q":
                try:
                    weight = float(value)
                except ValueError:
                    weight = 0.0
        weights[name.strip().lower()] = weight
    if "gzip" in weights:
        return weights["gzip"] > 0
    return weights.get("*", 0) > 0


def site_file(root, request_path):
    """The file in root a request path names, or None: a path that leaves the folder, names a
    folder or hidden name, or holds a byte no file name has, names nothing."""
    path = urllib.parse.unquote(urllib.parse.urlsplit(request_path).path, errors="strict")
    if not path.startswith("/") or "\\" in path or "\0" in path:
        return None
    parts = [part for part in path.split("/") if part]
    if any(part.startswith(".") for part in parts):
        return None
    candidate = os.path.realpath(os.path.join(root, *parts, "index.html" if path.endswith("/") else ""))
    # realpath settles symbolic links too: a link inside that points outside is refused.
    if os.path.commonpath([root, candidate]) != root or not os.path.isfile(candidate):
        return None
    return candidate


class Handler(http.server.BaseHTTPRequestHandler):
    """GET and HEAD of the files of self.server.root."""
    server_version = "ohmpair-serve"

    def do_GET(self):
        self.send(with_body=True)

    def do_HEAD(self):
        self.send(with_body=False)

    def send(self, with_body):
        try:
            name = site_file(self.server.root, self.path)
        except UnicodeDecodeError:
            name = None
        if name is None:
            self.send_error(404)
            return
        compressed = name + ".gz"
        # A copy older than its file is stale (the file was changed by hand): the file is sent.
        gzipped = (not name.endswith(".gz") and accepts_gzip(self.headers.get("Accept-Encoding"))
                   and os.path.isfile(compressed) and os.path.getmtime(compressed) >= os.path.getmtime(name))
        sent = compressed if gzipped else name
        try:
            with open(sent, "rb") as file:
                body = file.read()
            modified = os.path.getmtime(sent)
        except OSError:
            self.send_error(404)
            return
        last_modified = email.utils.formatdate(int(modified), usegmt=True)
        if self.headers.get("If-Modified-Since") == last_modified:
            self.send_response(304)
            self.send_header("Last-Modified", last_modified)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))
        if gzipped:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", last_modified)
        # A rebuilt page shows at the next reload: the browser asks each time whether a file changed.
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        if with_body:
            self.wfile.write(body)


def make_server(root, port, handler=Handler):
    """A threaded server of root on 127.0.0.1:port (0: a free port); serve_forever() runs it."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    server.daemon_threads = True
    server.root = os.path.realpath(root)
    return server


def main():
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and not sys.argv[2].isdigit()):
        sys.exit(__doc__)
    root = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8080
    if not os.path.isdir(root) or not 0 < port < 65536:
        sys.exit(__doc__)
    server = make_server(root, port)
    print("Ohmpair on the web: http://127.0.0.1:%d/ (Ctrl+C stops it)" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
