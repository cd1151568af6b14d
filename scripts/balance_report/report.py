"""Turns the lines of `quillmarsh --simulate` into a balance report: one HTML
page with SVG plots and, beside each, the table of its numbers.

    python3 report.py FILE.jsonl [FILE.jsonl ...] OUT/

Lines that are not battles (the summary, a failed battle's error line) are
counted and left out. Battles of several runs (account levels, policies,
modes) may be mixed in one file."""

from collections import defaultdict
from html import escape
import json
import math
import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import plot  # noqa: E402

MIN_SAMPLE = 20  # battles behind a difference before it counts as a fact


def load(paths):
    battles, skipped = [], 0
    for path in paths:
        with open(path, encoding="utf-8") as lines:
            for line in lines:
                line = line.strip()
                if not line:
                    continue
                try:
                    record = json.loads(line)
                except json.JSONDecodeError:
                    skipped += 1
                    continue
                if isinstance(record, dict) and "duration" in record and "summary" not in record:
                    battles.append(record)
                else:
                    skipped += 1
    return battles, skipped


def quantile(values, q):
    ordered = sorted(values)
    if not ordered:
        return float("nan")
    at = q * (len(ordered) - 1)
    low = math.floor(at)
    high = min(low + 1, len(ordered) - 1)
    return ordered[low] + (ordered[high] - ordered[low]) * (at - low)


def mean(values):
    return statistics.fmean(values) if values else float("nan")


def num(value, digits=1):
    if isinstance(value, float) and math.isnan(value):
        return "–"
    return f"{value:.{digits}f}" if isinstance(value, float) else str(value)


def table(element_id, header, rows):
    head = "".join(f"<th>{escape(h)}</th>" for h in header)
    body = "".join("<tr>" + "".join(f"<td>{escape(str(c))}</td>" for c in row) + "</tr>" for row in rows)
    return f'<table id="{escape(element_id)}"><thead><tr>{head}</tr></thead><tbody>{body}</tbody></table>'


def section(key, title, note, svg, tab):
    return (f'<section id="{key}"><h2>{escape(title)}</h2><p>{note}</p>'
            f'<div class="pair"><figure>{svg}</figure><div class="numbers">{tab}</div></div></section>')


def by_level(battles):
    groups = defaultdict(list)
    for b in battles:
        groups[b.get("accountLevel", 1)].append(b)
    return dict(sorted(groups.items()))


def spread_section(key, title, field, unit, battles, note):
    groups = by_level(battles)
    rows, means, bars = [], [], []
    for level, group in groups.items():
        values = [float(b.get(field, 0)) for b in group]
        rows.append([level, len(values), num(mean(values)), num(quantile(values, 0.5)),
                     num(quantile(values, 0.1)), num(quantile(values, 0.9))])
        means.append((level, mean(values)))
        bars.append((level, quantile(values, 0.25), quantile(values, 0.75)))
    svg = plot.line_chart(f"plot-{key}", [("mean", means)], title, "account level", unit,
                          whiskers={"mean": bars})
    tab = table(f"table-{key}", ["account level", "battles", "mean", "median", "10 %", "90 %"], rows)
    return section(key, title, note, svg, tab), groups


def levels_section(battles):
    reached = defaultdict(list)  # in-battle level -> times it was reached
    for b in battles:
        for i, t in enumerate(b.get("levelTimes", [])):
            reached[i + 2].append(float(t))
    horizon = max((float(b["duration"]) for b in battles), default=1.0)
    steps = [horizon * k / 40 for k in range(41)]
    series, rows = [], []
    for level in sorted(reached)[:8]:
        times = sorted(reached[level])
        curve, at = [], 0
        for t in steps:
            while at < len(times) and times[at] <= t:
                at += 1
            curve.append((t, at / len(battles)))
        series.append((f"level {level}", curve))
        rows.append([level, len(times), num(len(times) / len(battles) * 100), num(quantile(times, 0.5)),
                     num(mean(times))])
    svg = plot.line_chart("plot-levels", series, "Level reached over time", "battle time (s)",
                          "share of battles", markers=False)
    tab = table("table-levels", ["level", "battles reaching it", "share (%)", "median time (s)", "mean time (s)"],
                rows)
    note = "Each curve is the share of all battles that had reached that in-battle level by the time on the axis."
    return section("levels", "Level reached over time", note, svg, tab)


def choice_stats(battles):
    """Per card: times offered, times taken, and the battles' outcomes when it
    was offered, taken or passed over for another card of the same offer."""
    stats = defaultdict(lambda: {"kind": "", "offered": 0, "taken": 0, "with": [], "without": [],
                                 "killsWith": [], "killsWithout": []})
    for b in battles:
        for pick in b.get("picks", []):
            for name in pick.get("offered", []) or [pick["name"]]:
                s = stats[name]
                s["kind"] = pick.get("kind", "")
                s["offered"] += 1
                took = name == pick["name"]
                s["taken"] += took
                s["with" if took else "without"].append(float(b["duration"]))
                s["killsWith" if took else "killsWithout"].append(float(b.get("kills", 0)))
    return stats


