#!/usr/bin/env python3
"""Turns the play logs of autoplay runs (ironlane --autoplay-log) into the balance report: a
Markdown page with the tables, and PNG plots of score and level over time, lives lost by what hit
the tank, skills offered and taken, and the time between upgrade stations.

    balance_report.py --out DIR LOG...    (each LOG named <level>-<seed>.jsonl)
"""
import argparse
import collections
import json
import os
import re
import statistics
import sys

# What "fair" means for the template values (rocket rate, damages, hit points) to be tuned to.
FAIR_GOOD_SECONDS = 600   # a good player survives at least 10 minutes at level 6 ...
FAIR_GOOD_SHARE = 0.5     # ... in most seeds
FAIR_NOVICE_RANGE = (120, 300)  # a novice loses in 2 to 5 minutes

# What destroyed the tank, by the name of the object that touched it last.
KILLERS = {
    "AT_rocket": "rocket (anti-tank gun or bunker side gun)",
    "Bullet_enemy": "machine-gun bullet (bunker or plane)",
    "en_Anti-tank_barrier": "rammed a barrier",
    "en_ATGUN": "rammed an anti-tank gun",
    "en_Bunker": "rammed a bunker",
    "en_ZeroFighter": "a fighter plane",
    "": "unknown",
}


class Game:
    def __init__(self, start):
        self.start = start
        self.end = None          # game time of the game-over screen; None if the run ended first
        self.level = 1
        self.score = 0
        self.curve = []          # (seconds into the game, score, level)
        self.losses = []         # what destroyed each tank
        self.stations = []       # seconds into the game at which each station's cards came up

    def seconds(self, run_end):
        return (self.end if self.end is not None else run_end) - self.start


class Run:
    def __init__(self, path):
        name = os.path.basename(path)
        m = re.match(r"(\w+)-(\d+)\.jsonl$", name)
        if not m:
            raise SystemExit(f"{path}: expected a log named <level>-<seed>.jsonl")
        self.level, self.seed = m.group(1), int(m.group(2))
        self.games = []
        self.offered = collections.Counter()
        self.taken = collections.Counter()
        self.end = 0.0
        self.read(path)

    def read(self, path):
        game = None
        pending_start = False
        lives = None
        with open(path, encoding="utf-8") as f:
            for number, text in enumerate(f, 1):
                text = text.strip()
                if not text:
                    continue
                try:
                    line = json.loads(text)
                except json.JSONDecodeError as e:
                    raise SystemExit(f"{path}:{number}: not JSON ({e})")
                t = float(line.get("gameTime", 0.0))
                self.end = max(self.end, t)
                event = line.get("event")
                if event == "screen":
                    screen = line.get("screen")
                    if screen == "cards":
                        for s in line.get("skills", []):
                            self.offered[s] += 1
                        if line.get("beforeGame"):
                            pending_start = True
                        elif game is not None:
                            game.stations.append(t - game.start)
                    elif screen == "playing" and pending_start:
                        pending_start = False
                        game = Game(t)
                        self.games.append(game)
                        lives = None
                    elif screen == "gameOver" and game is not None and game.end is None:
                        game.end = t
                elif event == "take":
                    self.taken[line.get("skill", "?")] += 1
                elif "state" in line and game is not None:
                    state = line["state"]
                    gc = state.get("GameController", {})
                    tank = state.get("PlayerTankUnit", {})
                    # A tank lost: the lives go down (the last one's sample comes after the game over).
                    life = int(tank.get("playerLife", 0))
                    if lives is not None and life < lives:
                        game.losses.append(tank.get("lastKilledBy", ""))
                    lives = life
                    if game.end is not None or not gc.get("isGaming"):
                        continue
                    game.level = max(game.level, int(gc.get("gameLevel", 1)))
                    game.score = max(game.score, int(gc.get("score", 0)))
                    game.curve.append((t - game.start, int(gc.get("score", 0)), int(gc.get("gameLevel", 1))))

    @property
    def first(self):
        return self.games[0] if self.games else None


def fmt_time(seconds, censored=False):
    m, s = divmod(int(round(seconds)), 60)
    return ("≥ " if censored else "") + f"{m}:{s:02d}"


def level_table(runs):
    rows = ["| seed | time survived (first game) | level reached | score | games played | median time of all games |",
            "|---:|---:|---:|---:|---:|---:|"]
    for r in sorted(runs, key=lambda r: r.seed):
        g = r.first
        if g is None:
            rows.append(f"| {r.seed} | no game | | | 0 | |")
            continue
        all_times = [x.seconds(r.end) for x in r.games]
        rows.append(f"| {r.seed} | {fmt_time(g.seconds(r.end), g.end is None)} | {g.level} | {g.score} | "
                    f"{len(r.games)} | {fmt_time(statistics.median(all_times))} |")
    return "\n".join(rows)


