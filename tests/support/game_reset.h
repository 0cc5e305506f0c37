// The game's class-level fields live for the whole process; tests start each case from
// the values a fresh process has.
#pragma once

namespace game::test {
// Registers every component class (the first call records the fields' defaults) and puts
// every class-level field the registry knows back to its default.
void ResetGameClassFields();
// The scripted ad services as a fresh process has them, and installed.
void ResetScriptedAds();
}  // namespace game::test
