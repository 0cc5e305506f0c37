// The game's class-level fields live for the whole process; tests start each case from
// the values a fresh process has.
#pragma once

namespace game::test {
void ResetGameClassFields();
// The scripted ad services as a fresh process has them, and installed.
void ResetScriptedAds();
}
