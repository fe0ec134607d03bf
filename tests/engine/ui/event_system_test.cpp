/*
 * Drives simulated touches and a mouse through the UI event system and checks which objects hear
 * which event, in what order and how often. Input is queued first and acts when a frame is
 * stepped; the fixture's recorders then append "name.event" to one shared log, which the tests
 * compare whole or count by entry. Boxes are placed by their centre, measured from the parent's
 * lower-left corner, so one at 100 with width 50 covers 75 to 125. Some tests query the raycast
 * directly, and others let a handler destroy objects while an event is being sent.
 */
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/mask.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::TouchPhase;
using ui_test::Log;
using ui_test::UiTest;

using EventSystemTest = UiTest;

// The log is compared whole, so a missing, extra or swapped event fails the test. The potential
// drag is announced on the press, before it is known whether the finger will move. A lifted touch
// is no longer over anything, hence the exit at the end.
TEST_F(EventSystemTest, TapSendsEnterDownUpClickExitInOrder) {
  Target("A", nullptr, {100, 100}, {50, 50});
  Tap(0, {100, 100});
  EXPECT_EQ(log_, (Log{"A.enter", "A.down", "A.initdrag", "A.up", "A.click", "A.exit"}));
}

// Clicks that follow closely are counted on: the second tap reads 2, and after 30 idle frames the
// third starts again at 1.
TEST_F(EventSystemTest, QuickSecondTapCountsAsADoubleClick) {
  struct Counter : engine::Behaviour, engine::IPointerClickHandler {
    std::vector<int> counts;
    void OnPointerClick(engine::PointerEventData& e) override { counts.push_back(e.clickCount); }
  };
  auto* rt = Box("A", nullptr, {100, 100}, {50, 50});
  // Gives the raycast a graphic to hit; the click then reaches the counter on the same object.
  rt->gameObject()->AddComponent<engine::Image>();
  auto* counter = rt->gameObject()->AddComponent<Counter>();
  Tap(0, {100, 100});
  Tap(0, {100, 100});  // 2 frames later
  Step(30);
  Tap(0, {100, 100});
  EXPECT_EQ(counter->counts, (std::vector<int>{1, 2, 1}));
}

// A cancel closes whatever was begun, so up, exit and enddrag still come, but it must not pass for
// a release: the first half expects no click, the second no drop.
TEST_F(EventSystemTest, CancelledTouchEndsPressAndDragWithoutClickOrDrop) {
  Target("A", nullptr, {100, 100}, {80, 80});
  Touch(0, {100, 100}, TouchPhase::Began);
  Step();
  Touch(0, {100, 100}, TouchPhase::Canceled);
  Step();
  EXPECT_EQ(log_, (Log{"A.enter", "A.down", "A.initdrag", "A.up", "A.exit"}));
  log_.clear();
  Target("Slot", nullptr, {400, 100}, {80, 80});
  Touch(0, {100, 100}, TouchPhase::Began);
  Step();
  // Moving 300 pixels in one frame starts the drag and puts the finger over Slot, so an ordinary
  // release here would have dropped on it.
  Touch(0, {400, 100}, TouchPhase::Moved);
  Step();
  Touch(0, {400, 100}, TouchPhase::Canceled);
  Step();
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "Slot.drop"), 0);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "A.enddrag"), 1);
}

// Up belongs to the pressed object wherever the finger ends, while a click also needs the release
// to land on that object. A covers 75 to 125, so (300, 300) is well outside.
TEST_F(EventSystemTest, ReleaseOutsideThePressedObjectDoesNotClick) {
  Target("A", nullptr, {100, 100}, {50, 50});
  Touch(0, {100, 100}, TouchPhase::Began);
  Step();
  Touch(0, {102, 100}, TouchPhase::Moved);  // under the drag threshold
  Step();
  Touch(0, {300, 300}, TouchPhase::Ended);
  Step();
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "A.click"), 0);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "A.up"), 1);
}

