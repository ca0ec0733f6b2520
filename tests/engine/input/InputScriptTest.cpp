// Input scripts: reading the text (good lines, and one error line for each bad one), playing
// it as raw events at the right frames and pixels, aiming `@Name` commands, and a recording
// that reads back into the very events it was made from.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Log.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/input/KeyNames.h"
#include "engine/input/ScriptPlayer.h"
#include "engine/input/ScriptedInput.h"

namespace hx {
namespace {

using Kind = InputEvent::Kind;
using Op = ScriptCommand::Op;
constexpr Vec2 kScreen{1000, 2000};

Vec2 Screen() { return kScreen; }

// Every event a source delivers over `frames` input moments, one list per frame.
std::vector<std::vector<InputEvent>> Frames(InputSource& source, int frames) {
  std::vector<std::vector<InputEvent>> out(static_cast<size_t>(frames));
  // One Drain call is one input moment. The list is sized beforehand, so a quiet frame stays as an
  // empty entry and the index is always the frame number.
  for (auto& f : out) source.Drain(f);
  return out;
}

// Holds every event field these tests compare, so a mismatch prints readably. The stream keeps its
// default six significant digits, which means positions that differ only beyond that count as
// equal.
std::string Describe(const InputEvent& e) {
  std::ostringstream s;
  s << int(e.kind) << " p" << e.pointer << " (" << e.position.x << "," << e.position.y << ") k" << int(e.key);
  return s.str();
}

std::vector<std::vector<std::string>> Described(const std::vector<std::vector<InputEvent>>& frames) {
  std::vector<std::vector<std::string>> out;
  for (const auto& f : frames) {
    out.emplace_back();
    for (const InputEvent& e : f) out.back().push_back(Describe(e));
  }
  return out;
}

TEST(InputScript, ReadsEveryCommandAndTheHeader) {
  LogCapture log;
  // Comment lines and blank lines count towards line numbers but give no command: `tap @Shop
  // button` is the fifth line of the text yet the third command, which the check of `line` below
  // relies on.
  const InputScript s = InputScript::Parse(
      "# a comment line\n"
      "\n"
      "wait 5   # a comment after a command\n"
      "tap 0.5 0.25\n"
      "tap @Shop button\n"
      "down 1 0 1\n"
      "move 1 0.5 0.5\n"
      "up 1\n"
      "up 2 0.1 0.2\n"
      "cancel 3\n"
      "hover 0.3 0.3\n"
      "drag 0 0 1 1 10\n"
      "drag-to @Sender A 20\n"
      "hold 0 0.5 0.5 30\n"
      "key space\n"
      "keydown Up\n"
      "keyup w\n"
      "dt 0.02\n"
      "seed 42\n"
      "screen 540 960\n"
      "content-hash 00ff\n"
      "wait 0\n",
      "good.txt");
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
  EXPECT_EQ(s.errors, 0);
  std::vector<Op> ops;
  for (const ScriptCommand& c : s.commands) ops.push_back(c.op);
  // Of the 22 lines only 16 become commands. The comment and the blank line give nothing, `seed`,
  // `screen` and `content-hash` fill fields of the script itself, and `wait 0` is dropped because
  // it spans no frame.
  EXPECT_EQ(ops, (std::vector<Op>{Op::Wait, Op::Tap, Op::Tap, Op::Down, Op::Move, Op::Up, Op::Up, Op::Cancel, Op::Hover,
                                  Op::Drag, Op::DragTo, Op::Hold, Op::Key, Op::KeyDown, Op::KeyUp, Op::Dt}));
  // An ASSERT, since the checks below index into the list and must not run on a shorter one.
  ASSERT_EQ(s.commands.size(), 16u);
  EXPECT_EQ(s.commands[1].at, glm::dvec2(0.5, 0.25));
  EXPECT_EQ(s.commands[2].target, "Shop button");
  EXPECT_EQ(s.commands[3].finger, 1);
  // `up` takes a point or leaves it out: `up 1` has none, `up 2 0.1 0.2` has one, and hasAt tells
  // the player which it was.
  EXPECT_FALSE(s.commands[5].hasAt);
  EXPECT_TRUE(s.commands[6].hasAt);
  EXPECT_EQ(s.commands[9].to, glm::dvec2(1, 1));
  EXPECT_EQ(s.commands[9].frames, 10);
  EXPECT_EQ(s.commands[10].target, "Sender A");
  EXPECT_EQ(s.commands[10].frames, 20);
  // Key names are read whatever their case, and short forms such as `Up` for UpArrow are accepted.
  EXPECT_EQ(s.commands[12].key, KeyCode::Space);
  EXPECT_EQ(s.commands[13].key, KeyCode::UpArrow);
  EXPECT_EQ(s.commands[14].key, KeyCode::W);
  EXPECT_FLOAT_EQ(s.commands[15].dt, 0.02f);
  EXPECT_EQ(s.commands[2].line, 5);
  EXPECT_TRUE(s.hasSeed);
  EXPECT_EQ(s.seed, 42u);
  EXPECT_EQ(s.screenWidth, 540);
  EXPECT_EQ(s.screenHeight, 960);
  // The hash stays text, so its leading zeros survive.
  EXPECT_EQ(s.contentHash, "00ff");
  // wait 5, two taps of 2, drag 12, drag-to 22, hold 31, key 2.
  EXPECT_EQ(s.Length(), 5 + 2 + 2 + 12 + 22 + 31 + 2);
}

struct BadLine {
  const char* line;
  const char* reason;
};

TEST(InputScript, EachBadLineGivesOneErrorNamingFileAndLineAndTheRestIsKept) {
  const std::vector<BadLine> cases = {
      {"jump 3", "unknown command \"jump\""},
      {"tap 0.5", "expects 2 arguments, got 1"},
      {"tap x y", "\"x y\" is no point (two numbers)"},
      {"tap 5 0.5", "\"5 0.5\" is far off the screen (fractions 0 to 1)"},
      {"wait -1", "\"-1\" is no frame count (a whole number, at least 0)"},
      {"wait 2.5", "\"2.5\" is no frame count (a whole number, at least 0)"},
      {"down 12 0.5 0.5", "\"12\" is no finger (0 to 9)"},
      {"up", "expects 3 arguments, got 0"},
      {"drag 0 0 1 1 0", "\"0\" is no frame count (a whole number, at least 1)"},
      {"drag-to Shop 10", "expects drag-to @Name N"},
      {"drag-to @Shop", "expects drag-to @Name N"},
      {"hold 0 0.5 0.5", "expects 4 arguments, got 3"},
      {"key Hyper", "no key is called \"Hyper\""},
      {"keydown", "expects keydown NAME"},
      {"dt 0", "expects dt SECONDS (above 0, at most 1)"},
      {"seed -4", "expects seed NUMBER"},
      {"screen 540", "expects screen WIDTH HEIGHT (pixels)"},
      {"tap @", "expects @Name"},
  };
  std::string text = "wait 1\n";
  std::vector<std::string> expected;
  for (size_t i = 0; i < cases.size(); ++i) {
    text += std::string(cases[i].line) + "\n";
    expected.push_back("InputScript: bad.txt:" + std::to_string(i + 2) + ": " + cases[i].reason);
  }
  text += "tap 0.5 0.5\n";
  LogCapture log;
  const InputScript s = InputScript::Parse(text, "bad.txt");
  // Comparing the whole list checks the order too, and that no bad line reports twice.
  EXPECT_EQ(log.Errors(), expected);
  EXPECT_EQ(s.errors, int(cases.size()));
  ASSERT_EQ(s.commands.size(), 2u);
  EXPECT_EQ(s.commands[1].op, Op::Tap);
  EXPECT_EQ(s.commands[1].line, int(cases.size()) + 2);
}

TEST(InputScript, KeyNamesReadBackAsTheyAreWritten) {
  // The round trip holds only while each key's written name leads back to that same key, so two
  // keys sharing a name would fail here. None lies outside the loop and is checked through the
  // empty name below.
  for (int k = int(KeyCode::A); k < int(KeyCode::Count); ++k)
    EXPECT_EQ(KeyFromName(KeyName(KeyCode(k))), KeyCode(k)) << KeyName(KeyCode(k));
  EXPECT_EQ(KeyFromName("enter"), KeyCode::Return);
  EXPECT_EQ(KeyFromName("f12"), KeyCode::F12);
  EXPECT_EQ(KeyFromName("7"), KeyCode::Alpha7);
  EXPECT_EQ(KeyFromName(""), KeyCode::None);
}

// The file name given here is the one that shows up in logged errors. The finder may be left out
// when a script has no `@Name`.
ScriptPlayer Player(const std::string& text, ScriptPlayer::TargetFinder finder = {}) {
  return ScriptPlayer(InputScript::Parse(text, "play.txt"), Screen, std::move(finder));
}

TEST(ScriptPlayer, GesturesBecomeTheEventsAFingerMakesAtTheirFrames) {
  // Fractions from the top-left become pixels from the bottom-left.
  ScriptPlayer p = Player(
      "wait 1\n"
      "tap 0.25 0.75\n"     // frames 1-2
      "drag 0 1 1 0 2\n"    // frames 3-6
      "hold 2 0.5 0.5 2\n"  // frames 7-9
      "key Space\n"         // frames 10-11
      "down 3 0.1 0.1\n"    // frame 12, with the next two
      "keydown A\n"
      "up 3\n");
  ScriptedInput expected;
  // A tap takes two frames, down on the first and up on the second. After `wait 1` that is frames
  // 1 and 2.
  expected.Down(1, 0, {250, 500}).Up(2, 0, {250, 500});
  // A drag of N spans N + 2 frames: the press, N evenly spaced moves and the release. With N = 2
  // the first move lands halfway, at (500, 1000), and the second at the end point.
  expected.Down(3, 0, {0, 0}).Move(4, 0, {500, 1000}).Move(5, 0, {1000, 2000}).Up(6, 0, {1000, 2000});
  // A hold of N spans N + 1 frames, so the release comes N frames after the press: 7 + 2 = 9.
  expected.Down(7, 2, {500, 1000}).Up(9, 2, {500, 1000});
  expected.KeyDown(10, KeyCode::Space).KeyUp(11, KeyCode::Space);
  // `down`, `keydown` and `up` take no frame of their own, so all three land in frame 12 in script
  // order. The bare `up 3` lifts the finger where it last was, at y = (1 - 0.1) * 2000 = 1800.
  expected.Down(12, 3, {100, 1800}).KeyDown(12, KeyCode::A).Up(12, 3, {100, 1800});
  // Fourteen frames run one past the last event in frame 12, so a stray late event would show.
  EXPECT_EQ(Described(Frames(p, 14)), Described(Frames(expected, 14)));
  EXPECT_TRUE(p.finished());
}

TEST(ScriptPlayer, NamesAreAimedWhenTheirCommandRunsAndAMissIsOneErrorThatKeepsTheTiming) {
  std::vector<std::string> asked;
  // The finder answers in pixels, not fractions, and its point reaches the events unchanged. On a
  // miss it returns false and its reason becomes the end of the logged error.
  auto finder = [&](const std::string& name, Vec2& at, std::string& why) {
    asked.push_back(name);
    if (name == "Button") {
      at = {10, 20};
      return true;
    }
    why = "nothing called \"" + name + "\"";
    return false;
  };
  ScriptPlayer p =
      Player("tap @Missing\ntap @Button\ndown 0 0.5 0.5\ndrag-to @Button 2\nup 0\ndrag-to @Button 1\n", finder);
  LogCapture log;
  const auto frames = Frames(p, 12);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"InputScript: play.txt:1: nothing called \"Missing\""});
  // One question per `@Name` command, in script order, and none repeated for the frames a drag
  // lasts.
  EXPECT_EQ(asked, (std::vector<std::string>{"Missing", "Button", "Button", "Button"}));
  ScriptedInput expected;
  expected.Down(2, 0, {10, 20}).Up(3, 0, {10, 20});  // the miss still took its two frames
  // A held finger is moved there and stays down; a lifted one is pressed where it was.
  expected.Down(4, 0, {500, 1000}).Move(5, 0, {255, 510}).Move(6, 0, {10, 20});
  // `drag-to` with N = 2 spans four frames, 4 to 7, even though it leaves the finger down and
  // sends nothing in frame 7. The `up` therefore falls in frame 8.
  expected.Up(8, 0, {10, 20});
  // The last drag starts in the same frame as that `up`, from the place where the finger was
  // lifted. Start and target are the same point here, but the move is still sent.
  expected.Down(8, 0, {10, 20}).Move(9, 0, {10, 20}).Up(10, 0, {10, 20});
  EXPECT_EQ(Described(frames), Described(Frames(expected, 12)));
}

