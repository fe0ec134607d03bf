/*
 * Works out the length, channel count and sample rate of audio clips from file headers or from a
 * JSON list, without decoding or keeping the samples. LoadAudioData picks a reader by the leading
 * bytes and stores its result in the clip along with a load state. FromBytes wraps CreateLoading
 * and LoadAudioData for callers that have the whole file at hand, and ParseClipList uses it for
 * entries that name a file. The readers take outside input, so they compare each position with the
 * buffer size before reading there.
 */
#include "engine/audio/audio_clip.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/json/json_document.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string_view name, std::int64_t lengthSamples,
                                             int channels, int frequency) {
  // Zero samples is a valid, empty clip. A frequency of at least 1 keeps length() from dividing by
  // zero.
  if (lengthSamples < 0 || channels < 1 || frequency < 1) {
    Debug::LogError("AudioClip.Create: clip '" + std::string(name) +
                    "' needs at least 0 samples, 1 channel and a " + "positive frequency (got " +
                    std::to_string(lengthSamples) + ", " + std::to_string(channels) + ", " +
                    std::to_string(frequency) + ")");
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = name;
  clip->samples_ = lengthSamples;
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  return clip;
}

float AudioClip::length() const {
  // Samples are counted per channel, so channels play no part: 66150 samples at 44100 Hz give 1.5
  // seconds. The division is done in double because float cannot hold every sample count above
  // 2^24 exactly.
  return static_cast<float>(static_cast<double>(samples_) / frequency_);
}

namespace {
std::uint32_t Le32(const std::uint8_t* p) {
  // Each byte is widened before the shift; as a plain int, a top byte of 0x80 or more would not
  // fit after moving 24 bits.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Le16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
}  // namespace

// Walks the RIFF chunks up to the data chunk and derives the sample count from its size. The
// format chunk has to come before the data chunk, because the walk ends there. Failure returns
// null and fills error if one was given.
std::shared_ptr<AudioClip> AudioClip::FromWav(std::string_view name,
                                              std::span<const std::uint8_t> b, std::string* error) {
  const auto fail = [&](const char* what) -> std::shared_ptr<AudioClip> {
    if (error) *error = "'" + std::string(name) + "' is no WAVE file: " + what;
    return nullptr;
  };
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return fail("no RIFF/WAVE header");
  int channels = 0, rate = 0, bits = 0;
  std::uint64_t dataBytes = 0;
  bool haveFormat = false, haveData = false;
  std::size_t pos = 12;
  while (pos + 8 <= b.size()) {
    const std::uint32_t size = Le32(b.data() + pos + 4);
    const std::uint8_t* body = b.data() + pos + 8;
    if (std::memcmp(b.data() + pos, "fmt ", 4) == 0) {
      // Both the announced size and the bytes really present must cover the 16 bytes of fields
      // read below.
      if (size < 16 || pos + 8 + 16 > b.size()) return fail("short format chunk");
      channels = Le16(body + 2);
      // A rate too large for int turns negative here and is refused by the rate check after the
      // loop.
      rate = static_cast<int>(Le32(body + 4));
      bits = Le16(body + 14);
      haveFormat = true;
    } else if (std::memcmp(b.data() + pos, "data", 4) == 0) {
      // A streamed file may announce more data than it holds: count what is there.
      dataBytes = std::min<std::uint64_t>(size, b.size() - (pos + 8));
      haveData = true;
      break;
    }
    // Chunks are padded to an even length, and the padding byte is not part of size: a chunk of 5
    // bytes advances pos by 8 + 5 + 1 = 14.
    pos += 8 + static_cast<std::size_t>(size) + (size & 1u);
  }
  if (!haveFormat) return fail("no format chunk");
  if (!haveData) return fail("no data chunk");
  // Only whole-byte sample widths pass, which also keeps the frame size below from being zero.
  if (channels < 1 || rate < 1 || bits < 8 || bits % 8 != 0)
    return fail("unsupported sample format");
  // One frame holds one sample for each channel. With 2 channels of 16 bits it is 4 bytes, so 10
  // data bytes count as 2 samples and the incomplete rest is dropped.
  const std::uint64_t frame = static_cast<std::uint64_t>(channels) * (bits / 8);
  return Create(name, static_cast<std::int64_t>(dataBytes / frame), channels, rate);
}

namespace {

struct Format {
  std::int64_t samples = 0;
  int channels = 0;
  int frequency = 0;
};

std::uint64_t Le64(const std::uint8_t* p) {
  std::uint64_t v = 0;
  // Starts at the highest byte, so the first byte in the file ends up lowest.
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// MPEG audio: skips an ID3v2 tag, then walks the frame headers and adds up their samples.
std::optional<Format> ReadMp3(std::span<const std::uint8_t> b, std::string& why) {
  // Indexed by version group (MPEG-1, or 2 and 2.5 together), layer and the header's bitrate
  // index, in kbit/s.
  static constexpr int kBitrates[2][3][15] = {
      {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
       {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
       {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
      {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
  static constexpr int kRates[3][3] = {
      {44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
  std::size_t pos = 0;
  if (b.size() >= 10 && std::memcmp(b.data(), "ID3", 3) == 0) {
    // The tag size uses 7 bits per byte: the bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the audio
    // starts at 10 + 257 = 267. A flag adds 10 more for a footer. A size beyond the buffer skips
    // the loop and ends as "no MPEG audio frame".
    const std::size_t size = (static_cast<std::size_t>(b[6] & 0x7f) << 21) | ((b[7] & 0x7f) << 14) |
                             ((b[8] & 0x7f) << 7) | (b[9] & 0x7f);
    pos = 10 + size + ((b[5] & 0x10) ? 10 : 0);
  }
  Format f;
  std::int64_t frames = 0;
  while (pos + 4 <= b.size()) {
    const std::uint8_t* h = b.data() + pos;
    // The first bytes without a sync pattern end the walk, such as a tag after the last frame. The
    // samples counted so far are kept.
    if (h[0] != 0xff || (h[1] & 0xe0) != 0xe0) break;
    const int versionBits = (h[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
    const int layerBits = (h[1] >> 1) & 3;    // 1: III, 2: II, 3: I
    const int bitrateIndex = (h[2] >> 4) & 15;
    const int rateIndex = (h[2] >> 2) & 3;
    // These values are reserved or give no frame length, and several would index past the tables:
    // layer bits 0 would become layer 3, and bitrate index 15 and rate index 3 lie one past their
    // rows.
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 ||
        rateIndex == 3)
      break;
    const int version = versionBits == 3 ? 0 : versionBits == 2 ? 1 : 2;
    const int layer = 3 - layerBits;  // 0: I, 1: II, 2: III
    const int bitrate = kBitrates[version == 0 ? 0 : 1][layer][bitrateIndex] * 1000;
    const int rate = kRates[version][rateIndex];
    const int padding = (h[2] >> 1) & 1;
    int samples = 0;
    std::size_t length = 0;
    if (layer == 0) {
      samples = 384;
      length = static_cast<std::size_t>((12 * bitrate / rate + padding) * 4);
    } else {
      samples = (layer == 2 && version != 0) ? 576 : 1152;
      // The order of the integer steps matters for the rounding. MPEG-1 Layer III at 128 kbit/s
      // and 44100 Hz gives 1152 / 8 * 128000 / 44100 = 417 bytes, or 418 with padding.
      length = static_cast<std::size_t>(samples / 8 * bitrate / rate + padding);
    }
    // Makes sure that pos moves on by at least a whole header.
    if (length < 4) break;
    // The first frame settles the rate and channel count for the clip; later frames only add
    // samples. Channel mode 3 is mono, the others have two channels.
    if (frames == 0) {
      f.frequency = rate;
      f.channels = ((h[3] >> 6) & 3) == 3 ? 1 : 2;
    }
    f.samples += samples;
    ++frames;
    pos += length;
  }
  if (frames == 0) {
    why = "no MPEG audio frame";
    return std::nullopt;
  }
  return f;
}

// Ogg Vorbis: channels and rate from the identification header, the length from the granule
// position of the last page.
std::optional<Format> ReadOgg(std::span<const std::uint8_t> b, std::string& why) {
  Format f;
  std::size_t pos = 0;
  bool first = true;
  std::uint64_t granule = 0;
  while (pos + 27 <= b.size() && std::memcmp(b.data() + pos, "OggS", 4) == 0) {
    const std::uint8_t* page = b.data() + pos;
    const int segments = page[26];
    // The segment table must lie inside the buffer before its entries are added up.
    if (pos + 27 + segments > b.size()) break;
    std::size_t body = 0;
    // The page body is as long as the sum of its segment sizes: segments of 255, 255 and 10 bytes
    // make 520, and the next page starts 27 + 3 + 520 = 550 bytes on.
    for (int i = 0; i < segments; ++i) body += page[27 + i];
    const std::uint8_t* data = page + 27 + segments;
    if (pos + 27 + segments + body > b.size()) break;  // a truncated last page
    if (first) {
      // The 16 bytes cover everything read from the header, up to the end of the rate at offset
      // 12.
      if (body < 16 || data[0] != 1 || std::memcmp(data + 1, "vorbis", 6) != 0) {
        why = "the first Ogg page holds no Vorbis identification header";
        return std::nullopt;
      }
      f.channels = data[11];
      f.frequency = static_cast<int>(Le32(data + 12));
      first = false;
    }
    const std::uint64_t g = Le64(page + 6);
    // All bits set means that no packet ends on this page, so the last real position is kept.
    if (g != ~0ull) granule = g;
    pos += 27 + segments + body;
  }
  if (first) {
    why = "no Ogg page";
    return std::nullopt;
  }
  if (f.channels < 1 || f.frequency < 1) {
    why = "no channels or sample rate in the Vorbis header";
    return std::nullopt;
  }
  // A position above INT64_MAX would turn negative in the cast, so it is capped.
  f.samples = static_cast<std::int64_t>(std::min<std::uint64_t>(granule, INT64_MAX));
  return f;
}

}  // namespace

// The clip exists with its name and zero samples until LoadAudioData fills it in.
std::shared_ptr<AudioClip> AudioClip::CreateLoading(std::string_view name) {
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = name;
  clip->samples_ = 0;
  clip->load_state_ = AudioDataLoadState::Loading;
  return clip;
}

// Can be called on an existing clip and changes it in place, so holders of the pointer see the new
// state. On failure the clip is marked Failed with zero samples, while its channels and frequency
// stay as they were.
bool AudioClip::LoadAudioData(std::span<const std::uint8_t> b, std::string* error) {
  std::string why;
  std::optional<Format> f;
  if (b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0) {
    std::string wavError;
    if (auto wav = FromWav(name_, b, &wavError)) {
      // The temporary clip from FromWav serves only to carry the three numbers over.
      f = Format{wav->samples_, wav->channels_, wav->frequency_};
    } else {
      why = wavError;
    }
  } else if (b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0) {
    f = ReadOgg(b, why);
  } else {
    // MPEG audio has no signature at the start of the file, so it is the last resort, and its
    // error names all the formats tried.
    f = ReadMp3(b, why);
    if (!f) why = "neither WAVE, Ogg Vorbis nor MPEG audio (" + why + ")";
  }
  if (!f) {
    load_state_ = AudioDataLoadState::Failed;
    samples_ = 0;
    if (error) *error = "audio clip '" + name_ + "': " + why;
    return false;
  }
  samples_ = f->samples;
  channels_ = f->channels;
  frequency_ = f->frequency;
  load_state_ = AudioDataLoadState::Loaded;
  return true;
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string_view name,
                                                std::span<const std::uint8_t> bytes,
                                                std::string* error) {
  auto clip = CreateLoading(name);
  if (!clip->LoadAudioData(bytes, error)) return nullptr;
  return clip;
}

// The first bad entry refuses the whole list, with its index in the message. An empty array gives
// an empty list, not a failure.
std::optional<std::vector<std::shared_ptr<AudioClip>>> ParseClipList(
    std::string_view text, std::string_view source, std::string* error,
    const ClipFileReader& readFile) {
  using nlohmann::json;
  const DocumentErrors<std::optional<std::vector<std::shared_ptr<AudioClip>>>> fail(source, error);
  auto parsed = fail.Read(text);
  if (!parsed) return std::nullopt;
  json& doc = *parsed;
  if (!doc.is_array()) return fail("expected a list of clips");
  std::vector<std::shared_ptr<AudioClip>> clips;
  std::set<std::string> names;
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const json& e = doc[i];
    const std::string at = "[" + std::to_string(i) + "]";
    if (!e.is_object()) return fail(at + ": expected an object");
    // The contains check must come first, because operator[] on a const json object requires the
    // key to exist.
    if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty())
      return fail(at + ".name: expected a non-empty text");
    const std::string name = e["name"].get<std::string>();
    if (!names.insert(name).second) return fail(at + ".name: clip '" + name + "' is listed twice");
    // Defaults for entries without these keys. For an entry with a file they are still checked,
    // but the file's header decides.
    int channels = 1, frequency = 44100;
    if (e.contains("channels")) {
      if (!e["channels"].is_number_integer() || e["channels"].get<int>() < 1)
        return fail(at + ".channels: expected a whole number of at least 1");
      channels = e["channels"].get<int>();
    }
    if (e.contains("frequency")) {
      if (!e["frequency"].is_number_integer() || e["frequency"].get<int>() < 1)
        return fail(at + ".frequency: expected a positive whole number");
      frequency = e["frequency"].get<int>();
    }
    if (e.contains("file")) {
      // A clip file beside the list: its header gives the length and format.
      if (!e["file"].is_string()) return fail(at + ".file: expected a file name");
      const std::string file = e["file"].get<std::string>();
      // Without separators or ".." the name cannot lead out of the list's own folder.
      if (file.empty() || file == "." || file == ".." ||
          file.find_first_of("/\\") != std::string::npos)
        return fail(at + ".file: '" + file + "' is no plain file name");
      // An empty reader is how a caller rules out file entries.
      if (!readFile) return fail(at + ".file: this list cannot name files");
      std::string why;
      const std::optional<std::string> bytes = readFile(file, &why);
      if (!bytes) return fail(at + ".file: " + file + " cannot be read: " + why);
      auto clip = AudioClip::FromBytes(
          name, std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()),
          &why);
      if (!clip) return fail(at + ".file: " + why);
      clips.push_back(std::move(clip));
      continue;
    }
    std::int64_t samples = 0;
    if (e.contains("samples")) {
      if (!e["samples"].is_number_integer() || e["samples"].get<std::int64_t>() < 0)
        return fail(at + ".samples: expected a whole number of at least 0");
      // An exact sample count wins over a length when both are given.
      samples = e["samples"].get<std::int64_t>();
    } else if (e.contains("length")) {
      if (!e["length"].is_number() || !std::isfinite(e["length"].get<double>()) ||
          e["length"].get<double>() < 0.0)
        return fail(at + ".length: expected seconds (a number of at least 0)");
      // Uses the entry's frequency, so that must be read first: 1.5 seconds at 44100 Hz give 66150
      // samples.
      samples = std::llround(e["length"].get<double>() * frequency);
    } else {
      return fail(at + ": clip '" + name + "' needs a length or a sample count");
    }
    clips.push_back(AudioClip::Create(name, samples, channels, frequency));
  }
  return clips;
}

}  // namespace engine
