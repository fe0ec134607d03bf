#pragma once
// Quitting on the operating system's request: SIGTERM and SIGINT (Ctrl+C) go through the
// application's own quit path (components hear OnApplicationQuit, preferences are saved, the run
// loop stops after the current frame) instead of killing the process mid-write.
//
// The handler only raises a flag; the engine service that owns it turns the flag into
// Engine::Quit at the start of the next frame, on the main thread. A second signal while the
// first is still pending falls back to the default action, so a hung game still stops.
#include "engine/runtime/engine.h"

namespace engine {

class QuitSignals : public EngineService {
 public:
  explicit QuitSignals(Engine& engine);
  ~QuitSignals() override;
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  void OnFrameBegin() override;
  // The number of the signal that asked to quit, or 0.
  int received() const;

 private:
  Engine& engine_;
};

// Installs the handlers for `engine` (once; later calls keep them).
void QuitOnSignals(Engine& engine);

}  // namespace engine
