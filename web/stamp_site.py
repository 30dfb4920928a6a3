#!/usr/bin/env python3
"""Ties the files of a built site together, so that a browser runs the page,
its scripts and the program of one build, whatever it or a server kept:

- index.html names each script and style sheet with a query that changes
  with the file's content (page.js?v=...), and carries the names and
  integrity of zqgraph.js and zqgraph.wasm, in its build element;
- sw.js learns the build's id and every file of the build with its integrity,
  so that it keeps each build in a cache of its own, filled whole or not at all.

Run again on the same folder it gives the same result, so a changed file
needs only another run. Usage: stamp_site.py SITE_FOLDER"""
import base64
import hashlib
import json
import os
import re
import sys

PROGRAM = ("zqgraph.js", "zqgraph.wasm")
# Kept by the service worker with the build, named as they are.
UNVERSIONED = ("manifest.webmanifest", "zqgraph.svg", "copyright.txt")
REFERENCE = re.compile(r'(src|href)="([A-Za-z0-9_.-]+\.(?:js|css))(?:\?v=[0-9a-f]*)?"(?: integrity="[^"]*")?')
BUILD_ELEMENT = re.compile(r'(<script type="application/json" id="zqgraph-build">)(.*?)(</script>)', re.S)
SERVICE_WORKER_BUILD = re.compile(r"^const kBuild = .*;$", re.M)


def digest_of(data):
    return hashlib.sha256(data).digest()


def file_digest(site, name):
    with open(os.path.join(site, name), "rb") as file:
        return digest_of(file.read())


def integrity(digest):
    return "sha256-" + base64.b64encode(digest).decode("ascii")


def versioned(name, digest):
    return f"{name}?v={digest.hex()[:16]}"


def stamp_index(site, index):
    """index.html with its references and build element stamped, and the
    names it references."""
    named = []

    def reference(match):
        attribute, name = match.group(1), match.group(2)
        if not os.path.isfile(os.path.join(site, name)):
            raise SystemExit(f"stamp_site: index.html names {name}, which the site does not hold")
        digest = file_digest(site, name)
        named.append((name, digest))
        # No integrity here: a page opened from a file: address must still
        # run its scripts, to say that it cannot run the program so.
        return f'{attribute}="{versioned(name, digest)}"'

    index = REFERENCE.sub(reference, index)
    if not BUILD_ELEMENT.search(index):
        raise SystemExit("stamp_site: index.html has no zqgraph-build element")
    program = {}
    for name in PROGRAM:
        digest = file_digest(site, name)
        named.append((name, digest))
        program[name] = {"url": versioned(name, digest), "integrity": integrity(digest),
                         "size": os.path.getsize(os.path.join(site, name))}
    # The build's id: everything it is made of but the id itself.
    whole = hashlib.sha256()
    whole.update(BUILD_ELEMENT.sub(r"\1\3", index).encode("utf-8"))
    for name, digest in sorted(named) + [(n, file_digest(site, n)) for n in UNVERSIONED]:
        whole.update(name.encode("utf-8") + digest)
    build = {"id": whole.hexdigest()[:16], "files": program}
    text = json.dumps(build, sort_keys=True)
    index = BUILD_ELEMENT.sub(lambda match: match.group(1) + text + match.group(3), index)
    return index, build["id"], named


def main():
    if len(sys.argv) != 2:
        print("usage: stamp_site.py SITE_FOLDER", file=sys.stderr)
        return 2
    site = sys.argv[1]
    index_path = os.path.join(site, "index.html")
    with open(index_path, encoding="utf-8") as file:
        index, build_id, named = stamp_index(site, file.read())
    with open(index_path, "w", encoding="utf-8") as file:
        file.write(index)
    page = integrity(digest_of(index.encode("utf-8")))
    files = [{"url": "./", "integrity": page}, {"url": "index.html", "integrity": page}]
    files += [{"url": versioned(name, digest), "integrity": integrity(digest)} for name, digest in named]
    files += [{"url": name, "integrity": integrity(file_digest(site, name))} for name in UNVERSIONED]
    worker_path = os.path.join(site, "sw.js")
    with open(worker_path, encoding="utf-8") as file:
        worker = file.read()
    if not SERVICE_WORKER_BUILD.search(worker):
        raise SystemExit("stamp_site: sw.js has no line 'const kBuild = ...;'")
    line = "const kBuild = " + json.dumps({"id": build_id, "files": files}) + ";"
    worker = SERVICE_WORKER_BUILD.sub(lambda match: line, worker)
    with open(worker_path, "w", encoding="utf-8") as file:
        file.write(worker)
    return 0


if __name__ == "__main__":
    sys.exit(main())
