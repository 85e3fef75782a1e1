#pragma once
// Facts about the device and the few things the game asks of the desktop.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class System {
 public:
  // Processors this process may run on; at least 1.
  static int ProcessorCount();

  // The language code ("fr" from "fr_FR.UTF-8") of the first non-empty of LANGUAGE (its
  // first entry), LC_ALL, LC_MESSAGES, LANG; "en" for "C", "POSIX", nothing or nonsense.
  static std::string SystemLanguage();
  // The game's language name for a code ("fr" -> "french"); "english" for any other code.
  static std::string LanguageName(std::string_view code);

  // Opens an http or https link in the desktop's browser (xdg-open); other links are refused.
  // Headless, the link is only recorded. True when the link was accepted.
  static bool OpenLink(const std::string& url);
  static void SetHeadless(bool headless);
  static bool IsHeadless();
  // Links accepted while headless, oldest first.
  static std::vector<std::string> OpenedLinks();
  static void ClearOpenedLinks();

  // The application version string.
  static std::string AppVersion();
  // The operating system's name and release ("Linux 6.1.0-18-amd64").
  static std::string OperatingSystem();
  // The graphics interface in use and the device that draws ("OpenGL 3.3", "llvmpipe ..."); "none"
  // for both without a current drawing context (headless).
  static std::string GraphicsApiName();
  static std::string GraphicsDeviceName();
};

}  // namespace eng
