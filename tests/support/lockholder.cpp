// Takes the instance lock of the Data folder named by its argument, prints the outcome
// ("Acquired", "Busy" or "Unavailable") and then holds the lock until its standard input closes.
#include "console/instancelock.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zv_lockholder DATA_DIR\n");
        return 2;
    }
    InstanceLock lock(QString::fromLocal8Bit(argv[1]));
    const InstanceLock::Result result = lock.tryLock();
    std::printf("%s\n", result == InstanceLock::Result::Acquired ? "Acquired"
                        : result == InstanceLock::Result::Busy   ? "Busy"
                                                                 : "Unavailable");
    std::fflush(stdout);
    for (std::string line; std::getline(std::cin, line);) {
    }
    return 0;
}
