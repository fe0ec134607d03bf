#include "game/data/typed_downloads.h"

#include <filesystem>

#include "engine/core/debug.h"

namespace game {

// [SECTION] Text, XML and bytes

void TextDownload::DownloadCompleted() {
  Download::DownloadCompleted();
  // The body is decoded only for someone who listens.
  if (!OnTextCompleted.Empty()) OnTextCompleted.Raise(this, Bytes());
}

void TextDownload::Dispose() {
  OnTextCompleted.Clear();
  Download::Dispose();
}

void XmlDownload::DownloadCompleted() {
  std::string body = Bytes();
  pugi::xml_parse_result r = xmlDocument_.load_buffer(body.data(), body.size());
  if (!r) {
    xmlDocument_.reset();
    engine::Debug::LogError("XmlDownload: '" + Url() + "' is not XML: " + r.description());
    if (!OnError.Empty()) OnError.Raise(this, std::string("not XML: ") + r.description());
    return;
  }
  Download::DownloadCompleted();
  if (!OnXmlCompleted.Empty()) OnXmlCompleted.Raise(this, xmlDocument_);
}

void XmlDownload::Dispose() {
  OnXmlCompleted.Clear();
  xmlDocument_.reset();
  Download::Dispose();
}

void FileDownload::DownloadCompleted() {
  file_ = Bytes();
  if (!OnCompleted.Empty()) OnCompleted.Raise(this);
  if (!OnFileCompleted.Empty()) OnFileCompleted.Raise(this, file_);
}

void FileDownload::Dispose() {
  file_.clear();
  OnFileCompleted.Clear();
  Download::Dispose();
}

// [SECTION] Texture and audio

TextureDownload::TextureDownload(std::string uri, PriorityType priority,
                                 engine::TextureWrapMode wrapMode)
    : TextureDownload(std::move(uri), engine::TextureFormat::DXT5, false, priority, wrapMode) {}

TextureDownload::TextureDownload(std::string uri, engine::TextureFormat format, bool mipmap,
                                 PriorityType priority, engine::TextureWrapMode wrapMode)
    : Download(std::move(uri), priority),
      texture_(engine::Texture2D::Create(8, 8, format, mipmap)) {
  texture_->SetWrapMode(wrapMode);
}

void TextureDownload::DownloadCompleted() {
  std::string body = Bytes();
  if (texture_)
    texture_->LoadImage(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
  Download::DownloadCompleted();
  if (!OnTextureCompleted.Empty()) OnTextureCompleted.Raise(this, texture_.get());
}

void TextureDownload::Dispose() {
  OnTextureCompleted.Clear();
  texture_.reset();
  Download::Dispose();
}

AudioDownload::AudioDownload(std::string uri, bool stream, bool compressed, bool threeD,
                             PriorityType priority)
    : Download(std::move(uri), priority),
      stream_(stream),
      compressed_(compressed),
      threeD_(threeD) {}

void AudioDownload::Start(bool skipQueue) {
  std::string path = Url();
  if (auto q = path.find_first_of("?#"); q != std::string::npos) path.resize(q);
  std::string extension = std::filesystem::path(path).extension().string();
  if (extension != ".mp3") {
    engine::Debug::LogError("Streaming of '" + extension + "' is not supported on this platform");
    return;
  }
  Download::Start(skipQueue);
}

void AudioDownload::PreprocessDownload() {
  if (request_) audioClip_ = engine::AudioClip::CreateLoading(Url());
}

bool AudioDownload::IsDownloading() const {
  if (!CheckTimeout() || !request_ || !audioClip_) return false;
  if (request_->isDone() && audioClip_->loadState() == engine::AudioDataLoadState::Loading) {
    // The clip ends the download: it loads from the body, or fails with the request.
    std::string body = Bytes();
    if (request_->error().empty())
      audioClip_->LoadAudioData(std::span<const std::uint8_t>(
          reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
    else
      audioClip_->LoadAudioData({});
  }
  auto state = audioClip_->loadState();
  return state == engine::AudioDataLoadState::Unloaded ||
         state == engine::AudioDataLoadState::Loading;
}

void AudioDownload::DownloadCompleted() {
  Download::DownloadCompleted();
  if (!OnAudioCompleted.Empty()) OnAudioCompleted.Raise(this, audioClip_.get());
}

void AudioDownload::Dispose() {
  OnAudioCompleted.Clear();
  audioClip_.reset();
  Download::Dispose();
}

void AssetBundleDownload::BuildRequest() {
  request_ = downloadType_ == Type::Cached ? engine::WebRequest::GetAssetBundle(Url(), version_)
                                           : engine::WebRequest::Get(Url());
}

void AssetBundleDownload::DownloadCompleted() {
  assetBundle_ = Bytes();
  Download::DownloadCompleted();
  if (!OnAssetBundleCompleted.Empty()) OnAssetBundleCompleted.Raise(this, assetBundle_);
}

void AssetBundleDownload::Dispose() {
  OnAssetBundleCompleted.Clear();
  assetBundle_.clear();
  Download::Dispose();
}

void MovieDownload::Start(bool) {
  engine::Debug::LogError("Movie playback is not supported on this platform");
}

void MovieDownload::StartDownload() {
  engine::Debug::LogError("Movie playback is not supported on this platform");
}

// [SECTION] HTTP requests

void HTTPRequest::Start(bool) {
  Download::Start(true);
}

void HTTPRequest::DownloadCompleted() {
  response_ = Bytes();
  Download::DownloadCompleted();
  if (!OnRequestCompleted.Empty()) OnRequestCompleted.Raise(this, response_);
}

void HTTPRequest::Dispose() {
  response_.clear();
  OnRequestCompleted.Clear();
  Download::Dispose();
}

void HTTPGet::AddField(const std::string& fieldName, const std::string& value) {
  fields_.push_back({fieldName, value});
}

std::string HTTPGet::RequestUrl() const {
  if (fields_.empty()) return Url();
  std::string url = Url() + "?";
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (i) url += "&";
    url += fields_[i].GetString();
  }
  return url;
}

void HTTPGet::BuildRequest() {
  request_ = engine::WebRequest::Get(RequestUrl());
}

void HTTPPost::BuildRequest() {
  if (rawData_) {
    auto it = headers_.find("Content-Type");
    std::string type = it != headers_.end() ? it->second : "application/octet-stream";
    request_ = engine::WebRequest::Post(Url(), *rawData_, type);
  } else {
    request_ = engine::WebRequest::Post(Url(), form_);
  }
  for (const auto& [k, v] : headers_) request_->SetRequestHeader(k, v);
}

void HTTPPost::Dispose() {
  rawData_.reset();
  headers_.clear();
  form_ = engine::WebForm();
  HTTPRequest::Dispose();
}

}  // namespace game
