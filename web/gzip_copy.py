#!/usr/bin/env python3
"""Writes FILE.gz beside each FILE, compressed as hard as gzip goes, for servers that send a
file's compressed copy to the browsers that accept it (web/serve.py does). The header holds
no name and no time, so the same file always gives the same bytes.

  gzip_copy.py FILE...
"""
import gzip
import os
import sys

for name in sys.argv[1:]:
    with open(name, "rb") as file:
        data = file.read()
    # Written aside and renamed: a server never sends half a file.
    partial = name + ".gz.partial"
    with open(partial, "wb") as file:
        file.write(gzip.compress(data, compresslevel=9, mtime=0))
    os.replace(partial, name + ".gz")
