-- One picture drawn over the whole window every frame: the smallest LÖVE program that shows an image,
-- to set beside the game (bench/peers/peers_compare.py). It makes its picture itself, a
-- gradient with a few discs, so nothing but this file is needed.
--   love bench/peers/love [--frames N | --seconds S]
-- Says when its first frame was presented on the monotonic clock, as the game and the bare
-- window do, and at its end how many frames it presented in how long.
local ffi = require("ffi")
ffi.cdef [[
  typedef struct { long tv_sec; long tv_nsec; } peer_timespec;
  int clock_gettime(int clock, peer_timespec* ts);
]]
local function monotonic()
  local ts = ffi.new("peer_timespec")
  ffi.C.clock_gettime(1, ts) -- CLOCK_MONOTONIC
  return string.format("%d.%06d", tonumber(ts.tv_sec), math.floor(tonumber(ts.tv_nsec) / 1000))
end
local picture
local frames, started, first_said = 0, 0, false
local limit_frames, limit_seconds = nil, nil

function love.load(args)
  for i = 1, #args do
    if args[i] == "--frames" then limit_frames = tonumber(args[i + 1]) end
    if args[i] == "--seconds" then limit_seconds = tonumber(args[i + 1]) end
  end
  -- A quarter of the window across, drawn four times its size: the whole window is covered.
  local ww, wh = love.graphics.getDimensions()
  local w, h = math.floor(ww / 4), math.floor(wh / 4)
  local data = love.image.newImageData(w, h)
  data:mapPixel(function(x, y)
    local r, g, b = 0.2 + 0.6 * x / w, 0.3 + 0.5 * y / h, 0.5
    for k = 1, 5 do
      local cx, cy = w * k / 6, h * (0.2 + 0.12 * k)
      if (x - cx) ^ 2 + (y - cy) ^ 2 < (w / 12) ^ 2 then r, g, b = 1, 0.8, 0.2 end
    end
    return r, g, b, 1
  end)
  picture = love.graphics.newImage(data)
  started = love.timer.getTime()
end

function love.draw()
  love.graphics.draw(picture, 0, 0, 0, 4, 4)
end

-- love.run's loop presents after love.draw; the first frame is said on the next update.
function love.update(dt)
  frames = frames + 1
  if frames == 2 and not first_said then
    first_said = true
    print("first frame presented at " .. monotonic() .. " s (monotonic clock)")
    io.stdout:flush()
  end
  local elapsed = love.timer.getTime() - started
  if (limit_frames and frames > limit_frames) or (limit_seconds and elapsed >= limit_seconds) then
    print(string.format("frames %d in %.2f s", frames - 1, elapsed))
    io.stdout:flush()
    love.event.quit()
  end
end
