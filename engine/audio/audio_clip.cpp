#include "engine/audio/audio_clip.h"

#include <cmath>
#include <cstring>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/debug.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string_view name, std::int64_t lengthSamples,
                                             int channels, int frequency) {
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
  return static_cast<float>(static_cast<double>(samples_) / frequency_);
}

namespace {
std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Le16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
}  // namespace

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
      if (size < 16 || pos + 8 + 16 > b.size()) return fail("short format chunk");
      channels = Le16(body + 2);
      rate = static_cast<int>(Le32(body + 4));
      bits = Le16(body + 14);
      haveFormat = true;
    } else if (std::memcmp(b.data() + pos, "data", 4) == 0) {
      // A streamed file may announce more data than it holds: count what is there.
      dataBytes = std::min<std::uint64_t>(size, b.size() - (pos + 8));
      haveData = true;
      break;
    }
    pos += 8 + static_cast<std::size_t>(size) + (size & 1u);
  }
  if (!haveFormat) return fail("no format chunk");
  if (!haveData) return fail("no data chunk");
  if (channels < 1 || rate < 1 || bits < 8 || bits % 8 != 0)
    return fail("unsupported sample format");
  const std::uint64_t frame = static_cast<std::uint64_t>(channels) * (bits / 8);
  return Create(name, static_cast<std::int64_t>(dataBytes / frame), channels, rate);
}

std::optional<std::vector<std::shared_ptr<AudioClip>>> ParseClipList(std::string_view text,
                                                                     std::string_view source,
                                                                     std::string* error) {
  using nlohmann::json;
  const auto fail =
      [&](const std::string& what) -> std::optional<std::vector<std::shared_ptr<AudioClip>>> {
    if (error) *error = std::string(source) + ": " + what;
    return std::nullopt;
  };
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) return fail("not a JSON document");
  if (!doc.is_array()) return fail("expected a list of clips");
  std::vector<std::shared_ptr<AudioClip>> clips;
  std::set<std::string> names;
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const json& e = doc[i];
    const std::string at = "[" + std::to_string(i) + "]";
    if (!e.is_object()) return fail(at + ": expected an object");
    if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty())
      return fail(at + ".name: expected a non-empty text");
    const std::string name = e["name"].get<std::string>();
    if (!names.insert(name).second) return fail(at + ".name: clip '" + name + "' is listed twice");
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
    std::int64_t samples = 0;
    if (e.contains("samples")) {
      if (!e["samples"].is_number_integer() || e["samples"].get<std::int64_t>() < 0)
        return fail(at + ".samples: expected a whole number of at least 0");
      samples = e["samples"].get<std::int64_t>();
    } else if (e.contains("length")) {
      if (!e["length"].is_number() || !std::isfinite(e["length"].get<double>()) ||
          e["length"].get<double>() < 0.0)
        return fail(at + ".length: expected seconds (a number of at least 0)");
      samples = std::llround(e["length"].get<double>() * frequency);
    } else {
      return fail(at + ": clip '" + name + "' needs a length or a sample count");
    }
    clips.push_back(AudioClip::Create(name, samples, channels, frequency));
  }
  return clips;
}

}  // namespace engine
