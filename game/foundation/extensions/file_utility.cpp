/*
 * Looks up media types by extension, copies and empties folder trees, rebuilds file paths and
 * extracts query parameters from an address. The tree operations gather the entries to work on
 * before they copy or delete files, and they collect failures in a result instead of throwing for
 * a path that fails. The copy passes every entry's relative place through the same containment
 * check that outside callers can use. The path helpers work on the text of the path alone, without
 * touching the disk.
 */
#include "game/foundation/extensions/file_utility.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cassert>
#include <regex>
#include <stdexcept>
#include <system_error>

namespace game {
namespace fs = std::filesystem;

namespace {

// Formats a failure as "<path>: <reason>", the form FileOperationResult promises.
std::string Describe(const fs::path& path, const std::error_code& ec) {
  return path.string() + ": " + ec.message();
}

}  // namespace

// [SECTION] FileUtility

const std::unordered_map<std::string, std::string>& FileUtility::MIMETypesDictionary() {
  // Built once, on the first call, and then shared by reference; initialisation of a local static
  // is thread-safe. Keys must be lower case and without a dot, because GetMIMEType lowers the
  // extension before it searches.
  static const std::unordered_map<std::string, std::string> types = [] {
    static constexpr std::pair<const char*, const char*> kRows[] = {
        {"ai", "application/postscript"},
        {"aif", "audio/x-aiff"},
        {"aifc", "audio/x-aiff"},
        {"aiff", "audio/x-aiff"},
        {"asc", "text/plain"},
        {"atom", "application/atom+xml"},
        {"au", "audio/basic"},
        {"avi", "video/x-msvideo"},
        {"bcpio", "application/x-bcpio"},
        {"bin", "application/octet-stream"},
        {"bmp", "image/bmp"},
        {"cdf", "application/x-netcdf"},
        {"cgm", "image/cgm"},
        {"class", "application/octet-stream"},
        {"cpio", "application/x-cpio"},
        {"cpt", "application/mac-compactpro"},
        {"csh", "application/x-csh"},
        {"css", "text/css"},
        {"dcr", "application/x-director"},
        {"dif", "video/x-dv"},
        {"dir", "application/x-director"},
        {"djv", "image/vnd.djvu"},
        {"djvu", "image/vnd.djvu"},
        {"dll", "application/octet-stream"},
        {"dmg", "application/octet-stream"},
        {"dms", "application/octet-stream"},
        {"doc", "application/msword"},
        {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"dotx", "application/vnd.openxmlformats-officedocument.wordprocessingml.template"},
        {"docm", "application/vnd.ms-word.document.macroEnabled.12"},
        {"dotm", "application/vnd.ms-word.template.macroEnabled.12"},
        {"dtd", "application/xml-dtd"},
        {"dv", "video/x-dv"},
        {"dvi", "application/x-dvi"},
        {"dxr", "application/x-director"},
        {"eps", "application/postscript"},
        {"etx", "text/x-setext"},
        {"exe", "application/octet-stream"},
        {"ez", "application/andrew-inset"},
        {"gif", "image/gif"},
        {"gram", "application/srgs"},
        {"grxml", "application/srgs+xml"},
        {"gtar", "application/x-gtar"},
        {"hdf", "application/x-hdf"},
        {"hqx", "application/mac-binhex40"},
        {"htm", "text/html"},
        {"html", "text/html"},
        {"ice", "x-conference/x-cooltalk"},
        {"ico", "image/x-icon"},
        {"ics", "text/calendar"},
        {"ief", "image/ief"},
        {"ifb", "text/calendar"},
        {"iges", "model/iges"},
        {"igs", "model/iges"},
        {"jnlp", "application/x-java-jnlp-file"},
        {"jp2", "image/jp2"},
        {"jpe", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"jpg", "image/jpeg"},
        {"js", "application/x-javascript"},
        {"kar", "audio/midi"},
        {"latex", "application/x-latex"},
        {"lha", "application/octet-stream"},
        {"lzh", "application/octet-stream"},
        {"m3u", "audio/x-mpegurl"},
        {"m4a", "audio/mp4a-latm"},
        {"m4b", "audio/mp4a-latm"},
        {"m4p", "audio/mp4a-latm"},
        {"m4u", "video/vnd.mpegurl"},
        {"m4v", "video/x-m4v"},
        {"mac", "image/x-macpaint"},
        {"man", "application/x-troff-man"},
        {"mathml", "application/mathml+xml"},
        {"me", "application/x-troff-me"},
        {"mesh", "model/mesh"},
        {"mid", "audio/midi"},
        {"midi", "audio/midi"},
        {"mif", "application/vnd.mif"},
        {"mov", "video/quicktime"},
        {"movie", "video/x-sgi-movie"},
        {"mp2", "audio/mpeg"},
        {"mp3", "audio/mpeg"},
        {"mp4", "video/mp4"},
        {"mpe", "video/mpeg"},
        {"mpeg", "video/mpeg"},
        {"mpg", "video/mpeg"},
        {"mpga", "audio/mpeg"},
        {"ms", "application/x-troff-ms"},
        {"msh", "model/mesh"},
        {"mxu", "video/vnd.mpegurl"},
        {"nc", "application/x-netcdf"},
        {"oda", "application/oda"},
        {"ogg", "application/ogg"},
        {"pbm", "image/x-portable-bitmap"},
        {"pct", "image/pict"},
        {"pdb", "chemical/x-pdb"},
        {"pdf", "application/pdf"},
        {"pgm", "image/x-portable-graymap"},
        {"pgn", "application/x-chess-pgn"},
        {"pic", "image/pict"},
        {"pict", "image/pict"},
        {"png", "image/png"},
        {"pnm", "image/x-portable-anymap"},
        {"pnt", "image/x-macpaint"},
        {"pntg", "image/x-macpaint"},
        {"ppm", "image/x-portable-pixmap"},
        {"ppt", "application/vnd.ms-powerpoint"},
        {"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
        {"potx", "application/vnd.openxmlformats-officedocument.presentationml.template"},
        {"ppsx", "application/vnd.openxmlformats-officedocument.presentationml.slideshow"},
        {"ppam", "application/vnd.ms-powerpoint.addin.macroEnabled.12"},
        {"pptm", "application/vnd.ms-powerpoint.presentation.macroEnabled.12"},
        {"potm", "application/vnd.ms-powerpoint.template.macroEnabled.12"},
        {"ppsm", "application/vnd.ms-powerpoint.slideshow.macroEnabled.12"},
        {"ps", "application/postscript"},
        {"qt", "video/quicktime"},
        {"qti", "image/x-quicktime"},
        {"qtif", "image/x-quicktime"},
        {"ra", "audio/x-pn-realaudio"},
        {"ram", "audio/x-pn-realaudio"},
        {"ras", "image/x-cmu-raster"},
        {"rdf", "application/rdf+xml"},
        {"rgb", "image/x-rgb"},
        {"rm", "application/vnd.rn-realmedia"},
        {"roff", "application/x-troff"},
        {"rtf", "text/rtf"},
        {"rtx", "text/richtext"},
        {"sgm", "text/sgml"},
        {"sgml", "text/sgml"},
        {"sh", "application/x-sh"},
        {"shar", "application/x-shar"},
        {"silo", "model/mesh"},
        {"sit", "application/x-stuffit"},
        {"skd", "application/x-koan"},
        {"skm", "application/x-koan"},
        {"skp", "application/x-koan"},
        {"skt", "application/x-koan"},
        {"smi", "application/smil"},
        {"smil", "application/smil"},
        {"snd", "audio/basic"},
        {"so", "application/octet-stream"},
        {"spl", "application/x-futuresplash"},
        {"src", "application/x-wais-source"},
        {"sv4cpio", "application/x-sv4cpio"},
        {"sv4crc", "application/x-sv4crc"},
        {"svg", "image/svg+xml"},
        {"swf", "application/x-shockwave-flash"},
        {"t", "application/x-troff"},
        {"tar", "application/x-tar"},
        {"tcl", "application/x-tcl"},
        {"tex", "application/x-tex"},
        {"texi", "application/x-texinfo"},
        {"texinfo", "application/x-texinfo"},
        {"tif", "image/tiff"},
        {"tiff", "image/tiff"},
        {"tr", "application/x-troff"},
        {"tsv", "text/tab-separated-values"},
        {"txt", "text/plain"},
        {"ustar", "application/x-ustar"},
        {"vcd", "application/x-cdlink"},
        {"vrml", "model/vrml"},
        {"vxml", "application/voicexml+xml"},
        {"wav", "audio/x-wav"},
        {"wbmp", "image/vnd.wap.wbmp"},
        {"wbmxl", "application/vnd.wap.wbxml"},
        {"wml", "text/vnd.wap.wml"},
        {"wmlc", "application/vnd.wap.wmlc"},
        {"wmls", "text/vnd.wap.wmlscript"},
        {"wmlsc", "application/vnd.wap.wmlscriptc"},
        {"wrl", "model/vrml"},
        {"xbm", "image/x-xbitmap"},
        {"xht", "application/xhtml+xml"},
        {"xhtml", "application/xhtml+xml"},
        {"xls", "application/vnd.ms-excel"},
        {"xml", "application/xml"},
        {"xpm", "image/x-xpixmap"},
        {"xsl", "application/xml"},
        {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {"xltx", "application/vnd.openxmlformats-officedocument.spreadsheetml.template"},
        {"xlsm", "application/vnd.ms-excel.sheet.macroEnabled.12"},
        {"xltm", "application/vnd.ms-excel.template.macroEnabled.12"},
        {"xlam", "application/vnd.ms-excel.addin.macroEnabled.12"},
        {"xlsb", "application/vnd.ms-excel.sheet.binary.macroEnabled.12"},
        {"xslt", "application/xslt+xml"},
        {"xul", "application/vnd.mozilla.xul+xml"},
        {"xwd", "image/x-xwindowdump"},
        {"xyz", "chemical/x-xyz"},
        {"zip", "application/zip"},
    };
    std::unordered_map<std::string, std::string> map;
    for (const auto& [key, type] : kRows) {
      // The emplace stands outside the assert so that the map is still filled when NDEBUG removes
      // the assert, which is also when the variable goes unused. A repeated key would keep its
      // first row.
      [[maybe_unused]] const bool unique = map.emplace(key, type).second;
      assert(unique && "media type keys are unique");
    }
    return map;
  }();
  return types;
}

std::string FileUtility::GetMIMEType(std::string_view filePath) {
  // Cuts off the folders first, so that a dot in a folder name is not taken for an extension:
  // "a.b/c" has none. Both kinds of slash count on every platform.
  const auto lastSeparator = filePath.find_last_of("/\\");
  const std::string_view name =
      lastSeparator == std::string_view::npos ? filePath : filePath.substr(lastSeparator + 1);
  const auto dot = name.rfind('.');
  // A name without a dot or with nothing after its last dot has no extension to look up. A leading
  // dot does count, so ".png" gives "image/png".
  if (dot == std::string_view::npos || dot + 1 == name.size()) return "unknown/unknown";
  std::string extension;
  // Lowering in the root locale keeps the result independent of the user's language; under Turkish
  // rules the "I" of "GIF" would become a dotless i and miss the table.
  icu::UnicodeString::fromUTF8(
      icu::StringPiece(name.data() + dot + 1, static_cast<int32_t>(name.size() - dot - 1)))
      .toLower(icu::Locale::getRoot())
      .toUTF8String(extension);
  const auto& types = MIMETypesDictionary();
  const auto found = types.find(extension);
  return found == types.end() ? "unknown/unknown" : found->second;
}

std::optional<fs::path> FileUtility::ResolveInside(const fs::path& folder,
                                                   const fs::path& relative) {
  // Must come before the join: appending an absolute path with "/" replaces the folder instead of
  // extending it.
  if (relative.has_root_path()) return std::nullopt;
  // Normalising folds inner ".." steps, so whatever still climbs out is left at the front.
  // "a/../b" becomes "b" and passes; "a/../../b" becomes "../b" and is refused below.
  const fs::path normal = relative.lexically_normal();
  // A path that cancels itself out, such as "a/..", normalises to "." and means the folder itself.
  if (normal.empty() || normal == ".") return folder;
  if (*normal.begin() == "..") return std::nullopt;
  return folder / normal;
}

// [SECTION] DirectoryInfoExtensions

FileOperationResult DirectoryInfoExtensions::Copy(const fs::path& directory,
                                                  const fs::path& destinationPath) {
  FileOperationResult result;
  std::error_code ec;
  // A source that is missing or is not a folder ends the copy before the destination is created.
  if (!fs::is_directory(directory, ec)) {
    result.failures.push_back(directory.string() + ": not a folder");
    return result;
  }
  fs::create_directories(destinationPath, ec);
  if (ec) {
    result.failures.push_back(Describe(destinationPath, ec));
    return result;
  }
  // Places are taken relative to the source, so an entry is only ever written below the
  // destination, whatever the names in the tree.
  auto target = [&](const fs::path& entry) -> std::optional<fs::path> {
    // A refused entry is recorded here, so callers of the lambda need only skip it.
    auto place = FileUtility::ResolveInside(destinationPath, entry.lexically_relative(directory));
    if (!place) result.failures.push_back(entry.string() + ": outside the source folder");
    return place;
  };
  // Files and links wait in this list until the walk has created the folders, so their parent
  // folders are there when they are copied.
  std::vector<fs::directory_entry> files;
  fs::recursive_directory_iterator it(directory, fs::directory_options::none, ec), end;
  if (ec) {
    result.failures.push_back(Describe(directory, ec));
    return result;
  }
  for (; it != end; it.increment(ec)) {
    if (ec) {
      result.failures.push_back(Describe(it->path(), ec));
      break;
    }
    const fs::directory_entry& entry = *it;
    // is_directory looks through a link, so the symlink test is needed as well. Without it a link
    // to a folder would be recreated as a real, empty folder; this way it joins the files and is
    // copied as a link.
    if (entry.is_directory(ec) && !entry.is_symlink(ec)) {
      if (auto place = target(entry.path())) {
        // A folder that already exists is not an error here, so copying over an earlier copy
        // merges into it.
        fs::create_directories(*place, ec);
        if (ec) result.failures.push_back(Describe(*place, ec));
      }
    } else {
      files.push_back(entry);
    }
  }
  for (const auto& entry : files) {
    const auto place = target(entry.path());
    if (!place) continue;
    if (entry.is_symlink(ec)) {
      // copy_symlink fails when something already stands at the target, so that is removed first.
      // The result of the removal is not checked on its own: if it fails, the copy fails too and
      // its error is the one recorded.
      fs::remove(*place, ec);
      fs::copy_symlink(entry.path(), *place, ec);
    } else {
      fs::copy_file(entry.path(), *place, fs::copy_options::overwrite_existing, ec);
    }
    // One failed entry is noted and the loop goes on with the next; a successful copy has cleared
    // ec.
    if (ec) result.failures.push_back(Describe(entry.path(), ec));
  }
  return result;
}

FileOperationResult DirectoryInfoExtensions::Empty(const fs::path& directory) {
  FileOperationResult result;
  std::error_code ec;
  // The folder is listed in full before anything is deleted, because it is unspecified whether an
  // iterator notices entries removed during the walk.
  std::vector<fs::path> files, folders;
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    // A link to a folder counts as a file here, so the link itself is removed and what it points
    // to stays.
    const bool isFolder = it->is_directory(ec) && !it->is_symlink(ec);
    (isFolder ? folders : files).push_back(it->path());
  }
  // A folder that cannot be opened or listed to the end is reported with nothing deleted yet.
  if (ec) {
    result.failures.push_back(Describe(directory, ec));
    return result;
  }
  for (const auto& file : files) {
    // remove returns false without an error when the file is already gone, so both results are
    // tested and that case is listed as a failure too.
    if (!fs::remove(file, ec) || ec) result.failures.push_back(Describe(file, ec));
  }
  for (const auto& folder : folders) {
    // Deletes the subfolder with its contents and does not follow links inside it. On an error
    // part of the subfolder may already be gone.
    fs::remove_all(folder, ec);
    if (ec) result.failures.push_back(Describe(folder, ec));
  }
  return result;
}

// [SECTION] FileInfoExtensions

fs::path FileInfoExtensions::SetExtension(const fs::path& fileInfo,
                                          std::optional<std::string_view> extension) {
  fs::path out = fileInfo;
  // An absent or empty extension removes the present one. Only the last extension is replaced:
  // "a.tar.gz" with "zip" gives "a.tar.zip". A name such as ".profile" has no extension by the
  // library's rules, so the new one is appended.
  out.replace_extension(extension ? fs::path(std::string(*extension)) : fs::path());
  return out;
}

std::optional<fs::path> FileInfoExtensions::SetDirectory(const fs::path& fileInfo,
                                                         const fs::path& directory) {
  // Keeps just the last component, so folders and ".." steps before it are dropped: "../x/a.txt"
  // contributes "a.txt". A path that ends in a slash has an empty file name and is refused below.
  const fs::path name = fileInfo.filename();
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  return directory / name;
}

// [SECTION] UriExtensions

UriExtensions::QueryParameters UriExtensions::ParseQueryString(std::string_view uri) {
  // The path and query of the address: after the scheme and authority, before any fragment.
  std::string_view pathAndQuery = uri;
  if (const auto scheme = uri.find("://"); scheme != std::string_view::npos) {
    const auto pathStart = uri.find_first_of("/?#", scheme + 3);
    pathAndQuery = pathStart == std::string_view::npos ? std::string_view() : uri.substr(pathStart);
  }
  // Without a '#' find returns npos, and substr then keeps the whole text.
  pathAndQuery = pathAndQuery.substr(0, pathAndQuery.find('#'));

  // Compiled once, as building a regex is costly. Inside the brackets '|' and the second '^' are
  // plain characters, so a value ends at '?', '|', '^' or '&' but may contain '='. In
  // "/p?a=1&b=&c=x=y" the empty b does not match, which leaves a as "1" and c as "x=y".
  static const std::regex query(R"([?|&]([\w.]+)=([^?|^&]+))");
  QueryParameters parameters;
  // The iterator and its matches point into this copy, so it has to outlive the loop.
  const std::string text(pathAndQuery);
  for (std::sregex_iterator it(text.begin(), text.end(), query), end; it != end; ++it) {
    std::string name = (*it)[1].str();
    // A linear search suffices for the vector, which keeps the pairs in address order. Names are
    // compared exactly, so "a" and "A" are different parameters. GetParameter catches the
    // exception and returns empty, even when the name it was asked for is not the repeated one.
    for (const auto& [known, value] : parameters) {
      if (known == name) {
        throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                    name);
      }
    }
    parameters.emplace_back(std::move(name), (*it)[2].str());
  }
  return parameters;
}

}  // namespace game
