#pragma once
// The advertising service as the game sees it: started once with the game's id and a listener,
// it loads and shows advert units by name and answers through the listener on the game thread.
// A networked provider and the desktop's local card both sit behind this; no provider at all
// means no advert ever loads.
#include <string>

namespace eng {

// How a showing ended.
enum class AdCompletion {
  Completed,  // watched to the end
  Skipped,    // closed early
  Unknown,
};

// The answers of the service. Every callback defaults to doing nothing.
class AdListener {
 public:
  virtual ~AdListener() = default;
  virtual void OnInitializationComplete() {}
  virtual void OnInitializationFailed(const std::string& /*error*/, const std::string& /*message*/) {}
  virtual void OnAdLoaded(const std::string& /*unit*/) {}
  virtual void OnAdFailedToLoad(const std::string& /*unit*/, const std::string& /*error*/,
                                const std::string& /*message*/) {}
  virtual void OnAdShowStart(const std::string& /*unit*/) {}
  virtual void OnAdShowClick(const std::string& /*unit*/) {}
  virtual void OnAdShowComplete(const std::string& /*unit*/, AdCompletion /*state*/) {}
  virtual void OnAdShowFailure(const std::string& /*unit*/, const std::string& /*error*/,
                               const std::string& /*message*/) {}
};

class AdService {
 public:
  virtual ~AdService() = default;
  // Starts the service; the listener must outlive it (or Initialize again with null).
  virtual void Initialize(const std::string& gameId, bool testMode, AdListener* listener) = 0;
  virtual void Load(const std::string& unit) = 0;
  virtual void Show(const std::string& unit) = 0;
  // An advert is on screen.
  virtual bool IsShowing() const = 0;
};

}  // namespace eng
