/*
 * Synthesises the built-in sounds one by one and saves them as WAV files; a failure ends the run
 * but leaves the earlier files on disk.
 */
#include "sound/RenderSounds.h"

#include "platform/audio/Wav.h"
#include "sound/Synth.h"

#include <fstream>
#include <stdexcept>

namespace kv {

std::vector<std::filesystem::path> renderSounds(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    std::vector<std::filesystem::path> written;
    for (const SoundSource& source : soundSources()) {
        std::filesystem::path path = dir / (std::string(source.name) + ".wav");
        std::string wav = encodeWav(source.make());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(wav.data(), static_cast<std::streamsize>(wav.size()));
        out.close();
        // Closing flushes the buffer first, so this one check covers a failed open, write or final
        // flush.
        if (!out) throw std::runtime_error("cannot write " + path.string());
        written.push_back(path);
    }
    return written;
}

} // namespace kv
