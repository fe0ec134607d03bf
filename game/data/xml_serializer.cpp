/*
 * Turns XML text into pugixml trees and trees back into text, and offers the small value
 * conversions that document mappings call. On the way in, a file or stream is read whole into a
 * string, Parse builds the tree and Root hands over the checked top element. On the way out,
 * NewDocument prepares the tree, the mapping fills it and Write renders it in memory. Bad input
 * and failed file access leave as XmlError, and no state is kept between calls.
 */
#include "game/data/xml_serializer.h"

#include <fmt/format.h>
#include <charconv>
#include <cmath>

#include "engine/core/file_io.h"

namespace game {

XmlWriterSettings CreateDefaultXmlWriterSettings() {
  return XmlWriterSettings{};
}

namespace xml_detail {

namespace {
// Every line break (CR LF, CR or LF) becomes `newLine`, as a replacing writer does; readers
// fold them back into LF, so documents round-trip.
std::string ReplaceLineEnds(const std::string& text, const std::string& newLine) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  // CR LF is consumed as a pair so that it yields one break, not two: with CR LF as `newLine`,
  // "a\r\nb\rc" becomes "a\r\nb\r\nc".
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += newLine;
    } else if (c == '\n') {
      out += newLine;
    } else {
      out += c;
    }
  }
  return out;
}
}  // namespace

// load_buffer parses a copy of its own, so `text` may go away once this returns. The offset in the
// error counts bytes from the start of `text`.
void Parse(pugi::xml_document& doc, std::string_view text, const std::string& source,
           const XmlReaderSettings& settings) {
  // The declaration is left out of the tree; comments and processing instructions only when
  // the settings keep them (no document reads them either way).
  unsigned options = pugi::parse_default;
  if (!settings.ignoreComments) options |= pugi::parse_comments;
  if (!settings.ignoreProcessingInstructions) options |= pugi::parse_pi;
  pugi::xml_parse_result r =
      doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
  if (!r)
    throw XmlError(
        fmt::format("{}: malformed XML at offset {}: {}", source, r.offset, r.description()));
}

// The name must match exactly, case and any prefix included. The node returned is a handle into
// `doc` and is valid only while `doc` lives.
pugi::xml_node Root(const pugi::xml_document& doc, std::string_view rootName,
                    const std::string& source) {
  pugi::xml_node root = doc.document_element();
  if (!root) throw XmlError(source + ": no root element");
  if (rootName != root.name())
    throw XmlError(
        fmt::format("{}: root element is <{}>, expected <{}>", source, root.name(), rootName));
  return root;
}

// The declaration goes in first because Write prints children in tree order. The root name is
// copied to a string since a string_view need not end in a null character, which pugixml expects.
pugi::xml_node NewDocument(pugi::xml_document& doc, std::string_view rootName) {
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "utf-8";
  return doc.append_child(std::string(rootName).c_str());
}

std::string Write(const pugi::xml_document& doc, const XmlSettingsCallback& callback) {
  XmlWriterSettings settings = CreateDefaultXmlWriterSettings();
  if (callback) callback(settings);
  unsigned flags = pugi::format_no_declaration;
  if (settings.indent)
    flags |= pugi::format_indent;
  else
    flags |= pugi::format_raw;
  CustomStringWriter writer;
  for (pugi::xml_node child : doc.children()) {
    // The declaration is printed apart from the root so that omitXmlDeclaration can drop it. Raw
    // format adds no line end, hence the explicit one, which the final replacement also converts.
    if (child.type() == pugi::node_declaration) {
      if (!settings.omitXmlDeclaration) {
        child.print(writer, "", pugi::format_raw);
        writer.Write("\n");
      }
      continue;
    }
    child.print(writer, settings.indentChars.c_str(), flags, pugi::encoding_utf8);
  }
  // pugixml ends the last line with LF; the element content keeps its own line breaks.
  return ReplaceLineEnds(writer.ToString(), settings.newLineChars);
}

std::string ReadStream(std::istream& in, const std::string& source) {
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw XmlError(source + ": read error");
  return text;
}

std::string ReadWholeFile(const std::string& path) {
  std::string error;
  auto bytes = engine::ReadFile(path, &error);
  if (!bytes) throw XmlError(path + ": cannot be read: " + error);
  return std::move(*bytes);
}

void WriteWholeFile(const std::string& path, const std::string& text) {
  std::string error;
  if (!engine::WriteFileAtomic(path, text, &error))
    throw XmlError(path + ": cannot be written: " + error);
}

}  // namespace xml_detail

void CDataString::ReadXml(const pugi::xml_node& element) {
  value = xml::InnerText(element);
}

void CDataString::WriteXml(pugi::xml_node& element) const {
  xml::SetCData(element, value);
}

namespace xml {

namespace {
// The parser drops whitespace-only runs between elements, so every text node left is content.
void Collect(const pugi::xml_node& node, std::string& out) {
  // Depth first in document order, so <a>x<b>y</b>z</a> gives "xyz". Comments and processing
  // instructions that the settings kept add nothing.
  for (pugi::xml_node child : node.children()) {
    switch (child.type()) {
      case pugi::node_cdata:
      case pugi::node_pcdata:
        out += child.value();
        break;
      case pugi::node_element:
        Collect(child, out);
        break;
      default:
        break;
    }
  }
}
// The result is a view into the same characters, so the string behind `s` must outlive it.
std::string_view Trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}
}  // namespace

std::string InnerText(const pugi::xml_node& element) {
  std::string out;
  Collect(element, out);
  return out;
}

// Appends rather than replaces: after a second call the element holds both texts, and InnerText
// joins them.
void SetCData(pugi::xml_node& element, std::string_view text) {
  element.append_child(pugi::node_cdata).set_value(std::string(text).c_str());
}

int ToInt(const pugi::xml_node& element, std::string_view what) {
  std::string text = InnerText(element);
  std::string_view s = Trim(text);
  int value = 0;
  // from_chars takes neither leading blanks nor a plus sign, so both are removed first: " +12 " is
  // read as 12.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  // Parsing stops at the first character that does not fit, so the end pointer is compared too:
  // "12.5" stops at the point and is refused. A number too large for int is reported through `ec`.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || ec != std::errc() || p != s.data() + s.size())
    throw XmlError(fmt::format("<{}> {}: '{}' is not a whole number", element.name(), what, text));
  return value;
}

float ToFloat(const pugi::xml_node& element, std::string_view what) {
  std::string text = InnerText(element);
  std::string_view s = Trim(text);
  float value = 0;
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars also accepts "inf" and "nan", which isfinite turns away; "1e3" passes as 1000.
  if (s.empty() || ec != std::errc() || p != s.data() + s.size() || !std::isfinite(value))
    throw XmlError(fmt::format("<{}> {}: '{}' is not a number", element.name(), what, text));
  return value;
}

std::string FormatFloat(float value) {
  // Without a precision fmt writes the shortest digits that read back as the same float, whatever
  // the locale: 0.1f becomes "0.1".
  return fmt::format("{}", value);
}

}  // namespace xml

}  // namespace game
