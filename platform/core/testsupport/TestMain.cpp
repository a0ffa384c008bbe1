#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "rtl/Application.h"
#include "rtl/CodePage.h"
#include "rtl/TestSupport.h"

// Leaks of libraries we do not own, for the leak checker of the sanitized
// test runs: fontconfig keeps its caches to the end of the process, and pxlib
// (the test oracle for Paradox files) keeps the index it read after PX_delete().
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libpx.so\n";
}

// The address sanitizer's hooks on every allocation and release (weak: a
// build without it has none).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                              void (*)(const volatile void*)) __attribute__((weak));
size_t __sanitizer_get_allocated_size(const volatile void*) __attribute__((weak));
}

namespace rtl::test {

namespace {

// The heap held now and the most held at once, counted from main() on in a
// capped child.
std::atomic<int64_t> g_heapNow{0};
std::atomic<int64_t> g_heapPeak{-1};

void CountAllocation(const volatile void*, size_t size) {
  const int64_t now = g_heapNow.fetch_add(int64_t(size), std::memory_order_relaxed) + int64_t(size);
  int64_t peak = g_heapPeak.load(std::memory_order_relaxed);
  while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}

void CountRelease(const volatile void* p) {
  if (p) g_heapNow.fetch_sub(int64_t(__sanitizer_get_allocated_size(p)), std::memory_order_relaxed);
}

void CountHeapInCappedChild() {
  if (!InCappedChild() || !__sanitizer_install_malloc_and_free_hooks || !__sanitizer_get_allocated_size) return;
  g_heapPeak = 0;
  __sanitizer_install_malloc_and_free_hooks(CountAllocation, CountRelease);
}

}  // namespace

int64_t HeapPeak() { return g_heapPeak.load(); }

TScriptedResponder& Responder() {
  static TScriptedResponder responder;
  return responder;
}

std::string RunCapture(const std::string& command) {
  std::string out;
  if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "sxtestXXXXXX").string();
  char* made = ::mkdtemp(tmpl.data());
  path_ = std::string(made ? made : tmpl.c_str()) + "/";
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path_ + name, std::ios::binary);
  out << bytes;
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(path_ + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

namespace {

std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

RunHome::RunHome() {
  std::filesystem::copy(SX_BUILD_HOME, Home(), std::filesystem::copy_options::recursive);
}

bool RunHome::Prepare(const std::vector<std::string>& args) {
  std::string command = "bash " + ShellQuoted(SX_SOURCE_DIR "/scripts/prepare-home.sh") + " " + ShellQuoted(Build());
  for (const std::string& a : args) command += " " + ShellQuoted(a);
  Output = RunCapture(command + "; echo rc=$?");
  return Output.find("rc=0") != std::string::npos;
}

namespace {

class DialogListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { Responder().Clear(); }
  void OnTestEnd(const ::testing::TestInfo& info) override {
    if (!Responder().AllAnswered())
      ADD_FAILURE() << "expected dialogs were not shown in " << info.name();
    Responder().Clear();
    // Whatever a test left queued is dropped before the next one.
    Application().DiscardPending();
  }
};

}  // namespace
}  // namespace rtl::test

int main(int argc, char** argv) {
  rtl::test::CountHeapInCappedChild();
  ::testing::InitGoogleTest(&argc, argv);
  auto& responder = rtl::test::Responder();
  responder.OnUnexpected = [](const std::string& text) {
    ADD_FAILURE() << "unexpected dialog: " << rtl::Cp1250ToUtf8(text);
  };
  rtl::SetUserInteraction(&responder);
  ::testing::UnitTest::GetInstance()->listeners().Append(new rtl::test::DialogListener);
  return RUN_ALL_TESTS();
}
