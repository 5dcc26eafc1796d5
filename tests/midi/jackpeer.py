#!/usr/bin/env python3
"""A JACK MIDI peer for the driver tests: a client "peer" with an input "in" and an output "out".

It prints "ready" once its ports exist, and once something has connected to "out" and the number
of seconds given first have passed, sends three notes 441 frames apart on "out". It waits until as
many messages as given second have reached "in" (or as many seconds as given third have passed),
and then prints each, one a line: the frame at which it arrived and its bytes in hex.
"""
import sys
import threading
import time

import jack

send_after, expected, bound = float(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3])
client = jack.Client("peer", no_start_server=True)
inport = client.midi_inports.register("in")
outport = client.midi_outports.register("out")
received = []
to_send = []  # (absolute frame, bytes)
lock = threading.Lock()


@client.set_process_callback
def process(frames):
    start = client.last_frame_time
    for offset, data in inport.incoming_midi_events():
        received.append((start + offset, bytes(data)))
    outport.clear_buffer()
    with lock:
        while to_send and to_send[0][0] < start + frames:
            frame, data = to_send.pop(0)
            outport.write_midi_event(max(0, frame - start), data)


with client:
    print("ready", flush=True)
    # The notes go out once the driver under test has connected to "out": on a loaded machine it
    # may take longer than any fixed wait to open its ports.
    until = time.monotonic() + bound
    while not outport.connections and time.monotonic() < until:
        time.sleep(0.02)
    time.sleep(send_after)
    base = client.frame_time + 2048
    with lock:
        for i, note in enumerate((60, 62, 64)):
            to_send.append((base + i * 441, bytes([0x90, note, 100])))
    until = time.monotonic() + bound
    while len(received) < expected and time.monotonic() < until:
        time.sleep(0.05)
    time.sleep(0.2)  # anything more that comes is printed too
    for frame, data in received:
        print(frame, data.hex(), flush=True)
