// The input system frame by frame: scripted timelines in, touches, phases, deltas, keys and
// pointer events out. Each case is a timeline and the expected state of every frame,
// written as one line per frame so a wrong phase or delta shows where it happened.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"

namespace hx {
namespace {

const char* PhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "Began";
    case TouchPhase::Moved:
      return "Moved";
    case TouchPhase::Stationary:
      return "Stationary";
    case TouchPhase::Ended:
      return "Ended";
    case TouchPhase::Canceled:
      return "Canceled";
  }
  // Reached only by a value that is none of the phases above; the switch has no default.
  return "?";
}

// "0:Began(100,200)d(0,0) | down held" style: every touch, then the primary button state.
std::string Snapshot() {
  std::string s;
  // Room for one touch at a time; snprintf cuts longer text off instead of writing past the end.
  char buf[96];
  for (int i = 0; i < Input::touchCount(); ++i) {
    Touch t = Input::GetTouch(i);
    // %g prints whole numbers without decimals, which keeps the expected lines short. Each touch
    // ends in a space, so the bar follows it directly.
    std::snprintf(buf, sizeof buf, "%d:%s(%g,%g)d(%g,%g) ", t.fingerId, PhaseName(t.phase), t.position.x, t.position.y,
                  t.deltaPosition.x, t.deltaPosition.y);
    s += buf;
  }
  s += "|";
  // The three states are asked separately because they overlap: a press frame reads " down held",
  // while a release frame reads only " up".
  if (Input::GetMouseButtonDown(0)) s += " down";
  if (Input::GetMouseButton(0)) s += " held";
  if (Input::GetMouseButtonUp(0)) s += " up";
  return s;
}

std::string PointerLine() {
  std::string s;
  char buf[96];
  for (const PointerEvent& e : Input::PointerEvents()) {
    // Whatever is neither Pressed nor Dragged prints as a release. A canceled pointer is a release
    // with its flag set, hence "release(cancel)".
    const char* type = e.type == PointerEvent::Type::Pressed   ? "press"
                       : e.type == PointerEvent::Type::Dragged ? "drag"
                                                               : "release";
    std::snprintf(buf, sizeof buf, "%s%s %d (%g,%g) d(%g,%g); ", type, e.canceled ? "(cancel)" : "", e.pointerId,
                  e.position.x, e.position.y, e.delta.x, e.delta.y);
    s += buf;
  }
  return s;
}

// The script function fills an empty ScriptedInput, whose calls take the frame number first. The
// length of `frames` also decides how many frames are run, so a trailing "|" entry is what checks
// that a touch is gone.
struct TimelineCase {
  const char* name;
  std::function<void(ScriptedInput&)> script;
  std::vector<std::string> frames;  // expected Snapshot() per frame
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TimelineCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TimelineCase& c, std::ostream* os) { *os << c.name; }

class TouchTimeline : public ::testing::TestWithParam<TimelineCase> {};

