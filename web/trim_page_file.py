#!/usr/bin/env python3
"""Copies one of the page's files into the site without what only its readers need: the
indentation, blank lines, whole-line comments of the scripts and the comments of the style
sheet. Each line keeps its text, so an error in the browser still names a readable line.

  trim_page_file.py SOURCE DESTINATION
"""
import re
import sys

source, destination = sys.argv[1], sys.argv[2]
with open(source, encoding="utf-8") as file:
    text = file.read()
if source.endswith(".css"):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
lines = (line.strip() for line in text.split("\n"))
# The scripts hold no multi-line strings, so a line that opens with // is a comment.
kept = [line for line in lines if line and not (source.endswith(".js") and line.startswith("//"))]
with open(destination, "w", encoding="utf-8", newline="\n") as file:
    file.write("\n".join(kept) + "\n")
