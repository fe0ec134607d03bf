/*
 * Works out where a document lives and sends each load to the method for its source; reading and
 * parsing are left to the DataLoader template. The path getters pass the scene value, or else the
 * class's own path, through CheckedRelative before adding a folder. An empty path means the error
 * was already reported, and the loading methods then stop quietly.
 */
#include "game/data/data_loader.h"

#include <filesystem>

#include "engine/net/web_form.h"
#include "engine/net/web_request.h"
#include "engine/runtime/application.h"
#include "game/foundation/inspector_attributes.h"

namespace game {

namespace {
std::string Slashes(std::string s) {
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}
std::string WithExtension(std::string relative, const std::string& ext) {
  return StringExtensions::FormatWith(relative, ext);
}
// With an absolute leaf, the filesystem "/" operator drops the folder, so the leaf must have
// passed StaysInside.
std::string Join(const std::string& folder, const std::string& leaf) {
  return Slashes((std::filesystem::path(folder) / leaf).string());
}
}  // namespace

std::string DataLoaderBase::LocalPathOf(const std::string& uri) {
  constexpr std::string_view kFile = "file://";
  if (uri.rfind(kFile, 0) != 0) return uri;
  std::string rest = uri.substr(kFile.size());
  // "file://localhost/x" and "file:///x" name the same file.
  if (rest.rfind("localhost/", 0) == 0) rest.erase(0, 9);
  return Unescape(rest);
}

std::string DataLoaderBase::FileUri(std::string_view path) {
  if (path.empty()) return {};
  const std::string slashes = Slashes(std::string(path));
  // A drive letter gets its own slash: file:///C:/x
  const std::string root = slashes.front() != '/' ? "file:///" : "file://";
  return root + engine::WebForm::Escape(slashes, "/:@!$&'()*+,;=");
}

std::string DataLoaderBase::AppUri() {
  return FileUri(AppPathLocal());
}

std::string DataLoaderBase::DataFolderUri() {
  return FileUri(DataPathLocal());
}

std::string DataLoaderBase::AppPathLocal() {
  return Slashes(std::filesystem::absolute(engine::Application::dataPath()).string());
}

std::string DataLoaderBase::DataPathLocal() {
  return Join(AppPathLocal(), std::string(dataFolderName));
}

// "%41" becomes "A" (4 * 16 + 1 = 65). A "%" without two hex digits after it is copied as it is, a
// "+" stays a plus, and the output is not decoded a second time.
std::string DataLoaderBase::Unescape(std::string_view text) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// Judges the text alone, without touching the disk. Only a whole ".." part is refused: "a..b/x"
// passes, while "a/../b" fails even though it would resolve inside. Backslashes are converted
// first so that they separate parts too.
bool DataLoaderBase::StaysInside(std::string_view relative) {
  std::string s = Slashes(std::string(relative));
  if (s.empty() || s.front() == '/') return false;
  if (s.size() > 1 && s[1] == ':') return false;  // a drive letter
  std::size_t start = 0;
  while (start <= s.size()) {
    std::size_t end = s.find('/', start);
    if (end == std::string::npos) end = s.size();
    if (s.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

// The extension is filled in before the test, so the text checked is the text used. An empty path
// is refused as well. The const_cast is there because the path getters are const and LoadError is
// not.
std::string DataLoaderBase::CheckedRelative(const std::string& relative, bool withExtension) const {
  std::string r = withExtension ? WithExtension(relative, Extension(fileFormat_)) : relative;
  if (!StaysInside(r)) {
    const_cast<DataLoaderBase*>(this)->LoadError(
        "Relative path \"{0}\" must stay inside its folder", r);
    return {};
  }
  return r;
}

std::string DataLoaderBase::DataPath() const {
  std::string r =
      CheckedRelative(relativeDataPath.empty() ? RelativeDataPath() : relativeDataPath, true);
  return r.empty() ? std::string() : Join(DataPathLocal(), r);
}

std::string DataLoaderBase::ResourcesPath() const {
  std::string r = CheckedRelative(
      relativeResourcesPath.empty() ? RelativeResourcesPath() : relativeResourcesPath, false);
  return Slashes(r);
}

std::string DataLoaderBase::StreamingAssetsPath() const {
  std::string r =
      CheckedRelative(relativeStreamingAssetsPath.empty() ? RelativeStreamingAssetsPath()
                                                          : relativeStreamingAssetsPath,
                      true);
  // The folder may be an address, so the parts are joined as text rather than as a filesystem
  // path.
  return r.empty() ? std::string() : Slashes(engine::Application::streamingAssetsPath() + "/" + r);
}

std::string DataLoaderBase::PersistentDataPath() const {
  std::string r = CheckedRelative(relativePersistentDataPath.empty() ? RelativePersistentDataPath()
                                                                     : relativePersistentDataPath,
                                  true);
  return r.empty() ? std::string() : Join(engine::Application::persistentDataPath(), r);
}

void DataLoaderBase::Init() {
  InitCompleted();
}

void DataLoaderBase::Load() {
  Load(source_, {});
}

// The mode applies to this call only: source_ is not changed, so a later Save() still writes to
// the configured source. The format is the loader's own in every case.
void DataLoaderBase::Load(SourceType mode, const std::string& uri) {
  switch (mode) {
    case SourceType::Data:
      if (uri.empty())
        LoadFromData();
      else
        LoadFromData(uri);
      return;
    case SourceType::PersistentData:
      if (uri.empty())
        LoadFromPersistentData();
      else
        LoadFromPersistentData(uri);
      return;
    case SourceType::Resources: {
      if (uri.empty()) {
        LoadFromResources();
        return;
      }
      std::string text = Slashes(uri);
      constexpr std::string_view kResources = "/Resources/";
      // The part after the first "/Resources/" is the asset name: "Assets/Resources/cfg/items"
      // loads "cfg/items". The slash in front is required, so "Resources/cfg" is an error.
      auto at = text.find(kResources);
      if (at == std::string::npos) {
        LoadError("No asset in path \"{0}\"", text);
        return;
      }
      LoadFromResources(text.substr(at + kResources.size()));
      return;
    }
    case SourceType::StreamingAssets:
      if (uri.empty())
        LoadFromStreamingAssets();
      else
        LoadFromStreamingAssets(uri);
      return;
  }
}

// Both parameters are taken by value because the coroutine outlives the call that starts it;
// references could dangle after the co_await.
engine::Routine DataLoaderBase::Download(std::string url,
                                         std::function<void(const std::string& bytes)> callback) {
  auto request = engine::WebRequest::Get(url);
  co_await *request;
  if (!request->error().empty()) {
    // The error text is passed as an argument, not as the format, so braces in it are not taken
    // for placeholders.
    LoadError("{0}", request->error());
    co_return;
  }
  if (callback) callback(request->text());
}

// Loader's fields come first, then these; DataLoader calls this method before adding its own.
void DataLoaderBase::Fields(engine::FieldVisitor& v) {
  Loader::Fields(v);
  v.Annotate(HeaderAttribute("General"));
  v.Field("source", source_);
  v.Field("fileFormat", fileFormat_);
  v.Annotate(HeaderAttribute("Relative Paths"));
  v.Annotate(RenameAttribute("Data"));
  v.Field("relativeDataPath", relativeDataPath);
  v.Annotate(RenameAttribute("Resources"));
  v.Field("relativeResourcesPath", relativeResourcesPath);
  v.Annotate(RenameAttribute("StreamingAssets"));
  v.Field("relativeStreamingAssetsPath", relativeStreamingAssetsPath);
  v.Annotate(RenameAttribute("PersistentData"));
  v.Field("relativePersistentDataPath", relativePersistentDataPath);
}

}  // namespace game
