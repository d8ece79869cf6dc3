// kept_image_probe PORT ACTION...: what a board that keeps its program in flash does across power
// cycles, one connection, the actions in order (KeptProgram.sh boots the board between them):
//   listen          sends nothing: prints the output of the run the board starts by itself (the kept
//                   program at power-on) and exits with its status (0 exit, 1 failed or stopped)
//   running         sends nothing: waits until the board's program is heard from (its output or
//                   its asking for a line), then leaves it running
//   stored=IMAGE    a hello in time keeps the kept program from running; the board names IMAGE as
//                   its stored image, and reading it back gives IMAGE's bytes
//   cut=IMAGE       an upload of IMAGE cut off after half of its chunks (the link goes away)
//   badcrc=IMAGE    an upload of IMAGE whose announced CRC-32 is wrong is refused at its end
// Prints one line per check; exits 0 when every check holds.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "embedded/link/Crc32.h"
#include "embedded/link/DevicePort.h"
#include "embedded/link/LinkBytes.h"
#include "embedded/link/LinkProtocol.h"
#include "embedded/link/LinkResultText.h"

namespace {

int g_failures = 0;

void Check(bool holds, const std::string& what, const std::string& detail) {
    std::printf("%s: %s%s%s\n", holds ? "ok" : "FAILED", what.c_str(), detail.empty() ? "" : " - ", detail.c_str());
    std::fflush(stdout);
    g_failures += !holds;
}

// Between the host and the port: counts the chunks sent, goes away at a chunk when told to, and
// can change the whole image's CRC-32 that a Begin announces.
struct Tamper {
    LinkTransport inner;
    int chunks = 0;
    int goneAtChunk = -1;
    bool wrongCrc = false;
    uint32_t outputBytes = 0;

