#pragma once
// Where a response body goes.
//
// The worker thread collects the body; the handler receives it on the main thread when the
// request completes. Buffer-like handlers keep the bytes (also the body of an HTTP error
// response, which often explains the error). The file handler streams to a temporary file next
// to its target and renames it over the target only when the whole body of a 2xx answer arrived,
// so a failed, aborted or truncated download never leaves a partial target, and a 304 (not
// modified) keeps the copy on disk. An Abort that arrives after the whole body was already
// stored leaves the complete file.
// Texture, audio-clip and asset-bundle handlers hold the bytes and say what they are; the render,
// audio and asset layers decode them.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class DownloadHandler {
 public:
  enum class Kind { Buffer, File, Texture, AudioClip, AssetBundle };

  virtual ~DownloadHandler() = default;
  virtual Kind kind() const = 0;

  // True once the request completed and the handler received its outcome.
  bool isDone() const { return done_; }
  // Why the handler could not process the body (empty when it could).
  const std::string& error() const { return error_; }
  // The received body (empty for the file handler, whose bytes are on disk).
  std::span<const std::uint8_t> data() const { return data_; }
  // The body read as UTF-8 text.
  std::string text() const { return std::string(data_.begin(), data_.end()); }

 protected:
  DownloadHandler() = default;
  // A file the worker writes the body to (atomically); empty to collect it in memory.
  virtual std::string targetPath() const { return {}; }
  // Takes the complete body on the main thread; returns an error text when the body cannot be
  // used, which fails the request as a data processing error.
  virtual std::string Receive(std::vector<std::uint8_t> body);

  std::vector<std::uint8_t> data_;

 private:
  friend class WebRequest;
  void Finish(std::string error) {
    done_ = true;
    error_ = std::move(error);
  }
  bool done_ = false;
  std::string error_;
};

class DownloadHandlerBuffer : public DownloadHandler {
 public:
  Kind kind() const override { return Kind::Buffer; }
};

class DownloadHandlerFile : public DownloadHandler {
 public:
  explicit DownloadHandlerFile(std::string path) : path_(std::move(path)) {}
  Kind kind() const override { return Kind::File; }
  const std::string& path() const { return path_; }

 protected:
  std::string targetPath() const override { return path_; }

 private:
  std::string path_;
};

class DownloadHandlerTexture : public DownloadHandler {
 public:
  explicit DownloadHandlerTexture(bool readable = true) : readable_(readable) {}
  Kind kind() const override { return Kind::Texture; }
  // Whether the decoded texture should keep its pixels readable on the CPU.
  bool readable() const { return readable_; }

 private:
  bool readable_;
};

class DownloadHandlerAudioClip : public DownloadHandler {
 public:
  enum class AudioType { Unknown, OggVorbis, Mpeg, Wav, Aiff };
  DownloadHandlerAudioClip(std::string url, AudioType type) : url_(std::move(url)), type_(type) {}
  Kind kind() const override { return Kind::AudioClip; }
  const std::string& url() const { return url_; }
  AudioType audioType() const { return type_; }
  bool streamAudio() const { return stream_; }
  void SetStreamAudio(bool stream) { stream_ = stream; }
  bool compressed() const { return compressed_; }
  void SetCompressed(bool compressed) { compressed_ = compressed; }

 private:
  std::string url_;
  AudioType type_;
  bool stream_ = false;
  bool compressed_ = false;
};

class DownloadHandlerAssetBundle : public DownloadHandler {
 public:
  DownloadHandlerAssetBundle(std::string url, std::uint32_t version)
      : url_(std::move(url)), version_(version) {}
  Kind kind() const override { return Kind::AssetBundle; }
  const std::string& url() const { return url_; }
  // The version the asset layer caches the bundle under (0: not cached).
  std::uint32_t version() const { return version_; }

 private:
  std::string url_;
  std::uint32_t version_;
};

}  // namespace engine
