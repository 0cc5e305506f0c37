"""The three worlds' colours. Food keeps its own colours everywhere; the world sets the
outline, the bun's bake, the highlight and the décor."""

WORLDS = {
    1: dict(  # warm roadside diner: reds, cream, chrome
        name="diner",
        ol="#3b1a12",          # the one outline colour of the world
        shadow="#3b1a12",
        hl="#fff4dc",          # highlight (light from the top left)
        hl_op=0.55,
        rim=None,              # a second, coloured edge light
        bun="#e9a04a", bun_dark="#c4742c", bun_light="#f7c987", crumb="#f6dcae", seed="#fff1cf",
        primary="#d2343c", primary_dark="#9e1f2a", cream="#f7e8c9", cream_dark="#e6cfa2",
        chrome="#cfd7de", chrome_dark="#8e9aa6", accent="#4fb8ac", accent_dark="#2f8a80",
        wall="#f4e3c1", wall2="#cf3a40", floor1="#2a1c1c", floor2="#f3eadb",
        sky1="#ffb56b", sky2="#ffe4b0", ground="#d89a5a",
        cup="#d2343c", cup2="#ffffff", shake="#ff9fb8", carton="#d2343c", carton2="#f7e8c9",
        plate="#ffffff", plate_rim="#e8dcc8", tray="#c9343b", tray_dark="#8f1f28",
        button="#f7e8c9", button_rim="#d2343c", tile1="#d2343c", tile2="#f7e8c9",
        wood="#9b5a35", wood_dark="#6e3b20",
    ),
    2: dict(  # seaside shack at noon: turquoise, sand, white wood
        name="seaside",
        ol="#13435a",
        shadow="#13435a",
        hl="#ffffff",
        hl_op=0.65,
        rim=None,
        bun="#f1b45e", bun_dark="#cf8a3c", bun_light="#fcd99c", crumb="#fbe7c2", seed="#ffffff",
        primary="#1fb5b5", primary_dark="#13807f", cream="#fbf8ef", cream_dark="#dcd5c2",
        chrome="#e9f6f7", chrome_dark="#9fc4c8", accent="#ff8266", accent_dark="#d65a44",
        wall="#f8f5ec", wall2="#2bbcbc", floor1="#e9cf94", floor2="#f5e2b2",
        sky1="#8ad9f2", sky2="#d4f4fb", ground="#f3dca4",
        sea1="#1ea3c8", sea2="#5fd0de",
        cup="#1fb5b5", cup2="#ffffff", shake="#a6eccd", carton="#ff8266", carton2="#fbf8ef",
        plate="#ffffff", plate_rim="#cdeef0", tray="#2bbcbc", tray_dark="#178a8c",
        button="#fbf8ef", button_rim="#1fb5b5", tile1="#f8f5ec", tile2="#bfeaea",
        wood="#f2ece0", wood_dark="#cfc5b0",
    ),
    3: dict(  # neon night market: deep purple and navy, neon pink and cyan
        name="neon",
        ol="#190c33",
        shadow="#07031a",
        hl="#b8fbff",
        hl_op=0.55,
        rim="#ff4fb0",         # pink neon light on the right-hand edge
        bun="#e39a52", bun_dark="#b86a34", bun_light="#f6c48c", crumb="#f8dcb9", seed="#fff0dc",
        primary="#ff3fa4", primary_dark="#b01f73", cream="#2a1a56", cream_dark="#1d1140",
        chrome="#5a4a9a", chrome_dark="#34286a", accent="#2ef2ff", accent_dark="#12a6c0",
        wall="#201747", wall2="#2e1a5e", floor1="#120c2e", floor2="#231a4e",
        sky1="#0d0f33", sky2="#2a1660",
        cup="#2ef2ff", cup2="#ff3fa4", shake="#c48cff", carton="#ff3fa4", carton2="#2a1a56",
        plate="#f2f0ff", plate_rim="#c7bff0", tray="#3a2680", tray_dark="#241654",
        button="#2d1f5e", button_rim="#2ef2ff", tile1="#241a52", tile2="#2f2266",
        wood="#3a2a6e", wood_dark="#261a4c",
    ),
}
