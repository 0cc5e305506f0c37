// The level chooser's shape for benchmarks: a clipping view over a scrolled content of
// sixty level buttons in twelve rows of five, each with its open face, three stars, a
// locked face and a number, made with the scene format's repeat.
#pragma once

#include <string>

namespace sh::bench {

inline std::string level_grid_scene() {
  return R"(<scene name="LevelGrid">
  <object name="Canvas" stretch="1">
    <image color="#1f2a44"/>
    <object name="Viewport" pos="0,-120" size="1080,1500" clip="1">
      <image color="#2b3a5c"/>
      <scroll content="Content" vertical="1"/>
      <object name="Content" pos="0,-1745" size="1080,4800">
        <object name="LevelsHolder" pos="0,2300" size="1080,200">
          <repeat var="i" from="1" count="60" columns="5" step="216,-294">
            <object name="Level{i}" pos="-432,0" size="190,250">
              <image color="#f2b640"/>
              <button/>
              <object name="Number" pos="0,40" size="160,100"><text size="64" bold="1" outline="#000000">{i}</text></object>
              <object name="Unlocked" size="190,250">
                <object name="StarsHolder" pos="0,-80" size="180,60">
                  <repeat var="s" count="3" step="60,0">
                    <object name="Star{s}" pos="-60,0" size="54,54"><image color="#ffe066"/></object>
                  </repeat>
                </object>
              </object>
              <object name="Locked" active="0" size="190,250"><image color="#555555"/></object>
            </object>
          </repeat>
        </object>
      </object>
    </object>
  </object>
</scene>)";
}

}  // namespace sh::bench
