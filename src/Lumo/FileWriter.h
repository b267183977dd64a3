#ifndef LUMO_FILEWRITER_H
#define LUMO_FILEWRITER_H

#include <string>

namespace lumo {

// The one way the program writes a file. The bytes go to a new file beside the
// target, which is synced and then renamed over the target, and the folder is
// synced after that: a reader, or a crash, finds the old file or the new one,
// never a mix. On failure error (when given) says what went wrong, and
// nothing is left behind; up to the rename the old file is untouched. Only
// when the last step, syncing the folder, fails is the new file already in
// place, and the message says so. error is left alone on success.
// A new file gets the permissions a plain create gives (0666 less the umask).
// Symbolic links are followed: the file a link names is written, its new
// version made beside it. Only a regular file (or nothing) is renamed over:
// a character device or a FIFO that a program reads is written in place, as
// is a descriptor the program holds (/dev/stdout, /dev/fd/N); a FIFO that no
// one reads, a folder, a socket or a block device is refused.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// Removes what writeFileAtomically leaves when the program dies in the middle
// of a write: regular files in `folder` named "NAME.PID-N.tmp" whose process
// is gone. Returns how many were removed.
int removeStaleTemporaries(const std::string& folder);

// Whether `name`, a file name that data gave (a world's configuration, say),
// may be written inside `folder`: it must be relative, have no ".."
// component, and no symbolic link may stand on the way or be the file
// itself, so the write cannot land outside. Both '/' and '\\' separate
// components here. When it may not, error (when given) says why.
bool isWritableInside(const std::string& folder, const std::string& name, std::string* error = nullptr);

} // namespace lumo

#endif
