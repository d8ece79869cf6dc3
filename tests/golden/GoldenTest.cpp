// Every program that built before the language grew must build to the same tmp.cod, image, compiler lines,
// message list and exit status: the kit's own programs and libraries through the IDE's build pipeline, and a
// few thousand generated programs through the compiler. The digests in data/ were made before the change;
// KESTREL_GOLDEN_UPDATE=1 rewrites them (only ever for a deliberate change of the output format). A program
// that did not build then is not held to anything: new constructs give meaning only to such text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "GoldenBuild.h"
#include "RandomBasicProgram.h"
#include "Sha256.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = KESTREL_SOURCE_DIR;
const fs::path kData = kRoot / "tests" / "golden" / "data";
constexpr std::uint32_t kRandomPrograms = 3000;
// The full tmp.cod of a kit program is kept beside its digest when it is this small, to show where a change is;
// the large ones (those that pull in the big libraries) keep their digest only.
constexpr std::size_t kMaxTextCopy = 16 * 1024;

bool Updating() {
    const char* update = std::getenv("KESTREL_GOLDEN_UPDATE");
    return update != nullptr && std::string(update) == "1";
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The kit's own programs and libraries, as paths relative to the tree, sorted.
std::vector<std::string> HandWrittenPrograms() {
    std::vector<std::string> programs;
    for (const char* folder : {"tests/programs", "examples", "lib"}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kRoot / folder)) {
            std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && (EndsWith(name, ".bas") || EndsWith(name, ".BAS") || EndsWith(name, ".LIB")))
                programs.push_back(fs::relative(entry.path(), kRoot).generic_string());
        }
    }
    std::sort(programs.begin(), programs.end());
    return programs;
}

// "key rest-of-line" per line.
std::map<std::string, std::string> ReadGolden(const fs::path& path) {
    std::map<std::string, std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t blank = line.find(' ');
        if (blank != std::string::npos) lines[line.substr(0, blank)] = line.substr(blank + 1);
    }
    return lines;
}

void WriteGolden(const fs::path& path, const std::map<std::string, std::string>& lines,
                 const std::vector<std::string>& order) {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& key : order) out << key << ' ' << lines.at(key) << '\n';
}

// The first line where two texts differ, to make a failure readable.
std::string FirstDifference(const std::string& before, const std::string& now) {
    std::istringstream a(before), b(now);
    std::string x, y;
    for (int line = 1;; ++line) {
        bool moreA = static_cast<bool>(std::getline(a, x)), moreB = static_cast<bool>(std::getline(b, y));
        if (!moreA && !moreB) return "no difference in the text";
        if (x != y || moreA != moreB) return "line " + std::to_string(line) + ": was \"" + x + "\", now \"" + y + "\"";
    }
}

fs::path TextCopyOf(const std::string& program) { return kData / "cod" / (program + ".cod"); }

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(GoldenBuild, KitProgramsBuildAsBefore) {
    const fs::path work = fs::path(KESTREL_BINARY_DIR) / "golden-work";
    std::map<std::string, std::string> golden = ReadGolden(kData / "programs.golden"), now;
    std::vector<std::string> programs = HandWrittenPrograms();
    for (const std::string& program : programs) {
        BuildRecord record = BuildWithPipeline(kRoot / program, kRoot, work);
        now[program] = GoldenLine(record);
        if (Updating()) {
            if (record.vasm.size() <= kMaxTextCopy) {
                fs::create_directories(TextCopyOf(program).parent_path());
                std::ofstream(TextCopyOf(program), std::ios::binary) << record.vasm;
            }
            continue;
        }
        auto before = golden.find(program);
        if (before == golden.end() || before->second[0] != '0') continue;  // new, or did not build before
        std::string where = fs::exists(TextCopyOf(program))
                                ? "tmp.cod " + FirstDifference(ReadAll(TextCopyOf(program)), record.vasm)
                                : "(no text copy kept)";
        EXPECT_EQ(before->second, now[program]) << program << ": " << where;
    }
    fs::remove_all(work);
    if (Updating()) WriteGolden(kData / "programs.golden", now, programs);
    for (const auto& [program, line] : golden)
        EXPECT_TRUE(line[0] != '0' || now.count(program)) << program << " built before and is gone";
}

// A digest of the generated program's tmp.cod and the compiler's lines; 64 bits of it are plenty to tell a change.
std::string RandomDigest(std::uint32_t seed) {
    BuildRecord record = CompileText(RandomBasicProgram(seed));
    if (!record.written) return "fail";
    return Sha256Hex(record.vasm + '\0' + record.messages).substr(0, 16);
}

TEST(GoldenBuild, GeneratedProgramsCompileAsBefore) {
    std::map<std::string, std::string> golden = ReadGolden(kData / "random.golden"), now;
    std::vector<std::string> order;
    int built = 0, changed = 0;
    for (std::uint32_t seed = 1; seed <= kRandomPrograms; ++seed) {
        std::string key = std::to_string(seed);
        order.push_back(key);
        now[key] = RandomDigest(seed);
        if (now[key] != "fail") ++built;
        if (Updating() || golden[key] == "fail" || golden[key] == now[key]) continue;
        if (++changed <= 5) ADD_FAILURE() << "generated program " << seed << " changed:\n" << RandomBasicProgram(seed);
    }
    EXPECT_EQ(changed, 0);
    // The generator makes programs that build; a generator that lost that would prove nothing.
    EXPECT_GT(built, static_cast<int>(kRandomPrograms) * 9 / 10);
    if (Updating()) WriteGolden(kData / "random.golden", now, order);
}

}  // namespace