TEST(ScriptPlayer, FinishesOnlyOnceEveryFrameItSpansHasPassedTrailingWaitsToo) {
  struct Case {
    const char* text;
    int frames;  // the frames the script spans
  };
  // The spans are sums: the drag of 4 takes 6 frames and the waits 1 + 2, giving 9. The hold of 3
  // takes 4, the key 2 and the wait 7, giving 13. `down` and `up` add nothing.
  const Case cases[] = {
      {"tap 0.5 0.5\n", 2},
      {"tap 0.5 0.5\nwait 10\n", 12},
      {"wait 5\n", 5},
      {"down 0 0.5 0.5\nup 0\nwait 3\n# the end\n", 3},
      {"drag 0 0 1 1 4\nwait 1\nwait 2\n", 9},
      {"hold 1 0.5 0.5 3\nkey Space\nwait 7\n", 13},
  };
  for (const Case& c : cases) {
    ScriptPlayer p = Player(c.text);
    EXPECT_EQ(p.script().Length(), c.frames) << c.text;
    for (int f = 0; f < c.frames; ++f) {
      // Checked before each Drain, so finishing even one frame early fails, and the check after
      // the loop catches finishing late.
      EXPECT_FALSE(p.finished()) << c.text << "before frame " << f;
      std::vector<InputEvent> events;
      p.Drain(events);
    }
    EXPECT_TRUE(p.finished()) << c.text;
  }
}

