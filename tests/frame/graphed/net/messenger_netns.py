#!/usr/bin/env python3
"""Two instances in separate network namespaces (made here, joined by a veth pair of their own)
find each other with the messenger on, and ignore announcements that are unsigned or forged.

  messenger_netns.py <oxbeam_messengerpeer>
"""
import os
import subprocess
import sys
import tempfile

SETUP = """
set -e
mkdir -p /run/netns 2>/dev/null || true
mount -t tmpfs none /run/netns
ip netns add a
ip netns add b
ip link add va type veth peer name vb
ip link set va netns a
ip link set vb netns b
ip -n a addr add 10.77.0.1/24 broadcast 10.77.0.255 dev va
ip -n b addr add 10.77.0.2/24 broadcast 10.77.0.255 dev vb
for ns in a b; do ip -n $ns link set lo up; done
ip -n a link set va up
ip -n b link set vb up
"""

FORGER = r"""
import socket, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
s.bind(("10.77.0.2", 0))
for _ in range(3):
    s.sendto(b"pock...pock...QUILLMARK Evil 1 7777\0", ("10.77.0.255", 6990))
    s.sendto(b"pock...pock...QUILLMARK Evil 1 7777\0" + b"\x55" * 32, ("10.77.0.255", 6990))
    time.sleep(0.3)
"""


def main():
    peer = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="oxbeam-netns-") as home:
        env = dict(os.environ, OXBEAM_HOME=home)
        subprocess.run([peer, "makekey"], env=env, check=True)
        script = SETUP + f"""
# a outlasts b by seconds, not by the half second between their starts: a loaded machine can
# start the second instance late, and b's bye must still reach a.
ip netns exec a {peer} va 8 > {home}/a.txt &
sleep 0.5
ip netns exec b {peer} vb 4 > {home}/b.txt &
sleep 1
ip netns exec b python3 -c '{FORGER}'
wait
"""
        result = subprocess.run(["unshare", "-rnm", "--propagation", "private", "sh", "-c", script],
                                env=env, capture_output=True, text=True, timeout=60)
        if result.returncode != 0:
            print(result.stdout, result.stderr)
            print("0 passed, 1 failed")
            return 1
        a = open(os.path.join(home, "a.txt")).read()
        b = open(os.path.join(home, "b.txt")).read()
        print("instance a:\n" + a + "instance b:\n" + b)
        checks = [
            ("a lists b", "peer 10.77.0.2 6991" in a),
            ("b lists a", "peer 10.77.0.1 6991" in b),
            ("a ignores unsigned and forged announcements", "7777" not in a),
            ("b leaving with a bye is removed from a", "peers at the end 0" in a),
            ("b still lists a", "peers at the end 1" in b),
        ]
        failed = [name for name, good in checks if not good]
        for name in failed:
            print("FAILED:", name)
        print(f"{len(checks) - len(failed)} passed, {len(failed)} failed")
        return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
