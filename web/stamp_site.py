#!/usr/bin/env python3
"""Ties the files of a built site together, so that a browser runs the page,
its scripts and the program of one build, whatever it or a server kept:

- index.html names each script and style sheet with a query that changes
  with the file's content (main.js?v=...), and carries the names and
  integrity of zqgraph.js and zqgraph.wasm, in its build element;
- its import map names every module the page's modules import, followed
  from the module scripts it names, in the same way and with its integrity,
  so that the browser runs no module of another build;
- sw.js learns the build's id and every file of the build with its integrity,
  so that it keeps each build in a cache of its own, filled whole or not at all.

Run again on the same folder it gives the same result, so a changed file
needs only another run. Usage: stamp_site.py SITE_FOLDER

stamp_site.py --policy SITE_FOLDER prints the script-src of a
Content-Security-Policy that lets a stamped site run whole: its own files,
WebAssembly, and its import map (an inline script) by its hash."""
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
IMPORT_MAP = re.compile(r'(<script type="importmap">)(.*?)(</script>)', re.S)
MODULE_SCRIPT = re.compile(r'<script type="module" src="([A-Za-z0-9_.-]+\.js)')
# A module's imports of the site's own modules: import/export ... from './name.js'.
IMPORT = re.compile(r"^(?:import|export)\s(?:[^;]*?\sfrom\s)?\s*'\./([A-Za-z0-9_.-]+\.js)';", re.M)


def digest_of(data):
    return hashlib.sha256(data).digest()


def file_digest(site, name):
    with open(os.path.join(site, name), "rb") as file:
        return digest_of(file.read())


def integrity(digest):
    return "sha256-" + base64.b64encode(digest).decode("ascii")


def versioned(name, digest):
    return f"{name}?v={digest.hex()[:16]}"


def modules_of(site, index):
    """Every module the page runs: those its module scripts name, and all
    they import, in order of name."""
    found = set()
    waiting = list(MODULE_SCRIPT.findall(index))
    while waiting:
        name = waiting.pop()
        if name in found:
            continue
        path = os.path.join(site, name)
        if not os.path.isfile(path):
            raise SystemExit(f"stamp_site: the page's modules name {name}, which the site does not hold")
        found.add(name)
        with open(path, encoding="utf-8") as file:
            waiting += IMPORT.findall(file.read())
    return sorted(found)


def import_map(site, modules):
    """The import map that names each module with its content, and the
    integrity each must have."""
    imports = {}
    checks = {}
    for name in modules:
        digest = file_digest(site, name)
        imports["./" + name] = "./" + versioned(name, digest)
        checks["./" + versioned(name, digest)] = integrity(digest)
    return json.dumps({"imports": imports, "integrity": checks}, sort_keys=True, indent=1)


def stamp_index(site, index):
    """index.html with its references, import map and build element
    stamped, and the names it references."""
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

    if not IMPORT_MAP.search(index):
        raise SystemExit("stamp_site: index.html has no import map")
    modules = modules_of(site, index)
    index = IMPORT_MAP.sub(lambda match: match.group(1) + import_map(site, modules) + match.group(3), index)
    index = REFERENCE.sub(reference, index)
    named += [(name, file_digest(site, name)) for name in modules if name not in [n for n, _ in named]]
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


def policy(index):
    """The script-src that admits the page's files, its program and its
    import map, which a policy without the map's hash blocks."""
    found = IMPORT_MAP.search(index)
    if not found:
        raise SystemExit("stamp_site: index.html has no import map")
    map_hash = integrity(digest_of(found.group(2).encode("utf-8")))
    return f"script-src 'self' 'wasm-unsafe-eval' '{map_hash}'"


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--policy":
        with open(os.path.join(sys.argv[2], "index.html"), encoding="utf-8") as file:
            print(policy(file.read()))
        return 0
    if len(sys.argv) != 2:
        print("usage: stamp_site.py SITE_FOLDER | --policy SITE_FOLDER", file=sys.stderr)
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
