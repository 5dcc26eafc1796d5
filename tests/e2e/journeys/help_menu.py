"""Help > HTML Help opens the help's contents with the desktop's opener; the documents that are not
installed are said to be so in a message."""
import os
import stat

from desk import check, wait_until


def run(trip):
    # The desktop's opener, as the help finds it on the PATH: a stand-in that notes what it opens.
    tools = os.path.join(trip.output, "bin")
    os.makedirs(tools, exist_ok=True)
    opened = os.path.join(trip.output, "opened.txt")
    opener = os.path.join(tools, "xdg-open")
    with open(opener, "w") as out:
        out.write("#!/bin/sh\necho \"$1\" >> '%s'\n" % opened)
    os.chmod(opener, os.stat(opener).st_mode | stat.S_IEXEC)
    program = trip.launch(env={"PATH": tools + os.pathsep + os.environ["PATH"]})
    program.choose("Help", "HTML Help")
    wait_until("the opener to be asked for the help", lambda: os.path.exists(opened))
    with open(opened) as text:
        check("index.html" in text.read(), "Help > HTML Help opened something else than the contents")

    program.message_closes(lambda: program.choose("Help", "Documentation (Acrobat PDF format)", "Getting Started"),
                           "Escape", "no-document")
    program.quit()
