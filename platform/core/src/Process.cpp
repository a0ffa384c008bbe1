// Process start and plug-in libraries on POSIX (posix_spawn, dlopen).
#include "rtl/Process.h"

#include <dlfcn.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstring>

#include "rtl/CodePage.h"
#include "rtl/Files.h"
#include "rtl/Text.h"

extern char** environ;

namespace rtl {
namespace {

TProcessStarter& Starter() {
  static TProcessStarter starter;
  return starter;
}

bool IsExecutableFile(const std::string& native) {
  struct stat st {};
  return ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(native.c_str(), X_OK) == 0;
}

// The native path of the program, "" when there is none to run.
std::string FindProgram(const std::string& program) {
  std::string native = LocalPath(program);
  if (IsExecutableFile(native)) return native;
  std::string ext = ExtractFileExt(program);
  if (SameText(ext, ".exe")) {
    native = LocalPath(program.substr(0, program.size() - ext.size()));
    if (IsExecutableFile(native)) return native;
  }
  return "";
}

int64_t SpawnProgram(const std::string& program, const std::string& commandLine) {
  std::string native = FindProgram(program);
  if (native.empty()) return 0;
  std::vector<std::string> args = SplitCommandLine(commandLine);
  if (args.empty()) args.push_back(program);
  std::vector<std::string> utf;
  utf.reserve(args.size());
  for (const auto& a : args) utf.push_back(Cp1250ToUtf8(a));
  std::vector<char*> argv;
  for (auto& a : utf) argv.push_back(a.data());
  argv.push_back(nullptr);

  // Only the standard streams go to the child: every other descriptor of
  // this process is opened close-on-exec or closed here for the child.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  long maxFd = ::sysconf(_SC_OPEN_MAX);
  if (maxFd < 0 || maxFd > 4096) maxFd = 4096;
  for (int fd = 3; fd < maxFd; ++fd)
    if (::fcntl(fd, F_GETFD) != -1) posix_spawn_file_actions_addclose(&actions, fd);
  pid_t pid = 0;
  int rc = ::posix_spawn(&pid, native.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? static_cast<int64_t>(pid) : 0;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> out;
  size_t i = 0, n = line.size();
  while (true) {
    while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= n) break;
    std::string arg;
    bool quoted = false;
    while (i < n && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
      char c = line[i];
      if (c == '\\') {
        // Backslashes are literal unless they precede a quote: 2n of them and
        // a quote give n and a grouping quote, 2n+1 give n and a literal quote.
        size_t count = 0;
        while (i < n && line[i] == '\\') ++count, ++i;
        if (i < n && line[i] == '"') {
          arg.append(count / 2, '\\');
          if (count % 2) {
            arg += '"';
            ++i;
          }
        } else {
          arg.append(count, '\\');
        }
        continue;
      }
      if (c == '"') {
        if (quoted && i + 1 < n && line[i + 1] == '"') {
          arg += '"';
          i += 2;
          continue;
        }
        quoted = !quoted;
        ++i;
        continue;
      }
      arg += c;
      ++i;
    }
    out.push_back(std::move(arg));
  }
  return out;
}

int64_t StartProcess(const std::string& program, const std::string& commandLine) {
  if (Starter()) return Starter()(program, commandLine);
  try {
    return SpawnProgram(program, commandLine);
  } catch (const std::exception&) {
    return 0;
  }
}

void SetProcessStarter(TProcessStarter starter) { Starter() = std::move(starter); }

namespace {
TDocumentOpener& DocumentOpener() {
  static TDocumentOpener opener;
  return opener;
}
}  // namespace

std::vector<std::string>& RecordedDocuments() {
  static std::vector<std::string> recorded;
  return recorded;
}

bool OpenDocument(const std::string& path) {
  if (DocumentOpener()) return DocumentOpener()(path);
  RecordedDocuments().push_back(path);
  return true;
}

void SetDocumentOpener(TDocumentOpener opener) { DocumentOpener() = std::move(opener); }

void LoadPackage(const std::string& path) {
  std::string native = LocalPath(path);
  auto fail = [&](const char* reason) {
    throw EPackageError("Can't load package " + ExtractFileName(path) + ": " +
                        Utf8ToCp1250(reason ? reason : "unknown error"));
  };
  // Plug-ins stay loaded until the program ends: their classes are in the registry.
  void* handle = ::dlopen(native.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!handle) fail(::dlerror());
  ::dlerror();
  void* entry = ::dlsym(handle, "sx_plugin_register");
  if (!entry) {
    std::string reason = "no entry point sx_plugin_register";
    ::dlclose(handle);
    fail(reason.c_str());
  }
  reinterpret_cast<void (*)()>(entry)();
}

}  // namespace rtl
