/*
 * Plays the game's sounds through OpenAL: short clips are read whole into one buffer each,
 * streamed ones pass through a small queue of buffers, and the engine is a loop whose pitch and
 * gain follow the revs. play() marks a voice as started; update(), meant to run every frame,
 * refills streams and tells a Sound when it has ended. Without a device the same calls work
 * silently, with ends timed from the length of the file. Voices are keyed by the Sound's address,
 * so soundGone() has to come before a Sound is destroyed.
 */
#include "engine/OpenAlAudio.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <unordered_map>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "engine/SoundFile.h"
#include "platform/Object.h"
#include "platform/Sound.h"
#include "platform/VoiceClips.h"

namespace kovel {

namespace {
// Four full buffers hold 65536 frames, about 1.5 s at 44.1 kHz: that is how late a refill may come
// before a stream falls silent.
constexpr int kStreamBuffers = 4;
constexpr int kStreamChunkFrames = 16384;  // about 0.37 s a buffer at 44.1 kHz
// The engine's pitch and gain over its revs (0..1).
constexpr float kEngineIdlePitch = 0.8f;
// Added in proportion to the revs: pitch 0.8 at idle, 1.4 halfway, 2.0 at the top.
constexpr float kEnginePitchRange = 1.2f;

using Clock = std::chrono::steady_clock;

ALenum formatOf(int channels) { return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }
}  // namespace

// Holds all the OpenAL state. `device` and `context` are either both set or both null once opening
// is over, and a null context means silent running throughout.
struct OpenAlAudio::Impl {
  std::string dir;
  LogSink* log = nullptr;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT render = nullptr;  // loopback only

  struct Clip {
    bool ok = false;
    ALuint buffer = 0;
    double seconds = 0;
  };
  // References into this map stay valid as clips are added, so clip() can hand them out.
  std::map<std::string, Clip> clips;  // every clip is read once; a failure stays one log line
  std::set<std::string> reported;

  // One per Sound that has been played. The source is made at first use and, like an opened
  // stream, kept for the next play.
  struct Voice {
    ALuint source = 0;
    bool started = false;  // played and not yet seen to end
    Clock::time_point silentEnd;  // without a device: when a one-shot would have ended
    std::unique_ptr<SoundStream> stream;
    ALuint buffers[kStreamBuffers] = {};
    bool streamDone = false;  // the file has been read to its end
  };
  std::unordered_map<Sound*, Voice> voices;

  std::string engineClip = "engine.wav";
  ALuint engineSource = 0;
  bool enginePlaying = false;

  // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
  // source. The context goes after both, since they belong to it, and the device last.
  ~Impl() {
    if (!context) return;
    current();
    for (auto& [s, v] : voices) release(v);
    if (engineSource) alDeleteSources(1, &engineSource);
    for (auto& [name, c] : clips)
      if (c.buffer) alDeleteBuffers(1, &c.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
  }

  bool live() const { return context != nullptr; }
  // Several outputs may exist (tests): each makes its own context current before using AL.
  void current() const {
    if (context && alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }

  void say(const std::string& line) {
    if (log) log->line(true, line);
    else std::fprintf(stderr, "error: %s\n", line.c_str());
  }
  void sayOnce(const std::string& key, const std::string& line) {
    if (reported.insert(key).second) say(line);
  }

  Clip& clip(const std::string& name) {
    auto it = clips.find(name);
    if (it != clips.end()) return it->second;
    // The entry is made before the file is read, so a failed clip stays in the map with ok false
    // and is not tried again.
    Clip& c = clips[name];
    SoundData data;
    std::string error;
    if (!loadSoundFile(dir + "/" + name, data, error)) {
      sayOnce(name, error);
      return c;
    }
    c.ok = true;
    // Kept without a device too: play() needs it to time the silent end.
    c.seconds = data.seconds();
    if (live()) {
      alGenBuffers(1, &c.buffer);
      // OpenAL copies the samples, so `data` may go when the function returns.
      alBufferData(c.buffer, formatOf(data.channels), data.samples.data(),
                   ALsizei(data.samples.size() * sizeof(std::int16_t)), data.rate);
    }
    return c;
  }

  // Whether a one-shot started and not yet seen to end is still sounding.
  bool stillSpeaking(const Voice& v) const {
    if (!live()) return Clock::now() < v.silentEnd;
    if (!v.source) return false;
    ALint state = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  }

  Voice& voice(Sound& s) {
    Voice& v = voices[&s];
    if (live() && !v.source) {
      alGenSources(1, &v.source);
      // Not placed in the world: the game's sounds are heard as they are.
      alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(v.source, AL_POSITION, 0, 0, 0);
      alSourcef(v.source, AL_ROLLOFF_FACTOR, 0);
    }
    return v;
  }

  // Used when the voice itself is about to go: `buffers` keeps the deleted names, so a released
  // voice must not be played again.
  void release(Voice& v) {
    if (!v.source) return;
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    alDeleteSources(1, &v.source);
    // The buffers are generated all together, so the first tells whether there are any.
    if (v.buffers[0]) alDeleteBuffers(kStreamBuffers, v.buffers);
    v.source = 0;
  }

  // ---- streams ----

  // Fills `b` with the next chunk, from the top again for a loop. False at the end.
  bool fill(Voice& v, ALuint b, bool loop) {
    // Room for two channels. read() counts in frames, so the byte size below multiplies by the
    // channels.
    std::int16_t chunk[kStreamChunkFrames * 2];
    int n = v.stream->read(chunk, kStreamChunkFrames);
    // The file is rewound once only. If it gives nothing even from the top it is empty, and the
    // stream ends instead of trying for ever.
    if (n == 0 && loop) {
      v.stream->rewind();
      n = v.stream->read(chunk, kStreamChunkFrames);
    }
    if (n == 0) {
      v.streamDone = true;
      return false;
    }
    alBufferData(b, formatOf(v.stream->channels()), chunk, ALsizei(n * v.stream->channels() * sizeof(std::int16_t)),
                 v.stream->rate());
    return true;
  }

  // The source has to be stopped first: OpenAL does not let its buffer be changed while it plays.
  void unqueueAll(Voice& v) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);  // drops the whole queue
  }

  bool startStream(Sound& s, Voice& v) {
    // A file that fails to open leaves `stream` null, so the next play tries again, but the error
    // is logged only once.
    if (!v.stream) {
      auto stream = std::make_unique<SoundStream>();
      std::string error;
      if (!stream->open(dir + "/" + s.clip, error)) {
        sayOnce(s.clip, error);
        return false;
      }
      v.stream = std::move(stream);
    }
    v.stream->rewind();
    v.streamDone = false;
    if (!live()) {
      v.silentEnd = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(v.stream->seconds()));
      return true;
    }
    unqueueAll(v);
    if (!v.buffers[0]) alGenBuffers(kStreamBuffers, v.buffers);
    alSourcei(v.source, AL_LOOPING, AL_FALSE);  // a looping stream rewinds its file instead
    // A short file may not need every buffer. One second at 44.1 kHz, read in full chunks, fills
    // three (16384, 16384 and 11332 frames); the fourth finds the end, sets streamDone and is left
    // out of the queue.
    for (ALuint b : v.buffers)
      if (fill(v, b, s.loop)) alSourceQueueBuffers(v.source, 1, &b);
    alSourcef(v.source, AL_GAIN, std::max(0.0f, s.volume()));
    alSourcePlay(v.source);
    return true;
  }

  // Refills the buffers played since the last call. False once the stream has run out.
  bool refill(Sound& s, Voice& v) {
    // Each buffer already played is taken off the queue, filled with the next chunk and put back
    // at the end. After the file's end they are no longer put back, so the queue drains to
    // nothing, which is the sign that the last sample has been heard.
    ALint processed = 0, queued = 0, state = 0;
    alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
      ALuint b = 0;
      alSourceUnqueueBuffers(v.source, 1, &b);
      if (!v.streamDone && fill(v, b, s.loop)) alSourceQueueBuffers(v.source, 1, &b);
    }
    alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (queued == 0) return false;
    // A source stops by itself when its queue is used up, and adding buffers does not start it
    // again.
    if (state != AL_PLAYING) alSourcePlay(v.source);  // ran dry between two frames
    return true;
  }

  // ---- the frame ----

  void update() {
    current();
    const auto now = Clock::now();
    for (auto& [s, v] : voices) {
      // Voices halted through stop() are skipped too, so they get no markStopped() from here.
      if (!v.started) continue;
      bool ended;
      if (!live()) {
        ended = !s->loop && now >= v.silentEnd;
      } else if (v.stream) {
        ended = !refill(*s, v);
      } else {
        ALint state = 0;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        // AL_INITIAL is a source that has never played, as when its first clip could not be read.
        ended = state == AL_STOPPED || state == AL_INITIAL;
      }
      if (ended) {
        v.started = false;
        // This must not lead to a voice being added or removed, as the loop is still walking
        // through `voices`.
        s->markStopped();
      }
    }
  }
};

