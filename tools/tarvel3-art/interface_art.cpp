// Pictures of the windows: the studio's logo that the credits burn over, the evening
// landscape behind the menus, the stone wall with its plaque behind the game, parchment for
// the menus, dark stone for the in-game windows and the game's title lettering.
#include <cmath>

#include "art.h"
#include "paint.h"
#include "text_renderer.h"

namespace tarvel {

namespace {

// Draws lettering with a hard-edged stroke of strokeWidth pixels around it and a vertical
// gradient fill blended by the glyphs' coverage over the stroke.
void Letter(TRaster& dst, const TMask& m, int x0, int y0, TRGB top, TRGB bottom, TRGB stroke, int strokeWidth) {
  const int r = strokeWidth;
  for (int y = -r; y < m.Height + r; ++y)
    for (int x = -r; x < m.Width + r; ++x) {
      bool near = false;
      for (int dy = -r; dy <= r && !near; ++dy)
        for (int dx = -r; dx <= r && !near; ++dx)
          if (dx * dx + dy * dy <= r * r + r && m.At(x + dx, y + dy) > 100) near = true;
      if (near) dst.Set(x0 + x, y0 + y, stroke);
    }
  for (int y = 0; y < m.Height; ++y)
    for (int x = 0; x < m.Width; ++x) {
      const double a = m.At(x, y) / 255.0;
      if (a <= 0) continue;
      dst.Blend(x0 + x, y0 + y, Mix(top, bottom, static_cast<double>(y) / m.Height), a);
    }
}

TRaster Quillon(const TTextRenderer& text) {
  const int w = 320, h = 200;
  TRaster t(w, h);
  // A dark ember-red glow in the middle; the credits' cyan flames lighten it from below.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double d = std::hypot((x - w / 2.0) / (w * 0.6), (y - h * 0.45) / (h * 0.6));
      t.Set(x, y, Mix(Rgb(92, 26, 16), Rgb(16, 8, 8), std::clamp(d, 0.0, 1.0)));
    }
  // The quill: a curved vane along a shaft from the lower left to the upper right.
  const double sx = 96, sy = 96, ex = 226, ey = 14;
  std::vector<TPt> vane;
  const int steps = 24;
  for (int i = 0; i <= steps; ++i) {
    const double s = static_cast<double>(i) / steps;
    const double width = 17 * std::sin(s * M_PI) * (0.6 + 0.4 * s);
    const double px = sx + (ex - sx) * s, py = sy + (ey - sy) * s;
    vane.push_back({px - width * 0.55, py - width * 0.85});
  }
  for (int i = steps; i >= 0; --i) {
    const double s = static_cast<double>(i) / steps;
    const double width = 11 * std::sin(s * M_PI) * (0.6 + 0.4 * s);
    const double px = sx + (ex - sx) * s, py = sy + (ey - sy) * s;
    vane.push_back({px + width * 0.55, py + width * 0.85});
  }
  FillPolygon(t, vane, Lit(Rgb(236, 214, 160), sx, ey, ex, sy, 0.5));
  ThickLine(t, sx - 14, sy + 16, ex, ey, 2, Flat(Rgb(200, 150, 70)));
  for (int i = 3; i < 22; i += 3) {  // barbs
    const double s = i / 24.0;
    const double px = sx + (ex - sx) * s, py = sy + (ey - sy) * s;
    ThickLine(t, px, py, px - 9, py - 3, 1, Flat(Rgb(196, 170, 120)));
  }
  FillCircle(t, sx - 17, sy + 20, 3, Ball(Rgb(60, 60, 120), sx - 17, sy + 20, 3));  // ink drop
  const TMask name = text.Render("QUILLON", 54, 2);
  Letter(t, name, (w - name.Width) / 2, 84, Rgb(255, 226, 130), Rgb(210, 120, 40), Rgb(50, 18, 10), 2);
  const TMask sub = text.Render("GAMEWERK", 20, 6);
  Letter(t, sub, (w - sub.Width) / 2, 152, Rgb(240, 210, 150), Rgb(200, 150, 90), Rgb(40, 14, 8), 1);
  return t;
}

// A castle on the left hill with lit windows; its foot is hidden by the near hills.
void Castle(TRaster& t) {
  const TRGB wall = Rgb(34, 30, 58);
  const int cx = 170, base = 520;
  FillPolygon(t, {{cx - 70.0, base + 160.0}, {cx + 80.0, base + 160.0}, {cx + 80.0, base - 40.0}, {cx - 70.0, base - 40.0}}, Flat(wall));
  for (int k = 0; k < 8; ++k) t.FillRect(cx - 70 + k * 20, base - 48, 10, 8, wall);
  const struct {
    int x, width, height;
  } towers[] = {{cx - 80, 30, 120}, {cx - 10, 36, 170}, {cx + 70, 28, 110}};
  for (const auto& tw : towers) {
    t.FillRect(tw.x, base - tw.height + 60, tw.width, tw.height + 100, wall);
    FillPolygon(t, {{tw.x - 4.0, base - tw.height + 61.0}, {tw.x + tw.width + 4.0, base - tw.height + 61.0},
                    {tw.x + tw.width / 2.0, base - tw.height + 20.0}},
                Flat(Rgb(44, 30, 60)));
    t.FillRect(tw.x + tw.width / 2 - 2, base - tw.height + 80, 4, 7, Rgb(250, 200, 110));
  }
  for (int k = 0; k < 5; ++k) t.FillRect(cx - 50 + k * 26, base - 10, 4, 6, Rgb(240, 180, 90));
}

TRaster Desk() {
  const int w = 1024, h = 768;
  TRaster t(w, h);
  const TNoise noise(51);
  // Evening sky.
  for (int y = 0; y < h; ++y) {
    const double s = static_cast<double>(y) / h;
    TRGB c = s < 0.35 ? Mix(Rgb(12, 16, 44), Rgb(62, 42, 96), s / 0.35)
                      : Mix(Rgb(62, 42, 96), Rgb(222, 126, 80), std::min(1.0, (s - 0.35) / 0.27));
    for (int x = 0; x < w; ++x) t.Set(x, y, c);
  }
  TDice dice(3);
  for (int i = 0; i < 420; ++i) {
    const int x = dice.Below(w), y = dice.Below(h / 2);
    const double b = 0.4 + 0.6 * dice.Unit() * (1.0 - static_cast<double>(y) / (h / 2));
    t.Blend(x, y, Rgb(240, 240, 255), b);
    if (i % 23 == 0) {
      for (int k : {-1, 1}) {
        t.Blend(x + k, y, Rgb(220, 220, 255), b * 0.5);
        t.Blend(x, y + k, Rgb(220, 220, 255), b * 0.5);
      }
    }
  }
  // The moon with a halo.
  const double mx = 812, my = 128;
  for (int y = 40; y < 220; ++y)
    for (int x = 720; x < 910; ++x) {
      const double d = std::hypot(x - mx, y - my);
      if (d < 42) {
        const double n = noise.At(x * 0.12, y * 0.12, 64);
        t.Set(x, y, Mix(Rgb(246, 240, 214), Rgb(206, 198, 176), n * 0.8));
      } else if (d < 90) {
        t.Blend(x, y, Rgb(200, 190, 230), 0.22 * (1 - (d - 42) / 48));
      }
    }
  // Ranges of hills, far to near, each darker and hazier towards the horizon.
  const struct {
    double base, amp;
    int cells;
    TRGB color;
    uint32_t seed;
  } ranges[] = {{500, 110, 5, Rgb(120, 76, 112), 61}, {560, 90, 7, Rgb(62, 44, 88), 62}, {650, 60, 9, Rgb(28, 26, 50), 63}};
  for (const auto& r : ranges) {
    if (r.seed == 63) Castle(t);  // between the middle and the near hills
    const TNoise ridge(r.seed);
    for (int x = 0; x < w; ++x) {
      const double top = r.base - r.amp * ridge.Fractal(x, 0, w, r.cells, 4);
      for (int y = static_cast<int>(top); y < h; ++y) {
        const double depth = std::min(1.0, (y - top) / 160.0);
        t.Set(x, y, Mix(Scale(r.color, 1.15), r.color, depth));
      }
    }
  }
  // Mist in the valleys.
  for (int y = 580; y < 740; ++y)
    for (int x = 0; x < w; ++x) {
      const double n = noise.Fractal(x, y * 3.0, w, 6, 3);
      const double a = std::max(0.0, n - 0.45) * 0.5 * std::sin((y - 580) * M_PI / 160);
      if (a > 0) t.Blend(x, y, Rgb(170, 150, 190), a);
    }
  // Pines along the nearest ridge.
  const TNoise near(63);
  for (int x = 10; x < w; x += 23 + dice.Below(30)) {
    const double top = 640 - 60 * near.Fractal(x, 0, w, 9, 4);
    const double height = 50 + dice.Below(40);
    FillPolygon(t, {{x - height * 0.28, top + 8}, {x + height * 0.28, top + 8}, {static_cast<double>(x), top - height}},
                Flat(Rgb(18, 20, 36)));
  }
  return t;
}

TRaster Parchment() {
  const int s = 512;
  TRaster t(s, s);
  const TNoise noise(71), fibre(72);
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      const double n = noise.Fractal(x, y, s, 4, 5);
      const double f = fibre.At(x * 32.0 / s, y * 16.0 / s, 32);
      TRGB c = Mix(Rgb(206, 180, 132), Rgb(236, 218, 176), n * 0.92 + f * 0.08);
      // Darker, browner towards the rim, along a rounded square.
      const double u = 2.0 * x / (s - 1) - 1, v = 2.0 * y / (s - 1) - 1;
      const double rim = std::pow(std::pow(u, 4) + std::pow(v, 4), 0.25);
      if (rim > 0.72) c = Mix(c, Rgb(150, 106, 62), std::min(1.0, (rim - 0.72) / 0.28) * 0.7);
      t.Set(x, y, c);
    }
  return t;
}

