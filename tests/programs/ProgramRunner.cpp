// Runs test programs and checks what each did against the expectations written inside it.
//
// A program file (VAsm .cod or BASIC .bas) carries its expectations in its comment lines: lines whose first
// character after blanks is the comment character (";" or "'" in VAsm, "'" in BASIC). A marker must follow the
// comment character (and blanks); the rest of the line is taken as it stands. Markers in code lines are not read,
// so `DATA s byte "expect: hi",0` is data, not an expectation.
//
//   expect: TEXT            one line of stdout (the lines in order; CR LF in the output counts as one line end)
//   expect raw: TEXT        the whole of stdout, byte for byte, with C escapes (\r \n \t \\ \xHH)
//   expect stderr: TEXT     one line of stderr; without such lines stderr must be empty
//   expect exit: N          the exit status of the run (default 0)
//   stdin: TEXT             one line of standard input (a line feed is added)
//   stdin raw: TEXT         standard input as it stands, with C escapes
//   expect build: fail      a .bas that must not compile; stdout/stderr lines then refer to `kestrel --build`
//   expect build: only      a program that must build (a .bas) or assemble (a .cod with `vasm`) but is not run:
//                           it needs a window, or runs until it is stopped
//   run: embedded           run the image with `kestrel --embedded-run` instead of gantry (a .cod is assembled
//                           with `vasm` first); the run-time line's milliseconds read as N ("本次运行耗时N ms")
//   run: both               run the program with gantry and then on the embedded machine, and hold both runs to
//                           the same expectations (`embedded_console_run`, which prints the output list as the
//                           desktop's console shows it): stdout, the exit status, and for each expected
//                           "[Vm Error]: N at RP=..." line the embedded machine's "运行错误，错误代码code=N!" on stderr
//                           (the other stderr lines name lines from the desktop's line map and are not expected there)
//   image: truncate         drop the last byte of the image before it runs
//
// A .cod runs with `gantry --console FILE`. A .bas is copied into a scratch folder with the pictures (.tga) beside
// it, built there with `kestrel --build NAME.bas` (whose stderr must then be empty), and its image run with
// `gantry --console`, so the program finds its pictures in its own folder as it would at home, and a run-time error
// names NAME.bas and its line, from the line map the build wrote.
//
// usage: program_runner BINDIR PATH...   (a PATH that is a folder stands for every .cod and .bas below it)
// In expected lines, `{program}` stands for the path of the file the run was given (a load failure names it).
//
// The last line of the output is always `N passed, N failed`; the exit status is 0 only when none failed.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Expectations {
    std::vector<std::string> out, err;
    bool haveRaw = false;
    std::string raw;
    std::string input;
    int exitStatus = 0;
    bool buildFails = false;
    bool buildOnly = false;
    bool embedded = false;
    bool both = false;
    bool truncateImage = false;
};

struct Outcome {
    std::string out, err;
    int status = -1;
    bool timedOut = false;
};

std::string Unescape(const std::string& s) {
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            r += s[i];
            continue;
        }
        char c = s[++i];
        switch (c) {
        case 'n': r += '\n'; break;
        case 'r': r += '\r'; break;
        case 't': r += '\t'; break;
        case '0': r += '\0'; break;
        case 'x':
            if (i + 2 < s.size() + 1) {
                r += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
                i += 2;
            }
            break;
        default: r += c;
        }
    }
    return r;
}

// The text of a comment line after its comment character and blanks; false for a code line.
bool CommentText(const std::string& line, bool vasm, std::string& text) {
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    char c = line[first];
    if (c != '\'' && !(vasm && c == ';')) return false;
    size_t body = line.find_first_not_of(" \t", first + 1);
    text = body == std::string::npos ? "" : line.substr(body);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return true;
}

// Takes the text after `marker` when the comment begins with it.
bool After(const std::string& comment, const std::string& marker, std::string& rest) {
    if (comment.compare(0, marker.size(), marker) != 0) return false;
    rest = comment.substr(marker.size());
    if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
    return true;
}

void ReadMarker(const std::string& comment, Expectations& e) {
    std::string rest;
    if (After(comment, "expect raw:", rest)) {
        e.haveRaw = true;
        e.raw += Unescape(rest);
    } else if (After(comment, "expect stderr:", rest))
        e.err.push_back(rest);
    else if (After(comment, "expect exit:", rest))
        e.exitStatus = std::atoi(rest.c_str());
    else if (After(comment, "expect build:", rest)) {
        e.buildFails = rest.rfind("fail", 0) == 0;  // a reason may follow the word
        e.buildOnly = rest.rfind("only", 0) == 0;
    } else if (After(comment, "expect:", rest))
        e.out.push_back(rest);
    else if (After(comment, "run: embedded", rest))
        e.embedded = true;
    else if (After(comment, "run: both", rest))
        e.both = true;
    else if (After(comment, "image: truncate", rest))
        e.truncateImage = true;
    else if (After(comment, "stdin raw:", rest))
        e.input += Unescape(rest);
    else if (After(comment, "stdin:", rest))
        e.input += rest + "\n";
}

