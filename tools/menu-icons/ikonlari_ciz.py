#!/usr/bin/env python3
"""Draws the menu and payment-kind glyphs of the application as small PNG images.

Each glyph is made of simple shapes on a 24 x 24 grid (added or cut out), sampled 4 x 4
per pixel and written as a 48 x 48 dark-grey image with alpha, so a screen can tint it.
Run from the repository root:  python3 tools/menu-icons/ikonlari_ciz.py
It rewrites app/assets/icons/<glyph>.png.
"""
import math
import os
import struct
import zlib

BOYUT = 48
ORNEK = 4
RENK = (0x33, 0x33, 0x33)


# ---- shapes: each answers whether a point (in grid units) is inside ----
def daire(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def halka(cx, cy, r, w=2.0):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= w / 2


def _aci(x, y, cx, cy):
    return math.degrees(math.atan2(y - cy, x - cx)) % 360  # clockwise from east (y down)


def _arada(a, a0, a1):
    a0 %= 360
    a1 %= 360
    return a0 <= a <= a1 if a0 <= a1 else (a >= a0 or a <= a1)


def yay(cx, cy, r, a0, a1, w=2.0):
    h = halka(cx, cy, r, w)
    return lambda x, y: h(x, y) and _arada(_aci(x, y, cx, cy), a0, a1)


def dilim(cx, cy, r, a0, a1):
    d = daire(cx, cy, r)
    return lambda x, y: d(x, y) and _arada(_aci(x, y, cx, cy), a0, a1)


def dikdortgen(x0, y0, x1, y1, rad=0.0):
    def f(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        if rad <= 0:
            return True
        dx = max(x0 + rad - x, 0, x - (x1 - rad))
        dy = max(y0 + rad - y, 0, y - (y1 - rad))
        return dx * dx + dy * dy <= rad * rad
    return f


def cerceve(x0, y0, x1, y1, w=2.0, rad=0.0):
    dis = dikdortgen(x0, y0, x1, y1, rad)
    ic = dikdortgen(x0 + w, y0 + w, x1 - w, y1 - w, max(rad - w, 0))
    return lambda x, y: dis(x, y) and not ic(x, y)


def cizgi(x0, y0, x1, y1, w=2.0):
    def f(x, y):
        vx, vy = x1 - x0, y1 - y0
        L = vx * vx + vy * vy
        t = 0 if L == 0 else max(0.0, min(1.0, ((x - x0) * vx + (y - y0) * vy) / L))
        px, py = x0 + t * vx, y0 + t * vy
        return (x - px) ** 2 + (y - py) ** 2 <= (w / 2) ** 2
    return f


def cokgen(*nokta):
    def f(x, y):
        ic = False
        n = len(nokta)
        for i in range(n):
            (xa, ya), (xb, yb) = nokta[i], nokta[(i + 1) % n]
            if (ya > y) != (yb > y) and x < (xb - xa) * (y - ya) / (yb - ya) + xa:
                ic = not ic
        return ic
    return f


def kirik(*nokta, w=2.0):
    parcalar = [cizgi(*nokta[i], *nokta[i + 1], w=w) for i in range(len(nokta) - 1)]
    return lambda x, y: any(p(x, y) for p in parcalar)


def ok_ucu(x, y, yon, boy=4.0):
    """A filled arrow head with its tip at (x, y), pointing at the angle `yon` (degrees)."""
    a = math.radians(yon)
    bx, by = x - boy * math.cos(a), y - boy * math.sin(a)
    nx, ny = -math.sin(a) * boy * 0.7, math.cos(a) * boy * 0.7
    return cokgen((x, y), (bx + nx, by + ny), (bx - nx, by - ny))


def arti(cx, cy, r, w=1.6):
    return kirik((cx - r, cy), (cx + r, cy), w=w), kirik((cx, cy - r), (cx, cy + r), w=w)


def tik(w=2.2):
    return kirik((7, 12.5), (10.5, 16), (17, 9), w=w)


# ---- the glyphs: a list of ('+', shape) and ('-', shape), applied in order ----
def E(*s):
    return [('+', x) for x in s]


def C(*s):
    return [('-', x) for x in s]


G = {}
G['map'] = E(kirik((3, 6), (9, 4), (15, 6), (21, 4), (21, 18), (15, 20), (9, 18), (3, 20), (3, 6)),
             cizgi(9, 4, 9, 18), cizgi(15, 6, 15, 20))
G['auto_fix_high'] = E(cizgi(4, 20, 15, 9, 3), *arti(19, 5, 2.5), *arti(8, 4, 2), *arti(20, 14, 2))
G['supervised_user_circle'] = E(halka(12, 12, 10), daire(9, 10, 2.5), daire(15.5, 9.5, 2),
                                dilim(9, 18.5, 4.5, 180, 360), dilim(15.5, 16.5, 3.5, 180, 360))
G['production_quantity_limits'] = E(kirik((2, 4), (5, 4), (8, 15), (19, 15), (21, 7), (11, 7)),
                                    daire(9, 19, 1.8), daire(18, 19, 1.8), cizgi(15, 3, 15, 9), daire(15, 12, 1))
G['settings'] = (E(*[cizgi(12, 12, 12 + 9 * math.cos(math.radians(a)), 12 + 9 * math.sin(math.radians(a)), 3.5)
                     for a in range(0, 360, 45)], daire(12, 12, 7))
                 + C(daire(12, 12, 3)))
G['cabin'] = E(cokgen((2, 11), (12, 3), (22, 11)), dikdortgen(5, 10, 19, 21)) + C(dikdortgen(10, 14, 14, 21))
G['sync'] = E(yay(12, 12, 7.5, 200, 330), ok_ucu(18.5, 8, -60), yay(12, 12, 7.5, 20, 150), ok_ucu(5.5, 16, 120))
G['alt_route'] = E(cizgi(12, 22, 12, 12), cizgi(12, 12, 6, 5), cizgi(12, 12, 18, 5),
                   ok_ucu(5, 3.5, 230), ok_ucu(19, 3.5, -50))
G['document_scanner'] = E(kirik((2, 7), (2, 2), (7, 2)), kirik((17, 2), (22, 2), (22, 7)),
                          kirik((2, 17), (2, 22), (7, 22)), kirik((17, 22), (22, 22), (22, 17)),
                          cizgi(7, 9, 17, 9), cizgi(7, 12, 17, 12), cizgi(7, 15, 14, 15))
G['approval'] = E(daire(12, 6, 4), dikdortgen(10, 8, 14, 14), dikdortgen(4, 14, 20, 18, 1), dikdortgen(4, 20, 20, 22))
G['payment'] = E(dikdortgen(2, 5, 22, 19, 2)) + C(dikdortgen(4, 7, 20, 9), dikdortgen(4, 12, 20, 17)) \
    + E(dikdortgen(5, 14, 11, 15.5))
G['credit_card'] = E(cerceve(2, 5, 22, 19, 2, 2), dikdortgen(2, 8, 22, 11), dikdortgen(5, 14, 11, 16))
G['pie_chart'] = E(dilim(11, 13, 9.5, 0, 270), dilim(13, 11, 9, 270, 360))
G['navigation'] = E(cokgen((12, 2), (19.5, 21), (12, 17), (4.5, 21)))
G['shopping_basket'] = E(cokgen((2, 10), (22, 10), (19, 21), (5, 21)), yay(12, 10, 6, 180, 360)) \
    + C(dikdortgen(8, 13, 9.5, 18), dikdortgen(11.25, 13, 12.75, 18), dikdortgen(14.5, 13, 16, 18))
G['check_circle'] = E(daire(12, 12, 10)) + C(tik())
G['check_circle_outline'] = E(halka(12, 12, 9), tik())
G['play_circle_fill'] = E(daire(12, 12, 10)) + C(cokgen((10, 7.5), (16.5, 12), (10, 16.5)))
G['play_circle_outline'] = E(halka(12, 12, 9), cokgen((10, 7.5), (16.5, 12), (10, 16.5)))
G['security'] = E(cokgen((12, 1.5), (20.5, 5), (20.5, 11), (12, 22.5), (3.5, 11), (3.5, 5))) + C(tik(1.8))
G['logout'] = E(kirik((11, 3), (4, 3), (4, 21), (11, 21)), cizgi(9, 12, 19, 12), ok_ucu(22, 12, 0, 5))
G['format_list_numbered'] = E(cizgi(9, 6, 21, 6), cizgi(9, 12, 21, 12), cizgi(9, 18, 21, 18),
                              dikdortgen(3, 4, 5, 8), dikdortgen(2.5, 10.5, 5.5, 13.5), dikdortgen(2.5, 16.5, 5.5, 19.5))
G['bubble_chart'] = E(daire(7.5, 15.5, 4.5), daire(16, 16.5, 3), daire(14.5, 7, 5))
G['train'] = E(dikdortgen(5, 2, 19, 18, 3), cizgi(8, 18, 5, 22), cizgi(16, 18, 19, 22)) \
    + C(dikdortgen(7, 5, 17, 10), daire(8.5, 14, 1.5), daire(15.5, 14, 1.5))
G['construction'] = E(cizgi(5, 19, 15, 9, 3), cizgi(19, 19, 10, 10, 3), dikdortgen(13, 3, 21, 8, 1), daire(5, 5, 3)) \
    + C(daire(5, 5, 1.2))
G['notifications_active'] = E(dilim(12, 11, 6, 180, 360), dikdortgen(6, 11, 18, 17), dikdortgen(4, 17, 20, 19),
                              daire(12, 21, 2), dikdortgen(11, 3, 13, 6), yay(12, 11, 9.5, 200, 250),
                              yay(12, 11, 9.5, 290, 340))
G['wysiwyg'] = E(cerceve(3, 3, 21, 21, 2, 2), dikdortgen(3, 3, 21, 7), cizgi(7, 11, 17, 11), cizgi(7, 14.5, 17, 14.5),
                 cizgi(7, 18, 13, 18))
G['fire_extinguisher'] = E(dikdortgen(7, 9, 15, 22, 3), dikdortgen(9.5, 5, 12.5, 9), cizgi(11, 5, 19, 3),
                           cizgi(18, 3, 20, 8, 1.6))
G['compare_arrows'] = E(cizgi(2, 8, 17, 8), ok_ucu(22, 8, 0, 5), cizgi(7, 16, 22, 16), ok_ucu(2, 16, 180, 5))
G['battery_charging_full'] = E(dikdortgen(6, 4, 18, 22, 1.5), dikdortgen(9, 2, 15, 4)) \
    + C(cokgen((13, 7), (8.5, 14), (11.5, 14), (10.5, 19.5), (15.5, 12), (12.5, 12)))
G['recycling'] = E(cizgi(12, 4, 5, 16), ok_ucu(4, 18, 120, 4), cizgi(7, 20, 19, 20), ok_ucu(21, 20, 0, 4),
                   cizgi(19, 17, 13, 6), ok_ucu(12, 4, 240, 4))
G['money'] = E(dikdortgen(2, 6, 22, 18)) + C(dikdortgen(4, 8, 20, 16)) + E(daire(12, 12, 3), daire(6, 12, 1),
                                                                          daire(18, 12, 1))
G['description'] = E(cokgen((5, 2), (15, 2), (20, 7), (20, 22), (5, 22))) \
    + C(dikdortgen(8, 11, 17, 12.5), dikdortgen(8, 14.5, 17, 16), dikdortgen(8, 18, 14, 19.5), cokgen((14, 2), (20, 8), (14, 8)))
G['text_snippet'] = E(kirik((14, 3), (4, 3), (4, 21), (20, 21), (20, 9), (14, 3)), kirik((14, 3), (14, 9), (20, 9)),
                      cizgi(7.5, 13, 16.5, 13, 1.6), cizgi(7.5, 17, 16.5, 17, 1.6))
G['info'] = E(daire(12, 12, 10)) + C(dikdortgen(11, 10.5, 13, 17.5), daire(12, 7.5, 1.3))
G['group_work'] = E(daire(12, 12, 10)) + C(daire(8, 15, 2.3), daire(16, 15, 2.3), daire(12, 7.5, 2.3))
G['blur_linear'] = E(dikdortgen(3, 3, 21, 4.5), dikdortgen(3, 19.5, 21, 21),
                     *[daire(x, y, r) for x, r in ((7, 1.6), (12, 1.2), (17, 0.8)) for y in (8.5, 12, 15.5)])
G['watch_later'] = E(halka(12, 12, 9), kirik((12, 6.5), (12, 12), (16, 15), w=1.8))
G['read_more'] = E(cizgi(3, 6, 21, 6), cizgi(13, 12, 21, 12), cizgi(3, 18, 21, 18), cizgi(3, 12, 8, 12),
                   ok_ucu(11, 12, 0, 4))
G['personal_injury'] = E(daire(11, 5, 3), dilim(11, 17, 7, 180, 360), dikdortgen(4, 17, 18, 21), *arti(20, 9, 2.5))
G['troubleshoot'] = E(halka(10, 10, 6.5), cizgi(15, 15, 21, 21, 3), kirik((5, 10), (8, 10), (9.5, 7.5), (11, 12.5),
                                                                           (12.5, 10), (15, 10), w=1.4))
G['error'] = E(daire(12, 12, 10)) + C(dikdortgen(11, 6, 13, 13.5), daire(12, 16.5, 1.3))
G['pending_actions'] = E(cerceve(4, 4, 18, 22, 2, 1.5), dikdortgen(8, 2, 14, 6, 1), daire(17, 17, 5.5)) \
    + C(kirik((17, 14), (17, 17.5), (19, 18.5), w=1.4))
G['calendar_month'] = E(cerceve(3, 4, 21, 22, 2), dikdortgen(3, 4, 21, 9), cizgi(7.5, 2, 7.5, 5.5), cizgi(16.5, 2, 16.5, 5.5),
                        *[dikdortgen(x, y, x + 2, y + 2) for x in (6, 11, 16) for y in (12, 16.5)])
G['pages'] = E(cerceve(3, 3, 21, 21, 2, 1.5), cizgi(12, 3, 12, 21), cizgi(3, 12, 21, 12))


def ciz(adimlar):
    satirlar = []
    for py in range(BOYUT):
        satir = bytearray([0])  # PNG filter: none
        for px in range(BOYUT):
            kapsam = 0
            for sy in range(ORNEK):
                for sx in range(ORNEK):
                    x = (px + (sx + 0.5) / ORNEK) * 24 / BOYUT
                    y = (py + (sy + 0.5) / ORNEK) * 24 / BOYUT
                    ic = False
                    for op, sekil in adimlar:
                        if op == '+':
                            ic = ic or sekil(x, y)
                        elif ic and sekil(x, y):
                            ic = False
                    kapsam += ic
            satir += bytes(RENK) + bytes([round(255 * kapsam / (ORNEK * ORNEK))])
        satirlar.append(bytes(satir))
    return b''.join(satirlar)


def png(ham):
    def parca(tur, veri):
        return struct.pack('>I', len(veri)) + tur + veri + struct.pack('>I', zlib.crc32(tur + veri) & 0xffffffff)
    return (b'\x89PNG\r\n\x1a\n' + parca(b'IHDR', struct.pack('>IIBBBBB', BOYUT, BOYUT, 8, 6, 0, 0, 0))
            + parca(b'IDAT', zlib.compress(ham, 9)) + parca(b'IEND', b''))


if __name__ == '__main__':
    hedef = os.path.join('app', 'assets', 'icons')
    os.makedirs(hedef, exist_ok=True)
    for ad, adimlar in G.items():
        with open(os.path.join(hedef, ad + '.png'), 'wb') as f:
            f.write(png(ciz(adimlar)))
    print(len(G), 'glyphs written to', hedef)