// ---- opening ----

OpenAlAudio::OpenAlAudio(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OpenAlAudio::~OpenAlAudio() = default;

// Returns an object even on failure: `problem` then says why, and the object runs silently. An
// empty `problem` means there is sound.
std::unique_ptr<OpenAlAudio> OpenAlAudio::open(const std::string& soundsDir, std::string& problem) {
  auto impl = std::make_unique<Impl>();
  impl->dir = soundsDir;
  problem.clear();
  impl->device = alcOpenDevice(nullptr);
  if (!impl->device) {
    problem = "no audio device could be opened: the game plays on without sound";
  } else if (!(impl->context = alcCreateContext(impl->device, nullptr)) || !alcMakeContextCurrent(impl->context)) {
    problem = "the audio device would not start: the game plays on without sound";
    if (impl->context) alcDestroyContext(impl->context);
    // Cleared because live() looks at the context alone, and the destructor would otherwise
    // destroy it a second time.
    impl->context = nullptr;
    alcCloseDevice(impl->device);
    impl->device = nullptr;
  }
  return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(std::move(impl)));
}

// As open(), but nothing reaches the speakers: the mix is made only when renderLoopback() asks for
// it.
std::unique_ptr<OpenAlAudio> OpenAlAudio::openLoopback(const std::string& soundsDir, int sampleRate,
                                                       std::string& problem) {
  auto impl = std::make_unique<Impl>();
  impl->dir = soundsDir;
  problem.clear();
  // These are extension functions, so they are looked up by name and may be absent.
  auto openLoop = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  impl->render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") || !openLoop || !impl->render) {
    problem = "this OpenAL has no loopback device: the game plays on without sound";
    impl->render = nullptr;
  } else if (!(impl->device = openLoop(nullptr))) {
    problem = "the loopback audio device would not open: the game plays on without sound";
  } else {
    // Fixes the format renderLoopback() writes: stereo floats, so 512 frames need room for 1024
    // values in `out`.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                            ALC_FREQUENCY, sampleRate, 0};
    impl->context = alcCreateContext(impl->device, attrs);
    if (!impl->context || !alcMakeContextCurrent(impl->context)) {
      problem = "the loopback audio device would not start: the game plays on without sound";
      if (impl->context) alcDestroyContext(impl->context);
      impl->context = nullptr;
      alcCloseDevice(impl->device);
      impl->device = nullptr;
      impl->render = nullptr;
    }
  }
  return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(std::move(impl)));
}

bool OpenAlAudio::hasDevice() const { return impl_->live(); }
void OpenAlAudio::setLog(LogSink* log) { impl_->log = log; }

// On false, `out` is left untouched.
bool OpenAlAudio::renderLoopback(float* out, int frames) {
  if (!impl_->render || !impl_->live()) return false;
  impl_->current();
  impl_->render(impl_->device, out, frames);
  return true;
}

// ---- what the sound components do ----

void OpenAlAudio::play(Sound& s) {
  Impl& a = *impl_;
  a.current();
  Impl::Voice& v = a.voice(s);
  // A spoken prompt asked for again while it speaks goes on: started over it would stutter.
  if (s.voice && !s.streamed && v.started && a.stillSpeaking(v)) return;
  v.started = true;  // a sound that cannot play ends at the next update
  // The silent end starts as now, so a one-shot that fails below is already over; a clip that
  // loads adds its length to this.
  v.silentEnd = Clock::now();
  if (s.clip.empty()) {
    // The leading newline keeps these keys apart from the clip names held in the same set.
    a.sayOnce("\n" + s.object().path(), "the sound on " + s.object().path() + " names no clip: it plays nothing");
    return;
  }
  if (s.streamed) {
    a.startStream(s, v);
    return;
  }
  // A voice speaks the player's language where that language has the clip.
  Impl::Clip& c = a.clip(clipToPlay(a.dir, s));
  if (!c.ok) return;
  if (!a.live()) {
    v.silentEnd += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(c.seconds));
    return;
  }
  // Playing again cuts off what is sounding and starts from the top. The stop is needed before the
  // buffer can be changed.
  alSourceStop(v.source);
  alSourcei(v.source, AL_BUFFER, ALint(c.buffer));
  alSourcei(v.source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
  // OpenAL rejects a negative gain, hence the floor at zero here and wherever a gain is set.
  alSourcef(v.source, AL_GAIN, std::max(0.0f, s.volume()));
  alSourcePlay(v.source);
}