def verdicts(by_level):
    out = []
    good = by_level.get("good", [])
    if good:
        firsts = [r.first for r in good if r.first]
        reached6 = sum(1 for g in firsts if g.level >= 6)
        # Time spent at level 6 in the first game: from its first sample at level 6 to its end.
        held = 0
        for r in good:
            g = r.first
            if not g:
                continue
            at6 = [c[0] for c in g.curve if c[2] >= 6]
            if at6 and g.seconds(r.end) - at6[0] >= FAIR_GOOD_SECONDS:
                held += 1
        out.append(f"- good: {reached6} of {len(firsts)} seeds reach level 6; {held} of {len(firsts)} "
                   f"survive {FAIR_GOOD_SECONDS // 60} minutes at level 6 "
                   f"({'fair' if held >= FAIR_GOOD_SHARE * max(1, len(firsts)) and held > 0 else 'harder than fair'}).")
    novice = by_level.get("novice", [])
    if novice:
        firsts = [(r.first, r.end) for r in novice if r.first]
        times = [g.seconds(end) for g, end in firsts]
        inside = sum(1 for t in times if FAIR_NOVICE_RANGE[0] <= t <= FAIR_NOVICE_RANGE[1])
        below = sum(1 for t in times if t < FAIR_NOVICE_RANGE[0])
        verdict = "fair" if inside >= FAIR_GOOD_SHARE * max(1, len(times)) else (
            "harder than fair" if below > len(times) / 2 else "easier than fair")
        out.append(f"- novice: {inside} of {len(times)} seeds lose their first game in 2–5 minutes, "
                   f"{below} sooner (median {fmt_time(statistics.median(times)) if times else '-'}; {verdict}).")
    return "\n".join(out)


