/*
 * Pins the Base64 and SHA-256 helpers to exact results. Base64 is tested from both sides: the
 * encoder must give one fixed text per alphabet, and the decoder must take that text back and
 * refuse a list of near misses. SHA-256 is compared with fixed digests, then the incremental
 * object with the one-call function.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/codec/base64.h"
#include "engine/codec/sha256.h"

namespace {

using engine::Base64Alphabet;

TEST(Base64, BothAlphabetsRoundTripAndRefuseEveryOtherForm) {
  // The length 10 keeps the zero byte, at which a string built from the literal alone would end.
  // The bytes fb ff 00 split into the six-bit groups 62, 63, 60 and 0, so the text starts with the
  // two characters on which the alphabets differ.
  const std::string bytes("\xfb\xff\x00\x01 hello", 10);
  struct Case {
    Base64Alphabet alphabet;
    std::string text;
  };
  const Case encoded[] = {{Base64Alphabet::Standard, "+/8AASBoZWxsbw=="},
                          {Base64Alphabet::Url, "-_8AASBoZWxsbw"}};
  for (const auto& [alphabet, text] : encoded) {
    EXPECT_EQ(engine::Base64Encode(bytes, alphabet), text);
    EXPECT_EQ(engine::Base64Decode(text, alphabet), bytes);
  }
  EXPECT_EQ(engine::Base64Encode(""), "");
  EXPECT_EQ(engine::Base64Decode(""), "");
  // One byte fills 8 of the 12 bits in two characters. R is 17, or 010001, so QR has a set bit
  // among the four spare ones, where QQ has none. A lone Q carries six bits, too few for a byte.
  const Case refused[] = {
      {Base64Alphabet::Standard, "-_8AASBoZWxsbw=="},  // the other alphabet
      {Base64Alphabet::Standard, "+/8AASBoZWxsbw"},    // padding missing
      {Base64Alphabet::Standard,
       "QQ=="
       "QQ=="},                             // padding inside
      {Base64Alphabet::Standard, "QR=="},   // stray low bits
      {Base64Alphabet::Standard, " QQ=="},  // blanks
      {Base64Alphabet::Url, "+/8AASBoZWxsbw"},
      {Base64Alphabet::Url, "-_8AASBoZWxsbw=="},
      {Base64Alphabet::Url, "QR"},
      {Base64Alphabet::Url, "Q"},
      {Base64Alphabet::Url, "Zg*a"},
  };
  for (const auto& [alphabet, text] : refused)
    EXPECT_FALSE(engine::Base64Decode(text, alphabet)) << text;
}

TEST(Base64, EveryLengthRoundTrips) {
  // Lengths 0 to 4 cover each remainder modulo 3, so the standard text ends in no, two or one
  // padding character.
  for (const std::string& bytes :
       std::vector<std::string>{"", "f", "fo", "foo", "foob", std::string("\xff\xfe\x00", 3)}) {
    const std::string url = engine::Base64Encode(bytes, Base64Alphabet::Url);
    EXPECT_EQ(url.find_first_of("+/="), std::string::npos);
    EXPECT_EQ(engine::Base64Decode(url, Base64Alphabet::Url), bytes);
    EXPECT_EQ(engine::Base64Decode(engine::Base64Encode(bytes)), bytes);
  }
}

TEST(Sha256, HexOfKnownDigestsInOneCallOrInPieces) {
  EXPECT_EQ(engine::Sha256Hex(std::string_view("")),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(engine::Sha256Hex(std::string_view("abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  engine::Sha256 pieces;
  pieces.Update("a");
  pieces.Update("bc");
  EXPECT_EQ(pieces.FinishHex(), engine::Sha256Hex(std::string_view("abc")));
}

}  // namespace
