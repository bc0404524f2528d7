// Makes file permissions bind the calling thread, and the threads it starts
// meanwhile, even when the tests run as root: the capabilities that pass over
// them are taken out of the thread's effective set until the guard ends, so a
// folder of mode 0555 refuses new files as it does for a user. Capabilities
// belong to each thread, and a new thread starts with its maker's. Nothing
// changes for a user who has none of them.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class PermissionChecks {
public:
  PermissionChecks() {
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    header_.pid = 0;  // this thread
    if (syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    constexpr unsigned overrides =
        (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
    reduced[0].effective &= ~overrides;  // all three are below 32
    active_ = syscall(SYS_capset, &header_, reduced) == 0;
  }
  // Gives them back: they stayed in the thread's permitted set.
  ~PermissionChecks() {
    if (active_) syscall(SYS_capset, &header_, saved_);
  }
  PermissionChecks(const PermissionChecks&) = delete;
  PermissionChecks& operator=(const PermissionChecks&) = delete;

private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
  bool active_ = false;
};
