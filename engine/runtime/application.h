#pragma once
// Application facts and requests: folders, platform, version, quitting, URLs opened (recorded),
// internet reachability (a setting the tests and the platform layer change), frame rate.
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
};

}  // namespace engine
