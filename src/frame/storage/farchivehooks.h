// Archive hooks: functions that modules register at start-up to reset state of their own before an
// object graph is written into a binary object archive.
#pragma once

using FArchiveHook = void (*)();

// Appends a hook; false only when memory runs out. Main thread, at start-up.
bool registerArchiveHook(FArchiveHook hook);
// Calls every hook once, in registration order. The writers of project documents and event copies
// call it right before they write their graph. Main thread.
void runArchiveHooks();
