/*
 * Drives a text editor dialog with taps and injected typing, and walks groups of input fields with
 * the Tab key. In the editor tests the toggles and swatches change the style of the input's text
 * component, and Text() turns that style back into tags around the typed words. The Tab tests
 * place fields in named groups and check that focus moves by tab index, stays inside one group and
 * one engine, and wraps at the end. Both fixtures configure their components before these wake or
 * are shown.
 */
#include "game/ui/widgets/text_editor/ui_text_editor.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "game/foundation/pools/pooleable_behaviour.h"
#include "game/ui/widgets/text_editor/ui_input_select_on_tab.h"
#include "tests/common/test_engine_def.h"
#include "tests/game/ui/widgets/pickers/picker_fixture.h"

namespace {

const glm::vec4 kWhite{1, 1, 1, 1};
const glm::vec4 kRed{1, 0, 0, 1};

// The editor: its input at the top of the dialog, the Bold, Italic and Upper toggles in a row,
// and two swatches (white, red) stacked under the toggles by a layout-free container.
class TextEditorTest : public picker_tests::PickerScene {
 protected:
  // The editor's references are assigned between Begin and Finish, before Open shows it. The pool
  // gets its template first and its container once the layout row exists; showing the editor then
  // yields one swatch for each entry of availableColors.
  void SetUp() override {
    editor_ = Begin<game::UITextEditor>("Editor");
    auto* pool = window_->gameObject()->AddComponent<game::PooleableBehaviour>();
    pool->SetTemplate(SwatchTemplate());
    engine::RectTransform* inputRect = DialogBox("EditorInput", {400, 400}, {300, 40});
    inputRect->gameObject()->AddComponent<engine::Image>();
    input_ = inputRect->gameObject()->AddComponent<engine::InputField>();
    input_->textComponent = Label("EditorInputText", {400, 400});
    editor_->inputField = input_;
    editor_->boldButton = Toggle<game::UITextEditorFormatButton>("Bold", {300, 330});
    editor_->italicButton = Toggle<game::UITextEditorFormatButton>("Italic", {400, 330});
    // Bold needs no such line, since its button relies on the default format.
    editor_->italicButton->format = game::UITextEditorFormatButton::Format::Italic;
    editor_->caseButton = Toggle<game::UITextEditorCaseButton>("Upper", {500, 330});
    editor_->availableColors = {kWhite, kRed};
    swatches_ = DialogBox("Swatches", {400, 260}, {400, 60});
    auto* row = swatches_->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    // With control and expansion off, the swatches keep their own 40 x 40 size and the row decides
    // just their positions.
    row->childControlWidth = row->childControlHeight = false;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    row->SetSpacing(10);
    pool->SetContainer(swatches_);
    Finish();
    Open(editor_);
    Frames();  // the palette's selection follows one frame after the show
  }
  // A swatch: its background shows its colour (no frame graphic).
  static engine::GameObject* SwatchTemplate() {
    engine::GameObject* swatch = engine::World::Require().CreateAssetObject("Swatch");
    swatch->AddComponent<engine::RectTransform>()->SetSizeDelta({40, 40});
    auto* fill = swatch->AddComponent<engine::Image>();
    swatch->AddComponent<game::UITextEditorColorButton>()->background = fill;
    return swatch;
  }
  template <class T>
  T* Toggle(std::string_view name, glm::vec2 at) {
    engine::RectTransform* rt = DialogBox(name, at, {60, 40});
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    T* button = rt->gameObject()->AddComponent<T>();
    // The image serves twice: it is the graphic that a tap can hit and the target that the button
    // tints.
    button->target = image;
    button->selectedColor = {0, 1, 0, 1};
    button->unselectedColor = {0.5f, 0.5f, 0.5f, 1};
    return button;
  }
  // The layout places the swatches, so the tap point is computed from the live corners: 0 and 2
  // lie on a diagonal, and their average is the centre. The index must be valid and the editor
  // already shown, as nothing checks it here.
  void TapSwatch(int i) {
    auto* rt = engine::AsRectTransform(editor_->ColorButtons()[i]->transform());
    glm::vec3 c[4];
    rt->GetWorldCorners(c);
    Tap({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
  }
  // The tap comes first because injected text goes to the focused field; the frames afterwards let
  // the input be processed.
  void Type(std::string_view text) {
    Tap("EditorInput");
    engine_.input().InjectText(text);
    Frames();
  }
  glm::vec4 TextColour() const { return input_->textComponent->color(); }

  game::UITextEditor* editor_ = nullptr;
  engine::InputField* input_ = nullptr;
  engine::RectTransform* swatches_ = nullptr;
};

TEST_F(TextEditorTest, TextReadsTheStyleBackAsTags) {
  Type("word");
  EXPECT_EQ(TextColour(), kWhite) << "swatch 0 is selected after the show";
  struct Case {
    const char* toggle;
    const char* expected;
  };
  // The rows depend on each other: they run on one editor and the toggles accumulate, so the
  // second tap on Bold switches it off while Italic stays on. The nesting is fixed whatever the
  // tap order, bold outside italic outside colour.
  const Case cases[] = {
      {"Bold", "<b><color=#FFFFFFFF>word</color></b>"},
      {"Italic", "<b><i><color=#FFFFFFFF>word</color></i></b>"},
      {"Bold", "<i><color=#FFFFFFFF>word</color></i>"},
      {"Italic", "<color=#FFFFFFFF>word</color>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toggle);
    Tap(c.toggle);
    EXPECT_EQ(editor_->Text(), c.expected);
  }
  TapSwatch(1);
  input_->textComponent->SetAlpha(0.5f);
  // The alpha comes from the text component and not from the swatch, whose alpha is 1: 0.5 * 255 =
  // 127.5, rounded to 128, is 80 in hex.
  EXPECT_EQ(editor_->Text(), "<color=#FF000080>word</color>");
}

TEST_F(TextEditorTest, WritingTextKeepsTheWordsInTheChosenCase) {
  editor_->SetUpper(true);
  EXPECT_TRUE(editor_->Upper());
  // The tags are stripped before the words reach the input, and the upper case already chosen is
  // applied to them.
  editor_->SetText("<b>Hello</b> <color=#FF0000FF>world</color>");
  EXPECT_EQ(input_->text(), "HELLO WORLD");
  Tap("Upper");
  EXPECT_FALSE(editor_->Upper());
  // Switching off converts to lower case; the capital of the original "Hello" does not come back.
  EXPECT_EQ(input_->text(), "hello world");
}

TEST_F(TextEditorTest, ClickingTheSelectedSwatchOnlyUnpaintsIt) {
  TapSwatch(1);
  EXPECT_EQ(TextColour(), kRed);
  EXPECT_FALSE(editor_->ColorButtons()[0]->IsSelected());
  EXPECT_TRUE(editor_->ColorButtons()[1]->IsSelected());
  // A second tap clears the swatch's selected look but leaves the text red.
  TapSwatch(1);
  EXPECT_FALSE(editor_->ColorButtons()[1]->IsSelected());
  EXPECT_EQ(TextColour(), kRed);
  EXPECT_EQ(editor_->SelectedColorIndex(), 0) << "a click does not move the selection";
  // The index is 0 already, yet the call must still repaint; a setter that returned early on an
  // equal value would leave the text red.
  editor_->SetSelectedColorIndex(0);
  EXPECT_EQ(TextColour(), kWhite);
  EXPECT_TRUE(editor_->ColorButtons()[0]->IsSelected());
}

// Four fields in a column: "form" members with tab indexes 2, 0, 1 and 3 (the last one
// inactive), and a field of another group.
class SelectOnTabTest : public testing_support::UiScene {
 protected:
  engine::InputField* Field(std::string_view name, float y, const char* group, int tabIndex,
                            engine::Transform* canvas = nullptr) {
    engine::GameObject* go = Box(name, {400, y}, {200, 40}, canvas)->gameObject();
    // Kept inactive while it is built, so the Tab component wakes with its group and index in
    // place.
    go->SetActive(false);
    go->AddComponent<engine::Image>();
    auto* field = go->AddComponent<engine::InputField>();
    auto* tab = go->AddComponent<game::UIInputSelectOnTab>();
    tab->groupName = group;
    tab->tabIndex = tabIndex;
    go->SetActive(true);
    return field;
  }
};

TEST_F(SelectOnTabTest, TabWalksTheGroupInTabOrderAndWraps) {
  // Creation order and screen position both run C, A, B, so the expected walk can come from the
  // tab indexes alone.
  auto* c = Field("C", 500, "form", 2);
  auto* a = Field("A", 400, "form", 0);
  auto* b = Field("B", 300, "form", 1);
  auto* hidden = Field("Hidden", 200, "form", 3);
  auto* other = Field("Other", 100, "other", 1);
  // Its index 3 would put it after C; being inactive, it is skipped and the walk wraps to A.
  hidden->gameObject()->SetActive(false);
  Frames();
  Tap("A");
  ASSERT_TRUE(a->isFocused());
  std::vector<std::string> walk;
  for (int i = 0; i < 4; ++i) {
    PressKey(engine::KeyCode::Tab);
    // Records whichever fields have focus, so two focused at once would lengthen the walk and fail
    // the comparison.
    for (auto* f : {a, b, c, hidden, other})
      if (f->isFocused()) walk.push_back(f->name());
  }
  EXPECT_EQ(walk, (std::vector<std::string>{"B", "C", "A", "B"}));
}

// Another engine in the process has a form of the same name: Tab never leaves this engine's.
TEST_F(SelectOnTabTest, AFormOfTheSameNameInAnotherEngineIsNeverReached) {
  auto* a = Field("A", 400, "form", 0);
  auto* b = Field("B", 300, "form", 2);
  // Objects created after MakeCurrent belong to this second engine. Its indexes 1 and 3 fall
  // between and after those of A and B, so with a shared group Tab would go from A to X and from B
  // to Y.
  engine::Engine other(testing_support::TestEngineDef());
  other.MakeCurrent();
  engine::ConnectRenderToUI(other);
  engine::GameObject* otherCanvas = engine::CreateUIObject("Canvas");
  otherCanvas->AddComponent<engine::Canvas>();
  otherCanvas->AddComponent<engine::GraphicRaycaster>();
  Field("X", 400, "form", 1, otherCanvas->transform());
  Field("Y", 300, "form", 3, otherCanvas->transform());
  other.Step(1.0f / 60.0f);
  // The group is looked up for the current engine: two members on either side, where a shared list
  // would give four.
  EXPECT_EQ(game::UIInputSelectOnTab::Group("form").size(), 2u);
  engine_.MakeCurrent();
  EXPECT_EQ(game::UIInputSelectOnTab::Group("form").size(), 2u);

  Frames();
  Tap("A");
  ASSERT_TRUE(a->isFocused());
  PressKey(engine::KeyCode::Tab);
  EXPECT_TRUE(b->isFocused());
  PressKey(engine::KeyCode::Tab);
  EXPECT_TRUE(a->isFocused());
}

}  // namespace
