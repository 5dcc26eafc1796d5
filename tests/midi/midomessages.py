#!/usr/bin/env python3
"""Random MIDI messages of every kind built with mido, one a line for the port-level test:
    <kind> <channel> <first> <second> : <bytes mido gives back for what we should send>
<first>/<second> are the message's own fields (a bend's first is its 14-bit value 0..16383); for
SysEx, the channel is 0 and the fields are the data bytes. A note-off is expected back as a note-on of
velocity 0."""
import random
import sys

import mido

KINDS = {
    "note_off": lambda r: dict(note=r.randrange(128), velocity=r.randrange(128)),
    "note_on": lambda r: dict(note=r.randrange(128), velocity=r.randrange(128)),
    "polytouch": lambda r: dict(note=r.randrange(128), value=r.randrange(128)),
    "control_change": lambda r: dict(control=r.randrange(128), value=r.randrange(128)),
    "program_change": lambda r: dict(program=r.randrange(128)),
    "aftertouch": lambda r: dict(value=r.randrange(128)),
    "pitchwheel": lambda r: dict(pitch=r.randrange(-8192, 8192)),
}


def line(kind, channel, fields):
    message = mido.Message(kind, channel=channel, **fields)
    expected = message
    if kind == "note_off":
        expected = mido.Message("note_on", channel=channel, note=fields["note"], velocity=0)
    values = list(fields.values())
    if kind == "pitchwheel":
        values = [fields["pitch"] + 8192]
    values = (values + [0, 0])[:2]
    return "%s %d %d %d : %s" % (kind, channel, values[0], values[1], " ".join("%02x" % b for b in expected.bytes()))


def main():
    count, seed = int(sys.argv[1]), int(sys.argv[2])
    r = random.Random(seed)
    for i in range(count):
        kind = list(KINDS)[i % len(KINDS)]
        print(line(kind, r.randrange(16), KINDS[kind](r)))
    for i in range(count // 8):
        data = [r.randrange(128) for _ in range(r.randrange(0, 300))]
        message = mido.Message("sysex", data=data)
        print("sysex 0 %s : %s" % (" ".join(str(b) for b in data) or "-", " ".join("%02x" % b for b in message.bytes())))


if __name__ == "__main__":
    main()
