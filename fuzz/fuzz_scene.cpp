// The scene loader on any input; a scene it accepts must save, load again and
// save to the same text once loading has fixed its motion paths.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "fuzz/fuzz_host.h"
#include "fuzz/fuzz_text.h"
#include "model/scene.h"

namespace {

std::string readAll(const std::string& path) {
  std::string text;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return text;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  std::fclose(f);
  return text;
}

// A file of this process in the memory file system when there is one.
std::string scratch(const char* name) {
  const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  return std::string(folder) + "/zv_fuzz_" + std::to_string(getpid()) + "_" + name;
}

// Removes the scratch files when an input is done, so that a run leaves
// nothing behind (only an input that crashes keeps them, beside its report).
struct ScratchFiles {
  const std::string* paths[3];
  ~ScratchFiles() {
    for (const std::string* path : paths) std::remove(path->c_str());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  installFuzzHost();
  static const std::string input = scratch("in.zvs"), first = scratch("first.zvs"),
                           second = scratch("second.zvs");
  ScratchFiles done{{&input, &first, &second}};
  FILE* f = std::fopen(input.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  std::unique_ptr<Scene> scene(new Scene());
  if (!scene->load(input.c_str())) return 0;
  FUZZ_REQUIRE(scene->save(first.c_str()));
  std::unique_ptr<Scene> again(new Scene());
  FUZZ_REQUIRE(again->load(first.c_str()));
  FUZZ_REQUIRE(again->save(second.c_str()));
  std::unique_ptr<Scene> third(new Scene());
  FUZZ_REQUIRE(third->load(second.c_str()));
  std::string secondText = readAll(second);
  FUZZ_REQUIRE(third->save(first.c_str()));
  FUZZ_REQUIRE(readAll(first) == secondText);
  return 0;
}
