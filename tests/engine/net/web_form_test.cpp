/*
 * Posts forms to the local server, which parses the fields and lists them back, so body and
 * Content-Type have to agree for the text to match. Escaping is checked alone, without an engine.
 */
#include "engine/net/web_form.h"

#include <gtest/gtest.h>

#include "tests/engine/net/web_request_fixture.h"

namespace {

using engine::WebForm;
using engine::WebRequest;
using engine::WebRequestResult;
using net_test::WebRequestTest;

TEST_F(WebRequestTest, TextFieldsArriveUrlEncoded) {
  WebForm form;
  form.AddField("name", "a b&c=d+e");
  form.AddField("level", 12);
  form.AddField("city", "M\xC3\xA1laga");
  EXPECT_EQ(form.headers().at("Content-Type"), "application/x-www-form-urlencoded");
  auto request = WebRequest::Post(server_.Url("/form"), form);
  ASSERT_TRUE(Run(*request));
  ASSERT_EQ(request->result(), WebRequestResult::Success);
  // The server parses the fields back (listed by name).
  EXPECT_EQ(request->text(), "city=M\xC3\xA1laga;level=12;name=a b&c=d+e;");
}

TEST_F(WebRequestTest, BinaryDataMakesAMultipartBodyThatNamesCannotBreak) {
  WebForm form;
  form.AddField("player", "p1");
  // The content holds a line break followed by two dashes, the shape of a multipart delimiter, so
  // it arrives whole only if the body is split at the form's own boundary.
  std::string content = "\x89PNG\r\n--not-a-boundary\r\n";
  // A raw quote or line break in the file name would end the quoted value and start a header line;
  // they travel as %22 and %0D%0A instead.
  form.AddBinaryData("shot", {content.begin(), content.end()}, "a\"\r\nX-Evil: 1.png", "image/png");
  const std::string type = form.headers().at("Content-Type");
  ASSERT_TRUE(type.starts_with("multipart/form-data; boundary=")) << type;
  EXPECT_EQ(form.data(), form.data());  // one boundary per form

  auto request = WebRequest::Post(server_.Url("/form"), form);
  ASSERT_TRUE(Run(*request));
  ASSERT_EQ(request->result(), WebRequestResult::Success);
  EXPECT_EQ(request->text(),
            "player=:text/plain; charset=\"utf-8\":p1;"
            "shot=a%22%0D%0AX-Evil: 1.png:image/png:" +
                content + ";");
}

TEST(WebFormEscape, KeepsOnlyUnreservedCharacters) {
  EXPECT_EQ(WebForm::Escape("AZaz09-_.~"), "AZaz09-_.~");
  // Escaping works on bytes: the two-byte character C3 A9 becomes %C3%A9, and a space becomes %20,
  // not a plus.
  EXPECT_EQ(WebForm::Escape(" &=+/?%\xC3\xA9"), "%20%26%3D%2B%2F%3F%25%C3%A9");
}

}  // namespace
