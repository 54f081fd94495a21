#!/usr/bin/env python3
"""Draws the test screen's pictures as SVG files in this folder.

Sizes are the design sizes of the controls that show them (twips / 15 =
pixels at 96 dpi): rating rows, all-normal buttons and camera options 1965 x
900, the three panels 4185 wide, choice boxes 1845 x 885, the choice list's
backgrounds sized for seven, six and five boxes.  The status marks are the
rack screen's pictures, shared by both screens.  Run it again after changing
a layout; the SVG files are what the program uses.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
FONT = "Liberation Sans, Arial, sans-serif"
AMBER = "#e9b019"


def px(twips):
    return twips / 15.0


def write(name, width, height, body):
    with open(os.path.join(HERE, name), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
                f'width="{width}" height="{height}" viewBox="0 0 {width} {height}">\n')
        f.write(body)
        f.write('</svg>\n')


def gradient(name, top, bottom):
    return (f'<defs><linearGradient id="{name}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
            f'</linearGradient></defs>\n')


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


# The three looks of an option: disabled, selectable, selected.
LOOKS = {
    "off": dict(top="#3a4148", bottom="#262b30", edge="#4b545c", text="#7b858e", well="#1c2024"),
    "idle": dict(top="#4e667d", bottom="#17314a", edge="#8fa3b5", text="#ffffff", well="#0d1b28"),
    "on": dict(top="#f5cf5a", bottom="#c98e0c", edge="#fff1c2", text="#17314a", well="#0d1b28"),
}


def option(name, caption, look, icon="", value_well=True, w=131, h=60):
    """A rounded option button; the value label stands in the well at its foot."""
    c = LOOKS[look]
    body = gradient("face", c["top"], c["bottom"])
    body += f'<rect x="1" y="2" width="{w - 2}" height="{h - 3}" rx="7" fill="#000000" fill-opacity="0.45"/>\n'
    body += (f'<rect x="1" y="1" width="{w - 3}" height="{h - 3}" rx="7" fill="url(#face)" '
             f'stroke="{c["edge"]}" stroke-width="1.5"/>\n')
    body += f'<rect x="5" y="3" width="{w - 11}" height="{(h - 6) / 2 - 4}" rx="5" fill="#ffffff" fill-opacity="0.08"/>\n'
    text_y = 23 if value_well else h / 2 + 5
    size = 13 if len(caption) <= 11 else 11
    x = w / 2 + (8 if icon else 0)
    body += (f'<text x="{x}" y="{text_y}" font-family="{FONT}" font-size="{size}" font-weight="bold" '
             f'fill="{c["text"]}" text-anchor="middle">{escape(caption)}</text>\n')
    if icon:
        body += icon.format(color=c["text"])
    if value_well:
        # The value label (1815 x 255 twips) sits 4 px above the row's foot.
        body += (f'<rect x="{px(75)}" y="{h - 4 - 17 - 1}" width="{px(1815) + 1}" height="19" rx="3" '
                 f'fill="{c["well"]}" stroke="{c["edge"]}" stroke-opacity="0.6" stroke-width="1"/>\n')
    write(name, w, h, body)


DROP = ('<path d="M 12 10 Q 17 17 16.5 19.5 A 4.5 4.5 0 0 1 7.5 19.5 Q 7 17 12 10 Z" fill="{color}"/>\n')
EYE = ('<path d="M 5 16 Q 12 8 19 16 Q 12 24 5 16 Z" fill="none" stroke="{color}" stroke-width="1.6"/>'
       '<circle cx="12" cy="16" r="2.6" fill="{color}"/>\n')
CAMERA = ('<rect x="5" y="12" width="15" height="10" rx="2" fill="{color}"/>'
          '<rect x="9" y="9.5" width="6" height="3" fill="{color}"/>'
          '<circle cx="12.5" cy="17" r="3" fill="#17314a"/>\n')
SWAP = ('<path d="M 5 13 L 17 13 M 14 10 L 17 13 L 14 16 M 20 20 L 8 20 M 11 17 L 8 20 L 11 23" '
        'fill="none" stroke="{color}" stroke-width="1.8" stroke-linecap="round" stroke-linejoin="round"/>\n')

ROWS = ["WHITE METAL", "BABBITT", "PRECIPITATE", "SILT", "DEBRIS", "DIRT", "APPEARANCE", "ODOR",
        "H2O FREE", "H2O EMUL"]


def rows():
    for i, caption in enumerate(ROWS):
        for look in LOOKS:
            option(f"row_{i}_{look}.svg", caption, look, DROP if i >= 8 else "")


def all_normal():
    for item, look in (("off", "off"), ("on", "idle")):
        option(f"all_normal_visual_{item}.svg", "ALL NORMAL", look, EYE, value_well=False)
        option(f"all_normal_water_{item}.svg", "ALL NEG", look, DROP, value_well=False)


def camera_options():
    for look in LOOKS:
        option(f"camera_take_{look}.svg", "TAKE PICTURE", look, CAMERA, value_well=False)
        option(f"camera_swap_{look}.svg", "SWAP VIEW", look, SWAP, value_well=False)


def panel(name, title, w, h, icon=""):
    body = gradient("panel", "#2c3d4d", "#17222d")
    body += f'<rect x="1.5" y="1.5" width="{w - 3}" height="{h - 3}" rx="10" fill="url(#panel)" stroke="#57636e" stroke-width="3"/>\n'
    body += f'<rect x="6" y="6" width="{w - 12}" height="{h - 12}" rx="7" fill="none" stroke="{AMBER}" stroke-width="1" stroke-opacity="0.6"/>\n'
    # The title stands left of the status mark (top right, 5 px inside).
    body += (f'<text x="14" y="24" font-family="{FONT}" font-size="15" font-weight="bold" '
             f'fill="{AMBER}">{escape(title)}</text>\n')
    body += f'<line x1="12" y1="{px(470) - 2}" x2="{w - 12}" y2="{px(470) - 2}" stroke="#57636e" stroke-width="1"/>\n'
    write(name, w, h, body)


def panels():
    panel("panel_screening.svg", "VISUAL SCREENING", round(px(4185)), round(px(4365)))
    panel("panel_water.svg", "WATER", round(px(4185)), round(px(1485)))
    panel("panel_camera.svg", "PICTURES", round(px(4185)), round(px(4590)))


def choice_boxes():
    w, h = round(px(1845)), round(px(885))
    for item, fill, edge, mark in (("off", "#17314a", "#8fa3b5", ""), ("on", "#5a4306", AMBER, AMBER)):
        body = f'<rect x="1" y="2" width="{w - 2}" height="{h - 3}" rx="8" fill="#000000" fill-opacity="0.4"/>\n'
        body += f'<rect x="1.5" y="1.5" width="{w - 4}" height="{h - 4}" rx="8" fill="{fill}" stroke="{edge}" stroke-width="{3 if mark else 1.5}"/>\n'
        if mark:
            body += f'<circle cx="{w - 12}" cy="12" r="4" fill="{mark}"/>\n'
        write(f"choice_box_{item}.svg", w, h, body)


def choice_backgrounds():
    w = round(px(2145))
    for count in (7, 6, 5):
        h = round(px(540 + 980 * (count - 1) + 885 + 270))
        body = gradient("list", "#22313f", "#0d1620")
        body += f'<rect x="1.5" y="1.5" width="{w - 3}" height="{h - 3}" rx="10" fill="url(#list)" stroke="{AMBER}" stroke-width="3"/>\n'
        body += (f'<text x="{w / 2}" y="24" font-family="{FONT}" font-size="13" font-weight="bold" '
                 f'fill="{AMBER}" text-anchor="middle">CHOOSE</text>\n')
        write(f"choices_{count}.svg", w, h, body)


if __name__ == "__main__":
    rows()
    all_normal()
    camera_options()
    panels()
    choice_boxes()
    choice_backgrounds()