// Handles press only: the child under the pointer has no handlers at all.
class PressOnly : public engine::Behaviour, public engine::IPointerDownHandler {
 public:
  // Has to be set before the first press, since the handler uses it without checking for null.
  Log* log = nullptr;
  void OnPointerDown(engine::PointerEventData& e) override {
    log->push_back(gameObject()->name() + ".down");
    last = e.pointerPress;
  }
  engine::Ref<engine::GameObject> last;
};

// The label's image is the topmost hit but handles nothing, so each kind of event climbs from
// there separately. Enter and the drag events find the list, while down meets the item first; the
// list therefore sees neither down nor up.
TEST_F(EventSystemTest, PressAndDragGoToTheNearestAncestorThatHandlesThem) {
  ui_test::EventRecorder* list = Target("List", nullptr, {200, 200}, {200, 200});
  auto* item = Box("Item", list->transform(), {100, 100}, {50, 50});
  auto* press = item->gameObject()->AddComponent<PressOnly>();
  press->log = &log_;
  auto* label = Box("Label", item, {25, 25}, {50, 50});
  label->gameObject()->AddComponent<engine::Image>();

  // Both moves are 30 pixels and the first is enough to start the drag, so one begindrag and two
  // drags are expected. The finger lifts over the list itself, which makes the list the drop
  // target of its own drag.
  Swipe(0, {{200, 200}, {200, 230}, {200, 260}});
  // Down stops at the item; the drag climbs to the list; the item loses its press (no click).
  EXPECT_EQ(log_, (Log{"List.enter", "Item.down", "List.initdrag", "List.begindrag", "List.drag",
                       "List.drag", "List.drop", "List.enddrag", "List.exit"}));
}

TEST_F(EventSystemTest, DragAndDropBetweenTwoObjectsInReleaseOrder) {
  Target("Source", nullptr, {100, 100}, {80, 80});
  Target("Slot", nullptr, {500, 100}, {80, 80});
  // Source covers 60 to 140. At 120 the drag starts with the finger still on it; at 300 nothing is
  // below, so exit precedes that frame's drag; at 500 Slot is entered. The release sends up, drop
  // and enddrag in that order, then leaves Slot. Source gets its up but no click.
  Swipe(0, {{100, 100}, {120, 100}, {300, 100}, {500, 100}});
  Log expected{"Source.enter", "Source.down", "Source.initdrag", "Source.begindrag",
               "Source.drag",  "Source.exit", "Source.drag",     "Slot.enter",
               "Source.drag",  "Source.up",   "Slot.drop",       "Source.enddrag",
               "Slot.exit"};
  EXPECT_EQ(log_, expected);
  const auto* data = events().GetPointerData(0);
  EXPECT_EQ(data, nullptr);  // a released finger leaves no pointer behind
}

TEST_F(EventSystemTest, DragStartsOnlyPastTheThreshold) {
  Target("A", nullptr, {100, 100}, {200, 200});
  // Set here so that the distances below do not rest on the default value.
  events().pixelDragThreshold = 10;
  Touch(0, {100, 100}, TouchPhase::Began);
  Step();
  Touch(0, {109, 100}, TouchPhase::Moved);
  Step();
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "A.begindrag"), 0);
  // Distance counts from the press point, not from the previous frame: 109 is 9 away and too
  // little, 110 is 10 away and enough, although this step moved by just 1. Reaching the threshold
  // exactly is sufficient.
  Touch(0, {110, 100}, TouchPhase::Moved);
  Step();
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "A.begindrag"), 1);
  const auto* data = events().GetPointerData(0);
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->dragging);
  EXPECT_EQ(data->pressPosition, glm::vec2(100, 100));
  // The delta is the last frame's movement, 110 - 109 = 1, while the press position stays where
  // the finger went down.
  EXPECT_EQ(data->delta, glm::vec2(1, 0));
  EXPECT_EQ(data->pointerDrag.Get(), engine::GameObject::Find("A"));
}

