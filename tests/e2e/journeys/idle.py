"""Left alone, the program uses almost none of the processor: with a project open and stopped, and
with a modal dialog up."""
from desk import check, sanitized

# Share of one core over the measurement; a sanitized build runs the same wake-ups several times
# slower, so its bound is wider.
LIMIT = 0.005
SANITIZED_LIMIT = 0.03
SECONDS = 10


def run(trip):
    limit = SANITIZED_LIMIT if sanitized(trip.binary) else LIMIT
    program = trip.launch()
    program.new_project()
    program.choose("Project", "Add Track", "MIDI")
    program.move_pointer_away()
    share = program.processor_share(SECONDS)
    check(share < limit, "with a project open the program uses %.2f %% of a core (limit %.2f %%)"
          % (share * 100, limit * 100))
    program.choose("Devices", "Device Setup...")
    program.wait_dialog("the Device Setup dialog")
    program.move_pointer_away()
    share = program.processor_share(SECONDS)
    check(share < limit, "with a dialog up the program uses %.2f %% of a core (limit %.2f %%)"
          % (share * 100, limit * 100))
    program.key("Return")
    program.wait_dialog("the dialog to close", gone=True)
    program.quit_discarding()