TRaster Stone() {
  const int s = 256;
  TRaster t(s, s);
  t.SetWrap(true);
  const TNoise noise(81);
  TDice dice(8);
  const int rowHeight = 32, blockWidth = 64;
  for (int row = 0; row < s / rowHeight; ++row) {
    const int offset = (row % 2) * blockWidth / 2;
    for (int b = 0; b < s / blockWidth; ++b) {
      const double tone = 0.85 + 0.3 * dice.Unit();
      for (int y = row * rowHeight; y < (row + 1) * rowHeight; ++y)
        for (int x = b * blockWidth + offset; x < (b + 1) * blockWidth + offset; ++x) {
          const double n = noise.Fractal(x, y, s, 8, 3);
          TRGB c = Scale(Mix(Rgb(52, 54, 66), Rgb(86, 88, 100), n), tone);
          const int lx = x - b * blockWidth - offset, ly = y - row * rowHeight;
          if (lx < 2 || ly < 2) c = Rgb(30, 30, 38);                        // mortar
          else if (lx < 4 || ly < 4) c = Scale(c, 1.25);                   // lit edge
          else if (lx > blockWidth - 3 || ly > rowHeight - 3) c = Scale(c, 0.7);  // shaded edge
          t.Set(x, y, c);
        }
    }
  }
  return t;
}