TEST(ScriptPlayer, GestureFingerAndFrameDeltas) {
  ScriptPlayer p = Player("tap 0 0\ndown 0 0 0\ndt 0.05\nwait 2\ndt 0.025\n");
  // Applies to commands that name no finger, such as `tap`. `down 0` names its own and keeps it.
  p.SetGestureFinger(1);
  EXPECT_EQ(p.BeginFrame(), 0);  // no `dt` line has run yet
  auto first = Frames(p, 1);
  ASSERT_EQ(first[0].size(), 1u);
  EXPECT_EQ(first[0][0].pointer, 1);
  std::vector<float> deltas;
  std::vector<int> pointers;
  // Frame 1 ends the tap, frames 2 and 3 are the `wait 2` at 0.05, and 0.025 holds from frame 4
  // on, after the script's end too. BeginFrame already returns 0.05 in frame 2, before that frame
  // is drained, so it has to reach the `dt` line ahead of Drain.
  for (int f = 1; f < 6; ++f) {
    deltas.push_back(p.BeginFrame());
    std::vector<InputEvent> events;
    p.Drain(events);
    for (const InputEvent& e : events) pointers.push_back(e.pointer);
  }
  EXPECT_EQ(deltas, (std::vector<float>{0, 0.05f, 0.05f, 0.025f, 0.025f}));
  EXPECT_EQ(pointers, (std::vector<int>{1, 0}));  // the tap's up, then the named finger 0
}

