// Wiring scripts, replays and recordings into the run.
#include "engine/app/RunInput.h"

#include "engine/app/App.h"
#include "engine/app/ContentHash.h"
#include "engine/app/ScreenTargets.h"
#include "engine/core/Log.h"
#include "engine/input/InputMux.h"
#include "engine/render/Screen.h"

namespace hx {

namespace {

// Turns the input files named in the options into script players and a recorder, and ties them to
// the run's input. Prepare loads the files and may change the options; Install must come after it,
// because it registers what Prepare made. FrameDelta then steps the players frame by frame, and
// Finish lets go of the mux and closes the recording.
Vec2 ScreenPixels() { return Vec2(float(Screen::width()), float(Screen::height())); }

std::unique_ptr<ScriptPlayer> MakePlayer(InputScript script) {
  return std::make_unique<ScriptPlayer>(std::move(script), ScreenPixels, FindScreenTarget);
}

}  // namespace

RunInput::RunInput() = default;

RunInput::~RunInput() { Finish(); }

bool RunInput::Prepare(AppOptions& o) {
  if (!o.inputScript.empty()) {
    InputScript script;
    if (!InputScript::Load(o.inputScript, script)) return false;
    script_ = MakePlayer(std::move(script));
  }
  if (!o.replay.empty()) {
    InputScript script;
    if (!InputScript::Load(o.replay, script)) return false;
    const std::string hash = ContentHash(o.contentDir);
    // A mismatch is only logged, and a recording that carries no hash is not compared.
    if (!script.contentHash.empty() && script.contentHash != hash)
      LogError("Replay: " + o.replay + " was recorded with content " + script.contentHash + ", this is " + hash +
               "; playing on");
    // The recorded run's seed, or none: an unseeded run starts from the generator's own state.
    if (o.seedSet && (!script.hasSeed || script.seed != o.seed))
      Log("Replay: the recording's seed replaces --seed " + std::to_string(o.seed));
    o.seedSet = script.hasSeed;
    o.seed = script.seed;
    // With a window, the recorded size goes into the options; a headless run gets it in Install
    // instead.
    if (script.screenWidth > 0 && !o.headless) {
      o.width = script.screenWidth;
      o.height = script.screenHeight;
    }
    // The move empties the local script, so its seed and screen size must be read before this.
    replay_ = MakePlayer(std::move(script));
  }
  if (!o.record.empty()) {
    recordFile_.open(o.record, std::ios::binary | std::ios::trunc);
    if (!recordFile_) {
      LogError("Record: cannot write " + o.record);
      return false;
    }
    recordPath_ = o.record;
    recorder_ = std::make_unique<InputRecorder>(recordFile_, ScreenPixels);
  }
  return true;
}

void RunInput::Install(InputMux& inputs, const AppOptions& o) {
  inputs_ = &inputs;
  if (script_) {
    script_->SetGestureFinger(o.scriptFinger);
    inputs.Add(script_.get());
  }
  for (auto& p : extra_) inputs.Add(p.get());  // scripts handed over before set-up
  if (replay_) {
    // A headless replay draws on the recorded screen, so every pixel lands where it did.
    const InputScript& s = replay_->script();
    if (o.headless && s.screenWidth > 0) Screen::SetSize(s.screenWidth, s.screenHeight);
    inputs.Add(replay_.get());
    inputs.SetExclusive(replay_.get());
  }
  // The header comes after the replay's screen size is applied, so its screen line gives the size
  // in use.
  if (recorder_) {
    recorder_->WriteLine("# hexpress recording: play it back with --replay " + recordPath_);
    recorder_->WriteLine(o.seedSet ? "seed " + std::to_string(o.seed) : "# unseeded");
    recorder_->WriteLine("screen " + std::to_string(Screen::width()) + " " + std::to_string(Screen::height()));
    recorder_->WriteLine("content-hash " + ContentHash(o.contentDir));
    inputs.SetRecorder(recorder_.get());
  }
}

// Before Install there is no mux yet, so the player waits in extra_ and Install adds it;
// afterwards it joins at once. The returned reference survives later calls, since a growing vector
// moves the pointers and not the players.
ScriptPlayer& RunInput::Play(InputScript script, int gestureFinger) {
  extra_.push_back(MakePlayer(std::move(script)));
  extra_.back()->SetGestureFinger(gestureFinger);
  if (inputs_) inputs_->Add(extra_.back().get());
  return *extra_.back();
}

// A later positive delta replaces an earlier one: with a fallback of 0.016, 0.02 from the script
// and 0.05 from an extra player, the frame lasts 0.05. A delta of 0 changes nothing. During a
// replay the other players are not stepped.
float RunInput::FrameDelta(float fallback) {
  float dt = fallback;
  if (replay_) {
    if (const float d = replay_->BeginFrame(); d > 0) dt = d;
  } else {
    if (script_)
      if (const float d = script_->BeginFrame(); d > 0) dt = d;
    for (auto& p : extra_)
      if (const float d = p->BeginFrame(); d > 0) dt = d;
  }
  if (recorder_) recorder_->SetFrameDelta(dt);
  return dt;
}

int RunInput::ReplayLength() const { return replay_ ? replay_->script().Length() : 0; }

int RunInput::ScriptLength() const { return script_ ? script_->script().Length() : 0; }

void RunInput::Finish() {
  // The mux goes with the services right after this; a second tear-down must not reach it.
  if (inputs_) inputs_->SetRecorder(nullptr);
  inputs_ = nullptr;
  // The recorder was built on recordFile_, so it finishes and is destroyed before the file closes.
  // Each step checks its member first, which lets the destructor call Finish again.
  if (recorder_) recorder_->Finish();
  recorder_.reset();
  if (recordFile_.is_open()) recordFile_.close();
}

}  // namespace hx
