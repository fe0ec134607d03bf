#pragma once
// Downloads with one typed result each (text, XML document, bytes, texture, audio clip) and
// the HTTP requests that never wait in a queue (HTTPGet with query fields, HTTPPost with a form
// or raw body and headers). The typed completion event follows OnCompleted and is raised only
// for downloads that succeeded; Dispose drops the result and clears the event.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/net/web_form.h"
#include "engine/render/texture.h"
#include "game/data/download.h"

namespace game {

class TextDownload : public Download {
 public:
  // Bodies are UTF-8 text; `encoding` names it for callers that care.
  explicit TextDownload(std::string uri, PriorityType priority = PriorityType::Normal)
      : Download(std::move(uri), priority) {}
  using TextCompleteHandler = engine::Event<TextDownload*, const std::string&>::Handler;
  engine::Event<TextDownload*, const std::string&> OnTextCompleted;
  void Dispose() override;

 protected:
  void DownloadCompleted() override;
};

class XmlDownload : public Download {
 public:
  explicit XmlDownload(std::string uri, PriorityType priority = PriorityType::Normal)
      : Download(std::move(uri), priority) {}
  // The parsed body; empty until a successful download parsed.
  const pugi::xml_document& XmlDocument() const { return xmlDocument_; }
  using XmlCompleteHandler = engine::Event<XmlDownload*, const pugi::xml_document&>::Handler;
  engine::Event<XmlDownload*, const pugi::xml_document&> OnXmlCompleted;
  void Dispose() override;

 protected:
  // A body that is not XML fails the download (OnError) instead of completing it.
  void DownloadCompleted() override;

 private:
  pugi::xml_document xmlDocument_;
  std::string parseError_;
};

class FileDownload : public Download {
 public:
  explicit FileDownload(std::string uri, PriorityType priority = PriorityType::Normal)
      : Download(std::move(uri), priority) {}
  const std::string& File() const { return file_; }
  using FileCompleteHandler = engine::Event<FileDownload*, const std::string&>::Handler;
  engine::Event<FileDownload*, const std::string&> OnFileCompleted;
  void Dispose() override;

 protected:
  void DownloadCompleted() override;

 private:
  std::string file_;
};

class TextureDownload : public Download {
 public:
  TextureDownload(std::string uri, PriorityType priority = PriorityType::Normal,
                  engine::TextureWrapMode wrapMode = engine::TextureWrapMode::Clamp);
  TextureDownload(std::string uri, engine::TextureFormat format, bool mipmap,
                  PriorityType priority = PriorityType::Normal,
                  engine::TextureWrapMode wrapMode = engine::TextureWrapMode::Clamp);
  // The same object before and after the download: the image replaces its size and content.
  const std::shared_ptr<engine::Texture2D>& Texture() const { return texture_; }
  using TextureCompleteHandler = engine::Event<TextureDownload*, engine::Texture2D*>::Handler;
  engine::Event<TextureDownload*, engine::Texture2D*> OnTextureCompleted;
  void Dispose() override;

 protected:
  void DownloadCompleted() override;

 private:
  std::shared_ptr<engine::Texture2D> texture_;
};

class AudioDownload : public Download {
 public:
  AudioDownload(std::string uri, bool stream, bool compressed = false, bool threeD = false,
                PriorityType priority = PriorityType::Normal);
  // Only ".mp3" addresses stream on this platform; others are refused with an error.
  void Start(bool skipQueue = false) override;
  bool IsDownloading() const override;
  const std::shared_ptr<engine::AudioClip>& AudioClip() const { return audioClip_; }
  using AudioClipCompleteHandler = engine::Event<AudioDownload*, engine::AudioClip*>::Handler;
  engine::Event<AudioDownload*, engine::AudioClip*> OnAudioCompleted;
  void Dispose() override;

 protected:
  void PreprocessDownload() override;
  void DownloadCompleted() override;