def picks_section(stats):
    ordered = sorted(stats.items(), key=lambda kv: (kv[1]["kind"], -kv[1]["taken"] / max(1, kv[1]["offered"])))
    bars = [(name, s["taken"] / max(1, s["offered"]) * 100) for name, s in ordered]
    rows = [[name, s["kind"], s["offered"], s["taken"], num(s["taken"] / max(1, s["offered"]) * 100)]
            for name, s in ordered]
    svg = plot.bar_chart("plot-picks", bars, "Pick rate when offered", "taken when offered (%)")
    tab = table("table-picks", ["card", "kind", "offered", "taken", "rate (%)"], rows)
    note = ("How often the autopilot took each card when it was one of the three offered. Under the "
            "<code>random</code> policy every rate is near a third; the other policies show their preferences.")
    return section("picks", "Pick rates of each spell and upgrade", note, svg, tab)


def contribution_rows(stats):
    rows = []
    for name, s in stats.items():
        if not s["with"] or not s["without"]:
            continue
        rows.append((name, s["kind"], len(s["with"]), len(s["without"]), mean(s["with"]) - mean(s["without"]),
                     mean(s["killsWith"]) - mean(s["killsWithout"])))
    return sorted(rows, key=lambda r: -r[4])


def contribution_section(rows):
    bars = [(name, gain) for name, _, _, _, gain, _ in rows]
    tab = table("table-contribution",
                ["card", "kind", "battles taking it", "battles passing it", "survival gain (s)", "kills gain"],
                [[n, k, a, b, num(g), num(kg, 2)] for n, k, a, b, g, kg in rows])
    svg = plot.bar_chart("plot-contribution", bars, "Win contribution", "longer survival when taken (s)")
    note = ("For every choice that offered the card: how much longer the battle lasted, and how many more "
            "kills it brought, when the card was taken than when another card of the same offer was. "
            "With the <code>random</code> policy this compares like with like.")
    return section("contribution", "Win contribution of each spell and upgrade", note, svg, tab)


def power_section(groups):
    rows, player, bots = [], [], []
    for level, group in groups.items():
        hp = mean([b["player"]["maxHp"] for b in group])
        dmg = mean([b["player"]["damage"] for b in group])
        fought = [b for b in group if b.get("botCount", 0) > 0]
        bot_hp = mean([b["bots"]["maxHp"] for b in fought])
        bot_dmg = mean([b["bots"]["damage"] for b in fought])
        bot_spells = mean([b.get("botSpells", 0.0) for b in fought])
        ratio = (bot_hp * bot_dmg) / (hp * dmg) if hp * dmg > 0 else float("nan")
        player.append((level, hp * dmg))
        bots.append((level, bot_hp * bot_dmg))
        rows.append([level, num(hp), num(dmg, 2), num(bot_hp), num(bot_dmg, 2), num(bot_spells, 2), num(ratio, 2)])
    svg = plot.line_chart("plot-power", [("player's outfit", player), ("bots (mean)", bots)],
                          "Outfit power against bot power", "account level", "hit points × damage")
    tab = table("table-power", ["account level", "player hp", "player damage", "bot hp", "bot damage",
                                "bot spells", "bot power / player power"], rows)
    note = ("Power is hit points times the damage of one blow: in a duel of blows, what decides who falls "
            "first. The bots' numbers are the mean of every bot that came into the battles; their spells "
            "are those their level draws brought.")
    return section("power", "Outfit power against bot power by account level", note, svg, tab), rows


def deaths_section(battles):
    killers = defaultdict(int)
    bleeding, deaths = 0, 0
    for b in battles:
        death = b.get("finalDeath")
        if not death:
            continue
        deaths += 1
        bleeding += bool(death.get("bleeding"))
        spells = death.get("killerSpells") or ["(no spell)"]
        for spell in set(spells):
            killers[spell] += 1
    ordered = sorted(killers.items(), key=lambda kv: -kv[1])
    bars = [(name, count / max(1, deaths) * 100) for name, count in ordered]
    rows = [[name, count, num(count / max(1, deaths) * 100)] for name, count in ordered]
    rows.append(["bleeding when it fell", bleeding, num(bleeding / max(1, deaths) * 100)])
    svg = plot.bar_chart("plot-deaths", bars, "What the final killer knew", "share of final deaths (%)")
    tab = table("table-deaths", ["killer's spell", "final deaths", "share (%)"], rows)
    note = f"The spells the bot that struck the last blow knew, over {deaths} battles that ended in a death."
    return section("deaths", "Cause of the final death", note, svg, tab)


