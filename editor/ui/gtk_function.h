// A function of GTK, GDK or GLib looked up in the running process, which has
// loaded them with the toolkit; null where the running library lacks it. The
// few calls the windows make past the toolkit go through here, so the build
// needs no GTK headers.
#pragma once

#include <dlfcn.h>

template <typename F>
F gtkFunction(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}
