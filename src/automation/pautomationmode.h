// The program-wide automation mode: how writing automation treats a control the user lets go of.
#pragma once

class UStringListValue;

// "Touch Fader", "Autolatch" and "X-Over", starting at the first; made on first use and kept until
// the program ends. Controls bind to it by the name "automationMode". Main thread.
UStringListValue* getAutomationModeValue();