Expectations ReadExpectations(const fs::path& file) {
    Expectations e;
    bool vasm = file.extension() == ".cod";
    std::ifstream in(file, std::ios::binary);
    std::string line, comment;
    while (std::getline(in, line))
        if (CommentText(line, vasm, comment)) ReadMarker(comment, e);
    return e;
}

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs argv in the scratch folder with `input` on stdin; kills it after a generous time so a hang fails instead of
// blocking CI.
Outcome Run(const std::vector<std::string>& argv, const std::string& input, const fs::path& scratch) {
    fs::path inPath = scratch / "stdin.txt", outPath = scratch / "stdout.txt", errPath = scratch / "stderr.txt";
    std::ofstream(inPath, std::ios::binary) << input;
    Outcome o;
    pid_t pid = fork();
    if (pid == 0) {
        int in = open(inPath.c_str(), O_RDONLY);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (chdir(scratch.c_str()) != 0) _exit(127);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    for (int waited = 0;; waited += 10) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) break;
        if (waited > 60000) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            o.timedOut = true;
            break;
        }
        usleep(10000);
    }
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    o.out = Slurp(outPath);
    o.err = Slurp(errPath);
    return o;
}

// Output compared line by line: CR LF and LF both end a line; one final line end is optional.
std::string AsLines(const std::string& text) {
    std::string r;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        r += text[i];
    }
    if (!r.empty() && r.back() == '\n') r.pop_back();
    return r;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string r;
    for (size_t i = 0; i < lines.size(); ++i) r += (i ? "\n" : "") + lines[i];
    return r;
}

// Puts the program's path in place of each `{program}`.
std::string WithProgram(std::string text, const std::string& program) {
    const std::string marker = "{program}";
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + program.size()))
        text.replace(at, marker.size(), program);
    return text;
}

// The embedded run's time line differs from run to run: its milliseconds read as N.
std::string WithoutRunTime(const std::string& text) {
    static const std::string kTime = "本次运行耗时";
    std::string r;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(kTime, 0) == 0 && line.size() > kTime.size() + 3 && line.compare(line.size() - 3, 3, " ms") == 0)
            line = kTime + "N ms";
        r += line + "\n";
    }
    return r;
}

bool Check(const char* what, const std::string& expected, const std::string& actual) {
    if (expected == actual) return true;
    std::cerr << "FAIL " << what << "\n--- expected ---\n" << expected << "\n--- actual ---\n" << actual << "\n---\n";
    return false;
}

// stdout is compared when `checkStdout`; stderr always (empty unless the program states its lines).
bool CheckOutcome(const Expectations& e, const Outcome& o, bool checkStdout, const std::string& program = "") {
    bool ok = true;
    if (o.timedOut) {
        std::cerr << "FAIL: timed out\n";
        ok = false;
    }
    if (checkStdout) {
        if (e.haveRaw)
            ok &= Check("stdout (raw)", e.raw, o.out);
        else
            ok &= Check("stdout", WithProgram(Joined(e.out), program), AsLines(o.out));
    }
    ok &= Check("stderr", WithProgram(Joined(e.err), program), AsLines(o.err));
    return ok;
}

// A .bas that must not compile: its build's stdout (when stated) and stderr are the expectations.
bool CheckFailedBuild(const Expectations& e, const Outcome& build) {
    bool ok = CheckOutcome(e, build, !e.out.empty() || e.haveRaw);
    if (build.status == 0) {
        std::cerr << "FAIL: the build succeeded\n";
        ok = false;
    }
    return ok;
}

// Builds a .bas copied into `scratch`; the image path on success, empty after a failed build.
fs::path BuildProgram(const fs::path& source, const fs::path& bin, const fs::path& scratch, Outcome& build) {
    fs::path program = scratch / source.filename();
    fs::copy_file(source, program, fs::copy_options::overwrite_existing);
    for (const auto& entry : fs::directory_iterator(source.parent_path()))
        if (entry.is_regular_file() && entry.path().extension() == ".tga")
            fs::copy_file(entry.path(), scratch / entry.path().filename(), fs::copy_options::overwrite_existing);
    // Built by its name in its folder, so that the build's findings name it as the expectations do.
    build = Run({(bin / "kestrel").string(), "--build", program.filename().string()}, "", scratch);
    return build.status == 0 ? program.replace_extension(".bin") : fs::path();
}

// Assembles a .cod into the scratch folder for the embedded machine; the image path, empty when vasm failed.
fs::path AssembleProgram(const fs::path& source, const fs::path& bin, const fs::path& scratch) {
    fs::path image = (scratch / source.filename()).replace_extension(".bin");
    Outcome assembly = Run({(bin / "vasm").string(), source.string(), "-o", image.string()}, "", scratch);
    if (assembly.status == 0) return image;
    std::cerr << "FAIL: vasm exited " << assembly.status << "\n" << assembly.out << assembly.err;
    return fs::path();
}