    static Tamper& Of(void* context) { return *static_cast<Tamper*>(context); }
    static bool Write(void* context, const uint8_t* bytes, uint32_t length) {
        Tamper& t = Of(context);
        if (length > 2 && bytes[2] == devlink::kChunk && t.chunks++ == t.goneAtChunk) return false;
        if (length > 2 && bytes[2] == devlink::kBegin && t.wrongCrc) return t.WriteWrongCrc(bytes, length);
        return t.inner.write(t.inner.context, bytes, length);
    }
    bool WriteWrongCrc(const uint8_t* bytes, uint32_t length) {
        LinkDecoder decoder;
        LinkDecoderReset(decoder);
        for (uint32_t i = 0; i < length; ++i) {
            if (LinkDecoderFeed(decoder, bytes[i]) != LinkFeed::kFrame) continue;
            const LinkFrame frame = LinkDecoderFrame(decoder);
            uint8_t payload[devlink::kBeginBytes];
            if (frame.length != sizeof payload) break;
            std::memcpy(payload, frame.payload, sizeof payload);
            PutU32(payload + 4, GetU32(payload + 4) ^ 1u);
            uint8_t out[link_config::kMaxFrameBytes];
            const uint32_t size = EncodeLinkFrame(frame.type, frame.seq, payload, sizeof payload, out, sizeof out);
            return inner.write(inner.context, out, size);
        }
        return inner.write(inner.context, bytes, length);
    }
    static int Read(void* context, uint8_t* byte, uint32_t timeoutMs) {
        return Of(context).inner.read(Of(context).inner.context, byte, timeoutMs);
    }
    static uint32_t Clock(void* context) { return Of(context).inner.milliseconds(Of(context).inner.context); }
};

void CountOutput(void* context, const uint8_t*, uint32_t length) {
    static_cast<Tamper*>(context)->outputBytes += length;
}
void PrintOutput(void*, const uint8_t* bytes, uint32_t length) {
    std::fwrite(bytes, 1, length, stdout);
    std::fflush(stdout);
}

bool ReadImage(const std::string& path, std::vector<uint8_t>* image) {
    std::ifstream in(path, std::ios::binary);
    image->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.good() || in.eof();
}

// The run the board started by itself, from its Output frames to its Done.
int Listen(LinkHost& host) {
    host.output = PrintOutput;
    uint8_t status = devlink::kRunFailed;
    const LinkResult result = LinkHostConsole(host, [](void*, uint8_t*, uint32_t, uint32_t*) { return false; }, nullptr,
                                              &status);
    if (result != LinkResult::kOk) return std::fprintf(stderr, "listen: %s\n", LinkResultText(host, result).c_str()), 1;
    return status == devlink::kRunExit ? 0 : 1;
}

int Running(LinkHost& host) {
    for (;;) {
        uint8_t byte;
        const int got = host.transport.read(host.transport.context, &byte, 60000);
        if (got <= 0) return std::fprintf(stderr, "running: the board said nothing\n"), 1;
        if (LinkDecoderFeed(host.decoder, byte) != LinkFeed::kFrame) continue;
        const uint8_t type = LinkDecoderFrame(host.decoder).type;
        if (type == devlink::kOutput || type == devlink::kInputWanted) break;
    }
    Check(true, "the kept program runs at power-on", "");
    return 0;
}

bool Hello(LinkHost& host, Tamper& tamper) {
    const LinkResult result = LinkHostHello(host);
    Check(result == LinkResult::kOk && tamper.outputBytes == 0,
          "a hello at power-on is answered before any program runs", LinkResultText(host, result) + ", " + std::to_string(tamper.outputBytes) + " bytes of output before it");
    return result == LinkResult::kOk;
}

void Stored(LinkHost& host, Tamper& tamper, const std::string& name, const std::vector<uint8_t>& image) {
    if (!host.info.linkVersion && !Hello(host, tamper)) return;
    const LinkDeviceInfo& info = host.info;
    Check((info.flags & devlink::kFlagKeptInFlash) && info.storedSize == image.size() &&
              info.storedCrc == Crc32(image.data(), uint32_t(image.size())),
          "the board keeps " + name, std::to_string(info.storedSize) + " bytes stored");
    std::vector<uint8_t> back(info.capacity);
    uint32_t size = 0;
    const LinkResult result = LinkHostReadBack(host, back.data(), uint32_t(back.size()), &size);
    back.resize(size);
    Check(result == LinkResult::kOk && back == image, "reading back gives " + name + "'s bytes",
          LinkResultText(host, result));
}

void Cut(LinkHost& host, Tamper& tamper, const std::string& name, const std::vector<uint8_t>& image) {
    if (!host.info.linkVersion && !Hello(host, tamper)) return;
    const uint32_t chunks = uint32_t(image.size() + link_config::kChunkBytes - 1) / link_config::kChunkBytes;
    tamper.chunks = 0;
    tamper.goneAtChunk = int(chunks / 2);
    const LinkResult result = LinkHostUpload(host, image.data(), uint32_t(image.size()), nullptr, nullptr);
    Check(chunks >= 2 && result == LinkResult::kClosed, "the upload of " + name + " is cut off midway",
          std::to_string(chunks / 2) + " of " + std::to_string(chunks) + " chunks sent");
}

void BadCrc(LinkHost& host, Tamper& tamper, const std::string& name, const std::vector<uint8_t>& image) {
    if (!host.info.linkVersion && !Hello(host, tamper)) return;
    tamper.wrongCrc = true;
    const LinkResult result = LinkHostUpload(host, image.data(), uint32_t(image.size()), nullptr, nullptr);
    tamper.wrongCrc = false;
    Check(result == LinkResult::kRefused && host.refusal == devlink::kImageCrc,
          "an upload of " + name + " announced with another CRC-32 is refused", LinkResultText(host, result));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return std::fprintf(stderr, "usage: kept_image_probe PORT ACTION...\n"), 2;
    DevicePort port;
    std::string error;
    if (!port.Open(argv[1], &error)) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
    Tamper tamper{port.Transport()};
    LinkHost host{};
    LinkHostInit(host, LinkTransport{&tamper, Tamper::Write, Tamper::Read, Tamper::Clock});
    host.output = CountOutput;
    host.outputContext = &tamper;
    for (int i = 2; i < argc; ++i) {
        const std::string action = argv[i];
        if (action == "listen") return Listen(host);
        if (action == "running") return Running(host);
        const size_t equals = action.find('=');
        const std::string verb = action.substr(0, equals);
        const std::string path = equals == std::string::npos ? "" : action.substr(equals + 1);
        std::vector<uint8_t> image;
        if (path.empty() || !ReadImage(path, &image) || image.empty())
            return std::fprintf(stderr, "kept_image_probe: cannot read the image of %s\n", action.c_str()), 2;
        const std::string name = path.substr(path.find_last_of('/') + 1);
        if (verb == "stored") Stored(host, tamper, name, image);
        else if (verb == "cut") Cut(host, tamper, name, image);
        else if (verb == "badcrc") BadCrc(host, tamper, name, image);
        else return std::fprintf(stderr, "kept_image_probe: unknown action %s\n", action.c_str()), 2;
    }
    return g_failures ? 1 : 0;
}
