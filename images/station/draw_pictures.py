#!/usr/bin/env python3
"""Draws the station shell's pictures as SVG files in this folder.

The key and button areas are the forms' click areas (twips / 15 = pixels at
96 dpi), so what is drawn lies under what takes the click.  Run it again after
changing a layout; the SVG files are what the program uses.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
FONT = "Liberation Sans, Arial, sans-serif"


def px(twips):
    return twips / 15.0


def write(name, width, height, body):
    with open(os.path.join(HERE, name), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
                f'width="{width}" height="{height}" viewBox="0 0 {width} {height}">\n')
        f.write(body)
        f.write('</svg>\n')


def button(x, y, w, h, caption, size, face="#3d4f61", edge="#e9b019", text="#ffffff", radius=8):
    return (f'<rect x="{x + 2}" y="{y + 3}" width="{w}" height="{h}" rx="{radius}" fill="#000000" fill-opacity="0.45"/>\n'
            f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{radius}" fill="url(#btn)" stroke="{edge}" stroke-width="2"/>\n'
            f'<rect x="{x + 4}" y="{y + 3}" width="{w - 8}" height="{h / 2 - 3}" rx="{radius - 2}" fill="#ffffff" fill-opacity="0.10"/>\n'
            f'<text x="{x + w / 2}" y="{y + h / 2 + size * 0.36}" font-family="{FONT}" font-size="{size}" '
            f'font-weight="bold" fill="{text}" text-anchor="middle">{caption}</text>\n')


GRADIENTS = '''<defs>
<linearGradient id="btn" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#4e667d"/><stop offset="1" stop-color="#17314a"/>
</linearGradient>
<linearGradient id="box" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#57636e"/><stop offset="1" stop-color="#2c3d4d"/>
</linearGradient>
<linearGradient id="key" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#6b7680"/><stop offset="1" stop-color="#3a444d"/>
</linearGradient>
<linearGradient id="cmdkey" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#4e667d"/><stop offset="1" stop-color="#17314a"/>
</linearGradient>
<linearGradient id="body" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#3b4248"/><stop offset="1" stop-color="#1b1f23"/>
</linearGradient>
<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#17314a"/><stop offset="0.6" stop-color="#0b1824"/><stop offset="1" stop-color="#000000"/>
</linearGradient>
<linearGradient id="oil" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#f2c94c"/><stop offset="1" stop-color="#a8730c"/>
</linearGradient>
</defs>
'''


def message_box(w, h):
    return (f'<rect x="0" y="0" width="{w}" height="{h}" fill="#000000"/>\n'
            f'<rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="14" fill="url(#box)" stroke="#e9b019" stroke-width="3"/>\n'
            f'<rect x="10" y="10" width="{w - 20}" height="{h - 20}" rx="10" fill="none" stroke="#57636e" stroke-width="1"/>\n')


def alert():
    body = GRADIENTS + message_box(530, 208)
    # lbl_ok: 2850, 1950, 2295 x 975 twips
    body += button(px(2850) + 4, px(1950) + 4, px(2295) - 8, px(975) - 8, "OK", 24)
    write("alert.svg", 530, 208, body)


def yes_no():
    body = GRADIENTS + message_box(530, 208)
    body += button(px(1800) + 3, px(2085) + 3, px(2205) - 6, px(870) - 6, "Yes", 22)
    body += button(px(4155) + 3, px(2085) + 3, px(2205) - 6, px(870) - 6, "No", 22)
    # lbl_Exit: the closing mark, 7080, 120, 735 x 615 twips
    x, y, w, h = px(7080), px(120), px(735), px(615)
    cx, cy, r = x + w / 2, y + h / 2, min(w, h) / 2 - 5
    body += (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#17314a" stroke="#e9b019" stroke-width="2"/>\n'
             f'<path d="M {cx - r * 0.45} {cy - r * 0.45} L {cx + r * 0.45} {cy + r * 0.45} '
             f'M {cx + r * 0.45} {cy - r * 0.45} L {cx - r * 0.45} {cy + r * 0.45}" '
             f'stroke="#ffffff" stroke-width="3" stroke-linecap="round" fill="none"/>\n')
    write("yesno.svg", 530, 208, body)


KEYS = [
    # row top, [(tag, left, width)]
    (2920, [("`", 480, 855), ("1", 1560, 855), ("2", 2580, 855), ("3", 3630, 855), ("4", 4710, 855),
            ("5", 5760, 855), ("6", 6810, 855), ("7", 7860, 855), ("8", 8940, 855), ("9", 10020, 855),
            ("0", 11070, 855), ("+", 12150, 855)]),
    (3990, [("Q", 480, 1365), ("W", 2070, 855), ("E", 3150, 855), ("R", 4200, 855), ("T", 5250, 855),
            ("Y", 6300, 855), ("U", 7350, 855), ("I", 8430, 855), ("O", 9480, 855), ("P", 10530, 855),
            ("CMD_DELETE", 11610, 1365)]),
    (5040, [("-", 480, 855), ("A", 1560, 855), ("S", 2610, 855), ("D", 3690, 855), ("F", 4710, 855),
            ("G", 5790, 855), ("H", 6840, 855), ("J", 7890, 855), ("K", 8940, 855), ("L", 10020, 855),
            (":", 11070, 855), ("'", 12150, 855)]),
    (6090, [("Z", 480, 1365), ("X", 2100, 855), ("C", 3150, 855), ("V", 4200, 855), ("B", 5250, 855),
            ("N", 6330, 855), ("M", 7350, 855), (",", 8430, 855), (".", 9510, 855), ("?", 10560, 855),
            ("CMD_CAPS", 11640, 1335)]),
    (7150, [("CMD_CANCEL", 480, 1935), ("CMD_ALT", 2610, 855), ("CMD_SPACE", 3645, 4035), ("(", 7890, 855),
            (")", 8970, 855), ("@", 10040, 855), ("CMD_ENTER", 11080, 1935)]),
]
COMMAND_CAPTIONS = {"CMD_DELETE": "DEL", "CMD_CAPS": "CAPS", "CMD_CANCEL": "CANCEL", "CMD_ALT": "ALT",
                    "CMD_SPACE": "", "CMD_ENTER": "ENTER"}


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("'", "&apos;")


def keyboard():
    w, h = 900, 565  # 13500 x 8475 twips
    body = GRADIENTS
    body += f'<rect x="0" y="0" width="{w}" height="{h}" fill="#000000"/>\n'
    body += f'<rect x="1.5" y="1.5" width="{w - 3}" height="{h - 3}" rx="18" fill="url(#body)" stroke="#57636e" stroke-width="3"/>\n'
    body += f'<rect x="8" y="8" width="{w - 16}" height="{h - 16}" rx="14" fill="none" stroke="#e9b019" stroke-width="1.5" stroke-opacity="0.7"/>\n'
    # the text box's bay (txt_Input: 960, 1680, 11655 x 615)
    x, y, bw, bh = px(960), px(1680), px(11655), px(615)
    body += f'<rect x="{x - 6}" y="{y - 6}" width="{bw + 12}" height="{bh + 12}" rx="6" fill="#111417" stroke="#6b7680" stroke-width="2"/>\n'
    body += f'<rect x="{x}" y="{y}" width="{bw}" height="{bh}" fill="#4a4a4a"/>\n'
    # a thin rule under the prompt and caps indicator
    body += f'<line x1="{px(210)}" y1="{px(1250)}" x2="{px(12615)}" y2="{px(1250)}" stroke="#57636e" stroke-width="1.5"/>\n'
    for top, row in KEYS:
        for tag, left, width in row:
            kx, ky, kw, kh = px(left) + 2, px(top) + 2, px(width) - 4, px(855) - 4
            command = "CMD" in tag
            fill = "url(#cmdkey)" if command else "url(#key)"
            edge = "#e9b019" if tag in ("CMD_ENTER", "CMD_CANCEL") else "#1b1f23"
            body += f'<rect x="{kx + 1.5}" y="{ky + 2.5}" width="{kw}" height="{kh}" rx="6" fill="#000000" fill-opacity="0.6"/>\n'
            body += f'<rect x="{kx}" y="{ky}" width="{kw}" height="{kh}" rx="6" fill="{fill}" stroke="{edge}" stroke-width="1.5"/>\n'
            body += f'<rect x="{kx + 3}" y="{ky + 2}" width="{kw - 6}" height="{kh / 2 - 2}" rx="4" fill="#ffffff" fill-opacity="0.08"/>\n'
            caption = COMMAND_CAPTIONS.get(tag, tag)
            size = 13 if command else 22
            if caption:
                body += (f'<text x="{kx + kw / 2}" y="{ky + kh / 2 + size * 0.36}" font-family="{FONT}" '
                         f'font-size="{size}" font-weight="bold" fill="#ffffff" text-anchor="middle">'
                         f'{escape(caption)}</text>\n')
    write("keyboard.svg", w, h, body)


def header_stripes():
    # two rows of grey (66, 66, 66), then three of black
    body = ('<rect x="0" y="0" width="8" height="5" fill="#000000"/>\n'
            '<rect x="0" y="0" width="8" height="2" fill="#424242"/>\n')
    write("header_stripes.svg", 8, 5, body)


def login_icon():
    # a padlock: the station locks behind the login screen
    body = GRADIENTS
    body += '<circle cx="21" cy="21" r="20" fill="#17314a" stroke="#e9b019" stroke-width="2"/>\n'
    body += '<path d="M 14 19 L 14 14 A 7 7 0 0 1 28 14 L 28 19" fill="none" stroke="#ffffff" stroke-width="3"/>\n'
    body += '<rect x="11" y="19" width="20" height="14" rx="2" fill="#e9b019"/>\n'
    body += '<circle cx="21" cy="25" r="2.2" fill="#17314a"/>\n'
    body += '<rect x="20" y="25" width="2" height="5" fill="#17314a"/>\n'
    write("login.svg", 42, 42, body)


def document_icon():
    # a page with a folded corner and text lines: the work instruction
    body = '<path d="M 9 3 L 27 3 L 35 11 L 35 39 L 9 39 Z" fill="#ffffff" stroke="#e9b019" stroke-width="2"/>\n'
    body += '<path d="M 27 3 L 27 11 L 35 11" fill="#c8d0d8" stroke="#e9b019" stroke-width="2"/>\n'
    for i, y in enumerate(range(16, 36, 4)):
        end = 30 if i % 2 == 0 else 25
        body += f'<line x1="13" y1="{y}" x2="{end}" y2="{y}" stroke="#17314a" stroke-width="2"/>\n'
    write("document.svg", 42, 42, body)


def splash():
    w, h = 1280, 870
    body = GRADIENTS
    body += f'<rect x="0" y="0" width="{w}" height="{h}" fill="url(#sky)"/>\n'
    # a rack of twenty sample bottles on a shelf
    shelf_y = 660
    body += f'<rect x="190" y="{shelf_y}" width="900" height="22" rx="4" fill="#57636e"/>\n'
    body += f'<rect x="190" y="{shelf_y + 22}" width="900" height="8" fill="#2c3d4d"/>\n'
    for i in range(20):
        x = 210 + i * 43.5
        level = 0.45 + 0.4 * ((i * 7) % 10) / 10.0
        body += f'<rect x="{x}" y="{shelf_y - 120}" width="30" height="120" rx="5" fill="#ffffff" fill-opacity="0.12" stroke="#8fa1b3" stroke-width="1.5"/>\n'
        body += f'<rect x="{x + 3}" y="{shelf_y - 120 * level}" width="24" height="{120 * level - 3}" rx="3" fill="url(#oil)" fill-opacity="0.9"/>\n'
        body += f'<rect x="{x + 4}" y="{shelf_y - 134}" width="22" height="16" rx="2" fill="#17314a" stroke="#e9b019" stroke-width="1"/>\n'
    # an oil drop
    body += ('<path d="M 640 130 C 610 190 580 220 580 260 A 60 60 0 0 0 700 260 C 700 220 670 190 640 130 Z" '
             'fill="url(#oil)" stroke="#e9b019" stroke-width="3"/>\n')
    body += '<path d="M 612 258 A 30 30 0 0 0 630 292" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="5" stroke-linecap="round"/>\n'
    body += (f'<text x="{w / 2}" y="395" font-family="{FONT}" font-size="76" font-weight="bold" '
             f'fill="#e9b019" text-anchor="middle">VELMORAFT</text>\n')
    body += (f'<text x="{w / 2}" y="445" font-family="{FONT}" font-size="30" font-weight="bold" '
             f'fill="#ffffff" text-anchor="middle">SCREENING BENCH</text>\n')
    body += f'<line x1="440" y1="465" x2="840" y2="465" stroke="#e9b019" stroke-width="2"/>\n'
    body += (f'<text x="{w / 2}" y="730" font-family="{FONT}" font-size="20" fill="#8fa1b3" '
             f'text-anchor="middle">Visual station  \u00b7  Water station</text>\n')
    body += (f'<text x="{w / 2}" y="770" font-family="{FONT}" font-size="16" fill="#57636e" '
             f'text-anchor="middle">Press Login to start</text>\n')
    write("splash.svg", w, h, body)


if __name__ == "__main__":
    alert()
    yes_no()
    keyboard()
    header_stripes()
    login_icon()
    document_icon()
    splash()
