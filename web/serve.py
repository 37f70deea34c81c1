#!/usr/bin/env python3
"""Serves a folder (the built page) on 127.0.0.1 at a free port, which it prints."""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream"}

    def end_headers(self):
        # A rebuilt game is picked up by a plain reload.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                             functools.partial(Handler, directory=folder))
    print(f"Ironlane in the browser: http://127.0.0.1:{server.server_address[1]}/ (Ctrl-C stops it)",
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
