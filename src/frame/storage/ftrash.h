// Moving files and folders to the user's trash, the way desktops on this system keep it: the item
// goes to Trash/files/ and a Trash/info/<name>.trashinfo file records where it came from and when.
#pragma once

#include <string>

// The trash folder of the user's home trash: $XDG_DATA_HOME/Trash/ (~/.local/share/Trash/), or
// Trash/ in the user data folder when OXBEAM_HOME redirects the program's folders. Empty when no
// such place can be named.
std::string fTrashFolder();

// Moves the file, link or folder at the absolute path into the trash of its volume: the home trash
// when it lies on the same volume, else the volume's own ($top/.Trash/$uid or $top/.Trash-$uid).
// Nothing is copied and nothing is replaced; false when it could not be moved (it stays where it
// was). Any thread.
bool fMoveToTrash(const char* path);
