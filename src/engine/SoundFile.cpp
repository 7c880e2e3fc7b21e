#include "engine/SoundFile.h"

#include <sndfile.h>

#include "platform/Format.h"

#include <cstring>
#include <fstream>

namespace kovel {

namespace {
// A RIFF WAVE file whose chunks claim more bytes than the file holds (a data chunk of 4 GB in
// a file of 200 bytes, say) is damaged or hostile; the reader would quietly play what is there.
// Returns what is wrong, or "".
std::string riffProblem(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[12];
  if (!in.read(head, 12) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return "";
  in.seekg(0, std::ios::end);
  const std::uint64_t size = static_cast<std::uint64_t>(in.tellg());
  std::uint64_t at = 12;
  while (at + 8 <= size) {
    unsigned char chunk[8];
    in.seekg(static_cast<std::streamoff>(at));
    if (!in.read(reinterpret_cast<char*>(chunk), 8)) break;
    std::uint64_t n = chunk[4] | chunk[5] << 8 | chunk[6] << 16 | std::uint64_t(chunk[7]) << 24;
    if (at + 8 + n > size)
      return "its \"" + escapeControls(std::string(reinterpret_cast<char*>(chunk), 4)) + "\" chunk claims " + std::to_string(n) +
             " bytes, more than the " + std::to_string(size) + "-byte file holds";
    at += 8 + n + (n & 1);
  }
  return "";
}

SNDFILE* openFile(const std::string& path, SF_INFO& info, std::string& error) {
  info = SF_INFO{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) {
    error = "sound file " + path + " cannot be read: " + sf_strerror(nullptr);
    return nullptr;
  }
  if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
    error = "sound file " + path + " has " + std::to_string(info.channels) +
            " channels; only mono and stereo files play";
    sf_close(f);
    return nullptr;
  }
  if (std::string problem = riffProblem(path); !problem.empty()) {
    error = "sound file " + path + " is damaged: " + problem;
    sf_close(f);
    return nullptr;
  }
  return f;
}
}  // namespace

bool loadSoundFile(const std::string& path, SoundData& out, std::string& error) {
  SF_INFO info;
  SNDFILE* f = openFile(path, info, error);
  if (!f) return false;
  out.channels = info.channels;
  out.rate = info.samplerate;
  out.samples.clear();
  const double limit = kMaxClipSeconds * info.samplerate;  // frames
  auto tooLong = [&] {
    error = "sound file " + path + " plays longer than " + formatNumber(kMaxClipSeconds) +
            " s; a clip is not read past that";
    out.samples.clear();
    out.samples.shrink_to_fit();
    sf_close(f);
    return false;
  };
  if (static_cast<double>(info.frames) > limit) return tooLong();
  // Read in chunks: the frame count of some formats is only an estimate, so the bound holds as
  // the samples come too.
  std::int16_t chunk[8192];
  const sf_count_t frames = sizeof chunk / sizeof chunk[0] / info.channels;
  for (sf_count_t n; (n = sf_readf_short(f, chunk, frames)) > 0;) {
    if (static_cast<double>(out.samples.size() / info.channels + n) > limit) return tooLong();
    out.samples.insert(out.samples.end(), chunk, chunk + n * info.channels);
  }
  sf_close(f);
  return true;
}

SoundStream::~SoundStream() {
  if (file_) sf_close(file_);
}

bool SoundStream::open(const std::string& path, std::string& error) {
  if (file_) sf_close(file_);
  SF_INFO info;
  file_ = openFile(path, info, error);
  if (!file_) return false;
  channels_ = info.channels;
  rate_ = info.samplerate;
  frames_ = info.frames;
  return true;
}

int SoundStream::read(std::int16_t* out, int frames) {
  if (!file_) return 0;
  return int(sf_readf_short(file_, out, frames));
}

void SoundStream::rewind() {
  if (file_) sf_seek(file_, 0, SEEK_SET);
}

}  // namespace kovel
