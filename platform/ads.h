// The two advertising services. The first offers interstitials and rewarded videos, the
// second rewarded videos by placement. The desktop build ships a local "house" service
// that draws its own full-screen card and short skippable panel; tests use a scripted
// service that loads, fails, skips or finishes on command. Events are delivered on the
// frame loop, never from another thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace sh {

struct AdRequest {};  // a plain request: no keywords, test devices or extras

struct RewardedVideoEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failed_to_load;
  std::function<void()> opening;
  std::function<void()> started;
  std::function<void(double amount, const std::string& type)> rewarded;
  std::function<void()> closed;
  std::function<void()> leaving_application;
};

struct InterstitialEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failed_to_load;
  std::function<void()> opening;
  std::function<void()> closed;
  std::function<void()> leaving_application;
};

class RewardedVideo {
 public:
  virtual ~RewardedVideo() = default;
  virtual void set_events(RewardedVideoEvents events) = 0;
  virtual void load(const AdRequest& request, const std::string& ad_unit_id) = 0;
  virtual bool is_loaded() const = 0;
  virtual void show() = 0;
};

class Interstitial {
 public:
  virtual ~Interstitial() = default;
  virtual void set_events(InterstitialEvents events) = 0;
  virtual void load(const AdRequest& request) = 0;
  virtual bool is_loaded() const = 0;
  virtual void show() = 0;
};

class FirstAdService {
 public:
  virtual ~FirstAdService() = default;
  virtual void initialize(const std::string& app_id) = 0;
  virtual RewardedVideo& rewarded_video() = 0;
  virtual std::unique_ptr<Interstitial> create_interstitial(const std::string& ad_unit_id) = 0;
};

enum class ShowResult { failed = 0, skipped = 1, finished = 2 };

class SecondAdService {
 public:
  virtual ~SecondAdService() = default;
  virtual void initialize(const std::string& game_id) = 0;
  virtual bool is_ready(const std::string& placement) const = 0;
  virtual void show(const std::string& placement, std::function<void(ShowResult)> on_result) = 0;
};

FirstAdService& first_ad_service();
SecondAdService& second_ad_service();

}  // namespace sh
