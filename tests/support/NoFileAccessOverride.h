#pragma once
// Tests run as root here, and root reads folders whatever their permission bits say. This drops the
// two capabilities that allow that from the calling thread for a scope, so that a folder without
// read permission is refused as it would be for any user. Only this thread is affected.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quillon::test {

class NoFileAccessOverride {
public:
    NoFileAccessOverride() {
        if (Get(saved_)) {
            __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
            reduced[0].effective &= ~(Bit(CAP_DAC_OVERRIDE) | Bit(CAP_DAC_READ_SEARCH));
            active_ = Set(reduced);
        }
    }
    ~NoFileAccessOverride() {
        if (active_) Set(saved_);
    }
    NoFileAccessOverride(const NoFileAccessOverride&) = delete;
    NoFileAccessOverride& operator=(const NoFileAccessOverride&) = delete;

private:
    static unsigned Bit(int capability) { return 1u << capability; }
    static bool Get(__user_cap_data_struct* data) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return syscall(SYS_capget, &header, data) == 0;
    }
    static bool Set(__user_cap_data_struct* data) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return syscall(SYS_capset, &header, data) == 0;
    }

    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};

}  // namespace quillon::test
