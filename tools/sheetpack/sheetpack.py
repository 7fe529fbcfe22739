#!/usr/bin/env python3
"""Lays out the frames of every sheet image and writes their descriptors and manifest entries.

The art of the sheets is not ours yet; what the client relies on is known: frame names, counts,
frame boxes, which frames are trimmed, and the size of each sheet image. This script packs
rectangles that honour all of it (2-pixel margin at the top and left, 2 pixels between
rectangles) so that the placeholder images drawn from the descriptors match them.

Run from the repository root:  python3 tools/sheetpack/sheetpack.py
Writes assets/sheet/<kind>/<name>.json and assets/art/sheets.json. The output is committed.
"""
import json
import math
import os
import sys

MARGIN = 2
GAP = 2

# name: (first, last, two_digit, box, trimmed, content, shared)
#   box: (w, h) for every frame, or {"default": (w, h), name: (w, h)}, or ("varies", (w0, w1), (h0, h1))
#   trimmed: "all", "none", or the set of untrimmed names
#   shared: groups of frame names that show one picture
EFFECTS = {
    "allianceBoss1": (1, 6, False, (500, 800), "all", (880, 1972), []),
    "allianceBoss3": (1, 6, False, (500, 800), "all", (1006, 1828), []),
    "bong1": (0, 6, False, {"default": (370, 370), "0": (60, 61), "1": (84, 132)}, {"0", "1"}, (512, 1326), []),
    "bong6": (0, 8, False, (291, 193), "all", (512, 850), []),
    "bong7": (0, 11, False, ("varies", (155, 239), (70, 255)), "all", (512, 1014), []),
    "book_effect": (1, 8, False, (95, 58), "all", (512, 98), []),
    "box_light": (1, 10, False, (150, 150), "none", (512, 610), []),
    "circle_light_1": (1, 10, False, (104, 112), "all", (512, 90),
                       [["1", "10"], ["2", "9"], ["3", "8"], ["4", "7"], ["5", "6"]]),
    "circle_light_2": (1, 16, False, (128, 128), "all", (512, 480), []),
    "circle_light_3": (1, 12, False, (180, 180), "all", (512, 584), []),
    "dance": (1, 10, False, (276, 220), "all", (512, 1488), []),
    "fight_boom": (0, 13, False, (204, 308), "all", (386, 1986), []),
    "finger": (1, 2, False, (126, 132), {"2"}, (258, 136), []),
    "fire": (1, 8, False, (300, 400), "all", (512, 522), []),
    "fire_bom": (0, 12, False, (319, 312), "all", (1104, 800), []),
    "flag_1": (1, 8, False, (81, 255), {"7", "8"}, (250, 773), []),
    "hudie": (0, 15, True, (128, 128), "all", (472, 226), []),
    "hudie1": (1, 72, True, (187, 156), "hudie1", (127, 462), []),
    "hudie2": (0, 15, True, (128, 128), "all", (114, 838), []),
    "light_down": (1, 8, False, (163, 84), "none", (512, 260), []),
    "lvUp": (1, 15, False, (174, 229), "all", (512, 860), []),
    "maque": (1, 8, False, (118, 51), {"3", "4", "5", "6", "7", "8"}, (958, 55), []),
    "plank": (1, 4, False, (363, 390), "all", (512, 690), []),
    "red_effect": (0, 5, False, ("varies", (150, 449), (131, 260)), "none", (512, 1281), []),
    "smoke": (1, 7, False, (750, 450), "all", (1430, 1792), []),
    "soldierSmoke": (1, 6, False, (750, 350), "all", (1478, 722), []),
    "status_combo": (0, 7, False, (186, 232), {"0", "2", "3", "4", "5", "6", "7"}, (1504, 236), []),
    "status_fire": (0, 9, False, (148, 191), "all", (1380, 187), []),
    "status_light": (0, 11, False, (184, 169), "all", (1522, 173), [["1", "10"], ["2", "11"]]),
    "status_light1": (0, 17, False, (175, 164), "all", (998, 500), []),
    "status_poison": (0, 9, False, ("varies", (151, 166), (151, 159)), "all", (1557, 161), []),
    "up": (1, 11, False, ("varies", (154, 411), (54, 229)), "none", (512, 1072), []),
    "walkFeast": (1, 7, False, ("varies", (35, 35), (68, 70)), "none", (512, 74), []),
    "xianhe": (1, 12, True, (130, 117), "all", (762, 83), []),
    "xianhe1": (1, 11, True, (45, 50), "all", (409, 46), []),
    "zhenfen": (1, 7, False, (100, 100), "all", (562, 94), []),
    "zhuwei": (1, 12, False, ("varies", (172, 183), (167, 187)), "none", (1076, 377), []),
}

