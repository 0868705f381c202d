#pragma once

#include "schedule/mp3source.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <limits>

#include <unistd.h>

// A source whose file cannot be read from byte `failFrom` on (EIO), as on a failing disk.
class FailingSource : public Mp3Source {
public:
    using Mp3Source::Mp3Source;
    std::atomic<off_t> failFrom{std::numeric_limits<off_t>::max()};

protected:
    ssize_t readFile(int fd, void* buffer, size_t size) override
    {
        const off_t at = ::lseek(fd, 0, SEEK_CUR);
        if (at >= failFrom) {
            errno = EIO;
            return -1;
        }
        return Mp3Source::readFile(fd, buffer, std::min(size, size_t(failFrom - at)));
    }
};
