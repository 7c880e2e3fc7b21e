#include "engine/SoundFile.h"

#include <sndfile.h>

namespace kovel {

namespace {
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
  // Read in chunks: the frame count of some formats is only an estimate.
  std::int16_t chunk[8192];
  const sf_count_t frames = sizeof chunk / sizeof chunk[0] / info.channels;
  for (sf_count_t n; (n = sf_readf_short(f, chunk, frames)) > 0;)
    out.samples.insert(out.samples.end(), chunk, chunk + n * info.channels);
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
