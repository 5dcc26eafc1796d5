// The audio operator system: made when the audio deck activates, gone when it deactivates. While it
// exists its block procedure runs once per engine block on the engine's thread.
#pragma once

// Main thread, except the block procedure.
// Makes the system; false when it already existed.
bool startAudioOperators();
// Ends processing and destroys the system; false when there was none.
bool stopAudioOperators();
bool areAudioOperatorsRunning();
// How many blocks the system has processed since it was started.
long countAudioOperatorBlocks();
// The engine's once-per-block call, after sends and master are mixed (never allocates or waits).
void processAudioOperators();
