// Opening a named file for reading when it is a plain file. A path in a scene
// or chosen by the user may name a FIFO (an open waits for a writer for ever),
// a device (/dev/zero never ends) or a folder; these are refused without
// blocking, and a caller can size its reads by the file's length.
#pragma once

#include <cstdio>
#include <string>

// The regular file at path opened for reading (binary and text are the same
// here), without waiting on a FIFO or device; null for anything else or when
// it cannot be opened. outSize: its length in bytes when it was opened;
// whyNot: the reason when it was not.
FILE* openRegularFile(const char* path, long long* outSize = nullptr,
                      std::string* whyNot = nullptr);
// path names a regular file that can be opened for reading.
bool isReadableRegularFile(const std::string& path);
