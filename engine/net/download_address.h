#pragma once
// Download addresses as the content and localisation downloads fetch them: an address is read
// with libcurl's URL parser and written again as scheme://host[:port]path[?query]. User
// information and fragment are dropped; dot segments of the path are resolved and escapes of
// unreserved characters decoded ("%2E" is "."), other escapes kept; an empty path is "/"; every
// "/" of the query is written "%2F", so that a signed query survives servers that split on
// slashes. A text that is no absolute address comes back unchanged.
#include <string>
#include <string_view>

namespace engine {

std::string RebuildDownloadAddress(std::string_view url);

}  // namespace engine
