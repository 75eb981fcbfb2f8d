#pragma once

#include "platform/ExclusiveFileLock.h"

#include <QString>

// True when the path names an existing file (not a folder); no access rights needed.
bool FileExists(const QString& path);

// True when the file cannot be opened for reading or another holder has it locked
// (see platform::ExclusiveFileLock). With showMessage set the reason is shown with a
// stop icon: "Can't open file %s.\nIt is already open by another program" for a
// locked file, "Can't open file %s.(Error = %u)" with the system's error number
// otherwise. False when the file is free.
bool IsFileInUse(const QString& path, bool showMessage);

// True when the file holds more than limit bytes, so that it is not to be read. With showMessage set
// "Can't open file %s.\nIt is larger than the program can read." is shown with a stop icon.
bool IsFileTooLarge(const QString& path, qint64 limit, bool showMessage);

namespace platform {

// Whether the two paths name one file: the same path, a symbolic link to it, or another hard link of
// it. False when either is empty.
bool IsSameFile(const QString& path, const QString& other);

// A save to path that would replace the open project's file: message (translated, "%1" the path) is
// shown with a stop icon and true returned, and nothing is to be written. False when path names
// another file or no project file is given.
bool RefuseProjectFile(const QString& path, const QString& projectFile, const QString& message);

// A new empty file in the folder of path, to be written and then renamed over path: it has the
// permissions of the file at path, or those a new file gets from the user's umask (never the owner-only
// ones of a temporary file). Empty when none can be made.
QString NewFileBeside(const QString& path);

// The file a save to path is to replace: path itself, or the file a symbolic link at path leads to
// (a rename over the link would replace the link and leave that file as it was).
QString FileToReplace(const QString& path);

// Copies a file over another one safely: the copy is written to a temporary file
// beside the target and renamed over it, so the target is either the old file or
// the complete copy. False when the source cannot be read or the target written.
bool CopyReplace(const QString& from, const QString& to);

} // namespace platform
