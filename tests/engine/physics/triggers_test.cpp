/*
 * Drives trigger messages frame by frame and compares the exact text and order of what each
 * listener heard. The fixture places spheres, attaches a listener that writes into one shared log,
 * and steps the physics through Frame, which returns the messages of that step alone. Tests move,
 * disable, destroy, clone or reparent objects between steps, or from inside a callback, and then
 * check the next frame. Order matters in most comparisons, because pairs are reported in a fixed
 * sequence and both sides of a pair are told in turn.
 */
#include <functional>

#include "tests/common/recorder.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using engine::Collider;
using physics_test::PhysicsTest;
using testing_support::Log;

// Writes every trigger message it hears as "<object>.<Kind>(<other object>)".
class TriggerLog : public engine::MonoBehaviour {
 public:
  // Borrowed from the fixture and written through without a null check, so it must be set before
  // the first message arrives.
  Log* log = nullptr;
  std::function<void(Collider*)> onEnter;
  void OnTriggerEnter(Collider* other) override {
    Note("Enter", other);
    // Runs after the message is noted, so the log keeps the enter even when the callback destroys
    // or moves something.
    if (onEnter) onEnter(other);
  }
  void OnTriggerStay(Collider* other) override { Note("Stay", other); }
  void OnTriggerExit(Collider* other) override { Note("Exit", other); }

 private:
  void Note(const char* kind, Collider* other) {
    log->push_back(gameObject()->name() + "." + kind + "(" + other->gameObject()->name() + ")");
  }
};

class Triggers : public PhysicsTest {
 protected:
  // A unit: a solid sphere with a kinematic body; a zone: a trigger sphere without one.
  engine::SphereCollider* Unit(const std::string& name, glm::vec3 at) {
    auto* c = Sphere(name, at, 0.5f);
    c->gameObject()->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    Listen(c);
    return c;
  }
  engine::SphereCollider* Zone(const std::string& name, glm::vec3 at, float radius = 1.0f) {
    auto* c = Sphere(name, at, radius);
    c->SetIsTrigger(true);
    Listen(c);
    return c;
  }
  TriggerLog* Listen(Collider* c) {
    auto* l = c->gameObject()->AddComponent<TriggerLog>();
    l->log = &log;
    return l;
  }
  // Clearing first makes the result hold one step's messages; it is returned as a copy, so a later
  // Frame does not change it.
  Log Frame() {
    log.clear();
    Step();
    return log;
  }
  Log log;
};

TEST_F(Triggers, EnterStayExitAcrossFramesOnBothObjects) {
  auto* zone = Zone("Zone", {0, 0, 0});
  auto* unit = Unit("Unit", {5, 0, 0});
  EXPECT_EQ(Frame(), Log{});
  unit->transform()->SetPosition({1.2f, 0, 0});
  // The radii add up to 1 + 0.5 = 1.5, so a distance of 1.2 overlaps. The zone was created first
  // and is told first.
  EXPECT_EQ(Frame(), (Log{"Zone.Enter(Unit)", "Unit.Enter(Zone)"}));
  EXPECT_EQ(Frame(), (Log{"Zone.Stay(Unit)", "Unit.Stay(Zone)"}));
  unit->transform()->SetPosition({1.6f, 0, 0});  // edge to edge gap of 0.1
  EXPECT_EQ(Frame(), (Log{"Zone.Exit(Unit)", "Unit.Exit(Zone)"}));
  EXPECT_EQ(Frame(), Log{});
  (void)zone;
}

TEST_F(Triggers, EventsOfOnePassComeAfterThePassInPairOrder) {
  auto* zone = Zone("Zone", {0, 0, 0});
  auto* a = Unit("A", {0.5f, 0, 0});
  auto* b = Unit("B", {5, 0, 0});
  // A unit moved by an enter callback is seen only by the next pass.
  zone->gameObject()->GetComponent<TriggerLog>()->onEnter = [&](Collider* other) {
    // B lands inside the zone while messages are being delivered. The overlaps of this pass are
    // already settled, so B does not show up in the first frame below.
    if (other == a) b->transform()->SetPosition({-0.5f, 0, 0});
  };
  EXPECT_EQ(Frame(), (Log{"Zone.Enter(A)", "A.Enter(Zone)"}));
  a->transform()->SetPosition({5, 0, 0});
  // Both changes belong to one pass, and the new pair's enter comes before the old pair's exit.
  EXPECT_EQ(Frame(), (Log{"Zone.Enter(B)", "B.Enter(Zone)", "Zone.Exit(A)", "A.Exit(Zone)"}));
}

