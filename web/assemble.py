#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Puts the browser edition into one HTML file: the page, its style and
script (page.js, then battery.js), and the worker's code (the WebAssembly core's factory, the
WebAssembly inside it, then worker.js) as a text block that the page turns
into a Blob URL.  Nothing is fetched when the file opens."""
import argparse
import pathlib

HERE = pathlib.Path(__file__).resolve().parent


def inline_safe(text: str) -> str:
    # A script element's text ends at the first "</script"; "<\/script" is
    # the same text to JavaScript wherever it can occur (strings, regular
    # expressions, comments).
    escaped = text.replace("</script", "<\\/script")
    if "<!--" in escaped:
        escaped = escaped.replace("<!--", "<\\!--")
    return escaped


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--core", required=True, help="the emscripten factory (quillmar_web.js)")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    page = (HERE / "page.html").read_text(encoding="utf-8")
    parts = {
        "/*STYLE*/": (HERE / "page.css").read_text(encoding="utf-8"),
        "/*WORKER*/": inline_safe(
            pathlib.Path(args.core).read_text(encoding="utf-8") + "\n" + (HERE / "worker.js").read_text(encoding="utf-8")),
        # The battery view's script shares the page's module scope.
        "/*SCRIPT*/": inline_safe((HERE / "page.js").read_text(encoding="utf-8") + "\n" +
                                  (HERE / "battery.js").read_text(encoding="utf-8")),
    }
    for marker, text in parts.items():
        if page.count(marker) != 1:
            raise SystemExit(f"assemble.py: page.html must hold {marker} once")
        page = page.replace(marker, text)
    pathlib.Path(args.out).write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main()
