#pragma once
// Data-document loaders: a loader whose whole load is reading one document (an object graph of
// a document class) from one of four sources, as XML or JSON.
//
//   Data             <application data folder>/Data/<relative data path>
//   Resources        a built-in text resource, named without extension
//   StreamingAssets  <streaming assets folder>/<relative path>; a web request when the folder
//                    is only reachable by address (its text holds "://")
//   PersistentData   <persistent data folder>/<relative path>
//
// "{0}" in a relative path stands for the format's extension ("xml" or "json"). A scene value
// in one of the relative-path fields replaces the class's own path for that source. Relative
// paths never leave their folder: an absolute path or a ".." part is refused as a load error.
//
// Outcomes: the document read is handed to LoadData, which stores it and completes the load. A
// missing document (unless createIfNotExists makes one), a document that cannot be parsed, or
// a failed download is a load error naming the path; the loader then stays not loaded and its
// current document is kept. A second Load reads the document again and completes again.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/core/file_io.h"
#include "engine/json/json_reader.h"
#include "engine/routine/routine.h"
#include "game/data/xml_serializer.h"
#include "game/foundation/inspector_attributes.h"
#include "game/foundation/loader.h"
#include "game/foundation/world_cached_instance.h"

namespace game {

class DataLoaderBase : public Loader {
 public:
  enum class SourceType { Data = 0, Resources = 1, StreamingAssets = 2, PersistentData = 3 };
  enum class Format { Xml = 0, Json = 1 };
  static constexpr std::string_view dataFolderName = "Data";

  static std::string Extension(Format format) { return format == Format::Json ? "json" : "xml"; }
  // The application data folder as a "file://" address (AppUri, AppPath: the same text) and as a
  // local path; its "Data" folder likewise.
  static std::string AppUri();
  static std::string AppPath() { return AppUri(); }
  static std::string AppPathLocal();
  static std::string DataPathLocal();
  static std::string DataFolderUri();
  static std::string DataPathWWW() { return DataFolderUri(); }
  // The "file://" address of a local path, with the characters an address cannot hold escaped.
  static std::string FileUri(std::string_view path);
  // The local path of a file address (decoded), or the text itself when it is a plain path.
  static std::string LocalPathOf(const std::string& uri);
  // Standard percent-decoding.
  static std::string Unescape(std::string_view text);

  SourceType Source() const { return source_; }
  void SetSource(SourceType source) { source_ = source; }
  Format FileFormat() const { return fileFormat_; }
  void SetFileFormat(Format format) { fileFormat_ = format; }

  // Scene settings; a non-empty one replaces the class's relative path for its source.
  std::string relativeDataPath;
  std::string relativeResourcesPath;
  std::string relativeStreamingAssetsPath;
  std::string relativePersistentDataPath;

  virtual std::string RelativeDataPath() const = 0;
  virtual std::string RelativeResourcesPath() const = 0;
  virtual std::string RelativeStreamingAssetsPath() const = 0;
  virtual std::string RelativePersistentDataPath() const = 0;

  std::string DataPath() const;
  std::string ResourcesPath() const;
  std::string StreamingAssetsPath() const;
  std::string PersistentDataPath() const;

  void Init() override;
  void Load() override;
  // `uri` empty: the source's own path. Otherwise a file address or path (Data, Persistent,
  // Streaming), an address ("://", Streaming), or a path holding "/Resources/" (Resources).
  void Load(SourceType mode, const std::string& uri);

  virtual bool Save() = 0;
  virtual bool Save(Format format, const std::string& path) = 0;
  bool Save(const std::string& path) { return Save(fileFormat_, path); }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  DataLoaderBase() = default;
  DataLoaderBase(const DataLoaderBase&) = default;

