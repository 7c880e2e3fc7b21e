#pragma once
// Sound files (WAV, Ogg Vorbis, FLAC...) read with libsndfile as 16-bit samples: whole for
// short clips, in chunks for music.
#include <cstdint>
#include <string>
#include <vector>

struct sf_private_tag;

namespace kovel {

struct SoundData {
  int channels = 0;  // 1 or 2
  int rate = 0;      // frames per second
  std::vector<std::int16_t> samples;  // interleaved
  double seconds() const { return rate > 0 && channels > 0 ? double(samples.size()) / channels / rate : 0.0; }
};

// The longest sound read whole: the game's clips last seconds, its music is streamed. A file
// may claim any length; memory follows this bound, not the file.
constexpr double kMaxClipSeconds = 120;

// Reads the whole file. False, with one line in `error` naming the file, when it cannot (also
// when it plays longer than kMaxClipSeconds).
bool loadSoundFile(const std::string& path, SoundData& out, std::string& error);

// A file read a chunk at a time.
class SoundStream {
 public:
  SoundStream() = default;
  ~SoundStream();
  SoundStream(const SoundStream&) = delete;
  SoundStream& operator=(const SoundStream&) = delete;

  bool open(const std::string& path, std::string& error);
  // Up to `frames` frames into `out` (frames * channels samples); 0 at the end.
  int read(std::int16_t* out, int frames);
  void rewind();
  int channels() const { return channels_; }
  int rate() const { return rate_; }
  double seconds() const { return rate_ > 0 ? double(frames_) / rate_ : 0.0; }

 private:
  sf_private_tag* file_ = nullptr;
  int channels_ = 0, rate_ = 0;
  std::int64_t frames_ = 0;
};

}  // namespace kovel
