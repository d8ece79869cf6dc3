// Runs one test program and checks what it did against the expectations written inside it.
//
// A program file (VAsm .cod or BASIC .bas) carries its expectations in comment lines; the runner looks for these
// markers anywhere in a line and takes the rest of the line as it stands:
//
//   expect: TEXT            one line of stdout (the lines in order; CR LF in the output counts as one line end)
//   expect raw: TEXT        the whole of stdout, byte for byte, with C escapes (\r \n \t \\ \xHH)
//   expect stderr: TEXT     one line of stderr (checked only when the file has such lines)
//   expect exit: N          the exit status of the run (default 0)
//   stdin: TEXT             one line of standard input (a line feed is added)
//   stdin raw: TEXT         standard input as it stands, with C escapes
//   expect build: fail      a .bas that must not compile; stdout/stderr lines then refer to `kestrel --build`
//
// A .cod runs with `gantry --console FILE`. A .bas is copied into a scratch folder, built there with
// `kestrel --build NAME.bas`, and its image run with `gantry --console` (a run-time error then names NAME.bas and
// its line, from the line map the build wrote).
//
// usage: program_runner FILE BINDIR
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
};

struct Outcome {
    std::string out, err;
    int status = -1;
    bool timedOut = false;
};

std::string unescape(const std::string& s) {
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

// Takes the text after `marker` in `line`, if the marker is there.
bool after(const std::string& line, const std::string& marker, std::string& rest) {
    size_t at = line.find(marker);
    if (at == std::string::npos) return false;
    rest = line.substr(at + marker.size());
    if (!rest.empty() && rest.back() == '\r') rest.pop_back();
    return true;
}

Expectations readExpectations(const fs::path& file) {
    Expectations e;
    std::ifstream in(file, std::ios::binary);
    std::string line, rest;
    while (std::getline(in, line)) {
        if (after(line, "expect raw: ", rest)) {
            e.haveRaw = true;
            e.raw += unescape(rest);
        } else if (after(line, "expect stderr: ", rest) || after(line, "expect stderr:", rest))
            e.err.push_back(rest);
        else if (after(line, "expect exit: ", rest))
            e.exitStatus = std::atoi(rest.c_str());
        else if (after(line, "expect build: fail", rest))
            e.buildFails = true;
        else if (after(line, "expect: ", rest) || after(line, "expect:", rest))
            e.out.push_back(rest);
        else if (after(line, "stdin raw: ", rest))
            e.input += unescape(rest);
        else if (after(line, "stdin: ", rest) || after(line, "stdin:", rest))
            e.input += rest + "\n";
    }
    return e;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs argv in the scratch folder with `input` on stdin; kills it after a generous time so a hang fails instead of
// blocking CI.
Outcome run(const std::vector<std::string>& argv, const std::string& input, const fs::path& scratch) {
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
    o.out = slurp(outPath);
    o.err = slurp(errPath);
    return o;
}

// Output compared line by line: CR LF and LF both end a line; one final line end is optional.
std::string asLines(const std::string& text) {
    std::string r;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        r += text[i];
    }
    if (!r.empty() && r.back() == '\n') r.pop_back();
    return r;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string r;
    for (size_t i = 0; i < lines.size(); ++i) r += (i ? "\n" : "") + lines[i];
    return r;
}

bool check(const char* what, const std::string& expected, const std::string& actual) {
    if (expected == actual) return true;
    std::cerr << "FAIL " << what << "\n--- expected ---\n" << expected << "\n--- actual ---\n" << actual << "\n---\n";
    return false;
}

bool checkOutcome(const Expectations& e, const Outcome& o, bool checkStdout) {
    bool ok = true;
    if (o.timedOut) {
        std::cerr << "FAIL: timed out\n";
        ok = false;
    }
    if (checkStdout) {
        if (e.haveRaw)
            ok &= check("stdout (raw)", e.raw, o.out);
        else
            ok &= check("stdout", joined(e.out), asLines(o.out));
    }
    if (!e.err.empty()) ok &= check("stderr", joined(e.err), asLines(o.err));
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: program_runner FILE BINDIR\n";
        return 2;
    }
    fs::path file = fs::absolute(argv[1]);
    fs::path bin = fs::absolute(argv[2]);
    Expectations e = readExpectations(file);

    fs::path scratch = fs::temp_directory_path() / ("kestrel-prog-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);

    bool ok = true;
    fs::path program = file;
    if (file.extension() == ".bas") {
        program = scratch / file.filename();
        fs::copy_file(file, program);
        // Built by its name in its folder, so that the build's findings name it as the expectations do.
        Outcome build = run({(bin / "kestrel").string(), "--build", program.filename().string()}, "", scratch);
        if (e.buildFails) {
            ok &= checkOutcome(e, build, !e.out.empty() || e.haveRaw);
            if (build.status == 0) {
                std::cerr << "FAIL: the build succeeded\n";
                ok = false;
            }
            fs::remove_all(scratch);
            std::cout << (ok ? "1 passed, 0 failed\n" : "0 passed, 1 failed\n");
            return ok ? 0 : 1;
        }
        if (build.status != 0) {
            std::cerr << "FAIL: build exited " << build.status << "\n" << build.out << build.err;
            fs::remove_all(scratch);
            std::cout << "0 passed, 1 failed\n";
            return 1;
        }
        program.replace_extension(".bin");
    }
    Outcome o = run({(bin / "gantry").string(), "--console", program.string()}, e.input, scratch);
    ok &= checkOutcome(e, o, true);
    if (o.status != e.exitStatus) {
        std::cerr << "FAIL exit status: expected " << e.exitStatus << ", got " << o.status << "\n";
        ok = false;
    }
    if (!ok) std::cerr << "stderr was:\n" << o.err << "\n";
    fs::remove_all(scratch);
    std::cout << (ok ? "1 passed, 0 failed\n" : "0 passed, 1 failed\n");
    return ok ? 0 : 1;
}