// The ids 3 and 7 neither start at zero nor follow each other, so a pointer has to be found by its
// id and not by its place among the touches.
TEST_F(EventSystemTest, TwoFingersAtOnceHaveTheirOwnPointers) {
  auto* a = Target("A", nullptr, {100, 100}, {80, 80});
  auto* b = Target("B", nullptr, {500, 100}, {80, 80});
  Touch(3, {100, 100}, TouchPhase::Began);
  Touch(7, {500, 100}, TouchPhase::Began);
  Step();
  EXPECT_TRUE(events().IsPointerOverGameObject(3));
  EXPECT_TRUE(events().IsPointerOverGameObject(7));
  Touch(3, {100, 100}, TouchPhase::Ended);
  Step();
  // The second finger is still down on B: nothing ends there.
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "A.click"), 1);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "B.up"), 0);
  Touch(7, {500, 100}, TouchPhase::Ended);
  Step();
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "B.click"), 1);
  // An empty id list would pass these loops; the click counts above show that events did arrive at
  // both objects.
  for (int id : a->pointerIds) EXPECT_EQ(id, 3);
  for (int id : b->pointerIds) EXPECT_EQ(id, 7);
}

// The first two boxes cover the same area, so sibling order alone decides, and the click does not
// pass through to the lower one.
TEST_F(EventSystemTest, LaterSiblingsAndHigherCanvasesAreOnTop) {
  Target("Under", nullptr, {100, 100}, {80, 80});
  Target("Over", nullptr, {100, 100}, {80, 80});
  Tap(0, {100, 100});
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "Over.click"), 1);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "Under.click"), 0);

  // A second canvas with a higher sorting order covers the first.
  auto* top = engine::CreateUIObject("Top");
  top->AddComponent<engine::Canvas>()->SetSortingOrder(5);
  // The second canvas gets a raycaster of its own; its sorting order then ranks its hits above
  // those of the fixture's canvas.
  top->AddComponent<engine::GraphicRaycaster>();
  Target("Popup", top->transform(), {100, 100}, {80, 80});
  log_.clear();
  Tap(0, {100, 100});
  EXPECT_EQ(log_.front(), "Popup.enter");
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "Popup.click"), 1);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "Over.click"), 0);
}

// Hits come back with the topmost first, so the front entry is the one compared. Back covers 0 to
// 400 on both axes and lies under every point used here, which means a wrong result shows up as a
// wrong name and not as an empty list.
TEST_F(EventSystemTest, RaycastSkipsNonTargetsBlockedGroupsAndMaskedPoints) {
  auto* back = Target("Back", nullptr, {200, 200}, {400, 400});
  (void)back;
  // Not a raycast target: clicks fall through.
  auto* ghost = Target("Ghost", nullptr, {100, 100}, {50, 50});
  ghost->GetComponent<engine::Image>()->raycastTarget = false;
  // A canvas group that does not block raycasts hides its whole subtree.
  auto* panel = Box("Panel", nullptr, {300, 300}, {100, 100});
  auto* group = panel->gameObject()->AddComponent<engine::CanvasGroup>();
  group->blocksRaycasts = false;
  Target("InPanel", panel, {50, 50}, {100, 100});
  // A mask clips its children to its own rectangle.
  auto* mask = Box("Mask", nullptr, {100, 300}, {40, 40});
  // The mask's own image is no target, so the mask can clip its children without being reported as
  // a hit itself.
  mask->gameObject()->AddComponent<engine::Image>()->raycastTarget = false;
  mask->gameObject()->AddComponent<engine::Mask>();
  Target("Masked", mask, {20, 20}, {200, 200});

  struct Case {
    glm::vec2 point;
    const char* expected;
  };
  // An inactive object is not there at all.
  auto* off = Target("Off", nullptr, {300, 100}, {50, 50});
  off->gameObject()->SetActive(false);
  // Masked spans 0 to 200 across and 200 to 400 up, but its mask only 80 to 120 and 280 to 320.
  // (100, 300) lies in both; (100, 250) lies in the child's rect and outside the mask, so it falls
  // to Back. The other three points lie inside Ghost, InPanel and Off, which would be reported if
  // their settings were ignored.
  const Case cases[] = {{{100, 100}, "Back"},
                        {{300, 300}, "Back"},
                        {{100, 300}, "Masked"},
                        {{100, 250}, "Back"},
                        {{300, 100}, "Back"}};
  for (const Case& c : cases) {
    engine::PointerEventData data(&events());
    data.position = c.point;
    std::vector<engine::RaycastResult> hits;
    events().RaycastAll(data, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject->name(), c.expected) << c.point.x << "," << c.point.y;
  }
  // Groups that ignore their parents can block again.
  auto* inner = Box("Inner", panel, {50, 50}, {10, 10});
  // The panel's group lets rays pass, and this flag cuts the inner group off from it, so the inner
  // group's own blocking setting counts for Reachable.
  inner->gameObject()->AddComponent<engine::CanvasGroup>()->ignoreParentGroups = true;
  Target("Reachable", inner, {5, 5}, {10, 10});
  engine::PointerEventData data(&events());
  data.position = {300, 300};
  std::vector<engine::RaycastResult> hits;
  events().RaycastAll(data, hits);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().gameObject->name(), "Reachable");
}