// Behind the game: the stone wall of the in-game windows at the size of the largest screen.
// At 1024 x 768 the map view and the status column leave the 200 x 168 corner below the
// column uncovered; there the wall carries a plaque framed like the status windows above
// it, with the realm's crest and the title.
TRaster DeskInGame(const TTextRenderer& text) {
  const int w = 1024, h = 768;
  TRaster t(w, h);
  const TRaster stone = Stone();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t.Set(x, y, Scale(stone.Get(x % stone.Width(), y % stone.Height()), 0.8));

  const int px = 824, py = 600, pw = 200, ph = 168;
  // The frame: a raised bevel of 2 and a border of 2, as the status windows have.
  const TRGB light = Rgb(144, 152, 160), dark = Scale(light, 0.6), border = Rgb(36, 38, 48);
  for (int k = 0; k < 2; ++k) {
    t.FillRect(px + k, py + k, pw - 2 * k, 1, light);
    t.FillRect(px + k, py + k, 1, ph - 2 * k, light);
    t.FillRect(px + k, py + ph - 1 - k, pw - 2 * k, 1, dark);
    t.FillRect(px + pw - 1 - k, py + k, 1, ph - 2 * k, dark);
  }
  for (int k = 2; k < 4; ++k) {
    t.FillRect(px + k, py + k, pw - 2 * k, 1, border);
    t.FillRect(px + k, py + k, 1, ph - 2 * k, border);
    t.FillRect(px + k, py + ph - 1 - k, pw - 2 * k, 1, border);
    t.FillRect(px + pw - 1 - k, py + k, 1, ph - 2 * k, border);
  }
  // The client area: the wall at full brightness, shaded towards its rim.
  const int cx0 = px + 4, cy0 = py + 4, cw = pw - 8, chh = ph - 8;
  for (int y = 0; y < chh; ++y)
    for (int x = 0; x < cw; ++x) {
      const double u = std::abs(2.0 * x / (cw - 1) - 1), v = std::abs(2.0 * y / (chh - 1) - 1);
      const double rim = std::max(u, v);
      const TRGB c = stone.Get((x + 37) % stone.Width(), (y + 11) % stone.Height());
      t.Set(cx0 + x, cy0 + y, Scale(c, rim > 0.85 ? 1.0 - (rim - 0.85) * 2.0 : 1.0));
    }

  // Two crossed swords behind a shield.
  const double mx = px + pw / 2.0, top = py + 14;
  for (int side : {-1, 1}) {
    const double x0 = mx - side * 46, y0 = top + 84, x1 = mx + side * 40, y1 = top + 2;
    ThickLine(t, x0, y0, x1, y1, 4, Lit(Rgb(196, 200, 210), x0, y1, x1, y0, 0.5));
    const double len = std::hypot(x1 - x0, y1 - y0), nx = -(y1 - y0) / len, ny = (x1 - x0) / len;
    const double gx = x0 + (x1 - x0) * 0.16, gy = y0 + (y1 - y0) * 0.16;  // the cross-guard
    ThickLine(t, gx - 9 * nx, gy - 9 * ny, gx + 9 * nx, gy + 9 * ny, 3, Flat(Rgb(200, 150, 70)));
    FillCircle(t, x0, y0, 4, Ball(Rgb(200, 150, 70), x0, y0, 4));  // pommel
  }
  const double sw = 31, sh = 84;  // half width, height of the shield
  std::vector<TPt> shield;
  for (int i = 0; i <= 20; ++i) {  // flat top, sides curving to a point
    const double s = i / 20.0;
    shield.push_back({mx - sw * std::cos(s * M_PI / 2) * (1 - 0.15 * s), top + 6 + sh * 0.55 * s});
  }
  shield.push_back({mx, top + 6 + sh});
  for (int i = 20; i >= 0; --i) {
    const double s = i / 20.0;
    shield.push_back({mx + sw * std::cos(s * M_PI / 2) * (1 - 0.15 * s), top + 6 + sh * 0.55 * s});
  }
  std::vector<TPt> rim;
  for (const TPt& q : shield) rim.push_back({mx + (q.X - mx) * 1.12, top + 2 + (q.Y - top - 2) * 1.06});
  FillPolygon(t, rim, Lit(Rgb(214, 170, 74), mx - sw, top, mx + sw, top + sh, 0.5));
  FillPolygon(t, shield, Lit(Rgb(150, 28, 30), mx - sw, top, mx + sw, top + sh, 0.45));
  // On the shield: a tower of the realm.
  const TRGB tower = Rgb(236, 214, 160);
  t.FillRect(static_cast<int>(mx) - 9, static_cast<int>(top) + 34, 18, 30, tower);
  for (int k = 0; k < 3; ++k) t.FillRect(static_cast<int>(mx) - 11 + k * 8, static_cast<int>(top) + 27, 6, 8, tower);
  t.FillRect(static_cast<int>(mx) - 3, static_cast<int>(top) + 52, 6, 12, Rgb(60, 14, 16));  // the gate

  // The title under the crest.
  const TMask name = text.Render("TARVEL 3", 26, 2);
  Letter(t, name, px + (pw - name.Width) / 2, py + ph - name.Height - 12, Rgb(255, 230, 140), Rgb(196, 110, 34),
         Rgb(40, 20, 12), 2);
  return t;
}

TRaster Banner(const TTextRenderer& text) {
  const TMask m = text.Render("TARVEL 3", 56, 3);
  TRaster t(m.Width + 12, m.Height + 8, kKey);
  Letter(t, m, 6, 4, Rgb(255, 230, 140), Rgb(196, 110, 34), Rgb(70, 34, 16), 3);
  return t;
}

}  // namespace

std::vector<TArtPiece> InterfaceArt(const TTextRenderer& text) {
  return {{"quillon.png", Quillon(text)},
          {"desk.png", Desk()},
          {"desk_in_game.png", DeskInGame(text)},
          {"parchment.png", Parchment()},
          {"stone.png", Stone()},
          {"banner.png", Banner(text)}};
}

}  // namespace tarvel