def plots(by_level, out_dir):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    colours = {"good": "tab:blue", "novice": "tab:orange"}
    files = {}

    for what, index, ylabel, name in (("score", 1, "score", "score_over_time.png"),
                                      ("level", 2, "difficulty level", "level_over_time.png")):
        fig, ax = plt.subplots(figsize=(8, 4.5), dpi=100)
        for level, runs in by_level.items():
            for i, r in enumerate(runs):
                g = r.first
                if not g or not g.curve:
                    continue
                xs = [c[0] / 60.0 for c in g.curve]
                ys = [c[index] for c in g.curve]
                ax.plot(xs, ys, color=colours.get(level, "gray"), alpha=0.55, linewidth=1.2,
                        drawstyle="steps-post" if index == 2 else "default",
                        label=level if i == 0 else None)
        ax.set_xlabel("minutes into the first game")
        ax.set_ylabel(ylabel)
        ax.set_title(f"{what.capitalize()} over time, one line per seed")
        ax.grid(alpha=0.3)
        ax.legend()
        fig.tight_layout()
        fig.savefig(os.path.join(out_dir, name))
        plt.close(fig)
        files[what] = name

    # Lives lost by what hit the tank, over every game of every run.
    kinds = collections.OrderedDict()
    for level, runs in by_level.items():
        c = collections.Counter(KILLERS.get(k, k) for r in runs for g in r.games for k in g.losses)
        kinds[level] = c
    labels = sorted({k for c in kinds.values() for k in c})
    if labels:
        fig, ax = plt.subplots(figsize=(8, 4.5), dpi=100)
        width = 0.8 / max(1, len(kinds))
        for i, (level, c) in enumerate(kinds.items()):
            ax.barh([y + i * width for y in range(len(labels))], [c.get(k, 0) for k in labels], height=width,
                    color=colours.get(level, "gray"), label=level)
        ax.set_yticks([y + width * (len(kinds) - 1) / 2 for y in range(len(labels))])
        ax.set_yticklabels(labels)
        ax.set_xlabel("tanks lost (all games)")
        ax.set_title("Lives lost by what destroyed the tank")
        ax.legend()
        fig.tight_layout()
        fig.savefig(os.path.join(out_dir, "lives_lost_by_kind.png"))
        plt.close(fig)
        files["losses"] = "lives_lost_by_kind.png"

    # Skills offered and taken, over every level's runs.
    offered = collections.Counter()
    taken = collections.Counter()
    for runs in by_level.values():
        for r in runs:
            offered.update(r.offered)
            taken.update(r.taken)
    names = sorted(offered, key=lambda s: -offered[s])
    if names:
        fig, ax = plt.subplots(figsize=(8, 4.5), dpi=100)
        ys = range(len(names))
        ax.barh([y + 0.2 for y in ys], [offered[n] for n in names], height=0.4, color="tab:gray", label="offered (cards shown)")
        ax.barh([y - 0.2 for y in ys], [taken[n] for n in names], height=0.4, color="tab:green", label="taken")
        ax.set_yticks(list(ys))
        ax.set_yticklabels(names)
        ax.invert_yaxis()
        ax.set_xlabel("times")
        ax.set_title("How often each skill is offered and taken")
        ax.legend()
        fig.tight_layout()
        fig.savefig(os.path.join(out_dir, "skills.png"))
        plt.close(fig)
        files["skills"] = "skills.png"

    # Time between stations: the start to the first, the first to the second, the second to the third.
    gaps = collections.defaultdict(list)
    for level, runs in by_level.items():
        for r in runs:
            for g in r.games:
                prev = 0.0
                for i, t in enumerate(g.stations[:3]):
                    gaps[(level, i)].append(t - prev)
                    prev = t
    if gaps:
        fig, ax = plt.subplots(figsize=(8, 4.5), dpi=100)
        keys = sorted(gaps)
        ax.boxplot([gaps[k] for k in keys], labels=[f"{lv}\n{['start→1', '1→2', '2→3'][i]}" for lv, i in keys])
        ax.set_ylabel("seconds of game time")
        ax.set_title("Time between upgrade stations (all games)")
        ax.grid(alpha=0.3, axis="y")
        fig.tight_layout()
        fig.savefig(os.path.join(out_dir, "stations.png"))
        plt.close(fig)
        files["stations"] = "stations.png"
    return files, kinds, offered, taken, gaps


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True, help="folder for report.md and the plots")
    ap.add_argument("--seconds", type=float, default=None, help="game seconds each run lasted (for the page)")
    ap.add_argument("logs", nargs="+")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)

    by_level = collections.OrderedDict()
    for path in sorted(args.logs):
        r = Run(path)
        by_level.setdefault(r.level, []).append(r)
    for level in by_level:
        by_level[level].sort(key=lambda r: r.seed)

    files, kinds, offered, taken, gaps = plots(by_level, args.out)

    page = ["# Ironlane balance report", ""]
    runs = sum(len(v) for v in by_level.values())
    page.append(f"{runs} seeded headless games of the autoplay bot"
                + (f", {args.seconds:g} seconds of game time each" if args.seconds else "")
                + "; the bot plays again after each game over, so later games of a run are counted where"
                  " a plot says \"all games\".")
    page += ["", "## What fair means", "",
             f"The template values (rocket rate, damages, hit points) are tuned until a **good** player survives"
             f" at least {FAIR_GOOD_SECONDS // 60} minutes at level 6 in most seeds, and a **novice** loses in"
             f" {FAIR_NOVICE_RANGE[0] // 60} to {FAIR_NOVICE_RANGE[1] // 60} minutes.", "",
             verdicts(by_level), ""]
    page += ["Time survived runs from the drive-off after the first skill choice to the game-over screen, "
             "all lives included (the good player also watches the one video for an extra tank when one is "
             "ready); a time marked ≥ had not ended when the run did.", ""]
    for level, rs in by_level.items():
        page += [f"## {level}", "", level_table(rs), ""]
    if "losses" in files:
        page += ["## Lives lost by what destroyed the tank", "", "| cause | " + " | ".join(kinds) + " |",
                 "|---|" + "---:|" * len(kinds)]
        for label in sorted({k for c in kinds.values() for k in c}):
            page.append(f"| {label} | " + " | ".join(str(c.get(label, 0)) for c in kinds.values()) + " |")
        page += ["", f"![lives lost]({files['losses']})", ""]
    page += ["## Score and level over time", "", f"![score]({files['score']})", "", f"![level]({files['level']})", ""]
    if "skills" in files:
        page += ["## Skills offered and taken", "", "| skill | offered | taken |", "|---|---:|---:|"]
        for n in sorted(offered, key=lambda s: -offered[s]):
            page.append(f"| {n} | {offered[n]} | {taken.get(n, 0)} |")
        page += ["", f"![skills]({files['skills']})", ""]
    if "stations" in files:
        page += ["## Time between stations", "", "| level | stretch | games | median s |", "|---|---|---:|---:|"]
        for (lv, i), v in sorted(gaps.items()):
            page.append(f"| {lv} | {['start→1', '1→2', '2→3'][i]} | {len(v)} | {statistics.median(v):.0f} |")
        page += ["", f"![stations]({files['stations']})", ""]
    with open(os.path.join(args.out, "report.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(page) + "\n")
    print(os.path.join(args.out, "report.md"))


if __name__ == "__main__":
    sys.exit(main())
