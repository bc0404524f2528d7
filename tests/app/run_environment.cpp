// The program sets up the run as CTest does before any test runs, so that it
// passes started by hand as well (e.g. `xvfb-run -a build/tests/app/zv_app_tests`
// from the source tree):
// - it moves into its own build folder, where the tests write their files
//   (the settings bundle, scenes, screenshots);
// - without a sound driver named, it takes SDL's dummy one, so that the sound
//   tests find a device on a machine without a sound card.
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

[[maybe_unused]] const bool prepared = [] {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) std::filesystem::current_path(self.parent_path(), error);
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // 0: a driver named by the caller stays
  return !error;
}();

}  // namespace
