// The start-up loading of the user-interface language: the user's stored choice or the system's
// language, the translation file beside the program or the built-in table, and the skin's language
// define.
#pragma once

#include <cstdint>

// The system's language from the locale of messages (LC_ALL, then LC_MESSAGES, then LANG): 1 German,
// 2 French, 3 Japanese, 4 Spanish, 5 Italian, 0 anything else.
int32_t getSystemLanguageIndex();

// Called once by the application's run before the splash: chooses the language, loads
// "<program>.xml" from the program folder or, failing that, the built-in table, settles the active
// code and defines "Language:<code>" for the skin. Main thread.
void loadLanguage(const char* applicationName);
