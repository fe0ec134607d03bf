#pragma once
// The one way documents become XML and back, so every XML file the game writes has the same
// form: a declaration naming UTF-8, two-blank indentation, CR LF line ends (also inside text
// values) and no namespace declarations. Reading skips comments and processing instructions.
//
// A document class declares its own mapping: a root name and two members,
//   static constexpr std::string_view kXmlRoot = "config";
//   void ReadXml(const pugi::xml_node& root);    // the root element; unknown children skipped
//   void WriteXml(pugi::xml_node& root) const;   // fills the (empty) root element
// Failures (a file that cannot be opened, malformed markup, a root of another name, a value
// that does not fit) throw XmlError naming the source and what is wrong; nothing is half-read.
#include <functional>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace game {

class XmlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The writer's settings, made fresh for every write; a caller's callback may change them.
struct XmlWriterSettings {
  std::string indentChars = "  ";
  std::string newLineChars = "\r\n";
  bool indent = true;
  bool omitXmlDeclaration = false;
};
XmlWriterSettings CreateDefaultXmlWriterSettings();
using XmlSettingsCallback = std::function<void(XmlWriterSettings&)>;

// What a read keeps of the markup besides the elements (by default neither comments nor
// processing instructions). The document classes read elements, attributes and text only.
struct XmlReaderSettings {
  bool ignoreComments = true;
  bool ignoreProcessingInstructions = true;
};

// A writer into a text that names the serialiser's encoding, so that text output declares
// UTF-8 like the files do.
class CustomStringWriter : public pugi::xml_writer {
 public:
  static constexpr std::string_view Encoding = "utf-8";
  void write(const void* data, size_t size) override {
    text_.append(static_cast<const char*>(data), size);
  }
  void Write(std::string_view text) { text_.append(text); }
  const std::string& ToString() const { return text_; }
  std::string& text() { return text_; }

 private:
  std::string text_;
};

template <class T>
concept XmlDocument = requires(T t, const T ct, const pugi::xml_node& in, pugi::xml_node& out) {
  { T::kXmlRoot } -> std::convertible_to<std::string_view>;
  t.ReadXml(in);
  ct.WriteXml(out);
};

namespace xml_detail {
// Parses `text` (named `source` in errors) into `doc`; throws XmlError.
void Parse(pugi::xml_document& doc, std::string_view text, const std::string& source,
           const XmlReaderSettings& settings = {});
std::string ReadStream(std::istream& in, const std::string& source);
// The root element, checked against `rootName`; throws XmlError.
pugi::xml_node Root(const pugi::xml_document& doc, std::string_view rootName,
                    const std::string& source);
// A new document with the declaration and an empty root element of that name.
pugi::xml_node NewDocument(pugi::xml_document& doc, std::string_view rootName);
std::string Write(const pugi::xml_document& doc, const XmlSettingsCallback& callback);
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& text);
}  // namespace xml_detail

template <XmlDocument T>
class ObjectXMLSerializer {
 public:
  static constexpr std::string_view Encoding = "utf-8";

  using CustomStringWriter = game::CustomStringWriter;

  static T LoadString(std::string_view xml, const std::string& source = "<text>") {
    return LoadString(xml, XmlReaderSettings{}, source);
  }
  static T LoadString(std::string_view xml, const XmlReaderSettings& settings,
                      const std::string& source = "<text>") {
    pugi::xml_document doc;
    xml_detail::Parse(doc, xml, source, settings);
    T result{};
    try {
      result.ReadXml(xml_detail::Root(doc, T::kXmlRoot, source));
    } catch (const XmlError&) {
      throw;
    } catch (const std::exception& e) {
      throw XmlError(source + ": " + e.what());
    }
    return result;
  }
  static T Load(const std::string& path) {
    return LoadString(xml_detail::ReadWholeFile(path), path);
  }
  static T Load(const std::string& path, const XmlReaderSettings& settings) {
    return LoadString(xml_detail::ReadWholeFile(path), settings, path);
  }
  // The stream is read to its end and left open.
  static T Load(std::istream& stream, const XmlReaderSettings& settings = {}) {
    return LoadString(xml_detail::ReadStream(stream, "<stream>"), settings, "<stream>");
  }

  static std::string SaveString(const T& object, const XmlSettingsCallback& callback = {}) {
    pugi::xml_document doc;
    pugi::xml_node root = xml_detail::NewDocument(doc, T::kXmlRoot);
    object.WriteXml(root);
    return xml_detail::Write(doc, callback);
  }
  // Written to a temporary file renamed over `path`: a failed write leaves the old file whole.
  static void Save(const T& object, const std::string& path,
                   const XmlSettingsCallback& callback = {}) {
    xml_detail::WriteWholeFile(path, SaveString(object, callback));
  }
  // Written to the stream, which stays open; XmlError when the stream fails.
  static void Save(const T& object, std::ostream& stream,
                   const XmlSettingsCallback& callback = {}) {
    const std::string text = SaveString(object, callback);
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
    stream.flush();
    if (!stream) throw XmlError("<stream>: the document could not be written");
  }
};

// A text written as one character-data section, so markup characters need no escaping.
class CDataString {
 public:
  CDataString() = default;
  CDataString(std::string value) : value(std::move(value)) {}  // NOLINT: implicit by design
  operator const std::string&() const { return value; }        // NOLINT
  const std::string& ToString() const { return value; }

  // A type that writes itself has no schema of its own.
  static const void* GetSchema() { return nullptr; }
  // The element's whole text content (character data included).
  void ReadXml(const pugi::xml_node& element);
  // The value as one CDATA section inside `element`.
  void WriteXml(pugi::xml_node& element) const;

  std::string value;
};

// Small helpers for the document classes' mappings.
namespace xml {
// The text content of an element: its text and CDATA children joined, nested elements' text
// in order (whitespace-only runs between elements skipped).
std::string InnerText(const pugi::xml_node& element);
void SetCData(pugi::xml_node& element, std::string_view text);
// A whole number or a culture-independent float; XmlError naming the element when it is not.
int ToInt(const pugi::xml_node& element, std::string_view what);
float ToFloat(const pugi::xml_node& element, std::string_view what);
std::string FormatFloat(float value);
}  // namespace xml

}  // namespace game
