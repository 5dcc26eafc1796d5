#!/usr/bin/env python3
"""Reads the track mixer's saved view settings (version, "vcfg" records of a node reference and
integer attributes, "vend") with struct alone, prints them as JSON, and writes them again in the
other byte order.

  viewsettings.py IN [--swap OUT]

IN holds the record as the program writes it: little-endian unless its version reads 0x01000000.
"""
import json
import struct
import sys

RECORD = 0x76636667  # "vcfg"
END = 0x76656E64     # "vend"
INTEGER, FLOAT = 0x0001, 0x0004


def fourcc(value):
    return struct.pack(">I", value).decode("latin-1")


def read(data):
    order = "<"
    (version,) = struct.unpack_from("<i", data, 0)
    if version == 0x01000000:
        order, version = ">", 1
    at = 4
    records = []
    while version >= 1:
        (tag,) = struct.unpack_from(order + "I", data, at)
        at += 4
        if tag != RECORD:
            if tag != END:
                raise ValueError("no end tag: %08x" % tag)
            break
        (size,) = struct.unpack_from(order + "i", data, at)
        reference = data[at + 4:at + 4 + size]
        at += 4 + size
        (count,) = struct.unpack_from(order + "i", data, at)
        at += 4
        attributes = []
        for _ in range(count):
            key, flags = struct.unpack_from(order + "IH", data, at)
            at += 6
            kind = flags & 0x000F
            if kind == INTEGER:
                (value,) = struct.unpack_from(order + "q", data, at)
            elif kind == FLOAT:
                (value,) = struct.unpack_from(order + "d", data, at)
            else:
                raise ValueError("attribute %s of kind %d" % (fourcc(key), kind))
            at += 8
            attributes.append((key, flags, value))
        records.append((reference, attributes))
    return version, order, records


def write(version, order, records):
    out = bytearray(struct.pack(order + "i", version))
    for reference, attributes in records:
        out += struct.pack(order + "Ii", RECORD, len(reference)) + reference
        out += struct.pack(order + "i", len(attributes))
        for key, flags, value in attributes:
            out += struct.pack(order + "IH", key, flags)
            out += struct.pack(order + ("q" if flags & 0x000F == INTEGER else "d"), value)
    out += struct.pack(order + "I", END)
    return bytes(out)


def main():
    with open(sys.argv[1], "rb") as f:
        version, order, records = read(f.read())
    print(json.dumps({"version": version, "order": "big" if order == ">" else "little",
                      "records": [{fourcc(k): v for k, _, v in attributes} for _, attributes in records]}))
    if len(sys.argv) == 4 and sys.argv[2] == "--swap":
        with open(sys.argv[3], "wb") as f:
            f.write(write(version, ">" if order == "<" else "<", records))


if __name__ == "__main__":
    main()
