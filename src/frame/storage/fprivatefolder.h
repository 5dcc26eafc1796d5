// Private working folders of archives (cache copies, compaction): made with mkdtemp, for the user alone.
#pragma once

class FNPath;

namespace fprivatefolder {

// A new folder "<name>-XXXXXX" (mode 0700) in the sub-folder `group` of the temporary folder, which is
// made (0700) when missing and refused when it is a link. A new path for the caller, or null.
FNPath* create(const char* group, const char* name);

} // namespace fprivatefolder
