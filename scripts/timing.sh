# Sourced by the build and CI scripts: `timed <step> <command...>` runs the command and reports its
# wall and processor time (the figures the README keeps), keeping the command's exit status.
timed() {
  local TIMEFORMAT="-- $1: %R s wall, %U s user, %S s system"
  shift
  time "$@"
}
