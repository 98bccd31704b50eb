/*
 * Builds a mono 16-bit WAV image in one string: a 44-byte header with sizes taken from the sample
 * count, then the samples low byte first.
 */
#include "platform/audio/Wav.h"

#include "platform/core/LittleEndian.h"

namespace kv {
namespace {

void put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

} // namespace

std::string encodeWav(const Pcm& pcm) {
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Counts the bytes after this field: 100 samples give 200 data bytes, 236 here and 244 in all.
    appendLittleEndian32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    appendLittleEndian32(out, 16);
    put16(out, 1); // integer PCM
    put16(out, 1); // mono
    appendLittleEndian32(out, static_cast<uint32_t>(pcm.rate));
    appendLittleEndian32(out, static_cast<uint32_t>(pcm.rate) * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    appendLittleEndian32(out, dataBytes);
    // The cast keeps the sign bits: -2 becomes 0xFFFE, written FE FF.
    for (int16_t s : pcm.samples) put16(out, static_cast<uint16_t>(s));
    return out;
}

} // namespace kv