// What matters is which side of the graphic faces the viewer. A zero z scale makes the full matrix
// impossible to invert and a negative x scale mirrors the rect, yet both must still be hit; a half
// turn about y shows the back and must not be.
TEST_F(EventSystemTest, FlatOrFlippedGraphicsAreHitButOnesFacingAwayAreNot) {
  auto* flat = Box("Flat", nullptr, {100, 100}, {50, 50});
  flat->gameObject()->AddComponent<engine::Image>();
  flat->SetLocalScale({1, 1, 0});
  auto* flipped = Box("Flipped", nullptr, {300, 100}, {50, 50});
  flipped->gameObject()->AddComponent<engine::Image>();
  flipped->SetLocalScale({-1, 1, 1});
  auto* away = Box("Away", nullptr, {500, 100}, {50, 50});
  away->gameObject()->AddComponent<engine::Image>();
  away->SetLocalEulerAngles({0, 180, 0});
  auto* turned = Box("Turned", nullptr, {700, 100}, {50, 50});
  turned->gameObject()->AddComponent<engine::Image>();
  turned->SetLocalEulerAngles({0, 0, 45});
  struct Case {
    glm::vec2 point;
    const char* expected;  // null: nothing
  };
  // Turned has a half diagonal of 25 * 1.414 = 35.4 after its 45 degree turn. (700, 134) is 34
  // above the centre and inside, though beyond the unturned edge at 125. (724, 124) would be
  // inside the unturned square, but 24 + 24 = 48 exceeds 35.4.
  const Case cases[] = {{{110, 110}, "Flat"},
                        {{290, 120}, "Flipped"},
                        {{500, 100}, nullptr},
                        {{700, 134}, "Turned"},
                        {{724, 124}, nullptr}};
  for (const Case& c : cases) {
    engine::PointerEventData data(&events());
    data.position = c.point;
    std::vector<engine::RaycastResult> hits;
    events().RaycastAll(data, hits);
    if (!c.expected) {
      EXPECT_TRUE(hits.empty()) << c.point.x;
    } else {
      ASSERT_FALSE(hits.empty()) << c.point.x;
      EXPECT_EQ(hits.front().gameObject->name(), c.expected);
    }
  }
}

