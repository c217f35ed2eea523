#!/usr/bin/env python3
"""Serves the browser build (build-web/) on 127.0.0.1 for playing and testing.

Usage: web/serve.py [--port N] [--dir DIR] [--host HOST]

Plain static files: the right types (WebAssembly streams only as
application/wasm), and every answer revalidated (Cache-Control: no-cache, with
Last-Modified), so a rebuilt game is never mixed with an old one. The build uses
no threads, so it needs no cross-origin isolation headers; any static host works.
"""
import argparse
import functools
import http.server
import os
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".mjs": "text/javascript",
    ".data": "application/octet-stream",
    ".html": "text/html; charset=utf-8",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if self.server.verbose:
            super().log_message(fmt, *args)


def main():
    parser = argparse.ArgumentParser(description="Serve the browser build of Baizen.")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--dir", default=os.path.join(os.path.dirname(__file__), "..", "build-web"))
    parser.add_argument("--verbose", action="store_true", help="log every request")
    a = parser.parse_args()
    if not os.path.isfile(os.path.join(a.dir, "baizen.js")):
        sys.exit(f"serve.py: no build in {a.dir} (run scripts/web --build-only)")
    handler = functools.partial(Handler, directory=os.path.abspath(a.dir))
    server = http.server.ThreadingHTTPServer((a.host, a.port), handler)
    server.verbose = a.verbose
    print(f"Baizen is served at http://{a.host}:{server.server_port}/ (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
