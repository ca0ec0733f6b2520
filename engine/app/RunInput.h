// RunInput: a run's input beyond the live devices, from the command line: an input script
// played beside the devices and the bot (--input-script), a recording played back on its
// own (--replay), and the recording of the run itself (--record). All three speak the input
// script format (InputScript.h); a replay also brings the recorded frame deltas, seed and
// screen size, so the run it plays is the run that was recorded.
#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "engine/input/InputRecorder.h"
#include "engine/input/ScriptPlayer.h"

namespace hx {

class InputMux;
struct AppOptions;

class RunInput {
 public:
  RunInput();
  ~RunInput();
  RunInput(const RunInput&) = delete;
  RunInput& operator=(const RunInput&) = delete;

  // Reads the script and the replay the options name and opens the recording; a replay's
  // seed and screen go into the options. False (with an error line) when a file cannot be
  // read or written.
  bool Prepare(AppOptions& options);
  // Joins the players to the run's input once the engine's services exist; a replay
  // becomes the only source that counts. Writes the recording's header.
  void Install(InputMux& inputs, const AppOptions& options);
  // Another script played from the coming frame on (tests drive the real scene this way);
  // it joins the others and is owned here.
  ScriptPlayer& Play(InputScript script, int gestureFinger);

  // The coming frame's delta: a replay's (or a script's `dt` lines') where they give one,
  // else `fallback`. Runs the commands due by that frame; the recorder notes the delta.
  float FrameDelta(float fallback);
  // Frames a replay spans (0 without one).
  int ReplayLength() const;
  // Frames the --input-script spans, its trailing waits included (0 without one).
  int ScriptLength() const;
  bool replaying() const { return replay_ != nullptr; }
  // Ends the recording (the trailing frames) and closes its file.
  void Finish();

 private:
  InputMux* inputs_ = nullptr;
  std::unique_ptr<ScriptPlayer> script_;
  std::unique_ptr<ScriptPlayer> replay_;
  std::vector<std::unique_ptr<ScriptPlayer>> extra_;
  std::ofstream recordFile_;
  std::unique_ptr<InputRecorder> recorder_;
  std::string recordPath_;
};

}  // namespace hx
