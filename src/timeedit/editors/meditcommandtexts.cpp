// The translatable names of the generic edit commands, in the order the handlers were written.
#include "timeedit/editors/meditcommandtexts.h"

namespace meditText {
UTranslatableString moveToCursor("Move to Cursor");
UTranslatableString repeatEvents("Repeat Events");
UTranslatableString count("Count");
UTranslatableString repeat("Repeat");
UTranslatableString deleteEvents("Delete");
UTranslatableString cut("Cut");
UTranslatableString crop("Crop");
UTranslatableString split("Split");
UTranslatableString toFront("To Front");
UTranslatableString moveToBack("Move to Back");
UTranslatableString moveVertical("Move Vertical");
UTranslatableString moveRange("Move Range");
UTranslatableString duplicateRange("Duplicate Range");
UTranslatableString nudge("Nudge");
UTranslatableString lockEvents("Lock Events");
UTranslatableString unlockEvents("Unlock Events");
UTranslatableString insertSilence("Insert Silence");
UTranslatableString deleteTime("Delete Time");
UTranslatableString cutTime("Cut Time");
UTranslatableString splitRange("Split Range");
UTranslatableString glue("Glue");
UTranslatableString moveEvents("Move Events");
UTranslatableString duplicate("Duplicate");
UTranslatableString paste("Paste");
} // namespace meditText