TEST(ScriptPlayer, ARestartedPlayerPlaysTheNewScriptAsAFreshPlayerWould) {
  // What the old script leaves behind (a held finger, a place to drag from, a delta, events
  // not yet delivered) must not leak into the new one.
  struct Case {
    const char* before;
    int framesBefore;  // played before the restart
    const char* after;
  };
  // Each first script is cut off with something pending: finger 0 still down, a tap whose release
  // is not delivered, a delta of 0.05 during a hold, a drag stopped after its press and three
  // moves.
  const Case cases[] = {
      {"down 0 0.2 0.2\n", 1, "drag-to @Button 2\nup 0\n"},
      {"tap 0.5 0.5\nwait 4\n", 1, "tap 0.1 0.9\n"},
      {"dt 0.05\nhold 1 0.5 0.5 6\n", 3, "wait 1\nup 1\nwait 1\n"},
      {"drag 0 0 1 1 8\n", 4, "down 2 0.3 0.3\nwait 2\nup 2\n"},
  };
  auto finder = [](const std::string&, Vec2& at, std::string&) {
    at = {10, 20};
    return true;
  };
  for (const Case& c : cases) {
    ScriptPlayer reused = Player(c.before, finder);
    reused.SetGestureFinger(1);
    // The events are thrown away; the call only brings the player to the point of the cut.
    Frames(reused, c.framesBefore);
    const InputScript next = InputScript::Parse(c.after, "play.txt");
    // The gesture finger is not set again after this, while the fresh player gets its own, so the
    // setting has to survive a restart for the taps to match.
    reused.Restart(next);
    ScriptPlayer fresh(next, Screen, finder);
    fresh.SetGestureFinger(1);
    EXPECT_EQ(reused.BeginFrame(), fresh.BeginFrame()) << c.after;
    EXPECT_EQ(Described(Frames(reused, 8)), Described(Frames(fresh, 8))) << c.before << " then " << c.after;
    EXPECT_TRUE(reused.finished()) << c.after;
  }
}