  // One pair per source: the source's own path, or a given address (a path for resources).
  virtual void LoadFromData() { LoadFromData(FileUri(DataPath())); }
  virtual void LoadFromData(const std::string& uri) = 0;
  virtual void LoadFromResources() { LoadFromResources(ResourcesPath()); }
  virtual void LoadFromResources(const std::string& path) = 0;
  // The streaming folder's file, or its address when the folder is only reachable by one.
  virtual void LoadFromStreamingAssets() = 0;
  virtual void LoadFromStreamingAssets(const std::string& uri) = 0;
  virtual void LoadFromPersistentData() { LoadFromPersistentData(FileUri(PersistentDataPath())); }
  virtual void LoadFromPersistentData(const std::string& uri) = 0;

  // GETs `url`; a failed request is reported as a load error with its error text, otherwise
  // the callback receives the body.
  engine::Routine Download(std::string url, std::function<void(const std::string& bytes)> callback);

  // The relative path for a source with "{0}" replaced, or empty (after a load error) when it
  // would leave its folder.
  std::string CheckedRelative(const std::string& relative, bool withExtension) const;
  static bool StaysInside(std::string_view relative);

 private:
  SourceType source_ = SourceType::StreamingAssets;
  Format fileFormat_ = Format::Xml;
};

template <class D>
concept JsonDocument = requires(nlohmann::json j, D d) {
  j.get_to(d);
  nlohmann::json(d);
};

template <class T, class D>
class DataLoader : public DataLoaderBase {
 public:
  // The one active T of the current world's loaded scenes (each world caches its own until it
  // is destroyed).
  static T* GetInstance() { return WorldCachedInstance<T>(); }
  // The T on the context object or its ancestors, else the scene's; not cached.
  static T* GetInstance(const engine::GameObject* context) {
    return Loader::GetInstance<T>(context);
  }
  static T* GetInstance(const engine::Transform* context) {
    return Loader::GetInstance<T>(context);
  }

  bool createIfNotExists = false;
  bool Existed() const { return existed_; }
  const std::shared_ptr<D>& Data() const { return data_; }

  bool Save() override {
    switch (Source()) {
      case SourceType::Data:
        return Save(FileFormat(), DataPath());
      case SourceType::Resources:
        LoadError("Can't save in Resources");
        return false;
      case SourceType::StreamingAssets:
        return Save(FileFormat(), StreamingAssetsPath());
      case SourceType::PersistentData:
        return Save(FileFormat(), PersistentDataPath());
    }
    return false;
  }
  using DataLoaderBase::Save;
  bool Save(Format format, const std::string& path) override {
    if (!data_) return false;
    try {
      Serialize(*data_, format, path);
      return true;
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("[Loader] Save failed: ") + e.what(), gameObject());
      return false;
    }
  }

  void Unload() override {
    Loader::Unload();
    data_.reset();
  }

  // Reads the document from a text in the loader's format and hands it over.
  void LoadFromString(const std::string& text) {
    if (auto d = TryDeserialize(FileFormat(), text, "<text>")) LoadData(std::move(d));
  }

  void Fields(engine::FieldVisitor& v) override {
    DataLoaderBase::Fields(v);
    v.Annotate(HeaderAttribute("Data"));
    v.Field("createIfNotExists", createIfNotExists);
  }

 protected:
  DataLoader() = default;
  DataLoader(const DataLoader& other)
      : DataLoaderBase(other), createIfNotExists(other.createIfNotExists), data_(other.data_) {}

  // Stores the document and completes the load; replacements prepare it first.
  virtual void LoadData(std::shared_ptr<D> data) {
    data_ = std::move(data);
    LoadCompleted();
  }
  void SetData(std::shared_ptr<D> data) { data_ = std::move(data); }
  void MarkMissing() { existed_ = false; }

