# The one sprite's picture is made here, a gradient with a few discs, so the project needs no
# image file. Says when its first frame was drawn (wall-clock milliseconds: Godot 3 has no
# monotonic clock of the system's) and at its end how many frames it drew in how long.
extends Sprite

var frames = 0
var started = 0
var limit_frames = -1
var limit_seconds = -1.0
var ended = false

func _ready():
	var args = OS.get_cmdline_args()
	for i in range(args.size() - 1):
		if args[i] == "--frames":
			limit_frames = int(args[i + 1])
		if args[i] == "--seconds":
			limit_seconds = float(args[i + 1])
	var size = get_viewport_rect().size
	# A quarter of the window across, drawn four times its size: the whole window is covered.
	var w = int(size.x / 4)
	var h = int(size.y / 4)
	var image = Image.new()
	image.create(w, h, false, Image.FORMAT_RGBA8)
	image.lock()
	for y in range(h):
		for x in range(w):
			var c = Color(0.2 + 0.6 * x / w, 0.3 + 0.5 * y / h, 0.5)
			for k in range(1, 6):
				var d = Vector2(x - w * k / 6.0, y - h * (0.2 + 0.12 * k))
				if d.length_squared() < pow(w / 12.0, 2):
					c = Color(1, 0.8, 0.2)
			image.set_pixel(x, y, c)
	image.unlock()
	var t = ImageTexture.new()
	t.create_from_image(image, 0)
	texture = t
	scale = Vector2(4, 4)
	started = OS.get_ticks_msec()
	VisualServer.connect("frame_post_draw", self, "_drawn")

func _drawn():
	if ended:
		return
	frames += 1
	if frames == 1:
		print("first frame presented at wall %.3f s" % (OS.get_system_time_msecs() / 1000.0))
	var elapsed = (OS.get_ticks_msec() - started) / 1000.0
	if (limit_frames >= 0 and frames >= limit_frames) or (limit_seconds >= 0 and elapsed >= limit_seconds):
		print("frames %d in %.2f s" % [frames, elapsed])
		ended = true
		get_tree().quit()