// Does not call markStopped(). A Sound that was never played has no voice, and nothing happens.
void OpenAlAudio::stop(Sound& s) {
  Impl& a = *impl_;
  auto it = a.voices.find(&s);
  if (it == a.voices.end()) return;
  a.current();
  it->second.started = false;
  if (!a.live() || !it->second.source) return;
  if (it->second.stream) a.unqueueAll(it->second);
  else alSourceStop(it->second.source);
}

void OpenAlAudio::volumeChanged(Sound& s) {
  Impl& a = *impl_;
  auto it = a.voices.find(&s);
  // Nothing is lost by returning early: play() reads the volume afresh.
  if (it == a.voices.end() || !a.live()) return;
  a.current();
  alSourcef(it->second.source, AL_GAIN, std::max(0.0f, s.volume()));
}

// Until the voice is erased, update() may follow the pointer to the Sound.
void OpenAlAudio::soundGone(Sound& s) {
  Impl& a = *impl_;
  auto it = a.voices.find(&s);
  if (it == a.voices.end()) return;
  a.current();
  if (a.live()) a.release(it->second);
  a.voices.erase(it);
}

void OpenAlAudio::setListenerVolume(float v) {
  if (!impl_->live()) return;
  impl_->current();
  // The listener's gain scales every source of this context, the engine's included.
  alListenerf(AL_GAIN, std::max(0.0f, v));
}

// ---- the frame ----

void OpenAlAudio::update() { impl_->update(); }

bool OpenAlAudio::hasRead(const std::string& name) const {
  auto it = impl_->clips.find(name);
  // Only looks, and does not load. Streamed sounds bypass `clips`, so they do not count as read.
  return it != impl_->clips.end() && it->second.ok;
}

void OpenAlAudio::setEngineClip(const std::string& clip) {
  Impl& a = *impl_;
  if (clip == a.engineClip) return;
  a.engineClip = clip;
  if (a.engineSource && a.live()) {
    a.current();
    alSourceStop(a.engineSource);
    alSourcei(a.engineSource, AL_BUFFER, 0);
  }
  // Makes the next updateEngine() attach the new clip's buffer and start it; nothing is loaded
  // before then.
  a.enginePlaying = false;
}

void OpenAlAudio::updateEngine(bool running, float engine01, float maxVolume, float idleVolume) {
  Impl& a = *impl_;
  if (!a.live()) return;
  a.current();
  // Stopping clears enginePlaying, so the next start plays the loop from its beginning.
  if (!running || a.engineClip.empty()) {
    if (a.enginePlaying) alSourceStop(a.engineSource);
    a.enginePlaying = false;
    return;
  }
  Impl::Clip& c = a.clip(a.engineClip);
  if (!c.ok) return;
  if (!a.engineSource) {
    alGenSources(1, &a.engineSource);
    alSourcei(a.engineSource, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(a.engineSource, AL_ROLLOFF_FACTOR, 0);
    alSourcei(a.engineSource, AL_LOOPING, AL_TRUE);
  }
  const float e = std::clamp(engine01, 0.0f, 1.0f);
  alSourcef(a.engineSource, AL_PITCH, kEngineIdlePitch + kEnginePitchRange * e);
  // Idle 0.2 and maximum 0.8 give 0.5 at half revs.
  alSourcef(a.engineSource, AL_GAIN, std::max(0.0f, idleVolume + (maxVolume - idleVolume) * e));
  // The buffer is attached only on starting; doing it each frame would restart the loop. Pitch and
  // gain are already set, so the first moment sounds right.
  if (!a.enginePlaying) {
    alSourcei(a.engineSource, AL_BUFFER, ALint(c.buffer));
    alSourcePlay(a.engineSource);
    a.enginePlaying = true;
  }
}

}  // namespace kovel
