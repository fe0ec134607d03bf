// Generates the game's built-in art: sprite atlases as PNG pictures with their JSON documents
// (the engine's atlas format), drawn from simple shapes so that every picture is our own.
//
//   art_tool [--catalog FILE] [--out DIR]
//
// The catalogue (default content/backend/catalog.json) names the monsters and titans; their
// codes name the thumbnails ("Thumbnails" atlas) and skill icons ("skill <code>", "Skills"
// atlas). The rest: the menu's pictures ("Menu": shop packs, eggs, bar sections, the reveal's
// light), crests ("crest_<Kind>"), card frames and badges, currency, tutorial-hand and
// bar-button icons, panels and buttons (nine-sliced, with borders). The output is the same for
// the same catalogue, so the committed files only change when the art does.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <array>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "app/art_tool/painter.h"
#include "engine/core/file_io.h"
#include "engine/render/texture.h"

namespace {

using art::Picture;
using glm::vec2;
using glm::vec4;

// One atlas cell still to be painted. `draw` gets the cell's bottom-left corner and its side in
// pixels, and must keep its painting inside that square because neighbouring cells share the
// picture.
struct Entry {
  std::string name;
  std::function<void(Picture&, glm::ivec2 origin, int size)> draw;
  glm::vec4 border{0.0f};  // nine-slice border in pixels (left, bottom, right, top)
};

// What the pictures need from a catalogue item. The code names the sprite and, hashed, picks its
// variations; only the first feature sets the hue, and an empty list counts as human.
struct Monster {
  std::string code;
  std::vector<std::string> features;
};

// FNV-1a over the bytes, wrapping at 32 bits. Unlike std::hash it gives the same value with every
// standard library, which keeps the art reproducible; changing it would redraw all the monsters
// and skills. The unsigned char keeps bytes above 127 from being sign-extended.
std::uint32_t Hash(const std::string& s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

// Hues are fractions of a full turn, as art::Hsv takes them. The comparison is case-sensitive, and
// an unknown feature falls through to the human hue.
float FeatureHue(const std::string& f) {
  if (f == "forest") return 0.33f;
  if (f == "night") return 0.76f;
  if (f == "mechanical") return 0.56f;
  return 0.08f;  // human
}

// An approximate signed distance: zero exactly on the outline, but scaled by the smaller radius
// elsewhere. With radii (20, 10), a point 2 pixels beyond the long end gives (1.1 - 1) * 10 = 1,
// so the soft edge is wider there. Both radii must be above zero.
art::Sdf Ellipse(vec2 c, vec2 r) {
  return [=](vec2 p) {
    vec2 q = (p - c) / r;
    return (glm::length(q) - 1.0f) * std::min(r.x, r.y);
  };
}

// [SECTION] Pictures

void DrawThumbnail(Picture& pic, glm::ivec2 o, int s, const Monster& m) {
  // A single hash drives every variation below, shifted by a different amount for each, so a code
  // gets the same face on each run.
  std::uint32_t h = Hash(m.code);
  float hue = FeatureHue(m.features.empty() ? "human" : m.features[0]);
  vec2 c = vec2(o) + vec2(s * 0.5f);
  // Measures are written for a 128-pixel cell and scaled by u: 1 at 128 pixels, 0.5 at 64.
  float u = static_cast<float>(s) / 128.0f;
  glm::ivec2 mn = o, mx = o + glm::ivec2(s);
  // The backdrop goes first, since each later Fill paints over what is there. Its half-size of 60
  // leaves a 4-pixel margin in a 128-pixel cell.
  pic.Fill(art::Box(c, vec2(60 * u), 14 * u),
           art::Vertical(art::Hsv(hue, 0.55f, 0.35f), art::Hsv(hue, 0.35f, 0.85f), o.y, o.y + s),
           mn, mx);
  // Shifts the hue by one of seven steps from -0.09 to +0.09. A human hue of 0.08 can so become
  // -0.01, which Hsv wraps to 0.99.
  float bodyHue = hue + ((h >> 4) % 7) * 0.03f - 0.09f;
  vec4 body = art::Hsv(bodyHue, 0.65f, 0.9f);
  vec4 dark = art::Hsv(bodyHue, 0.7f, 0.45f);
  // Ears or horns, by variant.
  int variant = static_cast<int>(h % 4);
  // Half-sizes of the body: 36 to 45 wide and 34 to 45 high, before scaling.
  float bw = (36 + (h >> 8) % 10) * u, bh = (34 + (h >> 12) % 12) * u;
  // The body sits below the middle to leave room for the ears. The tallest reach 1.5 * 45 = 67.5
  // above its centre, so 59.5 above the cell's, within the half-cell of 64.
  vec2 bc = c + vec2(0, -8 * u);
  // Variant 0 has ears in the body's colour, 2 has pale horns of the same shape, 3 has thin dark
  // stalks, and 1 has a bare head.
  if (variant == 0 || variant == 2) {
    for (float side : {-1.0f, 1.0f})
      pic.Fill(art::Polygon({bc + vec2(side * bw * 0.35f, bh * 0.6f),
                             bc + vec2(side * bw * 0.9f, bh * 1.5f),
                             bc + vec2(side * bw * 0.75f, bh * 0.4f)}),
               variant == 0 ? body : vec4(0.95f, 0.92f, 0.8f, 1.0f), mn, mx);
  }
  // The stalks keep their 5-unit thickness whatever the body's size; only their ends follow bw and
  // bh.
  if (variant == 3) {
    for (float side : {-1.0f, 1.0f})
      pic.Fill(art::Segment(bc + vec2(side * bw * 0.3f, bh * 0.8f),
                            bc + vec2(side * bw * 0.55f, bh * 1.45f), 5 * u),
               dark, mn, mx);
  }
  // Painted after the ears and stalks so that it hides their roots.
  pic.Fill(Ellipse(bc, vec2(bw, bh)), art::Vertical(dark, body, bc.y - bh, bc.y + bh), mn, mx);
  // The belly's alpha of 0.6 lets the body's shading show through.
  pic.Fill(Ellipse(bc + vec2(0, -bh * 0.35f), vec2(bw * 0.6f, bh * 0.45f)),
           art::Hsv(bodyHue, 0.3f, 0.98f, 0.6f), mn, mx);
  // Eyes and mouth.
  float eye = (7 + (h >> 16) % 4) * u;
  for (float side : {-1.0f, 1.0f}) {
    vec2 e = bc + vec2(side * bw * 0.38f, bh * 0.25f);
    pic.Fill(art::Circle(e, eye), vec4(1.0f), mn, mx);
    // The pupils are moved outwards by `side` and slightly down, as y grows upwards.
    pic.Fill(art::Circle(e + vec2(side * 1.5f * u, -1.0f * u), eye * 0.5f),
             vec4(0.08f, 0.06f, 0.1f, 1.0f), mn, mx);
  }
  pic.Fill(
      art::Segment(bc + vec2(-bw * 0.25f, -bh * 0.25f), bc + vec2(bw * 0.25f, -bh * 0.25f), 3 * u),
      vec4(0.15f, 0.05f, 0.05f, 1.0f), mn, mx);
  pic.Fill(art::Ring(c, 0, 0), vec4(0.0f), mn, mx);
}

// Draws a round icon with one of four glyphs. The prefix in the hashed text gives a different hash
// from the thumbnail's, so the icon's choices do not follow the face's.
void DrawSkill(Picture& pic, glm::ivec2 o, int s, const Monster& m) {
  std::uint32_t h = Hash("skill " + m.code);
  // Adds 0 to 0.16 to the feature's hue, so that icons of one feature still differ.
  float hue = FeatureHue(m.features.empty() ? "human" : m.features[0]) + (h % 5) * 0.04f;
  vec2 c = vec2(o) + vec2(s * 0.5f);
  float r = s * 0.46f;
  glm::ivec2 mn = o, mx = o + glm::ivec2(s);
  pic.Fill(art::Circle(c, r),
           art::Vertical(art::Hsv(hue, 0.8f, 0.3f), art::Hsv(hue, 0.6f, 0.8f), o.y, o.y + s), mn,
           mx);
  // The rim is 3 pixels thick around radius r - 2, so it covers r - 3.5 to r - 0.5 and stays on
  // the disc.
  pic.Fill(art::Ring(c, r - 2, 3), vec4(1, 1, 1, 0.8f), mn, mx);
  // Half a turn away gives the opposite hue, kept pale by the low saturation. The sum may pass 1,
  // which Hsv wraps.
  vec4 glyph = art::Hsv(hue + 0.5f, 0.25f, 1.0f);
  switch (h % 4) {
    case 0:  // star
      pic.Fill(art::Star(c, 5, r * 0.62f, r * 0.27f), glyph, mn, mx);
      break;
    case 1:  // bolt
      // Glyph corners are fractions of r from the centre, y upwards, listed in order around the
      // outline; another order would make the edges cross.
      pic.Fill(art::Polygon({c + vec2(0.1f, 0.65f) * r, c + vec2(-0.35f, -0.05f) * r,
                             c + vec2(0.0f, -0.05f) * r, c + vec2(-0.15f, -0.65f) * r,
                             c + vec2(0.38f, 0.12f) * r, c + vec2(0.03f, 0.12f) * r}),
               glyph, mn, mx);
      break;
    case 2:  // flame
      // The triangle's base runs through the circle's centre and is as wide as the circle, so the
      // flame's sides start where the circle is widest.
      pic.Fill(art::Union(art::Circle(c + vec2(0, -0.2f) * r, r * 0.35f),
                          art::Polygon({c + vec2(-0.35f, -0.2f) * r, c + vec2(0.0f, 0.7f) * r,
                                        c + vec2(0.35f, -0.2f) * r})),
               glyph, mn, mx);
      break;
    default:  // shield
      pic.Fill(art::Polygon({c + vec2(-0.45f, 0.45f) * r, c + vec2(0.45f, 0.45f) * r,
                             c + vec2(0.4f, -0.1f) * r, c + vec2(0.0f, -0.6f) * r,
                             c + vec2(-0.4f, -0.1f) * r}),
               glyph, mn, mx);
      break;
  }
}

// Draws a shield with a mark for the kind. The capitalised kind is kept for the "None" test, and a
// lower-case copy serves the hue and the choice of mark.
void DrawCrest(Picture& pic, glm::ivec2 o, int s, const std::string& kind) {
  vec2 c = vec2(o) + vec2(s * 0.5f);
  float r = s * 0.46f;
  glm::ivec2 mn = o, mx = o + glm::ivec2(s);
  std::string lower = kind;
  // std::tolower is undefined for negative values other than EOF, hence the step through unsigned
  // char.
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  float hue = FeatureHue(lower);
  // FeatureHue has no entry for "none" and returns the human hue; zero saturation turns that into
  // grey.
  float sat = kind == "None" ? 0.0f : 0.7f;
  auto shield = art::Polygon({c + vec2(-0.8f, 0.85f) * r, c + vec2(0.8f, 0.85f) * r,
                              c + vec2(0.75f, -0.1f) * r, c + vec2(0.0f, -0.95f) * r,
                              c + vec2(-0.75f, -0.1f) * r});
  pic.Fill(shield,
           art::Vertical(art::Hsv(hue, sat, 0.35f), art::Hsv(hue, sat * 0.8f, 0.85f), o.y, o.y + s),
           mn, mx);
  vec4 mark(1.0f, 0.96f, 0.85f, 1.0f);
  if (lower == "human") {
    // Head and body are joined into one shape and painted once.
    pic.Fill(art::Union(art::Circle(c + vec2(0, 0.35f) * r, r * 0.18f),
                        art::Box(c + vec2(0, -0.1f) * r, vec2(0.2f, 0.25f) * r, 4)),
             mark, mn, mx);
  } else if (lower == "forest") {
    pic.Fill(art::Polygon(
                 {c + vec2(0, 0.6f) * r, c + vec2(0.4f, -0.3f) * r, c + vec2(-0.4f, -0.3f) * r}),
             mark, mn, mx);
  } else if (lower == "night") {
    // A crescent: the cutting circle is moved up and right by 0.25 r, so it reaches 0.25 + 0.36 =
    // 0.61 r that way, past the moon's edge at 0.42 r. What remains is thickest at the lower left.
    pic.Fill(
        art::Subtract(art::Circle(c, r * 0.42f), art::Circle(c + vec2(0.2f, 0.15f) * r, r * 0.36f)),
        mark, mn, mx);
  } else if (lower == "mechanical") {
    // Eight tips between two close radii read as cog teeth, and the subtracted circle is the axle
    // hole.
    pic.Fill(art::Subtract(art::Star(c, 8, r * 0.48f, r * 0.36f), art::Circle(c, r * 0.16f)), mark,
             mn, mx);
  } else {
    // Kinds without a mark of their own, "None" among them, get a plain dot.
    pic.Fill(art::Circle(c, r * 0.2f), mark, mn, mx);
  }
}

// Draws only a band 8 pixels thick; the middle stays transparent. The corner radii and thickness
// are in pixels and do not scale with s, so the slice border given in main depends on the cell
// size. At 96 pixels the rounding ends 1.92 + 12 = 13.92 pixels in, inside the border of 20.
void DrawFrame(Picture& pic, glm::ivec2 o, int s, const std::string& feature) {
  vec2 c = vec2(o) + vec2(s * 0.5f);
  glm::ivec2 mn = o, mx = o + glm::ivec2(s);
  float hue = FeatureHue(feature);
  pic.Fill(art::Subtract(art::Box(c, vec2(s * 0.48f), 12), art::Box(c, vec2(s * 0.48f - 8), 6)),
           art::Vertical(art::Hsv(hue, 0.7f, 0.5f), art::Hsv(hue, 0.5f, 1.0f), o.y, o.y + s), mn,
           mx);
}

// A coloured disc with a rim and a star; the number of tips differs by feature, so badges can be
// told apart without their colour.
void DrawBadge(Picture& pic, glm::ivec2 o, int s, const std::string& feature) {
  vec2 c = vec2(o) + vec2(s * 0.5f);
  glm::ivec2 mn = o, mx = o + glm::ivec2(s);
  pic.Fill(art::Circle(c, s * 0.45f), art::Hsv(FeatureHue(feature), 0.75f, 0.85f), mn, mx);
  pic.Fill(art::Ring(c, s * 0.42f, 3), vec4(1, 1, 1, 0.9f), mn, mx);
  pic.Fill(art::Star(c,
                     feature == "mechanical" ? 6
                     : feature == "forest"   ? 3
                     : feature == "night"    ? 4
                                             : 5,
                     s * 0.28f, s * 0.12f),
           vec4(1, 1, 1, 1), mn, mx);
}

// Draws one named icon into a square of any size. A name that matches no branch paints nothing and
// leaves the cell as it was, so names listed in main have to match these exactly.
void DrawIcon(Picture& pic, glm::ivec2 o, int s, const std::string& name) {
  vec2 c = vec2(o) + vec2(s * 0.5f);
  float r = s * 0.42f;
  glm::ivec2 mn = o, mx = o + glm::ivec2(s);
  // `shade` is black at a quarter alpha: it darkens what is already painted, turning opaque white
  // into 0.75 grey, and so must come after the white shapes.
  vec4 white(1, 1, 1, 1), shade(0, 0, 0, 0.25f);
  if (name == "gold") {
    pic.Fill(art::Circle(c, r),
             art::Vertical({0.8f, 0.5f, 0.05f, 1}, {1, 0.85f, 0.3f, 1}, o.y, o.y + s), mn, mx);
    pic.Fill(art::Ring(c, r * 0.72f, 3), {1, 0.95f, 0.6f, 1}, mn, mx);
    pic.Fill(art::Star(c, 4, r * 0.45f, r * 0.15f), {1, 0.97f, 0.75f, 1}, mn, mx);
  } else if (name == "crystals") {
    pic.Fill(art::Polygon({c + vec2(0, 1) * r, c + vec2(0.6f, 0.25f) * r, c + vec2(0, -1) * r,
                           c + vec2(-0.6f, 0.25f) * r}),
             art::Vertical({0.2f, 0.3f, 0.9f, 1}, {0.5f, 0.9f, 1, 1}, o.y, o.y + s), mn, mx);
    // The highlight shares three corners with the gem, so it covers its upper right facet without
    // passing the outline.
    pic.Fill(art::Polygon({c + vec2(0, 1) * r, c + vec2(0.6f, 0.25f) * r, c + vec2(0, 0.25f) * r}),
             {1, 1, 1, 0.35f}, mn, mx);
  } else if (name == "league_points") {
    // The cup and its foot are one shape, so a single gradient runs across both; the stem that
    // joins them follows in a darker colour.
    pic.Fill(art::Union(art::Box(c + vec2(0, 0.25f) * r, vec2(0.55f, 0.5f) * r, r * 0.3f),
                        art::Box(c + vec2(0, -0.65f) * r, vec2(0.35f, 0.12f) * r)),
             art::Vertical({0.75f, 0.45f, 0.1f, 1}, {1, 0.8f, 0.3f, 1}, o.y, o.y + s), mn, mx);
    pic.Fill(art::Box(c + vec2(0, -0.35f) * r, vec2(0.1f, 0.25f) * r), {0.8f, 0.5f, 0.1f, 1}, mn,
             mx);
  } else if (name == "hand") {
    // A pointing hand: palm, fingertip up, and a cuff.
    vec4 skin(1.0f, 0.86f, 0.72f, 1.0f);
    pic.Fill(art::Box(c + vec2(0.05f, -0.2f) * r, vec2(0.42f, 0.4f) * r, r * 0.2f), skin, mn, mx);
    // A corner radius equal to the half-width makes the finger's ends fully round.
    pic.Fill(art::Box(c + vec2(-0.18f, 0.45f) * r, vec2(0.14f, 0.5f) * r, r * 0.14f), skin, mn, mx);
    pic.Fill(art::Box(c + vec2(0.05f, -0.78f) * r, vec2(0.45f, 0.16f) * r, 3),
             {0.3f, 0.5f, 0.9f, 1}, mn, mx);
    // A ring around the fingertip, which is at 0.45 + 0.5 = 0.95 r.
    pic.Fill(art::Ring(c + vec2(-0.18f, 0.95f) * r, r * 0.25f, 3), {1, 1, 1, 0.8f}, mn, mx);
  } else if (name == "bar_home") {
    pic.Fill(art::Union(art::Polygon({c + vec2(-0.8f, 0.1f) * r, c + vec2(0, 0.85f) * r,
                                      c + vec2(0.8f, 0.1f) * r}),
                        art::Box(c + vec2(0, -0.4f) * r, vec2(0.55f, 0.5f) * r)),
             white, mn, mx);
    // The door is shaded onto the house, so it must follow the walls.
    pic.Fill(art::Box(c + vec2(0, -0.55f) * r, vec2(0.15f, 0.35f) * r), shade, mn, mx);
  } else if (name == "bar_monsters") {
    pic.Fill(Ellipse(c + vec2(0, -0.1f) * r, vec2(0.7f, 0.6f) * r), white, mn, mx);
    for (float side : {-1.0f, 1.0f}) {
      pic.Fill(art::Polygon({c + vec2(side * 0.25f, 0.3f) * r, c + vec2(side * 0.65f, 0.9f) * r,
                             c + vec2(side * 0.6f, 0.2f) * r}),
               white, mn, mx);
      pic.Fill(art::Circle(c + vec2(side * 0.28f, 0.0f) * r, r * 0.12f), shade, mn, mx);
    }
  } else if (name == "bar_shop") {
    pic.Fill(art::Box(c + vec2(0, -0.25f) * r, vec2(0.7f, 0.5f) * r, 4), white, mn, mx);
    // The handle's lower part runs into the bag, and being the same white it disappears there;
    // only the arch above is seen.
    pic.Fill(art::Ring(c + vec2(0, 0.35f) * r, r * 0.35f, 5), white, mn, mx);
  } else if (name == "bar_eggs" || name == "egg") {
    // Both names share the shape: the bar's button is white, the other shell-coloured.
    pic.Fill(Ellipse(c + vec2(0, -0.05f) * r, vec2(0.6f, 0.85f) * r),
             name == "egg" ? vec4(0.95f, 0.9f, 0.75f, 1) : white, mn, mx);
    pic.Fill(art::Segment(c + vec2(-0.5f, 0.0f) * r, c + vec2(0.5f, 0.1f) * r, 4), shade, mn, mx);
  } else if (name == "bar_ranking") {
    for (int i = 0; i < 3; ++i) {
      // Heights of the left, middle and right steps. Each box is centred at -0.8 plus half its
      // height, so all three stand on the same base line.
      float hgt = std::array<float, 3>{0.9f, 1.4f, 0.6f}[i];
      pic.Fill(art::Box(c + vec2((i - 1) * 0.55f, -0.8f + hgt * 0.5f) * r,
                        vec2(0.24f, hgt * 0.5f) * r, 2),
               white, mn, mx);
    }
  } else if (name == "lock") {
    pic.Fill(art::Box(c + vec2(0, -0.3f) * r, vec2(0.6f, 0.45f) * r, 5), {0.85f, 0.85f, 0.9f, 1},
             mn, mx);
    // The shackle has the body's colour, so the part of the ring that overlaps the body merges
    // with it.
    pic.Fill(art::Ring(c + vec2(0, 0.25f) * r, r * 0.38f, 6), {0.85f, 0.85f, 0.9f, 1}, mn, mx);
  } else if (name == "close") {
    pic.Fill(art::Circle(c, r), {0.85f, 0.25f, 0.2f, 1}, mn, mx);
    // vec2 with one number sets both coordinates, so the first stroke is the rising diagonal and
    // the second the falling one.
    pic.Fill(art::Union(art::Segment(c + vec2(-0.4f) * r, c + vec2(0.4f) * r, 6),
                        art::Segment(c + vec2(-0.4f, 0.4f) * r, c + vec2(0.4f, -0.4f) * r, 6)),
             white, mn, mx);
  }
}

// Pictures of the menu: shop packs, eggs, the bottom bar's sections, the reveal's light.
void DrawMenuPicture(Picture& pic, glm::ivec2 o, int s, const std::string& name) {
  vec2 c = vec2(o) + vec2(s * 0.5f);
  float r = s * 0.42f;
  glm::ivec2 mn = o, mx = o + glm::ivec2(s);
  // The prefix is 8 characters long: "section_shop" becomes "bar_shop" and is drawn by DrawIcon at
  // this cell's size.
  if (name.rfind("section_", 0) == 0) {
    DrawIcon(pic, o, s, "bar_" + name.substr(8));
  } else if (name == "egg_common" || name == "egg_rare") {
    bool rare = name == "egg_rare";
    vec4 shell = rare ? vec4(0.55f, 0.4f, 0.95f, 1) : vec4(0.95f, 0.9f, 0.75f, 1);
    // The gradient starts from the shell's colour at 70% brightness; the multiplier's last 1 keeps
    // the alpha.
    pic.Fill(Ellipse(c + vec2(0, -0.05f) * r, vec2(0.62f, 0.85f) * r),
             art::Vertical(shell * vec4(0.7f, 0.7f, 0.7f, 1), shell, o.y, o.y + s), mn, mx);
    for (int i = 0; i < 5; ++i) {
      // Unequal angle steps scatter the spots without a random source, so they land in the same
      // places on each run. Spot 0 is at (0.35, 0) r, spot 1 near (-0.05, 0.37) r.
      vec2 at = c + r * vec2(std::cos(i * 1.7f) * 0.35f, std::sin(i * 2.3f) * 0.5f);
      pic.Fill(art::Circle(at, r * 0.09f),
               rare ? vec4(1, 0.85f, 0.3f, 1) : vec4(0.6f, 0.45f, 0.3f, 1), mn, mx);
    }
  } else if (name == "gold_pack" || name == "crystal_pack") {
    // Three of the currency's icons heaped together.
    std::string icon = name == "gold_pack" ? "gold" : "crystals";
    // Each icon gets a half-size cell of its own. For s = 256 the offsets are (64, 96), then (0,
    // 32) and (128, 32); the upper one is painted first, so the two in front cover its lower part.
    int small = s / 2;
    for (glm::ivec2 at :
         {glm::ivec2(s / 4, s / 2 - s / 8), glm::ivec2(0, s / 8), glm::ivec2(s / 2, s / 8)})
      DrawIcon(pic, o + at, small, icon);
  } else if (name == "experience_icon") {
    pic.Fill(art::Star(c, 5, r, r * 0.45f),
             art::Vertical({0.2f, 0.6f, 1, 1}, {0.6f, 0.9f, 1, 1}, o.y, o.y + s), mn, mx);
    pic.Fill(art::Star(c, 5, r * 0.55f, r * 0.25f), {1, 1, 1, 0.5f}, mn, mx);
  } else if (name == "light_shafts") {
    for (int i = 0; i < 12; ++i) {
      // Twelve wedges stand 0.52 radians apart and each is 2 * 0.12 = 0.24 wide, so gaps remain
      // between the rays.
      float a = 6.2831853f * static_cast<float>(i) / 12.0f, w = 0.12f;
      pic.Fill(art::Polygon({c, c + 1.2f * r * vec2(std::cos(a - w), std::sin(a - w)),
                             c + 1.2f * r * vec2(std::cos(a + w), std::sin(a + w))}),
               {1, 0.95f, 0.7f, 0.35f}, mn, mx);
    }
    // Stacked discs make a soft glow: the middle lies under all six and, on its own, would reach
    // an alpha of 1 - 0.9^6, about 0.47, while the rim gets one layer.
    for (int i = 6; i > 0; --i)
      pic.Fill(art::Circle(c, r * 0.08f * i), {1, 1, 0.85f, 0.1f}, mn, mx);
  } else {
    // Any other name is passed to DrawIcon, which draws nothing if it does not know it either.
    DrawIcon(pic, o, s, name);
  }
}

// Draws the stretchable pieces and two plain effects. Margins, corners and outlines are in pixels,
// so a change here or in the cell size has to be matched by the slice borders in main.
void DrawPanelPiece(Picture& pic, glm::ivec2 o, int s, const std::string& name) {
  vec2 c = vec2(o) + vec2(s * 0.5f);
  glm::ivec2 mn = o, mx = o + glm::ivec2(s);
  vec2 half(s * 0.5f - 2);
  if (name == "panel") {
    pic.Fill(art::Box(c, half, 18),
             art::Vertical({0.12f, 0.14f, 0.22f, 0.96f}, {0.2f, 0.24f, 0.36f, 0.96f}, o.y, o.y + s),
             mn, mx);
    pic.Fill(art::Ring(c, 0, 0), vec4(0.0f), mn, mx);
    // A 4-pixel outline. The inner radius of 14 is the outer 18 less those 4, which keeps the line
    // equally thick around the corners.
    pic.Fill(art::Subtract(art::Box(c, half, 18), art::Box(c, half - 4.0f, 14)),
             {0.55f, 0.65f, 0.9f, 1}, mn, mx);
  } else if (name == "ring") {
    pic.Fill(art::Ring(c, s * 0.4f, s * 0.12f), vec4(1.0f), mn, mx);
  } else if (name == "glow") {
    // Ten faint discs build up towards the middle, where the alpha reaches 1 - 0.93^10, about
    // 0.52.
    for (int i = 10; i > 0; --i) pic.Fill(art::Circle(c, s * 0.05f * i), {1, 1, 1, 0.07f}, mn, mx);
  } else if (name == "bar_back") {
    // The corner radius equals the half-height, giving round ends.
    pic.Fill(art::Box(c, vec2(half.x, s * 0.25f), s * 0.25f), {0.05f, 0.05f, 0.08f, 0.85f}, mn, mx);
  } else if (name == "bar_fill") {
    // The gradient spans the bar's own height rather than the cell's, so that its full range is
    // seen on the thin bar.
    pic.Fill(art::Box(c, vec2(half.x, s * 0.2f), s * 0.2f),
             art::Vertical({0.85f, 0.85f, 0.85f, 1}, {1, 1, 1, 1}, c.y - s * 0.2f, c.y + s * 0.2f),
             mn, mx);
  } else {
    // Buttons: a rounded face with a lighter top and a darker lip.
    float hue = name == "button_green" ? 0.33f : name == "button_red" ? 0.0f : 0.58f;
    // The dark lip is painted first. In a 96-pixel cell it spans -46 to 40 around the centre and
    // the face -40 to 44, so 6 pixels of lip show below.
    pic.Fill(art::Box(c + vec2(0, -3), half - vec2(0, 3), 16), art::Hsv(hue, 0.75f, 0.4f), mn, mx);
    pic.Fill(art::Box(c + vec2(0, 2), half - vec2(0, 4), 14),
             art::Vertical(art::Hsv(hue, 0.75f, 0.7f), art::Hsv(hue, 0.5f, 0.98f), o.y, o.y + s),
             mn, mx);
  }
}

// [SECTION] Atlases

bool WriteAtlas(const std::filesystem::path& out, const std::string& name, int cell,
                const std::vector<Entry>& entries) {
  // Up to 8 columns, with the row count rounded up: 11 entries give 8 columns and (11 + 7) / 8 = 2
  // rows.
  int columns = std::min<int>(8, static_cast<int>(entries.size()));
  int rows = (static_cast<int>(entries.size()) + columns - 1) / columns;
  Picture pic(columns * cell, rows * cell);
  nlohmann::json doc;
  // Only the file name is stored, as the picture and its document are written side by side.
  doc["texture"] = name + ".png";
  doc["pixelsPerUnit"] = 100;
  doc["sprites"] = nlohmann::json::array();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Entries fill rows from the left, and rows are counted from the top while the painter's y
    // starts at the bottom. With 11 entries of 256 pixels, entry 0 starts at (0, 256) and entry 8
    // at (0, 0).
    int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    // Row 0 at the top of the picture, as one reads an atlas.
    glm::ivec2 origin{col * cell, (rows - 1 - row) * cell};
    entries[i].draw(pic, origin, cell);
    // The rectangle is x, y, width and height, with y from the picture's bottom like the painter's
    // coordinates.
    nlohmann::json s{{"name", entries[i].name}, {"rect", {origin.x, origin.y, cell, cell}}};
    if (entries[i].border != glm::vec4(0.0f))
      s["border"] = {entries[i].border.x, entries[i].border.y, entries[i].border.z,
                     entries[i].border.w};
    doc["sprites"].push_back(s);
  }
  engine::Texture2D texture(pic.width(), pic.height(), engine::TextureFormat::RGBA32, false);
  auto bytes = pic.Bytes();
  texture.LoadRawTextureData(bytes);
  auto png = texture.EncodeToPNG();
  std::string error;
  // The picture is written before its document. If it fails, the || skips the document and `error`
  // keeps the first message.
  if (!engine::WriteFileAtomic(
          (out / (name + ".png")).string(),
          std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), &error) ||
      !engine::WriteFileAtomic((out / (name + ".json")).string(), doc.dump(2) + "\n", &error)) {
    std::fprintf(stderr, "art_tool: %s\n", error.c_str());
    return false;
  }
  std::printf("%s: %zu sprites, %dx%d\n", name.c_str(), entries.size(), pic.width(), pic.height());
  return true;
}

}  // namespace

