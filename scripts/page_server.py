#!/usr/bin/env python3
"""Serves the browser build's directory on 127.0.0.1, as a web host would.

    scripts/page_server.py DIRECTORY [--port N]

A file with a brotli (.br) or gzip (.gz) copy beside it goes out as that copy, with
Content-Encoding, to a browser that takes it. The files named by their content
(index.HASH.js, index.HASH.wasm) may be kept for a year; every other file is checked
again at each visit, so that a new build is seen at once. Port 0 takes a free port;
the first line printed names the address.
"""

import argparse
import http.server
import os
import re
import sys

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.png': 'image/png',
    '.webmanifest': 'application/manifest+json',
}
CONTENT_NAMED = re.compile(r'\.[0-9a-f]{16}\.(js|wasm)$')
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))


class PageHandler(http.server.BaseHTTPRequestHandler):
    directory = '.'

    def do_GET(self):
        self.answer(send_body=True)

    def do_HEAD(self):
        self.answer(send_body=False)

    def answer(self, send_body):
        name = self.path.split('?', 1)[0].split('#', 1)[0]
        name = 'index.html' if name == '/' else name.lstrip('/')
        if '/' in name or name.startswith('.') or not name:
            self.send_error(404)
            return
        path = os.path.join(self.directory, name)
        if not os.path.isfile(path):
            self.send_error(404)
            return
        taken = self.headers.get('Accept-Encoding', '')
        taken = {part.split(';')[0].strip() for part in taken.split(',')}
        encoding = None
        for coding, suffix in ENCODINGS:
            if coding in taken and os.path.isfile(path + suffix):
                encoding, path = coding, path + suffix
                break
        with open(path, 'rb') as file:
            body = file.read()
        self.send_response(200)
        self.send_header('Content-Type',
                         TYPES.get(os.path.splitext(name)[1], 'application/octet-stream'))
        self.send_header('Content-Length', str(len(body)))
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.send_header('Vary', 'Accept-Encoding')
        if CONTENT_NAMED.search(name):
            self.send_header('Cache-Control', 'public, max-age=31536000, immutable')
        else:
            self.send_header('Cache-Control', 'no-cache')
        self.end_headers()
        if send_body:
            self.wfile.write(body)

    def log_message(self, format, *args):
        pass  # quiet: a player's terminal shows only the address


def main():
    parser = argparse.ArgumentParser(description='Serves the browser build on 127.0.0.1.')
    parser.add_argument('directory')
    parser.add_argument('--port', type=int, default=8000)
    options = parser.parse_args()
    if not os.path.isfile(os.path.join(options.directory, 'index.html')):
        sys.exit(f'page_server.py: no index.html in {options.directory}')
    PageHandler.directory = options.directory
    server = http.server.ThreadingHTTPServer(('127.0.0.1', options.port), PageHandler)
    print(f'http://127.0.0.1:{server.server_address[1]}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
