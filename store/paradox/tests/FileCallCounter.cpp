// The counting file layer (FileCallCounter.h). Each function finds the C
// library's own once (the next definition after this executable's) and
// calls it.
#include "FileCallCounter.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>

namespace {

// Shared by the whole process and not reset here, so a test compares the counts before and after
// the step it measures. Atomics keep increments from several threads from being lost.
std::atomic<int64_t> g_opens{0}, g_stats{0}, g_touches{0}, g_syncs{0};

// Looks the name up on the first call and keeps the address in the caller's own static pointer.
// RTLD_NEXT skips this executable's definition; a plain lookup could find the wrapper again and
// recurse without end. The name must match the wrapper's signature, since the cast is unchecked.
template <class F>
F RealFileCall(F& cached, const char* name) {
  if (!cached) cached = reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
  return cached;
}

// The mode of an open that creates, read from its variable arguments.
#define SX_OPEN_MODE(flags, last)                                  \
  mode_t mode = 0;                                                 \
  if ((flags) & (O_CREAT | O_TMPFILE)) {                           \
    va_list args;                                                  \
    va_start(args, last);                                          \
    mode = static_cast<mode_t>(va_arg(args, int));                 \
    va_end(args);                                                  \
  }

}  // namespace

namespace store::test {

// The four counters are loaded one after another, so calls on other threads may fall between them.
TFileCalls FileCallsMade() { return {g_opens.load(), g_stats.load(), g_touches.load(), g_syncs.load()}; }

}  // namespace store::test

extern "C" {

// The count goes up before the call, so failed opens are counted too. The mode is passed on in
// every case, as 0 when the flags create nothing, because the real function then ignores it.
int open(const char* path, int flags, ...) {
  static int (*real)(const char*, int, ...) = nullptr;
  SX_OPEN_MODE(flags, flags)
  ++g_opens;
  return RealFileCall(real, "open")(path, flags, mode);
}

// Builds with large file offsets may be linked to the names ending in 64, so both sets are wrapped
// and add to the same counter.
int open64(const char* path, int flags, ...) {
  static int (*real)(const char*, int, ...) = nullptr;
  SX_OPEN_MODE(flags, flags)
  ++g_opens;
  return RealFileCall(real, "open64")(path, flags, mode);
}

// A relative path is resolved against dirFd by the real function; the count is the same for either
// kind of path.
int openat(int dirFd, const char* path, int flags, ...) {
  static int (*real)(int, const char*, int, ...) = nullptr;
  SX_OPEN_MODE(flags, flags)
  ++g_opens;
  return RealFileCall(real, "openat")(dirFd, path, flags, mode);
}

int openat64(int dirFd, const char* path, int flags, ...) {
  static int (*real)(int, const char*, int, ...) = nullptr;
  SX_OPEN_MODE(flags, flags)
  ++g_opens;
  return RealFileCall(real, "openat64")(dirFd, path, flags, mode);
}

// Opening a folder counts as one open; reading its entries is not counted.
DIR* opendir(const char* path) {
  static DIR* (*real)(const char*) = nullptr;
  ++g_opens;
  return RealFileCall(real, "opendir")(path);
}

// The word "struct" is needed in the parameter, because the function of the same name hides the
// type.
int stat(const char* path, struct stat* buf) {
  static int (*real)(const char*, struct stat*) = nullptr;
  ++g_stats;
  return RealFileCall(real, "stat")(path, buf);
}

int lstat(const char* path, struct stat* buf) {
  static int (*real)(const char*, struct stat*) = nullptr;
  ++g_stats;
  return RealFileCall(real, "lstat")(path, buf);
}

// Asking about an open descriptor counts like asking about a path.
int fstat(int fd, struct stat* buf) {
  static int (*real)(int, struct stat*) = nullptr;
  ++g_stats;
  return RealFileCall(real, "fstat")(fd, buf);
}

int stat64(const char* path, struct stat64* buf) {
  static int (*real)(const char*, struct stat64*) = nullptr;
  ++g_stats;
  return RealFileCall(real, "stat64")(path, buf);
}

int lstat64(const char* path, struct stat64* buf) {
  static int (*real)(const char*, struct stat64*) = nullptr;
  ++g_stats;
  return RealFileCall(real, "lstat64")(path, buf);
}

int fstat64(int fd, struct stat64* buf) {
  static int (*real)(int, struct stat64*) = nullptr;
  ++g_stats;
  return RealFileCall(real, "fstat64")(fd, buf);
}

int fstatat64(int dirFd, const char* path, struct stat64* buf, int flags) {
  static int (*real)(int, const char*, struct stat64*, int) = nullptr;
  ++g_stats;
  return RealFileCall(real, "fstatat64")(dirFd, path, buf, flags);
}

int fstatat(int dirFd, const char* path, struct stat* buf, int flags) {
  static int (*real)(int, const char*, struct stat*, int) = nullptr;
  ++g_stats;
  return RealFileCall(real, "fstatat")(dirFd, path, buf, flags);
}

// One call is one stat, whatever fields the mask asks for.
int statx(int dirFd, const char* path, int flags, unsigned int mask, struct statx* buf) {
  static int (*real)(int, const char*, int, unsigned int, struct statx*) = nullptr;
  ++g_stats;
  return RealFileCall(real, "statx")(dirFd, path, flags, mask, buf);
}

// The times go on unchanged, including a null pointer, which sets the current time.
int futimens(int fd, const struct timespec times[2]) {
  static int (*real)(int, const struct timespec*) = nullptr;
  ++g_touches;
  return RealFileCall(real, "futimens")(fd, times);
}

int utimensat(int dirFd, const char* path, const struct timespec times[2], int flags) {
  static int (*real)(int, const char*, const struct timespec*, int) = nullptr;
  ++g_touches;
  return RealFileCall(real, "utimensat")(dirFd, path, times, flags);
}

// Shares its counter with fdatasync, so a test sees the number of syncs but not which kind was
// used.
int fsync(int fd) {
  static int (*real)(int) = nullptr;
  ++g_syncs;
  return RealFileCall(real, "fsync")(fd);
}

int fdatasync(int fd) {
  static int (*real)(int) = nullptr;
  ++g_syncs;
  return RealFileCall(real, "fdatasync")(fd);
}

}  // extern "C"

#undef SX_OPEN_MODE
