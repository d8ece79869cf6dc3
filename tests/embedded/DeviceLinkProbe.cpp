// device_link_probe PORT IMAGE: the link's hard cases against a real firmware (a board under QEMU):
// a hello of another version is refused, a chunk damaged and a chunk lost on the way are sent
// again, the image read back is the image uploaded, an image too large is refused before a byte
// is sent. Prints one line per case; exits 0 when every case holds.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "embedded/link/DevicePort.h"
#include "embedded/link/LinkBytes.h"
#include "embedded/link/LinkProtocol.h"
#include "embedded/link/LinkResultText.h"

namespace {

// Passes the host's frames to the port, damaging the second chunk and losing the third, once each.
struct FaultyPort {
    LinkTransport inner;
    int chunks = 0;
    uint32_t written = 0;
    static bool Write(void* c, const uint8_t* bytes, uint32_t length) {
        FaultyPort& p = *static_cast<FaultyPort*>(c);
        p.written += length;
        if (length > 2 && bytes[2] == devlink::kChunk) {
            const int n = p.chunks++;
            if (n == 2) return true;
            if (n == 1) {
                std::vector<uint8_t> copy(bytes, bytes + length);
                copy[length / 2] ^= 0x10;
                return p.inner.write(p.inner.context, copy.data(), length);
            }
        }
        return p.inner.write(p.inner.context, bytes, length);
    }
    static int Read(void* c, uint8_t* b, uint32_t t) { return static_cast<FaultyPort*>(c)->inner.read(static_cast<FaultyPort*>(c)->inner.context, b, t); }
    static uint32_t Clock(void* c) { return static_cast<FaultyPort*>(c)->inner.milliseconds(static_cast<FaultyPort*>(c)->inner.context); }
};

int g_failures = 0;

void Check(bool holds, const char* what, const std::string& detail) {
    std::printf("%s: %s%s%s\n", holds ? "ok" : "FAILED", what, detail.empty() ? "" : " - ", detail.c_str());
    g_failures += !holds;
}

// A hello from a host one link version ahead, sent until the board answers.
void CheckVersionMismatch(LinkHost& host) {
    uint8_t payload[4];
    PutU16(payload, link_config::kLinkVersion + 1);
    PutU16(payload + 2, link_config::kImageFormatVersion);
    uint8_t frame[link_config::kMaxFrameBytes];
    const uint32_t size = EncodeLinkFrame(devlink::kHello, 7, payload, sizeof payload, frame, sizeof frame);
    for (int attempt = 0; attempt < 60; ++attempt) {
        host.transport.write(host.transport.context, frame, size);
        const uint32_t start = host.transport.milliseconds(host.transport.context);
        while (host.transport.milliseconds(host.transport.context) - start < 250) {
            uint8_t byte;
            if (host.transport.read(host.transport.context, &byte, 50) != 1) continue;
            if (LinkDecoderFeed(host.decoder, byte) != LinkFeed::kFrame) continue;
            const LinkFrame reply = LinkDecoderFrame(host.decoder);
            const bool refused = reply.type == devlink::kRefused && reply.length >= 5 && reply.payload[0] == devlink::kVersionMismatch;
            host.refusal = reply.length ? reply.payload[0] : 0;
            host.refusalDetail = reply.length >= 5 ? GetU32(reply.payload + 1) : 0;
            Check(refused, "a hello of the next link version is refused", LinkResultText(host, LinkResult::kVersionMismatch));
            return;
        }
    }
    Check(false, "a hello of the next link version is refused", "no answer");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return std::fprintf(stderr, "usage: device_link_probe PORT IMAGE\n"), 2;
    std::ifstream in(argv[2], std::ios::binary);
    const std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DevicePort port;
    std::string error;
    if (!port.Open(argv[1], &error)) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
    FaultyPort faulty{port.Transport()};
    LinkHost host{};
    LinkHostInit(host, LinkTransport{&faulty, FaultyPort::Write, FaultyPort::Read, FaultyPort::Clock});
    CheckVersionMismatch(host);
    LinkResult result = LinkHostHello(host);
    Check(result == LinkResult::kOk, "the kit's hello is answered", LinkDeviceText(host.info));
    result = LinkHostUpload(host, image.data(), uint32_t(image.size()), nullptr, nullptr);
    Check(result == LinkResult::kOk && host.resends == 2, "a damaged and a lost chunk are sent again",
          LinkResultText(host, result) + ", " + std::to_string(host.resends) + " sent again");
    std::vector<uint8_t> back(host.info.capacity);
    uint32_t size = 0;
    result = LinkHostReadBack(host, back.data(), uint32_t(back.size()), &size);
    back.resize(size);
    Check(result == LinkResult::kOk && back == image, "the image read back is the image uploaded", LinkResultText(host, result));
    std::vector<uint8_t> large(host.info.capacity + 1, 0);
    const uint32_t before = faulty.written;
    result = LinkHostUpload(host, large.data(), uint32_t(large.size()), nullptr, nullptr);
    Check(result == LinkResult::kTooLarge && faulty.written == before, "an image too large is refused before the upload",
          LinkResultText(host, result));
    return g_failures ? 1 : 0;
}