// The image on the embedded machine, as `kestrel --embedded-run` runs it.
Outcome RunEmbedded(const Expectations& e, const fs::path& image, const fs::path& bin, const fs::path& scratch) {
    if (e.truncateImage) fs::resize_file(image, fs::file_size(image) - 1);
    Outcome o = Run({(bin / "kestrel").string(), "--embedded-run", image.string()}, e.input, scratch);
    o.out = WithoutRunTime(o.out);
    return o;
}

// The desktop's run-error lines as the embedded machine reports the same codes; its other stderr lines dropped.
std::vector<std::string> EmbeddedErrorLines(const std::vector<std::string>& desktopLines) {
    static const std::string kDesktop = "[Vm Error]: ";
    std::vector<std::string> lines;
    for (const std::string& line : desktopLines)
        if (line.rfind(kDesktop, 0) == 0)
            lines.push_back("运行错误，错误代码code=" + line.substr(kDesktop.size(), line.find(' ', kDesktop.size()) - kDesktop.size()) + "!");
    return lines;
}

// `run: both`: the image that gantry ran, run again on the embedded machine.
bool RunOnEmbeddedToo(const Expectations& e, const fs::path& file, const fs::path& image, const fs::path& bin,
                      const fs::path& scratch) {
    const fs::path loadable = file.extension() == ".cod" ? AssembleProgram(file, bin, scratch) : image;
    if (loadable.empty()) return false;
    Expectations embedded = e;
    embedded.err = EmbeddedErrorLines(e.err);
    const Outcome o = Run({(bin / "embedded_console_run").string(), loadable.string()}, e.input, scratch);
    bool ok = CheckOutcome(embedded, o, true, loadable.string());
    if (o.status != e.exitStatus) {
        std::cerr << "FAIL exit status on the embedded machine: expected " << e.exitStatus << ", got " << o.status << "\n";
        ok = false;
    }
    if (!ok) std::cerr << "(on the embedded machine)\n";
    return ok;
}

bool RunOne(const fs::path& file, const fs::path& bin, const fs::path& scratch) {
    Expectations e = ReadExpectations(file);
    fs::path program = file;
    if (file.extension() == ".bas") {
        Outcome build;
        program = BuildProgram(file, bin, scratch, build);
        if (e.buildFails) return CheckFailedBuild(e, build);
        if (program.empty() || !build.err.empty()) {
            std::cerr << "FAIL: build exited " << build.status << "\n" << build.out << build.err;
            return false;
        }
        if (e.buildOnly) return true;
    } else if (e.embedded) {
        program = AssembleProgram(file, bin, scratch);
        if (program.empty()) return false;
    } else if (e.buildOnly) {
        Outcome assembly = Run({(bin / "vasm").string(), file.string(), "-o", (scratch / "only.bin").string()}, "",
                               scratch);
        if (assembly.status != 0) std::cerr << "FAIL: vasm exited " << assembly.status << "\n" << assembly.out;
        return assembly.status == 0;
    }
    Outcome o = e.embedded ? RunEmbedded(e, program, bin, scratch)
                           : Run({(bin / "gantry").string(), "--console", program.string()}, e.input, scratch);
    bool ok = CheckOutcome(e, o, true, program.string());
    if (o.status != e.exitStatus) {
        std::cerr << "FAIL exit status: expected " << e.exitStatus << ", got " << o.status << "\n";
        ok = false;
    }
    if (e.both) ok &= RunOnEmbeddedToo(e, file, program, bin, scratch);
    return ok;
}

bool IsProgram(const fs::path& p) { return p.extension() == ".cod" || p.extension() == ".bas"; }

std::vector<fs::path> ProgramsIn(const std::vector<std::string>& paths) {
    std::vector<fs::path> files;
    for (const auto& arg : paths) {
        fs::path p = fs::absolute(arg);
        if (!fs::is_directory(p)) {
            files.push_back(p);
            continue;
        }
        std::vector<fs::path> found;
        for (const auto& entry : fs::recursive_directory_iterator(p))
            if (entry.is_regular_file() && IsProgram(entry.path())) found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: program_runner BINDIR PATH...\n";
        return 2;
    }
    fs::path bin = fs::absolute(argv[1]);
    std::vector<fs::path> files = ProgramsIn({argv + 2, argv + argc});
    // The expectations hold the build's own (Chinese) texts, whatever the locale of the machine that runs them.
    setenv("KESTREL_LANG", "zh", 1);

    fs::path scratch = fs::temp_directory_path() / ("kestrel-prog-" + std::to_string(getpid()));
    int passed = 0, failed = 0;
    for (const auto& file : files) {
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        bool ok = RunOne(file, bin, scratch);
        if (!ok) std::cerr << "in " << file.string() << "\n";
        (ok ? passed : failed)++;
    }
    fs::remove_all(scratch);
    std::cout << passed << " passed, " << failed << " failed\n";
    return failed == 0 && passed > 0 ? 0 : 1;
}
