#include "LibraryChatter.h"

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>

LibraryChatter::LibraryChatter()
{
    if (std::getenv("DUOMIX_AUDIO_DEBUG")) return;
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    std::fflush(stdout);
    std::fflush(stderr);
    savedOut_ = ::dup(STDOUT_FILENO);
    savedErr_ = ::dup(STDERR_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::close(null);
}

LibraryChatter::~LibraryChatter()
{
    if (savedErr_ < 0) return;
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(savedOut_, STDOUT_FILENO);
    ::dup2(savedErr_, STDERR_FILENO);
    ::close(savedOut_);
    ::close(savedErr_);
}