# name: (walk, fight, dead, f_dead override, cell, content)
ROLES = {
    "soldier1": (10, 10, 10, None, (300, 300), (1588, 256)),
    "soldier2": (10, 10, 10, None, (300, 300), (2040, 186)),
    "soldier3": (10, 10, 10, None, (300, 300), (2000, 504)),
    "enemy1": (10, 10, 10, None, (300, 300), (2041, 213)),
    "enemy2": (10, 10, 10, None, (300, 300), (1442, 256)),
    "enemy3": (6, 4, 3, None, (300, 300), (256, 512)),
    "enemy4": (10, 10, 10, None, (300, 301), (2010, 267)),
    "enemy5": (10, 10, 10, None, (300, 300), (1044, 508)),
    "enemy6": (10, 10, 10, 9, (300, 300), (1124, 504)),
    "enemy7": (6, 4, 3, None, (300, 300), (590, 230)),
}

FIGURE_CANVAS = (750, 1334)
FIGURE_CONTENT = (3357, 2027)
FIGURE_HEADS = list(range(1, 11)) + list(range(1001, 1011))
FIGURE_OFFICES = list(range(0, 19))
FIGURE_HONOURS = [62, 63, 64, 65, 66, 67, 68, 84, 192, 193, 194, 195, 196, 197]


def byte_sorted(names):
    return sorted(names, key=lambda n: n.encode("utf-8"))


def shelf(sizes, width, height):
    """Places rectangles left to right in rows; None when they do not fit."""
    x, y, row = MARGIN, MARGIN, 0
    places = []
    for w, h in sizes:
        if x + w > width:
            x, y, row = MARGIN, y + row + GAP, 0
        if x + w > width or y + h > height:
            return None
        places.append((x, y))
        x += w + GAP
        row = max(row, h)
    return places


