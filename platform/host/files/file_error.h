// The error word of the file services, and how host failures map onto it.
#pragma once

namespace sim {

enum class FileError : unsigned {
  None = 0,
  NotFound = 1,  // no such file, folder or drive
  Exists = 2,
  Denied = 3,  // read-only file, wrong access, folder used as a file, creation refused
  NoSpace = 4,
  BadHandle = 5,    // no open file or search of that number or record
  BadPath = 6,      // not a phone path, or a name the file system cannot hold
  BadArgument = 7,  // flags, origin, length
  NotEmpty = 8,
  HostFailure = 9,  // the host refused for another reason
};

// The error of a failed host call (from errno).
FileError error_from_errno(int host_errno);

// Records the error; the -1 the services return for it.
inline int failed(FileError& error, FileError why) {
  error = why;
  return -1;
}

}  // namespace sim
