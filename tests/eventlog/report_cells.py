#!/usr/bin/env python3
"""Reads a written event report back for the tests, one fact per line.

html FILE: "TAG name" for every start tag, "CELL hex" for the text of every table cell.
xlsx FILE: "ROW" before each row, "CELL hex" per cell, then "WIDTH letter width" for
columns A to F and "HEADER letter bold border" for the cells of row 1.
Texts are given as the hex of their UTF-8 bytes so any character survives.
"""
import sys
from html.parser import HTMLParser


def hexed(text):
    return (text or "").encode("utf-8").hex()


class Cells(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.cell = None

    def handle_starttag(self, tag, attrs):
        print("TAG", tag)
        if tag == "td":
            self.cell = ""

    def handle_endtag(self, tag):
        if tag == "td" and self.cell is not None:
            print("CELL", hexed(self.cell))
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


def read_html(path):
    with open(path, encoding="utf-8") as f:
        parser = Cells()
        parser.feed(f.read())
        parser.close()


def read_xlsx(path):
    import openpyxl

    sheet = openpyxl.load_workbook(path).worksheets[0]
    for row in sheet.iter_rows():
        print("ROW")
        for cell in row:
            print("CELL", hexed(cell.value))
    for letter in "ABCDEF":
        print("WIDTH", letter, sheet.column_dimensions[letter].width)
        header = sheet[letter + "1"]
        print("HEADER", letter, int(bool(header.font.bold)), header.border.left.style)


if __name__ == "__main__":
    {"html": read_html, "xlsx": read_xlsx}[sys.argv[1]](sys.argv[2])
