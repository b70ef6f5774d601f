#!/usr/bin/python3
# Checks a --fab folder with gerbv, an independent Gerber and Excellon
# reader:
#  1. every file loads without a warning or error (gerbv 2.9 reports the X2
#     attribute commands %TF %TA %TO %TD as unknown extensions and warns
#     about a file without apertures: exactly those are discounted);
#  2. every copper layer, solder mask and drill file, rendered by gerbv,
#     matches a rendering made without our Gerber writer: KiCad's own
#     Gerber and drill plot of our KiCad export (zones removed, since KiCad
#     refills them; a pad's own mask rule given to its KiCad pad), rendered
#     by gerbv, for tracks, pads, vias and holes; and the layer's group of
#     our SVG picture (rendered by rsvg-convert) for pours and split planes.
# Images are 1 mil a pixel. Two images match when no more than TOLERANCE
# pixels of one lie more than one pixel away from the other's copper.
# Usage: check_fab.py FAB_DIR KICAD_BOARD SVG DUMP WORK_DIR
import glob, json, os, re, subprocess, sys
import numpy as np
from PIL import Image

TOLERANCE = 20  # pixels (of 1 mil) beyond one pixel of the other image
MARGIN = 100    # mils around the board
IGNORED = [re.compile(r"Unknown RS-274X extension found %T[FAOD]% at line \d+")]
# What gerbv says of a file that defines no aperture (a file of regions only).
NO_APERTURE = [re.compile(r"Most likely found a RS-274D file"), re.compile(r"Missing apertures/drill sizes")]

fab, kicad_board, svg_file, dump_file, work = sys.argv[1:6]
os.makedirs(work, exist_ok=True)
dump = json.load(open(dump_file))
info = dump["objects"][0]["BoardInfo"]
ox, oy, bw, bh = (int(info[k]) for k in "4567")
W = (max(bw, 10000) + 9999) // 10000 + 2 * MARGIN  # mils
H = (max(bh, 10000) + 9999) // 10000 + 2 * MARGIN
failures = []


def gerbv(path, png):
    """Renders a file in the board's window; returns gerbv's complaints."""
    ignored = IGNORED + (NO_APERTURE if path.endswith(".gbr") and "%ADD" not in open(path).read() else [])
    run = subprocess.run(["gerbv", "-x", "png", "-o", png, "--dpi=1000", "--border=0", f"--origin={-MARGIN/1000}x{-MARGIN/1000}",
                          f"--window_inch={W/1000}x{H/1000}", "--background=#000000", "--foreground=#FFFFFFFF",
                          path], capture_output=True, text=True)
    lines = [l.strip() for l in (run.stdout + run.stderr).splitlines()]
    lines = [l for l in lines if l and not re.fullmatch(r"\*\* \(process:\d+\): \w+ \*\*: [\d:.]+:", l)]
    complaints = [l for l in lines if not any(p.search(l) for p in ignored)]
    if run.returncode != 0:
        complaints.append(f"exit code {run.returncode}")
    return complaints


def image(png):
    a = np.asarray(Image.open(png).convert("L"))
    out = np.zeros((H, W), bool)
    h, w = min(H, a.shape[0]), min(W, a.shape[1])
    out[:h, :w] = a[:h, :w] > 127
    return out


def grow(a):
    g = a.copy()
    g[1:, :] |= a[:-1, :]; g[:-1, :] |= a[1:, :]
    g[:, 1:] |= a[:, :-1]; g[:, :-1] |= a[:, 1:]
    return g


def compare(what, ours, theirs):
    stray = int((ours & ~grow(theirs)).sum() + (theirs & ~grow(ours)).sum())
    print(f"{what}: {int(ours.sum())} / {int(theirs.sum())} pixels, {stray} stray")
    if stray > TOLERANCE:
        failures.append(f"{what}: {stray} pixels differ (tolerance {TOLERANCE})")


def strip_blocks(text, keep_pours):
    """Our Gerber with (keep_pours) only, or without, its pour and split plane regions."""
    header, body = text.split("G75*\n", 1)
    blocks = re.split(r"(G04 (?:Pour|Split plane)\*\n(?:(?!G37\*).*\n)*?G37\*\n)", body)
    pours = [b for b in blocks if b.startswith("G04 ")]
    if keep_pours:
        # The regions need an aperture-free file: the header and the regions.
        return header + "G75*\n" + "".join(pours) + "M02*\n"
    return header + "G75*\n" + "".join(b for b in blocks if not b.startswith("G04 "))


# 1. Every file loads cleanly; its image kept for the comparisons.
images = {}
for path in sorted(glob.glob(os.path.join(fab, "*.gbr")) + glob.glob(os.path.join(fab, "*.drl"))):
    name = os.path.basename(path)
    png = os.path.join(work, name + ".png")
    complaints = gerbv(path, png)
    if complaints:
        failures.append(f"{name}: " + "; ".join(complaints[:5]))
    images[name] = png


def render_text(name, text):
    path = os.path.join(work, name)
    open(path, "w").write(text)
    complaints = gerbv(path, path + ".png")
    if complaints:
        failures.append(f"{name}: " + "; ".join(complaints[:5]))
    return image(path + ".png")


