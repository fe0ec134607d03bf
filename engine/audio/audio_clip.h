#pragma once
// Audio clips as metadata: a name, a length, channels and a sample rate. Nothing is decoded;
// sources only need to know how long a clip plays.
//
// Built-in clips are listed in "audio/clips.json" under the assets folder:
//   [ { "name": "hit", "length": 0.75, "channels": 1, "frequency": 44100 }, ... ]
// ("samples" may stand instead of "length", or "file": an audio file beside the list whose
// header gives the length). A broken list fails with an error naming the
// file, the entry and the field.
//
// Downloaded clips: a clip made with CreateLoading is handed out at once in the Loading state
// and filled in place by LoadAudioData when the bytes arrive (WAV, MP3 or Ogg Vorbis, told apart
// by their headers; only the headers and frame headers are read). It ends Loaded or Failed.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AudioDataLoadState { Unloaded, Loading, Loaded, Failed };

class AudioClip {
 public:
  // Refuses (nullptr and an error) non-positive channels or frequency and negative sample counts.
  static std::shared_ptr<AudioClip> Create(std::string_view name, std::int64_t lengthSamples,
                                           int channels, int frequency);
  // The metadata of a RIFF/WAVE file (PCM or float); nullptr with `error` when the bytes are not
  // one.
  static std::shared_ptr<AudioClip> FromWav(std::string_view name,
                                            std::span<const std::uint8_t> bytes,
                                            std::string* error = nullptr);
  // A WAV, MP3 or Ogg Vorbis file; nullptr with `error` when the bytes are none of them.
  static std::shared_ptr<AudioClip> FromBytes(std::string_view name,
                                              std::span<const std::uint8_t> bytes,
                                              std::string* error = nullptr);
  // An empty clip waiting for its data (Loading).
  static std::shared_ptr<AudioClip> CreateLoading(std::string_view name);

  // Reads the encoded bytes into this clip: true and Loaded, or false and Failed (with `error`;
  // the clip then has no length).
  bool LoadAudioData(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
  AudioDataLoadState loadState() const { return load_state_; }
  void SetLoadState(AudioDataLoadState state) { load_state_ = state; }

  const std::string& name() const { return name_; }
  void SetName(std::string_view name) { name_ = name; }
  // Seconds.
  float length() const;
  std::int64_t samples() const { return samples_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }

 private:
  std::string name_;
  std::int64_t samples_ = 0;
  int channels_ = 1;
  int frequency_ = 44100;
  AudioDataLoadState load_state_ = AudioDataLoadState::Loaded;
};

// Reads a file named by a clip list (a plain name in the list's folder); nullopt with `error`.
using ClipFileReader =
    std::function<std::optional<std::string>(const std::string& file, std::string* error)>;

// Parses a clip list document; nullopt with `error` (naming `source`, entry and field) when broken.
// An entry may name an audio file instead of its length ("file": "hit.wav"); it is read through
// `readFile`, and a list read without one refuses such entries.
std::optional<std::vector<std::shared_ptr<AudioClip>>> ParseClipList(
    std::string_view json, std::string_view source, std::string* error,
    const ClipFileReader& readFile = {});

}  // namespace engine
