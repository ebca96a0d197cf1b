#!/usr/bin/env python3
"""Reads pages as strictly as two parsers can: as XML (every element closed,
attributes quoted) and as HTML5 with html5lib, which stops at the first parse
error; both must see the same elements. A page must also stand alone: UTF-8,
one style element, nothing that runs or is fetched.

  check_pages.py --writer PROGRAM --dir DIR   pages PROGRAM writes into DIR
  check_pages.py FILE...                      the pages named
  check_pages.py --expect-rejected FILE...    every one of them must fail

Exit status 0 when the pages pass (or, with --expect-rejected, all fail), 1 when
they do not, 2 when the check itself cannot run, 77 (a skip to ctest) when
html5lib is not installed.
"""
import glob
import os
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

try:
  import html5lib
except ImportError:
  print("skipped: check_pages needs python3-html5lib (apt-get install python3-html5lib)")
  sys.exit(77)

XHTML = "{http://www.w3.org/1999/xhtml}"
FORBIDDEN_TEXT = ["<script", "<link", "<iframe", "<object", "<embed", "<img", "url(", "@import"]
FETCHING_ATTRIBUTES = {"src", "href", "srcset", "data", "action", "poster"}


class Rejected(Exception):
  pass


def namespace_of(root):
  """XHTML's, or none for a page that names no namespace: every element is in it."""
  return XHTML if root.tag.startswith(XHTML) else ""


def xml_elements(root):
  namespace = namespace_of(root)
  if root.tag != namespace + "html":
    raise Rejected("root element is %s, not html, in XHTML's namespace or none" % root.tag)
  names = []
  for element in root.iter():
    name = element.tag[len(namespace):]
    if not element.tag.startswith(namespace) or name.startswith("{"):
      raise Rejected("element %s outside the root's namespace" % element.tag)
    names.append(name)
    # A link to a place on the page itself fetches nothing.
    fetching = {attribute for attribute in FETCHING_ATTRIBUTES & set(element.attrib)
                if not (attribute == "href" and element.attrib[attribute].startswith("#"))}
    if fetching:
      raise Rejected("<%s> has %s" % (names[-1], ", ".join(sorted(fetching))))
  return names


def html_elements(document):
  return [element.tag for element in document.iter() if isinstance(element.tag, str)]


def check(path):
  with open(path, "rb") as f:
    data = f.read()
  try:
    text = data.decode("utf-8")
  except UnicodeDecodeError as e:
    raise Rejected("not UTF-8: %s" % e)
  if not text.startswith("<!DOCTYPE html>\n"):
    raise Rejected("does not start with <!DOCTYPE html>")
  for word in FORBIDDEN_TEXT:
    if word in text:
      raise Rejected("holds %s" % word)
  try:
    root = ElementTree.fromstring(data)
  except ElementTree.ParseError as e:
    raise Rejected("not well-formed XML: %s" % e)
  from_xml = xml_elements(root)
  parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)
  try:
    document = parser.parse(text)
  except html5lib.html5parser.ParseError as e:
    raise Rejected("HTML5 parse error: %s" % e)
  from_html = html_elements(document)
  if from_xml != from_html:
    at = next((i for i, (a, b) in enumerate(zip(from_xml, from_html)) if a != b),
              min(len(from_xml), len(from_html)))
    raise Rejected("XML and HTML5 read different elements from element %d: %s / %s" %
                   (at, from_xml[at:at + 3], from_html[at:at + 3]))
  namespace = namespace_of(root)
  styles = root.findall("./%shead/%sstyle" % (namespace, namespace))
  if from_xml.count("style") != 1 or len(styles) != 1:
    raise Rejected("not exactly one style element, in the head")
  if root.find("./%shead/%smeta[@charset='utf-8']" % (namespace, namespace)) is None:
    raise Rejected("no <meta charset=\"utf-8\" /> in the head")
  return len(from_xml)


def main(argv):
  expect_rejected = False
  if argv[:1] == ["--expect-rejected"]:
    expect_rejected = True
    argv = argv[1:]
  if argv[:1] == ["--writer"] and len(argv) == 4 and argv[2] == "--dir":
    writer, directory = argv[1], argv[3]
    os.makedirs(directory, exist_ok=True)
    for old in glob.glob(os.path.join(directory, "*.HTML")):
      os.remove(old)
    if subprocess.call([writer, directory]) != 0:
      print("check_pages: %s failed" % writer, file=sys.stderr)
      return 2
    argv = sorted(glob.glob(os.path.join(directory, "*.HTML")))
  if not argv:
    print("check_pages: no pages", file=sys.stderr)
    return 2
  failed = 0
  for path in argv:
    try:
      elements = check(path)
      print("%s: %d elements, well-formed XML and strict HTML5" % (path, elements))
      failed += expect_rejected
    except Rejected as e:
      print("%s: %s" % (path, e))
      failed += not expect_rejected
  return 1 if failed else 0


sys.exit(main(sys.argv[1:]))
