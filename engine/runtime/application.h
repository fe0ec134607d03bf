#pragma once
// Application facts and requests: folders, platform, version, quitting, URLs opened (recorded),
// internet reachability (a setting the tests and the platform layer change), frame rate, the
// clipboard and whether this is a development build.
#include <string>
#include <vector>

#include "engine/core/event.h"

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WindowsPlayer, OSXPlayer };
enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork
};

#ifdef NDEBUG
inline constexpr bool kDevelopmentBuildDefault = false;
#else
inline constexpr bool kDevelopmentBuildDefault = true;
#endif

struct ApplicationState {
  std::string persistentDataPath;
  std::string streamingAssetsPath;
  std::string dataPath;
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  std::string version = "1.0";
  std::string identifier = "com.monsterarena.game";
  std::string productName = "Monster Arena";
  std::string systemLanguage = "English";
  NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  int targetFrameRate = 60;
  bool isPlaying = true;
  bool isFocused = true;
  bool isPaused = false;
  bool isQuitting = false;
  std::vector<std::string> openedUrls;
  // Headless stand-in for the system clipboard (a window layer may mirror it).
  std::string systemCopyBuffer;
  // A development build: debug-only objects and diagnostics stay. Off in optimised builds
  // unless the platform layer or a test says otherwise.
  bool isDebugBuild = kDevelopmentBuildDefault;

  bool quitRequested() const { return isQuitting; }
};

class Application {
 public:
  static const std::string& persistentDataPath();
  static const std::string& streamingAssetsPath();
  static const std::string& dataPath();
  static RuntimePlatform platform();
  static bool isMobilePlatform();
  static const std::string& version();
  static const std::string& identifier();
  static const std::string& systemLanguage();
  static bool isPlaying();
  static bool isQuitting();
  static NetworkReachability internetReachability();
  static void SetInternetReachability(NetworkReachability reachability);
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static void OpenURL(const std::string& url);
  static const std::vector<std::string>& openedUrls();
  static void Quit();
  // The system clipboard's text.
  static const std::string& systemCopyBuffer();
  static void SetSystemCopyBuffer(std::string text);
  static bool isDebugBuild();
  static void SetDebugBuild(bool debugBuild);
};

}  // namespace engine
