// The translatable names of the event editors' generic edit commands and of their questions, shared
// by the handlers that name their undo steps with them.
#pragma once

#include "frame/base/utranslator.h"

// Static records, translated on first use (main thread).
namespace meditText {
extern UTranslatableString moveToCursor;
extern UTranslatableString repeatEvents; // title of the repeat count question
extern UTranslatableString count;        // label of that question
extern UTranslatableString repeat;
extern UTranslatableString deleteEvents;
extern UTranslatableString cut;
extern UTranslatableString crop;
extern UTranslatableString split;
extern UTranslatableString toFront;
extern UTranslatableString moveToBack;
extern UTranslatableString moveVertical;
extern UTranslatableString moveRange;
extern UTranslatableString duplicateRange;
extern UTranslatableString nudge;
extern UTranslatableString lockEvents;
extern UTranslatableString unlockEvents;
extern UTranslatableString insertSilence;
extern UTranslatableString deleteTime;
extern UTranslatableString cutTime;
extern UTranslatableString splitRange;
extern UTranslatableString glue;
// The names of moves, copies and pastes.
extern UTranslatableString moveEvents;
extern UTranslatableString duplicate;
extern UTranslatableString paste;
} // namespace meditText