// Reads the catalogue, lists the sprites of each atlas, then paints and writes them. Returns 2 for
// a wrong command line and 1 when reading, parsing or writing fails.
int main(int argc, char** argv) {
  std::string catalog = "content/backend/catalog.json", out = "assets/atlases";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option needs a word after it, so a trailing "--out" ends in the usage message like any
    // unknown word.
    if ((a == "--catalog" || a == "--out") && i + 1 < argc) {
      (a == "--catalog" ? catalog : out) = argv[++i];
    } else {
      std::fprintf(stderr, "usage: art_tool [--catalog FILE] [--out DIR]\n");
      return 2;
    }
  }
  std::string error;
  auto text = engine::ReadFile(catalog, &error);
  if (!text) {
    std::fprintf(stderr, "art_tool: %s\n", error.c_str());
    return 1;
  }
  std::vector<Monster> monsters;
  try {
    auto doc = nlohmann::json::parse(*text);
    // `at` throws when the key is missing, and values of the wrong type throw as well; the catch
    // below turns these into one message before any atlas is written.
    for (const auto& item : doc.at("items")) {
      std::string cls = item.value("itemClass", "");
      if (cls != "Monster" && cls != "Titan") continue;
      Monster m{item.at("itemId").get<std::string>(), {}};
      // A titan's feature is what follows the first underscore, so a code ending in "_forest"
      // gives "forest". It is added before the listed features and therefore decides the hue.
      // Without an underscore, npos + 1 wraps to 0 and the whole code is used.
      if (cls == "Titan") m.features.push_back(m.code.substr(m.code.find('_') + 1));
      // `item` is const, and operator[] on a const object requires the key to exist, so contains
      // has to come first.
      if (item.contains("customData") && item["customData"].is_object()) {
        // `value` returns a copy; binding it to a const reference keeps that copy alive to the end
        // of the block.
        const auto& props = item["customData"].value("properties", nlohmann::json::object());
        if (props.contains("features"))
          for (const auto& f : props["features"]) m.features.push_back(f.get<std::string>());
      }
      monsters.push_back(std::move(m));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "art_tool: %s is not a catalogue: %s\n", catalog.c_str(), e.what());
    return 1;
  }
  // The error_code overload keeps this from throwing. The result is not looked at here; a file
  // that cannot be written is reported by WriteAtlas.
  std::error_code ec;
  std::filesystem::create_directories(out, ec);

  // The order of each list fixes the cells, so inserting an entry moves the rectangles of those
  // after it.
  std::vector<Entry> thumbs, skills, crests, frames, icons, panels;
  for (const Monster& m : monsters) {
    // The lambda holds its own copy of the monster, so the entry does not depend on the loop
    // variable.
    thumbs.push_back({m.code, [m](Picture& p, glm::ivec2 o, int s) { DrawThumbnail(p, o, s, m); }});
    // Codes with an underscore get a thumbnail but no skill icon.
    if (m.code.find('_') == std::string::npos)
      skills.push_back(
          {"skill " + m.code, [m](Picture& p, glm::ivec2 o, int s) { DrawSkill(p, o, s, m); }});
  }
  // The capitals matter: they are part of the sprite's name, and DrawCrest compares "None" as
  // written.
  for (std::string kind : {"Human", "Forest", "Night", "Mechanical", "None"})
    crests.push_back(
        {"crest_" + kind, [kind](Picture& p, glm::ivec2 o, int s) { DrawCrest(p, o, s, kind); }});
  for (std::string f : {"human", "forest", "night", "mechanical"}) {
    frames.push_back({"frame_" + f,
                      [f](Picture& p, glm::ivec2 o, int s) { DrawFrame(p, o, s, f); },
                      {20, 20, 20, 20}});
    // Badges leave the border at its zero default, so WriteAtlas writes none for them.
    frames.push_back(
        {"badge_" + f, [f](Picture& p, glm::ivec2 o, int s) { DrawBadge(p, o, s, f); }});
  }
  for (std::string n : {"gold", "crystals", "league_points", "hand", "bar_home", "bar_monsters",
                        "bar_shop", "bar_eggs", "bar_ranking", "egg", "lock", "close"})
    icons.push_back({n, [n](Picture& p, glm::ivec2 o, int s) { DrawIcon(p, o, s, n); }});
  for (std::string n :
       {"panel", "button", "button_green", "button_red", "bar_back", "bar_fill", "ring", "glow"}) {
    // Borders are left, bottom, right, top. The "button" prefix covers all three buttons. Bars
    // have only side borders: of 96 pixels, 24 at each end are kept and the 48 between them
    // stretch.
    glm::vec4 border = n == "panel"                ? glm::vec4(24)
                       : n.rfind("button", 0) == 0 ? glm::vec4(22)
                       : n.rfind("bar_", 0) == 0   ? glm::vec4(24, 0, 24, 0)
                                                   : glm::vec4(0);
    panels.push_back(
        {n, [n](Picture& p, glm::ivec2 o, int s) { DrawPanelPiece(p, o, s, n); }, border});
  }
  std::vector<Entry> menu;
  for (std::string n :
       {"crystal_pack", "egg_common", "egg_rare", "gold_pack", "section_shop", "section_monsters",
        "section_home", "section_eggs", "section_ranking", "light_shafts", "experience_icon"})
    menu.push_back({n, [n](Picture& p, glm::ivec2 o, int s) { DrawMenuPicture(p, o, s, n); }});
  // The && stops at the first atlas that fails; those written before it stay on disk.
  bool ok = WriteAtlas(out, "Menu", 256, menu) && WriteAtlas(out, "Thumbnails", 128, thumbs) &&
            WriteAtlas(out, "Skills", 96, skills) && WriteAtlas(out, "Crests", 96, crests) &&
            WriteAtlas(out, "Frames", 96, frames) && WriteAtlas(out, "Icons", 96, icons) &&
            WriteAtlas(out, "Panels", 96, panels);
  return ok ? 0 : 1;
}
