function love.conf(t)
  t.window.title = "peer: LÖVE"
  t.window.width = tonumber(os.getenv("PEER_WIDTH") or "1080")
  t.window.height = tonumber(os.getenv("PEER_HEIGHT") or "1920")
  t.window.vsync = 1
  t.modules.audio = false
  t.modules.sound = false
  t.modules.joystick = false
  t.modules.physics = false
end
