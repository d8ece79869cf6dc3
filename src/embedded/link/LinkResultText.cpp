/*
 * Puts a link result or a device's hello data into one line of English for the user.
 * LinkResultText picks the sentence by result and takes its numbers from the LinkHost, so it has
 * to be called before another request changes the refusal or the device info kept there.
 * RefusalText covers the device's own reasons, and Versions words a version pair the same way in
 * both public functions.
 */
#include "embedded/link/LinkResultText.h"

#include "embedded/link/LinkProtocol.h"

namespace {

std::string Versions(uint32_t linkVersion, uint32_t formatVersion) {
    return "link " + std::to_string(linkVersion) + ", image format " + std::to_string(formatVersion);
}

// The detail's meaning depends on the refusal: a capacity for kTooLarge, the bytes received so far
// for kBadOffset. The other cases leave it out.
std::string RefusalText(const LinkHost& h) {
    const std::string detail = std::to_string(h.refusalDetail);
    switch (h.refusal) {
    case devlink::kTooLarge: return "the image does not fit (the board keeps " + detail + " bytes)";
    case devlink::kBadOffset: return "a chunk out of order (the board has " + detail + " bytes)";
    case devlink::kImageCrc: return "the whole image's CRC-32 did not match";
    case devlink::kNoImage: return "no program is stored on the board";
    case devlink::kBusy: return "a program is running (stop it first)";
    case devlink::kBadRequest: return "a request it does not understand";
    case devlink::kStoreFailed: return "its memory did not keep the image";
    case devlink::kBadImage: return "the stored image is no program it can load";
    case devlink::kNotDebugging: return "no program is being debugged";
    // An unlisted code, such as one from newer firmware, is shown as its number.
    default: return "refusal " + std::to_string(h.refusal);
    }
}

}  // namespace

std::string LinkResultText(const LinkHost& h, LinkResult result) {
    switch (result) {
    case LinkResult::kOk: return "done";
    case LinkResult::kNoAnswer: return "no answer from the board (is the firmware running, is this its port?)";
    case LinkResult::kClosed: return "the link to the board was closed";
    case LinkResult::kVersionMismatch:
        // The detail packs two versions: 0x00020001 reads as link 2, image format 1.
        return "the board's firmware speaks " + Versions(h.refusalDetail >> 16, h.refusalDetail & 0xFFFF) +
               ", this kestrel " + Versions(link_config::kLinkVersion, link_config::kImageFormatVersion) +
               ": refused, update the firmware or the kit";
    case LinkResult::kTooLarge:
        // The host found this itself, so the limits come from the hello's info and not from
        // refusalDetail.
        return "the image does not fit the board (" + std::to_string(h.info.capacity) + " bytes of image, memory N up to " +
               std::to_string(h.info.memoryCapacity) + "): nothing was sent";
    case LinkResult::kRefused: return "the board refused: " + RefusalText(h);
    case LinkResult::kBadReply: return "the board's reply made no sense";
    }
    return "unknown result";
}

std::string LinkDeviceText(const LinkDeviceInfo& info) {
    // Major in the upper 16 bits, minor in the lower: 0x00010002 prints as 1.2.
    const uint32_t major = info.firmwareVersion >> 16, minor = info.firmwareVersion & 0xFFFF;
    return std::string(info.boardName) + ", firmware " + std::to_string(major) + "." + std::to_string(minor) + ", " +
           Versions(info.linkVersion, info.formatVersion) + ", " + std::to_string(info.capacity) +
           " bytes for a program (" + (info.flags & devlink::kFlagKeptInFlash ? "kept in flash" : "in RAM, lost at reset") +
           ")";
}
