// The tests write their files (the settings bundle, scenes, screenshots) into
// the working folder. The program moves into its own build folder before any
// test runs, where CTest starts it, so that a run started from elsewhere (the
// source tree, by habit) leaves its files there too.
#include <filesystem>
#include <system_error>

namespace {

[[maybe_unused]] const bool moved = [] {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) std::filesystem::current_path(self.parent_path(), error);
  return !error;
}();

}  // namespace
