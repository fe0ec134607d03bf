/*
 * Static access to the application state held by the current engine. Getters and setters go
 * through A(), which looks the engine up on each call, so they follow whichever engine is current
 * and abort the process when there is none.
 */
#include "engine/runtime/application.h"

#include "engine/core/debug.h"
#include "engine/runtime/engine.h"

namespace engine {

namespace {
ApplicationState& A() {
  return Engine::Require().application();
}
}  // namespace

const std::string& Application::persistentDataPath() {
  return A().persistentDataPath;
}
const std::string& Application::streamingAssetsPath() {
  return A().streamingAssetsPath;
}
const std::string& Application::dataPath() {
  return A().dataPath;
}
RuntimePlatform Application::platform() {
  return A().platform;
}
bool Application::isMobilePlatform() {
  auto p = A().platform;
  return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}
const std::string& Application::version() {
  return A().version;
}
const std::string& Application::identifier() {
  return A().identifier;
}
const std::string& Application::systemLanguage() {
  return A().systemLanguage;
}
bool Application::isPlaying() {
  return A().isPlaying;
}
bool Application::isQuitting() {
  return A().isQuitting;
}
NetworkReachability Application::internetReachability() {
  return A().internetReachability;
}
void Application::SetInternetReachability(NetworkReachability r) {
  A().internetReachability = r;
}
int Application::targetFrameRate() {
  return A().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
  // Stored as given; Engine::Run reads it in real-time mode and treats values below 1 as 1.
  A().targetFrameRate = fps;
}
void Application::OpenURL(const std::string& url) {
  Debug::Log("[Application] OpenURL " + url);
  // The request is only logged and recorded, in call order; no browser is opened here.
  A().openedUrls.push_back(url);
}
const std::vector<std::string>& Application::openedUrls() {
  return A().openedUrls;
}
void Application::Quit() {
  // Goes through the engine rather than setting the flag, so that the quit broadcast and the
  // saving of preferences happen too.
  Engine::Require().Quit();
}
const std::string& Application::systemCopyBuffer() {
  return A().systemCopyBuffer;
}
void Application::SetSystemCopyBuffer(std::string text) {
  A().systemCopyBuffer = std::move(text);
}
bool Application::isDebugBuild() {
  return A().isDebugBuild;
}
void Application::SetDebugBuild(bool debugBuild) {
  A().isDebugBuild = debugBuild;
}

}  // namespace engine