TEST_F(Triggers, PairsNeedATriggerAndABodyAndMeetingLayers) {
  Zone("Zone", {0, 0, 0});
  auto* loose = Sphere("Loose", {0.5f, 0, 0}, 0.5f);  // no rigidbody anywhere
  Listen(loose);
  auto* solid = Unit("Solid", {-0.5f, 0, 0});
  auto* other = Unit("Other", {-0.6f, 0, 0});  // two solids never report to each other
  // Loose overlaps the zone, but neither of them has a body, so their pair stays silent.
  EXPECT_EQ(Frame(), (Log{"Zone.Enter(Solid)", "Solid.Enter(Zone)", "Zone.Enter(Other)",
                          "Other.Enter(Zone)"}));

  // A trigger with a body meets a plain collider.
  loose->SetIsTrigger(true);
  loose->gameObject()->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  auto* wall = Place<engine::BoxCollider>("Wall", {1, 0, 0});
  Listen(wall);
  Log frame = Frame();
  // Searched for instead of compared as a whole, because the frame also holds messages of the
  // other overlapping pairs.
  EXPECT_NE(std::find(frame.begin(), frame.end(), "Loose.Enter(Wall)"), frame.end());
  EXPECT_NE(std::find(frame.begin(), frame.end(), "Wall.Enter(Loose)"), frame.end());

  // The layer matrix keeps layers apart; pairs already touching end with an exit.
  engine::Physics::IgnoreLayerCollision(3, 0);
  // Set as (3, 0) and read as (0, 3): the matrix is symmetric.
  EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(0, 3));
  solid->gameObject()->SetLayer(3);
  other->gameObject()->SetLayer(3);
  frame = Frame();
  EXPECT_NE(std::find(frame.begin(), frame.end(), "Zone.Exit(Solid)"), frame.end());
  EXPECT_NE(std::find(frame.begin(), frame.end(), "Zone.Exit(Other)"), frame.end());
}

TEST_F(Triggers, DeactivatingOrDestroyingSendsNoExitAndReactivatingEntersAfresh) {
  auto* zone = Zone("Zone", {0, 0, 0});
  auto* unit = Unit("Unit", {0.5f, 0, 0});
  auto* doomed = Unit("Doomed", {-0.5f, 0, 0});
  // Sets up both pairs, so that leaving them would have an exit to send.
  Frame();
  unit->gameObject()->SetActive(false);
  engine::Object::Destroy(doomed->gameObject());
  EXPECT_EQ(Frame(), Log{});  // the zone hears neither leave
  // A second quiet frame shows that the exits are not merely late.
  EXPECT_EQ(Frame(), Log{});
  unit->gameObject()->SetActive(true);
  EXPECT_EQ(Frame(), (Log{"Zone.Enter(Unit)", "Unit.Enter(Zone)"}));

  // Off and on again between two passes also starts a fresh pair.
  unit->SetEnabled(false);
  unit->SetEnabled(true);
  // Enter and not Stay, although the unit is enabled again before the pass: switching it off
  // forgets the pair at once.
  EXPECT_EQ(Frame(), (Log{"Zone.Enter(Unit)", "Unit.Enter(Zone)"}));

  // The trigger itself deactivated: no exit either.
  zone->gameObject()->SetActive(false);
  EXPECT_EQ(Frame(), Log{});
}

TEST_F(Triggers, CallbacksMayDestroyOrDeactivateWhatTheyTouch) {
  auto* zone = Zone("Zone", {0, 0, 0});
  auto* a = Unit("A", {0.5f, 0, 0});
  auto* b = Unit("B", {-0.5f, 0, 0});
  zone->gameObject()->GetComponent<TriggerLog>()->onEnter = [&](Collider* other) {
    if (other == a) {
      b->gameObject()->SetActive(false);  // its pending enter is dropped
      // A still hears its own enter after this call, so the destruction does not cut short the
      // delivery of the current pair.
      engine::Object::Destroy(other->gameObject());
    }
  };
  EXPECT_EQ(Frame(), (Log{"Zone.Enter(A)", "A.Enter(Zone)"}));
  EXPECT_EQ(Frame(), Log{});
}

TEST_F(Triggers, ClonedCollidersTakePartOnTheirOwn) {
  auto* zone = Zone("Zone", {0, 0, 0});
  Unit("Unit", {5, 0, 0});
  Frame();
  auto* copy = engine::Instantiate(zone->gameObject(), nullptr, false);
  copy->SetName("Copy");
  // The clone's listener needs its log before the next step, since Note writes through the
  // pointer.
  copy->GetComponent<TriggerLog>()->log = &log;
  copy->transform()->SetPosition({5, 0, 0});
  EXPECT_EQ(Frame(), (Log{"Unit.Enter(Copy)", "Copy.Enter(Unit)"}));  // older collider first
  engine::Object::Destroy(copy);
  // A step runs between Destroy and the query, so the copy is gone by the time the overlap is
  // asked for.
  Frame();
  EXPECT_EQ(engine::Physics::OverlapSphere({5, 0, 0}, 0.1f).size(), 1u);  // the unit alone
}