# 2. KiCad's plot of the KiCad export.
import pcbnew
board = pcbnew.LoadBoard(kicad_board)
# Nothing here fills a zone: KiCad plots no pour or plane, only the zones
# our export wrote filled (the board's turned fills).
aux = board.GetDesignSettings().GetAuxOrigin()
aux = pcbnew.wxPoint(int(aux.x + ox * 2.54), int(aux.y - oy * 2.54))
board.GetDesignSettings().SetAuxOrigin(aux)
# A pad's own mask rule, as our files take it, on its KiCad pad.
for rule in dump["objects"]:
    m = rule.get("kind") == "Rule" and not rule["deleted"] and rule.get("RuleKind") == "SolderMaskExpansion" \
        and re.fullmatch(r"HasPad\('(.*)-([^-]*)'\)", rule.get("Scope1", ""))
    if not m:
        continue
    # A free pad's designator is "Free"; its KiCad footprint is "Free-NAME".
    reference = "Free-" + m.group(2) if m.group(1) == "Free" else m.group(1)
    for fp in board.GetFootprints():
        if fp.GetReference() == reference:
            for pad in fp.Pads():
                # (KiCad drops the name of a pad without plating.)
                if pad.GetName() == m.group(2) or m.group(1) == "Free":
                    # KiCad reads a pad's margin of 0 as "the board's".
                    pad.SetLocalSolderMaskMargin(int(rule["Constraint"][0] * 2.54) or 1)
kicad_dir = os.path.join(work, "kicad")
os.makedirs(kicad_dir, exist_ok=True)
pc = pcbnew.PLOT_CONTROLLER(board)
po = pc.GetPlotOptions()
po.SetOutputDirectory(kicad_dir)
po.SetPlotFrameRef(False)
po.SetUseAuxOrigin(True)
po.SetUseGerberX2format(True)
po.SetSubtractMaskFromSilk(False)
po.SetSkipPlotNPTH_Pads(False)
po.SetDrillMarksType(pcbnew.PCB_PLOT_PARAMS.NO_DRILL_SHAPE)


def kicad_plot(layer):
    pc.OpenPlotfile(layer.replace(".", "_"), pcbnew.PLOT_FORMAT_GERBER, layer)
    pc.SetLayer(board.GetLayerID(layer))
    pc.PlotLayer()
    pc.ClosePlot()
    png = os.path.join(work, "kicad-" + layer + ".png")
    gerbv(pc.GetPlotFileName(), png)
    return image(png)


copper = sorted(n for n in images if n.startswith("copper-"))
for i, name in enumerate(copper):
    text = open(os.path.join(fab, name)).read()
    if ",Plane*%" in text:
        continue  # KiCad's planes are zones: compared with the picture below
    layer = "F.Cu" if i == 0 else "B.Cu" if i == len(copper) - 1 else f"In{i}.Cu"
    compare(name + " vs KiCad " + layer, render_text("signal-" + name, strip_blocks(text, False)), kicad_plot(layer))
for name, layer in (("mask-top.gbr", "F.Mask"), ("mask-bottom.gbr", "B.Mask")):
    theirs = kicad_plot(layer)
    ours = image(images[name]) if name in images else np.zeros((H, W), bool)
    compare(name + " vs KiCad " + layer, ours, theirs)

drill = pcbnew.EXCELLON_WRITER(board)
drill.SetOptions(False, True, aux, False)
drill.SetFormat(True)
drill.CreateDrillandMapFilesSet(kicad_dir, True, False)
for ours_name, suffix in (("drill-plated.drl", "-PTH.drl"), ("drill-nonplated.drl", "-NPTH.drl")):
    theirs_path = glob.glob(os.path.join(kicad_dir, "*" + suffix))
    theirs = np.zeros((H, W), bool)
    if theirs_path:
        gerbv(theirs_path[0], os.path.join(work, "kicad" + suffix + ".png"))
        theirs = image(os.path.join(work, "kicad" + suffix + ".png"))
    ours = image(images[ours_name]) if ours_name in images else np.zeros((H, W), bool)
    compare(ours_name + " vs KiCad" + suffix, ours, theirs)

# 3. Pours and split planes against the picture's layer group.
svg = open(svg_file).read()
names = {o["LayerId"]: o["Name"] for o in dump["objects"][0]["Layers"]}
for name in copper:
    text = open(os.path.join(fab, name)).read()
    if "G04 Pour*" not in text and "G04 Split plane*" not in text:
        continue
    m = re.search(r'G04 Layer (\w+)\*', text)
    group = re.search(r'<g id="layer-%s"[^>]*>(.*?)</g>' % re.escape(m.group(1)), svg, re.S) if m else None
    paths = re.findall(r'<path class="z" d="([^"]*)"', group.group(1)) if group else []
    top = -(oy / 1e4) - (H - MARGIN)
    picture = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%g %g %d %d">'
               '<rect x="-1e6" y="-1e6" width="2e6" height="2e6" fill="#000"/>' % (W, H, ox / 1e4 - MARGIN, top, W, H))
    picture += "".join(f'<path d="{d}" fill="#fff" stroke="none"/>' for d in paths) + "</svg>\n"
    svg_path = os.path.join(work, "picture-" + name + ".svg")
    open(svg_path, "w").write(picture)
    subprocess.run(["rsvg-convert", "-w", str(W), "-h", str(H), "-o", svg_path + ".png", svg_path], check=True)
    compare(name + " pours vs picture", render_text("pours-" + name, strip_blocks(text, True)), image(svg_path + ".png"))

for f in failures:
    print("FAIL", f)
sys.exit(1 if failures else 0)
