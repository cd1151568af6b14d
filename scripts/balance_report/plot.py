"""A small SVG plotter for the balance report: line charts with optional
whiskers, and horizontal bar charts that may go below zero. Standard library
only; every chart is one self-contained <svg> element with its numbers as
text, so the page reads without scripts or styles from outside."""

from html import escape
import math

WIDTH = 640
HEIGHT = 360
MARGIN_LEFT = 70
MARGIN_RIGHT = 150  # room for the legend
MARGIN_TOP = 36
MARGIN_BOTTOM = 52
PALETTE = ["#3b6fb6", "#d0672f", "#3f9b5b", "#a64ca6", "#c9a227", "#2aa1a6", "#8c564b", "#e377c2"]


def nice_ticks(low, high, count=5):
    """Round tick values covering [low, high]."""
    if not math.isfinite(low) or not math.isfinite(high):
        return [0.0, 1.0]
    if high <= low:
        high = low + 1.0
    raw = (high - low) / max(1, count)
    magnitude = 10 ** math.floor(math.log10(raw))
    step = min((m * magnitude for m in (1, 2, 2.5, 5, 10) if m * magnitude >= raw), default=raw)
    first = math.floor(low / step) * step
    ticks = []
    value = first
    while value <= high + step * 1e-9:
        ticks.append(round(value, 10))
        value += step
    if ticks[-1] < high:
        ticks.append(round(ticks[-1] + step, 10))
    return ticks


def fmt(value):
    if isinstance(value, float) and not value.is_integer():
        return f"{value:.3g}" if abs(value) < 100 else f"{value:.0f}"
    return f"{int(value)}" if isinstance(value, (int, float)) else str(value)


class Frame:
    """Maps data to the plot area and draws axes, ticks and labels."""

    def __init__(self, xs, ys, title, x_label, y_label, y_from_zero=True):
        self.parts = []
        x_low, x_high = min(xs, default=0.0), max(xs, default=1.0)
        y_low = min(ys, default=0.0)
        y_high = max(ys, default=1.0)
        if y_from_zero:
            y_low = min(0.0, y_low)
        self.x_ticks = nice_ticks(x_low, x_high)
        self.y_ticks = nice_ticks(y_low, y_high)
        self.x0, self.x1 = self.x_ticks[0], self.x_ticks[-1]
        self.y0, self.y1 = self.y_ticks[0], self.y_ticks[-1]
        self.left, self.right = MARGIN_LEFT, WIDTH - MARGIN_RIGHT
        self.top, self.bottom = MARGIN_TOP, HEIGHT - MARGIN_BOTTOM
        self.title, self.x_label, self.y_label = title, x_label, y_label

    def x(self, value):
        span = (self.x1 - self.x0) or 1.0
        return self.left + (value - self.x0) / span * (self.right - self.left)

    def y(self, value):
        span = (self.y1 - self.y0) or 1.0
        return self.bottom - (value - self.y0) / span * (self.bottom - self.top)

    def axes(self):
        p = self.parts
        p.append(f'<text x="{WIDTH / 2:.0f}" y="20" class="title" text-anchor="middle">{escape(self.title)}</text>')
        for t in self.y_ticks:
            y = self.y(t)
            p.append(f'<line x1="{self.left}" y1="{y:.1f}" x2="{self.right}" y2="{y:.1f}" class="grid"/>')
            p.append(f'<text x="{self.left - 6}" y="{y + 4:.1f}" class="tick" text-anchor="end">{fmt(t)}</text>')
        for t in self.x_ticks:
            x = self.x(t)
            p.append(f'<line x1="{x:.1f}" y1="{self.bottom}" x2="{x:.1f}" y2="{self.bottom + 4}" class="axis"/>')
            p.append(f'<text x="{x:.1f}" y="{self.bottom + 18}" class="tick" text-anchor="middle">{fmt(t)}</text>')
        p.append(f'<line x1="{self.left}" y1="{self.bottom}" x2="{self.right}" y2="{self.bottom}" class="axis"/>')
        p.append(f'<line x1="{self.left}" y1="{self.top}" x2="{self.left}" y2="{self.bottom}" class="axis"/>')
        mid_x = (self.left + self.right) / 2
        p.append(f'<text x="{mid_x:.0f}" y="{HEIGHT - 12}" class="label" text-anchor="middle">'
                 f'{escape(self.x_label)}</text>')
        mid_y = (self.top + self.bottom) / 2
        p.append(f'<text x="16" y="{mid_y:.0f}" class="label" text-anchor="middle" '
                 f'transform="rotate(-90 16 {mid_y:.0f})">{escape(self.y_label)}</text>')

    def legend(self, names):
        for i, name in enumerate(names):
            y = self.top + 8 + i * 18
            colour = PALETTE[i % len(PALETTE)]
            self.parts.append(f'<rect x="{self.right + 14}" y="{y - 8}" width="12" height="4" fill="{colour}"/>')
            self.parts.append(f'<text x="{self.right + 32}" y="{y - 3}" class="tick">{escape(name)}</text>')


