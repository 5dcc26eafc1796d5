#!/usr/bin/python3
"""Independent checks of our WAVE reading and writing, through libsndfile (python3-soundfile).

  waveoracle.py make <folder>                       writes the hand-made cases with struct
  waveoracle.py compare <wav> <raw> <bits> <format> <channels>
        the raw frames our reader gave equal the samples soundfile reads from the file
  waveoracle.py samples <wav> <raw-float32>         soundfile's samples of a file we wrote are
        exactly what our float-to-integer rule makes of the float samples we put in
"""
import struct
import sys

import numpy as np
import soundfile


def chunk(ident, body, size=None):
    return ident + struct.pack("<I", len(body) if size is None else size) + body


def fmt(tag, channels, rate, bits, extra=None):
    align = (bits + 7) // 8 * channels
    body = struct.pack("<HHIIHH", tag, channels, rate, align * rate, align, bits)
    if extra is not None:
        body += struct.pack("<H", len(extra)) + extra
    return chunk(b"fmt ", body)


def cue(offsets):
    body = struct.pack("<I", len(offsets))
    for n, offset in enumerate(offsets):
        body += struct.pack("<II4sIII", n, offset, b"data", 0, 0, offset)
    return chunk(b"cue ", body)


def riff(*chunks):
    inner = b"WAVE" + b"".join(chunks)
    return chunk(b"RIFF", inner)


def ramp16(frames, channels):
    values = (np.arange(frames * channels, dtype=np.int64) * 997 % 65536 - 32768).astype("<i2")
    return values.tobytes()


def make(folder):
    data = ramp16(50, 2)
    cases = {
        "cues4.wav": riff(fmt(1, 2, 44100, 16), cue([1, 2, 3, 4]), chunk(b"data", data)),
        "cueafterdata.wav": riff(fmt(1, 2, 44100, 16), chunk(b"data", data), cue([1, 2])),
        "oddchunk.wav": riff(chunk(b"LIST", b"abcde") + b"\0", fmt(1, 2, 44100, 16), chunk(b"data", data)),
        # 20-bit samples in 3 bytes, the low 4 bits zero
        "bits20.wav": riff(fmt(1, 1, 48000, 20),
                           chunk(b"data", b"".join(struct.pack("<i", (v * 16) << 8)[1:] for v in range(-500, 500, 7)))),
    }
    for name, content in cases.items():
        with open(f"{folder}/{name}", "wb") as out:
            out.write(content)


def reference(raw, bits, sample_format):
    """Our raw frames as soundfile's left-justified 32-bit integers (or floats)."""
    if sample_format == 2:
        return np.frombuffer(raw, "<f4")
    if bits == 8:
        return (np.frombuffer(raw, "u1").astype(np.int64) - 128) << 24
    if bits == 16:
        return np.frombuffer(raw, "<i2").astype(np.int64) << 16
    if bits == 24:
        b = np.frombuffer(raw, "u1").reshape(-1, 3).astype(np.int64)
        value = b[:, 0] | b[:, 1] << 8 | b[:, 2] << 16
        return np.where(value >= 1 << 23, value - (1 << 24), value) << 8
    return np.frombuffer(raw, "<i4").astype(np.int64)


def compare(wav, raw_path, bits, sample_format, channels):
    with open(raw_path, "rb") as f:
        raw = f.read()
    ours = reference(raw, int(bits), int(sample_format))
    dtype = "float32" if int(sample_format) == 2 else "int32"
    theirs, _ = soundfile.read(wav, dtype=dtype, always_2d=True)
    if theirs.shape[1] != int(channels):
        sys.exit(f"channels: soundfile {theirs.shape[1]}, ours {channels}")
    theirs = theirs.reshape(-1)
    if len(theirs) != len(ours):
        sys.exit(f"samples: soundfile {len(theirs)}, ours {len(ours)}")
    if not np.array_equal(theirs.astype(ours.dtype), ours):
        bad = np.flatnonzero(theirs.astype(ours.dtype) != ours)[0]
        sys.exit(f"sample {bad}: soundfile {theirs[bad]}, ours {ours[bad]}")
    print(f"{len(ours)} samples equal")


def samples(wav, raw_path):
    """The file holds exactly the samples our float-to-integer rule makes of what we put in."""
    with open(raw_path, "rb") as f:
        put = np.frombuffer(f.read(), "<f4")
    info = soundfile.info(wav)
    if info.subtype == "FLOAT":
        got = soundfile.read(wav, dtype="float32", always_2d=True)[0].reshape(-1)
        expected = put
    else:
        got = soundfile.read(wav, dtype="int32", always_2d=True)[0].reshape(-1).astype(np.int64)
        scale, shift = {"PCM_16": (32767, 16), "PCM_24": (2147483392, 8)}[info.subtype]
        got >>= shift
        expected = np.rint(put * np.float32(scale)).astype(np.int64)
        if shift == 8:
            expected >>= 8
    if len(got) != len(expected):
        sys.exit(f"samples: soundfile {len(got)}, put {len(expected)}")
    if not np.array_equal(got, expected):
        bad = np.flatnonzero(got != expected)[0]
        sys.exit(f"{info.subtype} sample {bad}: soundfile {got[bad]}, expected {expected[bad]}")
    print(f"{info.subtype} {info.channels} channels {info.frames} frames equal")


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    {"make": make, "compare": compare, "samples": samples}[command](*args)