 private:
  std::shared_ptr<engine::AudioClip> audioClip_;
  bool stream_, compressed_, threeD_;
};

// An asset bundle's archive, plain or through the engine's versioned bundle cache. The result is
// the archive's bytes as received; the asset layer unpacks them.
class AssetBundleDownload : public Download {
 public:
  enum class Type { Normal = 0, Cached = 1 };
  enum class ThreadPriority { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };

  AssetBundleDownload(std::string uri, Type downloadType = Type::Normal, std::uint32_t version = 0,
                      ThreadPriority threadPriority = ThreadPriority::Normal,
                      PriorityType priority = PriorityType::Normal)
      : Download(std::move(uri), priority),
        downloadType_(downloadType),
        version_(version),
        threadPriority_(threadPriority) {}
  Type DownloadType() const { return downloadType_; }
  std::uint32_t Version() const { return version_; }
  // Kept and reported; requests run on the web worker whatever it says.
  ThreadPriority GetThreadPriority() const { return threadPriority_; }
  const std::string& AssetBundle() const { return assetBundle_; }
  using AssetBundleCompleteHandler =
      engine::Event<AssetBundleDownload*, const std::string&>::Handler;
  engine::Event<AssetBundleDownload*, const std::string&> OnAssetBundleCompleted;
  void Dispose() override;

 protected:
  void BuildRequest() override;
  void DownloadCompleted() override;

 private:
  Type downloadType_;
  std::uint32_t version_;
  ThreadPriority threadPriority_;
  std::string assetBundle_;
};

class MovieDownload : public Download {
 public:
  explicit MovieDownload(std::string uri, bool stream = false,
                         PriorityType priority = PriorityType::Normal)
      : Download(std::move(uri), priority) {
    (void)stream;
  }
  void Start(bool skipQueue = false) override;

 protected:
  void StartDownload() override;
};

class HTTPRequest : public Download {
 public:
  const std::string& Response() const { return response_; }
  // Never queued: starts at once whatever is asked.
  void Start(bool skipQueue = false) override;
  virtual void AddField(const std::string& fieldName, const std::string& value) = 0;
  using HttpRequestCompleteHandler = engine::Event<HTTPRequest*, const std::string&>::Handler;
  engine::Event<HTTPRequest*, const std::string&> OnRequestCompleted;
  void Dispose() override;

 protected:
  explicit HTTPRequest(std::string uri) : Download(std::move(uri), PriorityType::High) {}
  void DownloadCompleted() override;

 private:
  std::string response_;
};

class HTTPGet : public HTTPRequest {
 public:
  struct Field {
    std::string key, value;
    std::string GetString() const { return key + "=" + value; }
  };
  explicit HTTPGet(std::string uri) : HTTPRequest(std::move(uri)) {}
  // Fields stay in the order added; names may repeat. Keys and values are sent as given.
  void AddField(const std::string& fieldName, const std::string& value) override;
  // The address requested: the own address, then "?" and the fields joined with "&".
  std::string RequestUrl() const;

 protected:
  void BuildRequest() override;

 private:
  std::vector<Field> fields_;
};

class HTTPPost : public HTTPRequest {
 public:
  explicit HTTPPost(std::string uri) : HTTPRequest(std::move(uri)) {}
  void AddHeader(const std::string& key, const std::string& value) { headers_[key] = value; }
  // A raw body, sent instead of the form when set.
  void AddData(std::string data) { rawData_ = std::move(data); }
  void AddField(const std::string& fieldName, const std::string& value) override {
    form_.AddField(fieldName, value);
  }
  void AddBinaryData(const std::string& fieldName, std::vector<std::uint8_t> contents,
                     const std::string& fileName = {}, const std::string& mimeType = {}) {
    form_.AddBinaryData(fieldName, std::move(contents), fileName, mimeType);
  }
  void Dispose() override;

 protected:
  void BuildRequest() override;

 private:
  engine::WebForm form_;
  std::map<std::string, std::string> headers_;
  std::optional<std::string> rawData_;
};

}  // namespace game