TEST(InputRecorder, ARecordingPlaysBackTheSameEventsAndDeltasFrameByFrame) {
  // Awkward pixels and deltas: what a window really gives.
  ScriptedInput live;
  live.Hover(0, {333.5f, 1777.25f}).Down(2, 0, {0.5f, 1999.5f}).Move(3, 0, {123.456f, 789.012f});
  // Finger 1 lies outside the 1000 x 2000 screen, at fractions (-0.04, -0.05). Such a point must
  // be written and read back without the parser's "far off the screen" error.
  live.Down(3, 1, {-40, 2100}).KeyDown(3, KeyCode::LeftShift).Cancel(5, 1).KeyUp(6, KeyCode::LeftShift);
  live.Up(9, 0, {999.5f, 0.5f});
  // Twelve frames, though the last event is in frame 9: the two quiet frames at the end must be in
  // the recording as well.
  const std::vector<float> deltas = {0.0166667f, 0.0166667f, 0.0213f, 0.0099999f, 0.0166667f, 0.0166667f,
                                     0.1f,       0.0166667f, 0.05f,   0.05f,      0.05f,      0.05f};
  std::ostringstream file;
  InputRecorder recorder(file, Screen);
  recorder.WriteLine("seed 9");
  std::vector<std::vector<InputEvent>> played;
  for (float dt : deltas) {
    // The delta is set before the frame's events are recorded, and Record is called for quiet
    // frames too, so that the frame count is kept.
    recorder.SetFrameDelta(dt);
    played.emplace_back();
    live.Drain(played.back());
    recorder.Record(played.back().data(), played.back().size());
  }
  // Closes the recording before its text is read below.
  recorder.Finish();

  LogCapture log;
  ScriptPlayer replay(InputScript::Parse(file.str(), "recording.txt"), Screen);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{}) << file.str();
  EXPECT_EQ(replay.script().Length(), int(deltas.size())) << file.str();
  EXPECT_EQ(replay.script().seed, 9u);
  std::vector<std::vector<InputEvent>> again;
  std::vector<float> replayed;
  for (size_t i = 0; i < deltas.size(); ++i) {
    // Same order as in the live loop: BeginFrame gives the frame's delta, then Drain gives its
    // events.
    replayed.push_back(replay.BeginFrame());
    again.emplace_back();
    replay.Drain(again.back());
  }
  // Exact float equality, so the recording must write each delta with enough digits to read back
  // as the same float.
  EXPECT_EQ(replayed, deltas);
  EXPECT_EQ(Described(again), Described(played)) << file.str();
  EXPECT_TRUE(replay.finished());
}

}  // namespace
}  // namespace hx
