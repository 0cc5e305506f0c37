#include "state/SaveMigration.h"

#include <climits>
#include <iterator>
#include <string>

#include "platform/log.h"
#include "platform/prefs.h"
#include "state/GlobalVariables.h"
#include "state/SavedValues.h"

namespace game {
namespace {

using Step = void (*)(sh::Prefs&);

// Step v brings a store of version v to version v + 1.
constexpr Step kSteps[] = {
    // 0 -> 1: the first store that says its version. Nothing else changes: a progress record of
    // another length is read to the level table's length wherever it comes from.
    [](sh::Prefs&) {},
};
static_assert(std::size(kSteps) == GlobalVariables::kSaveVersion, "one migration step per version");

}  // namespace

void CheckSaveVersion(sh::Prefs& store, bool firstRun) {
  constexpr int kNow = GlobalVariables::kSaveVersion;
  if (firstRun) {
    store.set_int("SaveVersion", kNow);  // saved with the first save
    return;
  }
  const int found =
      store.has_key("SaveVersion") ? ReadSaved(store, "SaveVersion", Whole{0, INT_MAX, 0}).value_or(0) : 0;
  if (found > kNow) {
    sh::log_error("saved progress: it was saved by a newer version of the game (save version " + std::to_string(found) +
                  "; this one knows up to " + std::to_string(kNow) +
                  "): it is read as far as this version understands it, and nothing is saved over it");
    store.refuse_saves(sh::SaveStatus::newer_version);
    return;
  }
  if (found == kNow) return;
  for (int v = found; v < kNow; ++v) kSteps[v](store);
  store.set_int("SaveVersion", kNow);
  store.save();
  sh::log("saved progress: brought from save version " + std::to_string(found) + " to " + std::to_string(kNow));
}

}  // namespace game