def facts(groups, contribution, power_rows):
    """The most lopsided differences the numbers show, strongest first."""
    found = []
    survival = {level: mean([float(b["duration"]) for b in g]) for level, g in groups.items() if len(g) >= 5}
    if len(survival) >= 2:
        high = max(survival, key=survival.get)
        low = min(survival, key=survival.get)
        ratio = survival[high] / max(1e-9, survival[low])
        found.append((ratio, f"Battles last {ratio:.1f}× longer at account level {high} "
                             f"({survival[high]:.0f} s) than at {low} ({survival[low]:.0f} s)."))
    overall = mean([float(b["duration"]) for g in groups.values() for b in g])
    for name, kind, n_with, n_without, gain, kills in contribution:
        if min(n_with, n_without) < MIN_SAMPLE or not overall:
            continue
        share = abs(gain) / overall
        word = "longer" if gain > 0 else "shorter"
        found.append((1.0 + 4.0 * share, f"Taking the {kind} {name} over another card of its offer makes the "
                                         f"battle {abs(gain):.0f} s {word} ({share * 100:.0f} % of the mean "
                                         f"battle) and brings {kills:+.1f} kills ({n_with} vs {n_without} choices)."))
    for row in power_rows:
        try:
            ratio = float(row[6])
        except ValueError:
            continue
        lopsided = max(ratio, 1.0 / ratio) if ratio > 0 else 0.0
        side = "stronger" if ratio > 1 else "weaker"
        found.append((lopsided, f"At account level {row[0]} the bots are {lopsided:.1f}× {side} than the "
                                f"player's outfit (hit points × damage)."))
    found.sort(key=lambda f: -f[0])
    return [text for _, text in found[:3]]


def overview(battles, skipped):
    ends = defaultdict(int)
    for b in battles:
        ends[b.get("end", "?")] += 1
    keys = ["battles", "lines left out", "modes", "policies", "account levels", "mean duration (s)",
            "mean kills", "mean level"]
    values = [len(battles), skipped, ", ".join(sorted({b.get("mode", "?") for b in battles})),
              ", ".join(sorted({b.get("policy", "?") for b in battles})),
              ", ".join(str(level) for level in sorted({b.get("accountLevel", 1) for b in battles})),
              num(mean([float(b["duration"]) for b in battles])), num(mean([float(b["kills"]) for b in battles]), 2),
              num(mean([float(b["level"]) for b in battles]), 2)]
    rows = list(zip(keys, values)) + [(f"ended by {end}", count) for end, count in sorted(ends.items())]
    return table("table-overview", ["", ""], rows)


PAGE = """<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Quillmarsh balance report</title>
<style>
body{{font:15px/1.45 sans-serif;margin:2em auto;max-width:1400px;color:#222;padding:0 1em}}
h1{{font-size:1.6em}} h2{{margin-top:2em;border-bottom:1px solid #ccc}}
.pair{{display:flex;flex-wrap:wrap;gap:2em;align-items:flex-start}} figure{{margin:0}}
table{{border-collapse:collapse;font-size:13px}} td,th{{border:1px solid #ccc;padding:3px 8px;text-align:right}}
th{{background:#f2f2f2}} td:first-child{{text-align:left}} .facts li{{margin:.4em 0}}
</style></head><body>
<h1>Quillmarsh balance report</h1>
<p>Battles played headless by the autopilot (<code>quillmarsh --simulate</code>).</p>
{overview}
<section id="facts"><h2>The most lopsided facts</h2><ol class="facts">{facts}</ol></section>
{sections}
</body></html>
"""


def build(paths, out):
    battles, skipped = load(paths)
    if not battles:
        raise SystemExit("balance-report: no battle lines in " + ", ".join(paths))
    survival, groups = spread_section(
        "survival", "Survival time by account level", "duration", "seconds", battles,
        "The battle's own time at its end: mean with the middle half of the battles as a bar.")
    kills, _ = spread_section("kills", "Kills by account level", "kills", "kills", battles,
                              "The player's kills in each battle: mean with the middle half as a bar.")
    stats = choice_stats(battles)
    contribution = contribution_rows(stats)
    power, power_rows = power_section(groups)
    sections = [survival, kills, levels_section(battles), picks_section(stats), contribution_section(contribution),
                power, deaths_section(battles)]
    items = "".join(f"<li>{escape(fact)}</li>" for fact in facts(groups, contribution, power_rows))
    os.makedirs(out, exist_ok=True)
    page = os.path.join(out, "index.html")
    with open(page, "w", encoding="utf-8") as html:
        html.write(PAGE.format(overview=overview(battles, skipped), facts=items, sections="".join(sections)))
    return page


def main(argv):
    if len(argv) < 3:
        print("usage: balance-report.sh FILE.jsonl [FILE.jsonl ...] OUT/", file=sys.stderr)
        return 2
    print(build(argv[1:-1], argv[-1]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