def pack(pictures, content):
    """pictures: list of dicts with 'box' and 'trimmed'. Trimmed pictures are cut to a common
    fraction of their box (at least 2 pixels smaller) until everything fits; untrimmed ones keep
    their box. Sets 'rect' (x, y, w, h) and 'source' (sx, sy) on each."""
    width, height = content
    scale = 1.0
    while scale > 0.02:
        sizes = []
        for p in pictures:
            bw, bh = p["box"]
            if p["trimmed"]:
                sizes.append((max(1, min(bw - 2, int(bw * scale))), max(1, min(bh - 2, int(bh * scale)))))
            else:
                sizes.append((bw, bh))
        places = shelf(sizes, width, height)
        if places is not None:
            for p, (w, h), (x, y) in zip(pictures, sizes, places):
                p["rect"] = (x, y, w, h)
                bw, bh = p["box"]
                p["source"] = ((bw - w) // 2, (bh - h) // 2)
            return
        scale -= 0.01
    raise SystemExit("cannot pack %d pictures into %s" % (len(pictures), content))


def frame_record(picture, trimmed, box):
    x, y, w, h = picture["rect"]
    rec = {"x": x, "y": y, "width": w, "height": h}
    if trimmed:
        bw, bh = box
        sx = min((bw - w) // 2, bw - w)
        sy = min((bh - h) // 2, bh - h)
        rec.update({"sourceX": sx, "sourceY": sy, "sourceWidth": bw, "sourceHeight": bh})
    return rec


def descriptor(frames_by_name, content):
    names = byte_sorted(frames_by_name)
    return {
        "sheet": {
            "frames": [frames_by_name[n] for n in names],
            "sheetContentWidth": content[0],
            "sheetContentHeight": content[1],
        },
        "frameIndex": {n: i + 1 for i, n in enumerate(names)},
    }


def effect(name, spec):
    first, last, two, box, trimmed, content, shared = spec
    names = [("%02d" % v) if two else str(v) for v in range(first, last + 1)]

    def box_of(n):
        if isinstance(box, dict):
            return box.get(n, box["default"])
        if box[0] == "varies":
            (w0, w1), (h0, h1) = box[1], box[2]
            # the first played frame is the largest, the others the smallest
            return (w1, h1) if int(n) == 1 else (w0, h0)
        return box

    def is_trimmed(n):
        if trimmed == "all":
            return True
        if trimmed == "none":
            return False
        if trimmed == "hudie1":
            return int(n) <= 19
        return n not in trimmed

    owner = {}
    for group in shared:
        for n in group:
            owner[n] = group[0]
    pictures, picture_of = [], {}
    for n in names:
        if owner.get(n, n) != n or (trimmed == "hudie1" and int(n) > 19):
            continue
        picture_of[n] = len(pictures)
        pictures.append({"box": box_of(n), "trimmed": is_trimmed(n)})
    pack(pictures, content)
    frames = {}
    for n in names:
        if trimmed == "hudie1" and int(n) > 19:
            # the rest of the flight repeats the pictures of the first nineteen, uncut
            pic = pictures[picture_of["%02d" % ((int(n) - 20) % 19 + 1)]]
            x, y, w, h = pic["rect"]
            frames[n] = {"x": x, "y": y, "width": w, "height": h}
            continue
        pic = pictures[picture_of[owner.get(n, n)]]
        frames[n] = frame_record(pic, is_trimmed(n), box_of(n))
    return descriptor(frames, content)


def role(name, spec):
    walk, fight, dead, f_dead, cell, content = spec
    names = []
    for facing in ("b", "f"):
        counts = {"walk": walk, "fight": fight, "dead": dead}
        if facing == "f" and f_dead:
            counts["dead"] = f_dead
        for action, count in counts.items():
            names += ["%s_%s/%d" % (facing, action, k) for k in range(1, count + 1)]
    # As many distinct pictures as fit at a third of the cell; frames beyond share them.
    target = (cell[0] // 3, cell[1] // 3)
    cols = max(1, (content[0] - MARGIN) // (target[0] + GAP))
    rows = max(1, (content[1] - MARGIN) // (target[1] + GAP))
    count = min(len(names), cols * rows)
    pictures = [{"box": cell, "trimmed": True} for _ in range(count)]
    pack(pictures, content)
    frames = {n: frame_record(pictures[i % count], True, cell) for i, n in enumerate(byte_sorted(names))}
    return descriptor(frames, content)


def figure():
    cw, ch = FIGURE_CANVAS
    body, head = (290, 600), (150, 200)
    frames, places = {}, []
    names = ["body/honor/%d" % i for i in FIGURE_HONOURS] + ["body/normal/%d" % i for i in FIGURE_OFFICES]
    heads = ["head/%d" % i for i in FIGURE_HEADS]
    pictures = [{"box": body, "trimmed": False} for _ in names] + [{"box": head, "trimmed": False} for _ in heads]
    pack(pictures, FIGURE_CONTENT)
    for n, p in zip(names + heads, pictures):
        x, y, w, h = p["rect"]
        if n.startswith("body/"):
            sx, sy = (cw - w) // 2, ch - h - 80          # the robe stands on the lower part of the canvas
        else:
            sx, sy = (cw - w) // 2, ch - 600 - 80 - h + 10  # the head sits on the robe's collar
        frames[n] = {"x": x, "y": y, "width": w, "height": h, "sourceX": sx, "sourceY": sy,
                     "sourceWidth": cw, "sourceHeight": ch}
    return descriptor(frames, FIGURE_CONTENT)


def check(path, d):
    sheet = d["sheet"]
    W, H = sheet["sheetContentWidth"], sheet["sheetContentHeight"]
    for i, f in enumerate(sheet["frames"]):
        assert f["x"] >= MARGIN and f["y"] >= MARGIN, path
        assert f["x"] + f["width"] <= W and f["y"] + f["height"] <= H, (path, i)
        if "sourceWidth" in f:
            assert f["sourceX"] + f["width"] <= f["sourceWidth"], (path, i)
            assert f["sourceY"] + f["height"] <= f["sourceHeight"], (path, i)
    assert sorted(d["frameIndex"].values()) == list(range(1, len(sheet["frames"]) + 1)), path


def write(root, kind, name, d):
    rel = "assets/sheet/%s/%s" % (kind, name)
    check(rel, d)
    os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
    with open(os.path.join(root, rel + ".json"), "w") as out:
        json.dump(d, out, separators=(",", ":"), sort_keys=False)
        out.write("\n")
    return {"path": rel + ".png", "kind": "sheet", "descriptor": rel + ".json"}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    entries = []
    for name, spec in EFFECTS.items():
        entries.append(write(root, "effect", name, effect(name, spec)))
    for name, spec in ROLES.items():
        entries.append(write(root, "role", name, role(name, spec)))
    entries.append(write(root, "user_figure", "user_figure", figure()))
    with open(os.path.join(root, "assets/art/sheets.json"), "w") as out:
        out.write('{\n  "entries": [\n')
        out.write(",\n".join("    " + json.dumps(e, ensure_ascii=False) for e in entries))
        out.write("\n  ]\n}\n")
    print("sheetpack: %d sheets" % len(entries))


if __name__ == "__main__":
    main()