// The object goes during up, the event sent just before click. The sender is then left with a
// pressed object that no longer exists and has to skip the click.
TEST_F(EventSystemTest, HandlerDestroyingItsObjectDuringClickIsSafe) {
  auto* a = Target("A", nullptr, {100, 100}, {50, 50});
  struct Killer : engine::Behaviour, engine::IPointerUpHandler {
    void OnPointerUp(engine::PointerEventData&) override {
      engine::Object::DestroyImmediate(gameObject());
    }
  };
  a->gameObject()->AddComponent<Killer>();
  Tap(0, {100, 100});
  EXPECT_EQ(engine::GameObject::Find("A"), nullptr);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "A.click"), 0);
}

TEST_F(EventSystemTest, ClonedWidgetsAreHitOnTheirOwn) {
  auto* original = Target("Card", nullptr, {100, 100}, {50, 50});
  // With false the copy keeps its local values and so starts exactly on top of the original;
  // moving it to x 300 leaves one candidate under each tap.
  auto* copy = engine::Instantiate(original->gameObject(), root(), false);
  auto* copyRt = engine::AsRectTransform(copy->transform());
  copyRt->SetAnchoredPosition({300, 100});
  Tap(0, {300, 100});
  Tap(0, {100, 100});
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "Card(Clone).click"), 1);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "Card.click"), 1);
  // Destroying the original leaves the clone working.
  engine::Object::Destroy(original->gameObject());
  // Gives Destroy a frame to take effect before the taps.
  Step();
  log_.clear();
  Tap(0, {300, 100});
  Tap(0, {100, 100});
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "Card(Clone).click"), 1);
  // Six entries make one complete tap, from enter to exit. They all come from the clone, so the
  // tap on the original's old place added nothing.
  EXPECT_EQ(log_.size(), 6u);
}

// The mouse is a pointer even with no button down, so hovering alone sends enter. Exit waits until
// the cursor moves off, whereas a touch gets it on release.
TEST_F(EventSystemTest, MouseHoversClicksAndScrollsAsPointerMinusOne) {
  auto* a = Target("A", nullptr, {100, 100}, {50, 50});
  auto& in = engine_.input();
  in.InjectMousePosition({100, 100});
  Step();
  EXPECT_EQ(log_, (Log{"A.enter"}));
  in.InjectMouseButton(0, true);
  Step();
  in.InjectMouseButton(0, false);
  // The release and the scroll fall into the same frame; the expected log has up and click ahead
  // of the scroll.
  in.InjectScroll({0, 1});
  Step();
  in.InjectMousePosition({400, 400});
  Step();
  EXPECT_EQ(log_,
            (Log{"A.enter", "A.down", "A.initdrag", "A.up", "A.click", "A.scroll", "A.exit"}));
  for (int id : a->pointerIds) EXPECT_EQ(id, -1);
}

TEST_F(EventSystemTest, SelectionMovesWithPressesAndSendsSelectDeselect) {
  struct Sel : engine::Behaviour,
               engine::ISelectHandler,
               engine::IDeselectHandler,
               engine::IPointerDownHandler {
    Log* log = nullptr;
    void OnSelect(engine::BaseEventData&) override {
      log->push_back(gameObject()->name() + ".select");
    }
    void OnDeselect(engine::BaseEventData&) override {
      log->push_back(gameObject()->name() + ".deselect");
    }
    void OnPointerDown(engine::PointerEventData& e) override {
      // The object asks for the selection itself, through the event system that the event carries.
      e.eventSystem()->SetSelectedGameObject(gameObject(), &e);
    }
  };
  auto* a = Box("A", nullptr, {100, 100}, {50, 50});
  a->gameObject()->AddComponent<engine::Image>();
  a->gameObject()->AddComponent<Sel>()->log = &log_;
  auto* b = Box("B", nullptr, {300, 100}, {50, 50});
  b->gameObject()->AddComponent<engine::Image>();
  b->gameObject()->AddComponent<Sel>()->log = &log_;
  // Can be pressed but has no select handler, so pressing it takes the selection from B without a
  // successor.
  Target("Empty", nullptr, {500, 100}, {50, 50});
  Tap(0, {100, 100});
  Tap(0, {300, 100});
  EXPECT_EQ(events().currentSelectedGameObject(), b->gameObject());
  log_.clear();
  Tap(0, {500, 100});  // pressing something that cannot be selected clears the selection
  EXPECT_EQ(events().currentSelectedGameObject(), nullptr);
  // The deselect comes before anything that Empty logs for the same tap.
  EXPECT_EQ(log_.front(), "B.deselect");
}

}  // namespace

