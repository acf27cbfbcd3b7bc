#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The languages the game tells apart; every other system language counts as English.
enum class SystemLanguage { English, Japanese };

/// What the game asks of the device beyond files and saves: its language, frame pacing and
/// opening an address in the system (browser, mail, store).
class SystemServices {
 public:
  virtual ~SystemServices() = default;

  virtual SystemLanguage systemLanguage() const = 0;

  /// Frames per second the loop aims for; 0 or less means the platform's default.
  virtual void setTargetFrameRate(int framesPerSecond) = 0;
  virtual int targetFrameRate() const = 0;
  /// Vertical sync count: 0 off, 1 every refresh, 2 every second refresh.
  virtual void setVSyncCount(int count) = 0;
  virtual int vSyncCount() const = 0;

  /// Hands an address to the system when it is one the game may open (see `addressProblem`):
  /// a web page ("https://...") or a mail ("mailto:..."), nothing else, so that no setting can
  /// make the system open a file or hand its opener an option. Returns empty when it was
  /// handed over, and when the address is empty (which opens nothing by design); otherwise why
  /// it was not opened: refused here, or the system's own failure.
  std::string openURL(std::string_view address);

  /// Asks for the application to end after this frame (the player chose to quit). Nothing is
  /// saved by it: progress is saved at the game's save points.
  virtual void requestQuit() = 0;
  /// Whether an end was asked for.
  virtual bool quitRequested() const = 0;

 protected:
  /// Hands `address`, already checked, to the system. Empty on success, else what failed.
  virtual std::string openCheckedURL(const std::string& address) = 0;
};

/// Why `address` must not be handed to the system, or empty when it may: only "https://"
/// followed by a host, and "mailto:" followed by a recipient, are opened (the scheme in any
/// letter case); a control character or a space, which no well-formed address has, is refused
/// too.
std::string addressProblem(std::string_view address);

/// System services that record what was asked of them: the headless backend's and the tests'.
class RecordingSystemServices final : public SystemServices {
 public:
  explicit RecordingSystemServices(SystemLanguage language = SystemLanguage::Japanese)
      : language_(language) {}

  SystemLanguage systemLanguage() const override { return language_; }
  void setSystemLanguage(SystemLanguage language) { language_ = language; }

  void setTargetFrameRate(int framesPerSecond) override { targetFrameRate_ = framesPerSecond; }
  int targetFrameRate() const override { return targetFrameRate_; }
  void setVSyncCount(int count) override { vSyncCount_ = count; }
  int vSyncCount() const override { return vSyncCount_; }

  /// Every address opened so far, oldest first.
  const std::vector<std::string>& openedAddresses() const { return opened_; }

  void requestQuit() override { quitRequested_ = true; }
  bool quitRequested() const override { return quitRequested_; }

 protected:
  std::string openCheckedURL(const std::string& address) override;

 private:
  SystemLanguage language_;
  int targetFrameRate_ = -1;
  int vSyncCount_ = 1;
  std::vector<std::string> opened_;
  bool quitRequested_ = false;
};

}  // namespace engine