TEST_P(TouchTimeline, FrameByFrame) {
  const TimelineCase& c = GetParam();
  InputSystem input;
  ScriptedInput script;
  c.script(script);
  // The system is handed the script's address, so the script has to stay alive while frames run.
  input.SetSource(&script);
  for (size_t f = 0; f < c.frames.size(); ++f) {
    // One call is one frame. The static Input functions read the state it leaves, so the snapshot
    // must come after it.
    input.OnInput();
    EXPECT_EQ(Snapshot(), c.frames[f]) << c.name << ", frame " << f;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Input, TouchTimeline,
    ::testing::Values(
        TimelineCase{"one finger: press, hold, move, second finger, lift, cancel",
                     [](ScriptedInput& s) {
                       // Deltas are measured from the previous frame: (130,180) - (100,200) =
                       // (30,-20). In frame 3 finger 1 comes first in the script but is listed
                       // second.
                       s.Down(0, 0, {100, 200}).Move(2, 0, {130, 180}).Down(3, 1, {400, 500}).Move(3, 0, {140, 180});
                       // Finger 0 moves and lifts in one event, so its Ended touch still carries
                       // the last step of (10,0). The canceled finger stays listed for one frame
                       // and then disappears.
                       s.Up(4, 0, {150, 180}).Cancel(5, 1);
                     },
                     {
                         "0:Began(100,200)d(0,0) | down held",
                         "0:Stationary(100,200)d(0,0) | held",
                         "0:Moved(130,180)d(30,-20) | held",
                         "0:Moved(140,180)d(10,0) 1:Began(400,500)d(0,0) | held",
                         "0:Ended(150,180)d(10,0) 1:Stationary(400,500)d(0,0) | up",
                         "1:Canceled(400,500)d(0,0) |",
                         "|",
                     }},
        TimelineCase{"a tap inside one frame still shows Began, then Ended",
                     [](ScriptedInput& s) {
                       // Both events arrive in frame 0, but the release is held back to frame 1,
                       // so code that looks once per frame sees the press and the release.
                       s.Down(0, 0, {10, 10}).Up(0, 0, {10, 10});
                     },
                     {"0:Began(10,10)d(0,0) | down held", "0:Ended(10,10)d(0,0) | up", "|"}},
        TimelineCase{"down, up, down in one frame: each edge gets its own frame",
                     [](ScriptedInput& s) {
                       // Three edges of the same finger spread over three frames. The second press
                       // shows only in frame 2, as a new Began at (7,7).
                       s.Down(0, 0, {5, 5}).Up(0, 0, {5, 5}).Down(0, 0, {7, 7});
                     },
                     {"0:Began(5,5)d(0,0) | down held", "0:Ended(5,5)d(0,0) | up", "0:Began(7,7)d(0,0) | down held"}},
        TimelineCase{"several moves in a frame add up to one delta",
                     [](ScriptedInput& s) {
                       // The delta is (6,4) - (0,0), the whole way since the last frame, and not
                       // the last step of (1,2).
                       s.Down(0, 0, {0, 0}).Move(1, 0, {3, 0}).Move(1, 0, {5, 2}).Move(1, 0, {6, 4});
                     },
                     {"0:Began(0,0)d(0,0) | down held", "0:Moved(6,4)d(6,4) | held"}},
        TimelineCase{"a second finger alone is not the primary pointer",
                     [](ScriptedInput& s) {
                       // The mouse button states follow finger 0 alone, so nothing comes after the
                       // bar although finger 1 is down.
                       s.Down(0, 1, {50, 60}).Up(2, 1, {50, 60});
                     },
                     {"1:Began(50,60)d(0,0) |", "1:Stationary(50,60)d(0,0) |", "1:Ended(50,60)d(0,0) |", "|"}},
        TimelineCase{"touches are listed by finger id, whatever order they came in",
                     [](ScriptedInput& s) {
                       s.Down(0, 2, {1, 1}).Down(0, 0, {2, 2}).Down(1, 1, {3, 3});
                     },
                     {"0:Began(2,2)d(0,0) 2:Began(1,1)d(0,0) | down held",
                      "0:Stationary(2,2)d(0,0) 1:Began(3,3)d(0,0) 2:Stationary(1,1)d(0,0) | held"}},
        TimelineCase{"moves and releases of a finger never pressed are ignored",
                     [](ScriptedInput& s) {
                       // No press came first, so neither event creates a touch, not even one that
                       // is Ended.
                       s.Move(0, 0, {9, 9}).Up(1, 0, {9, 9});
                     },
                     {"|", "|"}}),
    [](const ::testing::TestParamInfo<TimelineCase>& p) { return "Case" + std::to_string(p.index); });

TEST(Input, KeyEdgesFrameByFrame) {
  InputSystem input;
  ScriptedInput script;
  // A goes down and up within frame 3. As with touches, the release waits for the next frame, so
  // the rows expect down in 3 and up in 4.
  script.KeyDown(0, KeyCode::W).KeyUp(2, KeyCode::W).KeyDown(3, KeyCode::A).KeyUp(3, KeyCode::A);
  script.KeyDown(5, KeyCode::UpArrow).KeyDown(5, KeyCode::UpArrow);  // a repeat is no new press
  input.SetSource(&script);
  struct Row {
    KeyCode key;
    bool held, down, up;
  };
  // Each entry lists only the keys worth checking in that frame. The last one is the frame after
  // the doubled UpArrow: still held, but with no second down edge.
  const std::vector<std::vector<Row>> frames = {
      {{KeyCode::W, true, true, false}, {KeyCode::A, false, false, false}},
      {{KeyCode::W, true, false, false}},
      {{KeyCode::W, false, false, true}},
      {{KeyCode::A, true, true, false}, {KeyCode::W, false, false, false}},
      {{KeyCode::A, false, false, true}},
      {{KeyCode::UpArrow, true, true, false}},
      {{KeyCode::UpArrow, true, false, false}},
  };
  for (size_t f = 0; f < frames.size(); ++f) {
    input.OnInput();
    for (const Row& r : frames[f]) {
      EXPECT_EQ(Input::GetKey(r.key), r.held) << "frame " << f << " key " << int(r.key);
      EXPECT_EQ(Input::GetKeyDown(r.key), r.down) << "frame " << f << " key " << int(r.key);
      EXPECT_EQ(Input::GetKeyUp(r.key), r.up) << "frame " << f << " key " << int(r.key);
    }
  }
}

TEST(Input, PointerEventsCarryDeltasSinceThePointersLastEvent) {
  InputSystem input;
  ScriptedInput script;
  // Unlike a touch's delta, which sums up a frame, each pointer event measures from the one before
  // it. The second move in frame 1 gives (15,18) - (15,10) = (0,8), and the release gives (20,20)
  // - (15,18) = (5,2).
  script.Down(0, 0, {10, 10}).Move(1, 0, {15, 10}).Move(1, 0, {15, 18}).Down(1, 1, {300, 300});
  script.Up(2, 0, {20, 20}).Cancel(3, 1);
  input.SetSource(&script);
  // A cancel reports the pointer's last place with no delta. The empty last entry shows that
  // events are not carried over into the next frame.
  const std::vector<std::string> expected = {
      "press 0 (10,10) d(0,0); ",
      "drag 0 (15,10) d(5,0); drag 0 (15,18) d(0,8); press 1 (300,300) d(0,0); ",
      "release 0 (20,20) d(5,2); ",
      "release(cancel) 1 (300,300) d(0,0); ",
      "",
  };
  for (size_t f = 0; f < expected.size(); ++f) {
    input.OnInput();
    EXPECT_EQ(PointerLine(), expected[f]) << "frame " << f;
  }
}

TEST(Input, MousePositionFollowsHoverAndThePrimaryTouch) {
  InputSystem input;
  ScriptedInput script;
  // Hovering moves the mouse position without making a touch. From frame 1 the position follows
  // finger 0, and finger 1 at (500,500) adds a touch but leaves the position at (60,70).
  script.Hover(0, {40, 50}).Down(1, 0, {60, 70}).Down(2, 1, {500, 500});
  input.SetSource(&script);
  const Vec2 expected[] = {{40, 50}, {60, 70}, {60, 70}};
  for (int f = 0; f < 3; ++f) {
    input.OnInput();
    EXPECT_EQ(Input::mousePosition(), expected[f]) << "frame " << f;
    EXPECT_EQ(Input::touchCount(), f == 0 ? 0 : f);
  }
}

TEST(Input, WithoutAnInputSystemNothingIsPressed) {
  // The other tests hold their InputSystem as a local or fixture member, so none is alive here.
  // Input must then answer with empty defaults instead of failing.
  EXPECT_EQ(InputSystem::Get(), nullptr);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_TRUE(Input::PointerEvents().empty());
  // An index with no touch behind it gives a default Touch, whose finger id is 0. The id alone
  // therefore does not tell whether a touch exists.
  EXPECT_EQ(Input::GetTouch(3).fingerId, 0);
}

TEST(Input, PointerOverUiQueryIsAskedWithThePosition) {
  EXPECT_FALSE(Input::PointerOverUi({1, 1}));  // no query: nothing is UI
  // The query is set on Input itself and works with no InputSystem alive. It gets the point as
  // passed: y = 1850 is above the 1800 limit, y = 100 is not.
  Input::SetPointerOverUiQuery([](Vec2 p) { return p.y > 1800; });
  EXPECT_TRUE(Input::PointerOverUi({10, 1850}));
  EXPECT_FALSE(Input::PointerOverUi({10, 100}));
  // The query would outlive this test, so it is cleared here. The same point that was UI a moment
  // ago must now give false.
  Input::SetPointerOverUiQuery(nullptr);
  EXPECT_FALSE(Input::PointerOverUi({10, 1850}));
}

}  // namespace
}  // namespace hx
