// reportLastError: tells the user of the operating system's last error.
#pragma once

// Shows the text of the calling thread's last system error (errno) under the title "Error" and
// answers false, so a failing caller can return its result. Until the GUI's message boxes exist
// the warning goes to the diagnostic log.
bool reportLastError();