  // Throws XmlError or nlohmann::json::exception.
  static std::shared_ptr<D> Deserialize(Format format, const std::string& text,
                                        const std::string& source) {
    if (format == Format::Json) {
      if constexpr (JsonDocument<D>) {
        auto d = std::make_shared<D>();
        engine::ParseJsonBounded(text).get_to(*d);
        return d;
      } else {
        throw XmlError(source + ": this document has no JSON form");
      }
    }
    return std::make_shared<D>(ObjectXMLSerializer<D>::LoadString(text, source));
  }
  // The document, or null after a load error naming the source.
  std::shared_ptr<D> TryDeserialize(Format format, const std::string& text,
                                    const std::string& source) {
    try {
      return Deserialize(format, text, source);
    } catch (const std::exception& e) {
      LoadError("Cannot read the document \"{0}\": {1}", source, std::string(e.what()));
      return nullptr;
    }
  }
  static void Serialize(const D& data, Format format, const std::string& path) {
    if (format == Format::Json) {
      if constexpr (JsonDocument<D>) {
        xml_detail::WriteWholeFile(path, nlohmann::json(data).dump());
        return;
      } else {
        throw XmlError(path + ": this document has no JSON form");
      }
    }
    ObjectXMLSerializer<D>::Save(data, path);
  }

  using DataLoaderBase::LoadFromData;
  using DataLoaderBase::LoadFromPersistentData;
  using DataLoaderBase::LoadFromResources;
  using DataLoaderBase::LoadFromStreamingAssets;
  void LoadFromData(const std::string& uri) override { LoadFromLocalFile(LocalPathOf(uri)); }
  void LoadFromPersistentData(const std::string& uri) override {
    LoadFromLocalFile(LocalPathOf(uri));
  }

  void LoadFromLocalFile(const std::string& path) {
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (std::filesystem::exists(path, ec)) {
      std::string error;
      auto text = engine::ReadFile(path, &error);
      if (!text) {
        LoadError("Cannot read the document \"{0}\": {1}", path, error);
        return;
      }
      if (auto d = TryDeserialize(FileFormat(), *text, path)) LoadData(std::move(d));
      return;
    }
    CreateIfMissing(path);
  }

  void LoadFromResources(const std::string& path) override {
    if (path.empty()) return;
    auto text = engine::Resources::LoadText(path);
    if (!text) {
      existed_ = false;
      if (createIfNotExists)
        LoadError("Can't create on Resources");
      else
        LoadError("No asset in path \"{0}\"", path);
      return;
    }
    if (auto d = TryDeserialize(FileFormat(), *text, path)) LoadData(std::move(d));
  }

  void LoadFromStreamingAssets() override {
    const std::string path = StreamingAssetsPath();
    if (path.empty()) return;
    std::error_code ec;
    if (path.find("://") != std::string::npos || std::filesystem::exists(path, ec)) {
      LoadFromStreamingAssets(path);
      return;
    }
    CreateIfMissing(path);
  }

  // An address (its text holds "://", a "file://" one too) is downloaded and completes frames
  // later; a plain path is read at once.
  void LoadFromStreamingAssets(const std::string& pathOrUrl) override {
    if (pathOrUrl.find("://") != std::string::npos) {
      std::string source = pathOrUrl;
      StartCoroutine(Download(pathOrUrl, [this, source](const std::string& bytes) {
        if (auto d = TryDeserialize(FileFormat(), bytes, source)) LoadData(std::move(d));
      }));
      return;
    }
    std::string error;
    auto text = engine::ReadFile(pathOrUrl, &error);
    if (!text) {
      LoadError("Cannot read the document \"{0}\": {1}", pathOrUrl, error);
      return;
    }
    if (auto d = TryDeserialize(FileFormat(), *text, pathOrUrl)) LoadData(std::move(d));
  }

 private:
  // No document at the path: made with its defaults there, or an error when it may not be.
  void CreateIfMissing(const std::string& path) {
    existed_ = false;
    if (!createIfNotExists) {
      LoadError("No file in path \"{0}\"", path);
      return;
    }
    CreateAt(path);
  }
  void CreateAt(const std::string& path) {
    // A default document that cannot be written (a read-only folder) is still used: the
    // failure is logged by Save.
    data_ = std::make_shared<D>();
    Save(FileFormat(), path);
    LoadData(data_);
  }
  bool existed_ = true;
  std::shared_ptr<D> data_;
};

}  // namespace game