namespace {

// Nothing is compared within a round: the test passes when all seven rounds run to their end and
// no pointer for the finger is left afterwards.
TEST_F(EventSystemTest, HandlersDestroyingObjectsAtAnyStepAreSafe) {
  // Each step's handler destroys its own object at once; the rest of the press goes on safely.
  for (const char* step : {"down", "enter", "initdrag", "begindrag", "drag", "drop", "exit"}) {
    SCOPED_TRACE(step);
    log_.clear();
    auto* source = Target("Source", nullptr, {100, 100}, {80, 80});
    auto* slot = Target("Slot", nullptr, {400, 100}, {80, 80});
    struct Bomb : ui_test::EventRecorder {
      std::string when;
      void Check(const char* what) {
        // This deletes the component whose method is running, so it has to stay the last thing a
        // handler does; touching a member after it would read freed memory.
        if (when == what) engine::Object::DestroyImmediate(gameObject());
      }
      void OnPointerDown(engine::PointerEventData&) override { Check("down"); }
      void OnPointerEnter(engine::PointerEventData&) override { Check("enter"); }
      void OnInitializePotentialDrag(engine::PointerEventData&) override { Check("initdrag"); }
      void OnBeginDrag(engine::PointerEventData&) override { Check("begindrag"); }
      void OnDrag(engine::PointerEventData&) override { Check("drag"); }
      void OnDrop(engine::PointerEventData&) override { Check("drop"); }
      void OnPointerExit(engine::PointerEventData&) override { Check("exit"); }
    };
    // Both ends carry a bomb, so a step such as enter or drop also destroys the object that the
    // finger moves onto.
    source->gameObject()->AddComponent<Bomb>()->when = step;
    slot->gameObject()->AddComponent<Bomb>()->when = step;
    // The first move, 30 pixels, starts the drag with the finger still on Source; the second takes
    // it to Slot for the drop.
    Swipe(0, {{100, 100}, {130, 100}, {400, 100}});
    Step();
    // Survivors are removed because the next round creates objects with the same names, and the
    // lookup goes by name.
    for (const char* name : {"Source", "Slot"})
      if (auto* go = engine::GameObject::Find(name)) engine::Object::DestroyImmediate(go);
  }
  EXPECT_EQ(events().GetPointerData(0), nullptr);
}

}  // namespace

namespace {

// Both touches begin in one frame and finger 0 is handled first. Its handler removes B at once, so
// finger 1 has to find nothing; hits gathered for both fingers before any handler ran would still
// point at B.
TEST_F(EventSystemTest, SecondFingerOfAFrameNeverHitsWhatTheFirstDestroyed) {
  auto* a = Target("A", nullptr, {100, 100}, {50, 50});
  Target("B", nullptr, {300, 100}, {50, 50});
  struct DestroyB : engine::Behaviour, engine::IPointerDownHandler {
    void OnPointerDown(engine::PointerEventData&) override {
      engine::Object::DestroyImmediate(engine::GameObject::Find("B"));
    }
  };
  a->gameObject()->AddComponent<DestroyB>();
  Touch(0, {100, 100}, engine::TouchPhase::Began);
  Touch(1, {300, 100}, engine::TouchPhase::Began);
  Step();
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "B.down"), 0);
  EXPECT_FALSE(events().IsPointerOverGameObject(1));
}

}  // namespace