TEST_F(Triggers, UnitTriggersMeetAShieldThatCarriesItsOwnBody) {
  // Units carry trigger capsules and no body; a shield is a solid sphere with a kinematic body,
  // parented to its caster and grown from nothing.
  auto unit = [&](const std::string& name, glm::vec3 at) {
    auto* c = Place<engine::CapsuleCollider>(name, at);
    c->SetIsTrigger(true);
    c->SetCenter({0, 1, 0});
    Listen(c);
    return c;
  };
  auto* caster = unit("Caster", {0, 0, 0});
  auto* ally = unit("Ally", {2.5f, 0, 0});
  auto* shieldObject = engine::GameObject::Create("Shield", caster->transform());
  shieldObject->transform()->SetLocalScale(glm::vec3(0));
  shieldObject->AddComponent<engine::SphereCollider>();
  auto* body = shieldObject->AddComponent<engine::Rigidbody>();
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  Listen(shieldObject->GetComponent<engine::SphereCollider>());
  // At zero scale the shield is a single point at the caster's origin, and it still enters the
  // caster's capsule.
  EXPECT_EQ(Frame(), (Log{"Caster.Enter(Shield)", "Shield.Enter(Caster)"}));
  shieldObject->transform()->SetLocalScale(glm::vec3(5));  // radius 2.5 reaches the ally
  // The ally's new enter comes before the caster's stay, though the caster is the older object.
  EXPECT_EQ(Frame(), (Log{"Ally.Enter(Shield)", "Shield.Enter(Ally)", "Caster.Stay(Shield)",
                          "Shield.Stay(Caster)"}));
  (void)ally;
}

TEST_F(Triggers, ChildCollidersReportToTheBodyObjectToo) {
  auto* zone = Zone("Zone", {0, 0, 0});
  auto* root = engine::GameObject::Create("Body");
  root->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  // The listener sits on the body object, which has no collider, while the child has a collider
  // and no listener.
  auto* l = root->AddComponent<TriggerLog>();
  l->log = &log;
  auto* child = engine::GameObject::Create("Part", root->transform());
  child->AddComponent<engine::SphereCollider>();
  // The zone is told of the child collider, "Part", while the message for the other side arrives
  // at the body's object.
  EXPECT_EQ(Frame(), (Log{"Zone.Enter(Part)", "Body.Enter(Zone)"}));
  (void)zone;
}

// Colliders that stood still for some passes and then move, by their own transform or by any of
// their ancestors', meet what they reach at the next pass.
TEST_F(Triggers, AColliderThatStoodStillMeetsWhatItReachesWhenItOrAnAncestorMoves) {
  using engine::Transform;
  // Describes a chain of grandparent, parent and unit that starts away from the zone, and a move
  // that brings the unit to it. Positions are relative to the case's own z; the callback gets the
  // zone's world position.
  struct Case {
    const char* what;
    glm::vec3 grandAt, parentLocal;
    std::function<void(Transform* grand, Transform* parent, Transform* unit, glm::vec3 zone)> move;
  } cases[] = {
      {"its own object moves",
       {5, 0, 0},
       {0, 0, 0},
       [](Transform*, Transform*, Transform* unit, glm::vec3) {
         unit->SetLocalPosition({-5, 0, 0});
       }},
      {"its parent moves",
       {5, 0, 0},
       {0, 0, 0},
       [](Transform*, Transform* parent, Transform*, glm::vec3) {
         parent->SetLocalPosition({-5, 0, 0});
       }},
      {"its grandparent turns",
       {5, 0, 0},
       {5, 0, 0},
       [](Transform* grand, Transform*, Transform*, glm::vec3) {
         // The parent sits 5 beyond the grandparent at x 5, so the unit starts at x 10. A half
         // turn swings it to x 0, onto the zone.
         grand->Rotate({0, 180, 0});
       }},
      {"its grandparent shrinks",
       {0, 0, 0},
       {5, 0, 0},
       [](Transform* grand, Transform*, Transform*, glm::vec3) {
         // The offset of 5 shrinks to 0.5, which is inside the zone's radius of 1.
         grand->SetLocalScale(glm::vec3(0.1f));
       }},
      {"it goes under another parent",
       {5, 0, 0},
       {0, 0, 0},
       [](Transform*, Transform*, Transform* unit, glm::vec3 zone) {
         auto* other = engine::GameObject::Create("Other")->transform();
         other->SetPosition(zone);
         // The false keeps the local position, which is zero here, so the unit jumps to the new
         // parent's place on the zone.
         unit->SetParent(other, false);
       }},
  };
  float z = 0.0f;
  for (const Case& c : cases) {
    z += 100.0f;  // each case far from the others
    auto* zone = Zone("Zone", {0, 0, z});
    auto* grand = engine::GameObject::Create("Grand")->transform();
    grand->SetPosition(c.grandAt + glm::vec3(0, 0, z));
    auto* parent = engine::GameObject::Create("Parent", grand)->transform();
    parent->SetLocalPosition(c.parentLocal);
    auto* unit = engine::GameObject::Create("Unit", parent);
    unit->AddComponent<engine::SphereCollider>();
    unit->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    // Several quiet passes let the collider count as standing still before anything moves.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(), Log{}) << c.what;
    c.move(grand, parent, unit->transform(), {0, 0, z});
    // The unit carries no listener, so the zone's side is the one message.
    EXPECT_EQ(Frame(), Log{"Zone.Enter(Unit)"}) << c.what;
    // Switched off without an exit, so this pair sends no stays into the next case's frames.
    zone->gameObject()->SetActive(false);
  }
}

}  // namespace