def svg(element_id, parts):
    style = ("<style>.title{font:bold 14px sans-serif}.tick{font:11px sans-serif;fill:#333}"
             ".label{font:12px sans-serif;fill:#222}.grid{stroke:#ddd}.axis{stroke:#444}</style>")
    body = "".join(parts)
    return (f'<svg id="{escape(element_id)}" xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" '
            f'height="{HEIGHT}" viewBox="0 0 {WIDTH} {HEIGHT}" role="img">{style}{body}</svg>')


def line_chart(element_id, series, title, x_label, y_label, whiskers=None, markers=True):
    """`series`: list of (name, [(x, y), ...]). `whiskers`: optional
    {series name: [(x, low, high), ...]} drawn as vertical bars."""
    whiskers = whiskers or {}
    xs = [x for _, points in series for x, _ in points]
    ys = [y for _, points in series for _, y in points]
    for bars in whiskers.values():
        ys += [v for _, low, high in bars for v in (low, high)]
    frame = Frame(xs, ys, title, x_label, y_label)
    frame.axes()
    for i, (name, points) in enumerate(series):
        colour = PALETTE[i % len(PALETTE)]
        for x, low, high in whiskers.get(name, []):
            frame.parts.append(f'<line x1="{frame.x(x):.1f}" y1="{frame.y(low):.1f}" x2="{frame.x(x):.1f}" '
                               f'y2="{frame.y(high):.1f}" stroke="{colour}" stroke-opacity="0.5" stroke-width="6"/>')
        if len(points) > 1:
            path = " ".join(f"{frame.x(x):.1f},{frame.y(y):.1f}" for x, y in points)
            frame.parts.append(f'<polyline points="{path}" fill="none" stroke="{colour}" stroke-width="2"/>')
        if markers:
            for x, y in points:
                frame.parts.append(f'<circle cx="{frame.x(x):.1f}" cy="{frame.y(y):.1f}" r="3" fill="{colour}">'
                                   f'<title>{escape(name)}: {fmt(x)}, {fmt(y)}</title></circle>')
    frame.legend([name for name, _ in series])
    return svg(element_id, frame.parts)


def bar_chart(element_id, bars, title, value_label):
    """`bars`: list of (label, value); horizontal bars from zero, which may be negative."""
    height = max(HEIGHT, MARGIN_TOP + MARGIN_BOTTOM + 18 * len(bars))
    values = [v for _, v in bars] or [0.0]
    ticks = nice_ticks(min(0.0, min(values)), max(0.0, max(values)))
    low, high = ticks[0], ticks[-1]
    left, right = 170, WIDTH - 30
    top, bottom = MARGIN_TOP, height - MARGIN_BOTTOM

    def x(value):
        return left + (value - low) / ((high - low) or 1.0) * (right - left)

    parts = [f'<text x="{WIDTH / 2:.0f}" y="20" class="title" text-anchor="middle">{escape(title)}</text>']
    for t in ticks:
        parts.append(f'<line x1="{x(t):.1f}" y1="{top}" x2="{x(t):.1f}" y2="{bottom}" class="grid"/>')
        parts.append(f'<text x="{x(t):.1f}" y="{bottom + 16}" class="tick" text-anchor="middle">{fmt(t)}</text>')
    row = (bottom - top) / max(1, len(bars))
    for i, (label, value) in enumerate(bars):
        y = top + i * row
        x_from, x_to = sorted((x(0.0), x(value)))
        colour = PALETTE[0] if value >= 0 else PALETTE[1]
        parts.append(f'<rect x="{x_from:.1f}" y="{y + 2:.1f}" width="{max(0.5, x_to - x_from):.1f}" '
                     f'height="{max(1.0, row - 4):.1f}" fill="{colour}"><title>{escape(label)}: {fmt(value)}'
                     f'</title></rect>')
        parts.append(f'<text x="{left - 6}" y="{y + row / 2 + 4:.1f}" class="tick" text-anchor="end">'
                     f'{escape(label)}</text>')
    parts.append(f'<line x1="{x(0.0):.1f}" y1="{top}" x2="{x(0.0):.1f}" y2="{bottom}" class="axis"/>')
    parts.append(f'<text x="{(left + right) / 2:.0f}" y="{height - 12}" class="label" text-anchor="middle">'
                 f'{escape(value_label)}</text>')
    style_svg = svg(element_id, parts)
    return style_svg.replace(f'height="{HEIGHT}" viewBox="0 0 {WIDTH} {HEIGHT}"',
                             f'height="{height}" viewBox="0 0 {WIDTH} {height}"', 1)
