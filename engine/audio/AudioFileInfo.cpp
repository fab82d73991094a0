/*
 * Finds the channels, sample rate and frame count of a WAV or Ogg Vorbis file by reading its
 * structure, not its samples. readAudioFileInfo() checks the first bytes and hands the open stream
 * to the parser for that format. Each parser fills the info as it goes and returns an empty string
 * or the reason it gave up. The caller turns a reason into a DataError and clears the half-filled
 * info.
 */
#include "engine/audio/AudioFileInfo.h"

#include "engine/core/DataFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace quorvel {

namespace {

// The values are put together byte by byte, so neither the machine's byte order nor the alignment
// of the pointer matters.
uint16_t le16(const unsigned char* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t le32(const unsigned char* p) {
    // Each byte is widened before the shift; a plain int shifted by 24 could run into its sign
    // bit.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint64_t le64(const unsigned char* p) {
    return uint64_t(le32(p)) | (uint64_t(le32(p + 4)) << 32);
}

// A short read also leaves the stream in a failed state, in which later reads fail too.
bool readExact(std::ifstream& in, unsigned char* buf, size_t n) {
    in.read(reinterpret_cast<char*>(buf), std::streamsize(n));
    return size_t(in.gcount()) == n;
}

// With these three tags the frame count follows from the data size and the block size. Any other
// tag needs a "fact" chunk.
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Returns an empty string on success, else the reason.
std::string readWave(std::ifstream& in, long long fileSize, AudioFileInfo& info) {
    bool haveFmt = false;
    uint16_t formatTag = 0;
    uint16_t blockAlign = 0;
    long long factFrames = -1;
    // Skips "RIFF", the 32-bit size and "WAVE". Positions are 64-bit, so adding a 32-bit chunk
    // size cannot overflow, and each turn moves on by at least 8 bytes, so a zero-sized chunk
    // cannot stall the loop.
    long long pos = 12;
    while (pos + 8 <= fileSize) {
        unsigned char head[8];
        in.seekg(pos);
        if (!readExact(in, head, 8)) break;
        const uint32_t size = le32(head + 4);
        const long long body = pos + 8;
        if (body + size > fileSize) info.cut = true;
        if (std::memcmp(head, "fmt ", 4) == 0) {
            if (size < 16 || body + 16 > fileSize) return "the format chunk is too short";
            unsigned char fmt[16];
            if (!readExact(in, fmt, 16)) return "the format chunk is too short";
            formatTag = le16(fmt);
            info.channels = le16(fmt + 2);
            // Capped so that a huge rate does not turn negative as an int.
            info.sampleRate = int(std::min<uint32_t>(le32(fmt + 4), 0x7fffffff));
            blockAlign = le16(fmt + 12);
            if (info.channels == 0) return "the format chunk gives no channels";
            if (info.sampleRate == 0) return "the format chunk gives no sample rate";
            if (blockAlign == 0) return "the format chunk gives a zero block size";
            haveFmt = true;
        } else if (std::memcmp(head, "fact", 4) == 0 && size >= 4) {
            // Only counts when it comes before the data chunk, since the data chunk ends the
            // search.
            unsigned char fact[4];
            if (readExact(in, fact, 4)) factFrames = le32(fact);
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!haveFmt) return "the data chunk comes before the format chunk";
            // A short last chunk plays what is there.
            const long long bytes = std::min<long long>(size, fileSize - body);
            // If a data chunk claims 4000 bytes but only 1000 remain, 1000 are counted; at 4 bytes
            // a block that gives 250 frames. Division drops an incomplete last block.
            const bool plain = formatTag == kFormatPcm || formatTag == kFormatFloat ||
                               formatTag == kFormatExtensible;
            if (plain) {
                info.frames = bytes / blockAlign;
            } else if (factFrames >= 0) {
                info.frames = factFrames;
            } else {
                return "unsupported sample encoding " + std::to_string(formatTag);
            }
            return "";
        }
        pos = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return haveFmt ? "no data chunk" : "no format chunk";
}

std::string readVorbis(std::ifstream& in, long long fileSize, AudioFileInfo& info) {
    // First page: 27-byte header, the segment table, then the identification packet.
    unsigned char page[27 + 255];
    if (fileSize < 27 || !readExact(in, page, 27)) return "truncated Ogg page";
    // One byte, so at most 255: the table fits the space left in `page`.
    const int segments = page[26];
    if (!readExact(in, page + 27, size_t(segments))) return "truncated Ogg page";
    unsigned char id[30];
    if (!readExact(in, id, sizeof id)) return "truncated Vorbis header";
    // The identification packet starts with type 1 and the word "vorbis"; the channel count is at
    // byte 11 and the rate at byte 12.
    if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) return "not an Ogg Vorbis stream";
    info.channels = id[11];
    info.sampleRate = int(std::min<uint32_t>(le32(id + 12), 0x7fffffff));
    if (info.channels == 0 || info.sampleRate == 0) return "invalid Vorbis header";

    // The last page's granule position is the total sample count.
    const long long tail = std::min<long long>(fileSize, 65536);
    // The largest Ogg page is 27 + 255 + 255 * 255 = 65307 bytes, so this tail has room for a
    // whole last page.
    std::vector<unsigned char> buf(static_cast<size_t>(tail));
    in.clear();
    in.seekg(fileSize - tail);
    if (!readExact(in, buf.data(), buf.size())) return "cannot read the end of the file";
    // Searches backwards, so the first match is the page nearest the end.
    for (long long i = tail - 4; i >= 0; --i) {
        if (std::memcmp(&buf[size_t(i)], "OggS", 4) != 0) continue;
        // A cut file keeps the header of its last page: that page's granule would claim
        // samples the file no longer holds.
        const size_t at = size_t(i);
        if (at + 27 > buf.size() || at + 27 + buf[at + 26] > buf.size())
            return "the last Ogg page is cut short";
        // The page ends after its header, its segment table and the sum of the sizes in that
        // table. Sizes 255, 255 and 40 give 27 + 3 + 550 = 580 bytes.
        size_t end = at + 27 + buf[at + 26];
        for (size_t s = at + 27; s < at + 27 + buf[at + 26]; ++s)
            end += buf[s];
        if (end > buf.size()) return "the last Ogg page is cut short";
        const uint64_t granule = le64(&buf[at + 6]);
        // All bits set means that no packet ends on this page, so the search goes on to an earlier
        // one.
        if (granule == ~uint64_t(0)) continue;  // page with no finished packet
        // Header pages carry granule 0: a file of headers alone was cut before its sound.
        if (granule == 0) return "no sound after the Vorbis headers";
        // The cap keeps the value positive when it becomes signed.
        info.frames = (long long)std::min<uint64_t>(granule, uint64_t(1) << 62);
        return "";
    }
    return "no final Ogg page";
}

}  // namespace

