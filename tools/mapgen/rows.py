"""Building blocks of the family tables: a row of a table and the factory-value helpers."""
from classes import RECORD_SIZE, NUMBER_TYPE


def _le(value, width):
    return bytes((value >> (8 * k)) & 0xFF for k in range(width))


def rep(pattern, times):
    """`pattern` (bytes or list) repeated `times` times."""
    return bytes(pattern) * times


def ascii_digits(text, width, pad=0xFF):
    return bytes(text.encode("ascii")) + bytes([pad]) * (width - len(text))


def shifted_digits(text, width):
    """Digits stored as their character code + 80 (digit 1 is 0x81), the rest 0xFF."""
    return bytes(ord(c) + 80 for c in text) + b"\xFF" * (width - len(text))


class Row:
    """One line of a family table: a block, or a numbered series "name_%d" of blocks.

    name   block name; a series has "%d" in it and a `count`
    cls    class name, or fw -> class name
    access access letters
    value  factory value: int (plain classes), bytes, fw -> value, or (fw, i) -> value for a series
    when   fw -> bool, the firmware that has the block (all when omitted)
    at     fixed address: int, {16: a, 48: b} by layout key, or "end" (last bytes of the memory)
    """

    def __init__(self, name, cls, access, value=0, when=None, at=None, count=None, table=0, doc=""):
        self.name, self.cls, self.access, self.value = name, cls, access, value
        self.when, self.at, self.count, self.table, self.doc = when, at, count, table, doc

    def applies(self, fw):
        return self.when is None or bool(self.when(fw))

    def class_of(self, fw):
        return self.cls(fw) if callable(self.cls) else self.cls

    def record_size(self, fw):
        return RECORD_SIZE[self.class_of(fw)]

    def items(self, fw):
        n = self.count(fw) if callable(self.count) else self.count
        return [None] if n is None else list(range(1, n + 1))

    def slot(self, fw):
        """Bytes the row occupies on this firmware."""
        return self.record_size(fw) * len(self.items(fw))

    def pin(self, key, memory_size):
        if self.at is None:
            return None
        if self.at == "end":
            return None if memory_size is None else ("end",)
        if isinstance(self.at, dict):
            return self.at.get(key)
        return self.at

    def factory(self, fw, index):
        v = self.value
        if callable(v):
            v = v(fw) if index is None else v(fw, index)
        cls = self.class_of(fw)
        size = RECORD_SIZE[cls]
        if isinstance(v, int):
            width = NUMBER_TYPE[cls][1] if cls in NUMBER_TYPE else size
            v = _le(v, width) + bytes(size - width)
        v = bytes(v)
        if len(v) < size:
            v += bytes(size - len(v))
        if len(v) != size:
            raise ValueError("%s: factory value of %d bytes for a %d-byte %s" % (self.name, len(v), size, cls))
        return v

    def block_name(self, index):
        return self.name if index is None else self.name % index


class Family:
    """One layout: the firmware it serves and its table. Every firmware of a family gets the
    same address for each row (a row absent on one firmware keeps its place free), so
    configurations carry over between versions of one layout block by block."""

    def __init__(self, name, key, versions, rows, size, devprefix, overlaps=()):
        self.name, self.key, self.versions, self.rows = name, key, versions, rows
        self.size, self.devprefix, self.overlaps = size, devprefix, list(overlaps)

    def memory_size(self, fw):
        return self.size(fw) if callable(self.size) else self.size
