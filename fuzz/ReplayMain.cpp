// A fuzz target without libFuzzer: every file named on the command line, and every file below every folder named
// there, goes once through the target's LLVMFuzzerTestOneInput, in sorted order. The test suite builds each target
// this way (with GCC and the sanitizers) and replays its seeds and the inputs that once found a fault, so a check
// that no longer holds, or a fault that comes back, fails the suite instead of waiting for the next fuzzing run.
//   fuzz_replay_<target> PATH...     exit 0 when every input ran; a failed check aborts the program
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// The files a path stands for; false when it names nothing, so a seed folder that moved is noticed.
bool CollectInputs(const fs::path& path, std::vector<fs::path>& inputs) {
    std::error_code error;
    if (fs::is_regular_file(path, error)) {
        inputs.push_back(path);
        return true;
    }
    if (!fs::is_directory(path, error)) return false;
    for (fs::recursive_directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error)) inputs.push_back(it->path());
    }
    return !error;
}

bool Replay(const fs::path& input) {
    std::ifstream file(input, std::ios::binary);
    if (!file) return false;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A copy of exactly the input's size, so that a read one byte past the end is caught by the sanitizer.
    // An empty input still comes with a valid pointer, as libFuzzer hands it over.
    std::vector<uint8_t> data(bytes.begin(), bytes.end());
    static uint8_t none = 0;
    LLVMFuzzerTestOneInput(data.empty() ? &none : data.data(), data.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        if (!CollectInputs(argv[i], inputs)) {
            std::fprintf(stderr, "%s: no such file or folder\n", argv[i]);
            return 2;
        }
    }
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& input : inputs) {
        std::fprintf(stderr, "%s\n", input.c_str());  // the last name printed is the input that failed
        if (!Replay(input)) {
            std::fprintf(stderr, "%s: cannot be read\n", input.c_str());
            return 2;
        }
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return inputs.empty() ? 2 : 0;
}
