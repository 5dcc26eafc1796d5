// The program's file types: projects, their sibling format, their backups and the pool's cache
// file beside them.
#pragma once

class FFileType;

namespace pfiletypes {
// The document type of the program, the only one in the global file-type list.
const FFileType& project();
// Projects of the sibling program: same type code, extension "kpr"; offered when opening.
const FFileType& siblingProject();
// The periodic backups ("bak") and the pool's cache file ("csh").
const FFileType& backup();
const FFileType& cache();
} // namespace pfiletypes
