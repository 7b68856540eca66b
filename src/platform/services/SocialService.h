#pragma once

#include <functional>

namespace rl {

/// The social service the game reports installs and app activations to.
class SocialService {
 public:
  virtual ~SocialService() = default;
  /// Starts the service; `onInitialized` runs on the main thread once it is ready (at once when
  /// the back-end needs no waiting).
  virtual void Initialize(std::function<void()> onInitialized) = 0;
  virtual bool IsInitialized() const = 0;
  /// Reports that the application came to the foreground.
  virtual void ActivateApp() = 0;
};

}  // namespace rl