bool readAudioFileInfo(const std::string& filePath, AudioFileInfo& info, DataError& error) {
    info = {};
    if (!checkDataFile(filePath, FileKind::Sound, error)) return false;
    // Opened at the end, so that tellg() gives the file size.
    std::ifstream in(filePath, std::ios::binary | std::ios::ate);
    if (!in) {
        error = {filePath, "", "cannot open the file", DataError::Kind::Unreadable};
        return false;
    }
    const long long fileSize = (long long)in.tellg();
    in.seekg(0);
    unsigned char magic[12] = {};
    // A file under 12 bytes is never compared with the magic words and ends up in the last branch
    // below.
    const bool got = fileSize >= 12 && readExact(in, magic, 12);
    std::string reason;
    if (got && std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0) {
        reason = readWave(in, fileSize, info);
    } else if (got && std::memcmp(magic, "OggS", 4) == 0) {
        // readVorbis() reads from the current position and needs the first page whole; readWave()
        // seeks for itself.
        in.seekg(0);
        reason = readVorbis(in, fileSize, info);
    } else {
        reason = fileSize == 0 ? "the file is empty" : "not a WAV or Ogg Vorbis file";
    }
    if (!reason.empty()) {
        // Drops fields set before the failure, such as a channel count from a file with no data
        // chunk.
        info = {};
        error = {filePath, "", reason, DataError::Kind::Malformed};
        return false;
    }
    return true;
}

}  // namespace quorvel
