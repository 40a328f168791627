// Draws the small images of the web spaces (buttons, padlocks, arrows, the holiday hatching, the red brush
// cursor) and writes them under resources/wwwroot/images. The pictures are plain pixel drawings made here;
// the output is deterministic (fixed deflate level, no time stamps), so running it again reproduces the
// committed bytes and therefore their digests.
//
//   node resources/web/tools/make-images.mjs [output folder]
import { deflateSync } from 'node:zlib';
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const out = process.argv[2] ?? join(here, '..', '..', 'wwwroot', 'images');

// ---- a tiny RGBA canvas -------------------------------------------------------------------------------
class Canvas {
    constructor(w, h) {
        this.w = w;
        this.h = h;
        this.px = new Uint8Array(w * h * 4);
    }
    set(x, y, c) {
        x = Math.round(x);
        y = Math.round(y);
        if (x < 0 || y < 0 || x >= this.w || y >= this.h) return;
        const i = (y * this.w + x) * 4;
        this.px.set(c, i);
    }
    rect(x0, y0, x1, y1, c) {
        for (let y = y0; y <= y1; y++) for (let x = x0; x <= x1; x++) this.set(x, y, c);
    }
    frame(x0, y0, x1, y1, c) {
        for (let x = x0; x <= x1; x++) { this.set(x, y0, c); this.set(x, y1, c); }
        for (let y = y0; y <= y1; y++) { this.set(x0, y, c); this.set(x1, y, c); }
    }
    line(x0, y0, x1, y1, c, width = 1) {
        const n = Math.max(Math.abs(x1 - x0), Math.abs(y1 - y0)) * 2 + 1;
        for (let i = 0; i <= n; i++) {
            const x = x0 + ((x1 - x0) * i) / n;
            const y = y0 + ((y1 - y0) * i) / n;
            for (let dy = 0; dy < width; dy++) for (let dx = 0; dx < width; dx++) this.set(x + dx, y + dy, c);
        }
    }
    disc(cx, cy, r, c) {
        for (let y = 0; y < this.h; y++)
            for (let x = 0; x < this.w; x++)
                if ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r) this.set(x, y, c);
    }
    ring(cx, cy, r0, r1, c, keep = () => true) {
        for (let y = 0; y < this.h; y++)
            for (let x = 0; x < this.w; x++) {
                const d = (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2;
                if (d >= r0 * r0 && d <= r1 * r1 && keep(x + 0.5 - cx, y + 0.5 - cy)) this.set(x, y, c);
            }
    }
    // Rows of characters, each mapped to a colour by the key (a space is left as it is).
    pattern(x0, y0, rows, key) {
        rows.forEach((row, y) => [...row].forEach((ch, x) => { if (key[ch]) this.set(x0 + x, y0 + y, key[ch]); }));
    }
}

const rgba = (hex, a = 255) => [parseInt(hex.slice(0, 2), 16), parseInt(hex.slice(2, 4), 16), parseInt(hex.slice(4, 6), 16), a];
const BLACK = rgba('000000');
const WHITE = rgba('FFFFFF');
const GREY = rgba('9A9A9A');
const LIGHT = rgba('D4D4D4');
const DARK = rgba('404040');
const GREEN = rgba('2E8B3A');
const BLUE = rgba('2A5DB0');
const RED = rgba('C62828');
const ORANGE = rgba('E08A1E');

// ---- PNG ----------------------------------------------------------------------------------------------
const crcTable = new Uint32Array(256).map((_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
});
function crc32(bytes) {
    let c = 0xffffffff;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
    const b = Buffer.alloc(12 + data.length);
    b.writeUInt32BE(data.length, 0);
    b.write(type, 4, 'latin1');
    Buffer.from(data).copy(b, 8);
    b.writeUInt32BE(crc32(b.subarray(4, 8 + data.length)), 8 + data.length);
    return b;
}
function png(canvas) {
    const { w, h, px } = canvas;
    const raw = Buffer.alloc((w * 4 + 1) * h);
    for (let y = 0; y < h; y++) {
        raw[y * (w * 4 + 1)] = 0;
        Buffer.from(px.subarray(y * w * 4, (y + 1) * w * 4)).copy(raw, y * (w * 4 + 1) + 1);
    }
    const ihdr = Buffer.alloc(13);
    ihdr.writeUInt32BE(w, 0);
    ihdr.writeUInt32BE(h, 4);
    ihdr[8] = 8; // bit depth
    ihdr[9] = 6; // RGBA
    return Buffer.concat([
        Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
        chunk('IHDR', ihdr),
        chunk('IDAT', deflateSync(raw, { level: 9 })),
        chunk('IEND', Buffer.alloc(0)),
    ]);
}

// ---- GIF (palette of four colours, index 0 transparent) ------------------------------------------------
// The LZW stream sends a clear code before the code table would grow, so every code keeps three bits: a
// valid, if not compact, stream that every decoder reads.
function gif(canvas, palette) {
    const { w, h, px } = canvas;
    const indexes = [];
    for (let i = 0; i < w * h; i++) {
        const a = px[i * 4 + 3];
        if (a < 128) { indexes.push(0); continue; }
        let best = 1;
        let bestD = Infinity;
        for (let p = 1; p < palette.length; p++) {
            const d = [0, 1, 2].reduce((s, k) => s + (px[i * 4 + k] - palette[p][k]) ** 2, 0);
            if (d < bestD) { bestD = d; best = p; }
        }
        indexes.push(best);
    }
    const clear = 4;
    const end = 5;
    const codes = [clear];
    indexes.forEach((v, i) => {
        if (i > 0 && i % 2 === 0) codes.push(clear);
        codes.push(v);
    });
    codes.push(end);
    const data = [];
    let acc = 0;
    let bits = 0;
    for (const code of codes) {
        acc |= code << bits;
        bits += 3;
        while (bits >= 8) { data.push(acc & 0xff); acc >>= 8; bits -= 8; }
    }
    if (bits > 0) data.push(acc & 0xff);
    const blocks = [];
    for (let i = 0; i < data.length; i += 255) {
        const part = data.slice(i, i + 255);
        blocks.push(part.length, ...part);
    }
    const header = Buffer.alloc(13);
    header.write('GIF89a', 0, 'latin1');
    header.writeUInt16LE(w, 6);
    header.writeUInt16LE(h, 8);
    header[10] = 0x80 | 0x01; // global colour table of 4 entries
    const table = palette.flatMap((c) => c.slice(0, 3));
    const gce = [0x21, 0xf9, 0x04, 0x01, 0, 0, 0, 0]; // transparent index 0
    const image = Buffer.alloc(10);
    image[0] = 0x2c;
    image.writeUInt16LE(w, 5);
    image.writeUInt16LE(h, 7);
    return Buffer.concat([header, Buffer.from(table), Buffer.from(gce), image, Buffer.from([2, ...blocks, 0, 0x3b])]);
}

// ---- CUR (one 32x32 image, 32-bit DIB with its AND mask) ------------------------------------------------
function cur(canvas, hotX, hotY) {
    const { w, h, px } = canvas;
    const xor = Buffer.alloc(w * h * 4);
    const maskRow = Math.ceil(w / 32) * 4;
    const and = Buffer.alloc(maskRow * h);
    for (let y = 0; y < h; y++)
        for (let x = 0; x < w; x++) {
            const s = (y * w + x) * 4;
            const d = ((h - 1 - y) * w + x) * 4; // bottom-up rows
            xor[d] = px[s + 2];
            xor[d + 1] = px[s + 1];
            xor[d + 2] = px[s];
            xor[d + 3] = px[s + 3];
            if (px[s + 3] < 128) and[(h - 1 - y) * maskRow + (x >> 3)] |= 0x80 >> (x & 7);
        }
    const info = Buffer.alloc(40);
    info.writeUInt32LE(40, 0);
    info.writeInt32LE(w, 4);
    info.writeInt32LE(h * 2, 8);
    info.writeUInt16LE(1, 12);
    info.writeUInt16LE(32, 14);
    info.writeUInt32LE(xor.length + and.length, 20);
    const dib = Buffer.concat([info, xor, and]);
    const dir = Buffer.alloc(6 + 16);
    dir.writeUInt16LE(2, 2); // cursor
    dir.writeUInt16LE(1, 4);
    dir[6] = w;
    dir[7] = h;
    dir.writeUInt16LE(hotX, 10);
    dir.writeUInt16LE(hotY, 12);
    dir.writeUInt32LE(dib.length, 14);
    dir.writeUInt32LE(22, 18);
    return Buffer.concat([dir, dib]);
}

// ---- the drawings -------------------------------------------------------------------------------------
function hatching(opaque) {
    const c = new Canvas(8, 8);
    if (opaque) c.rect(0, 0, 7, 7, rgba('F2F2F2'));
    for (let i = 0; i < 8; i++) c.set(i, 7 - i, opaque ? rgba('B0B0B0') : rgba('808080', 110));
    return c;
}
function cross() {
    const c = new Canvas(12, 12);
    c.line(2, 2, 9, 9, DARK, 2);
    c.line(9, 2, 2, 9, DARK, 2);
    return c;
}
function triangle(left) {
    const c = new Canvas(16, 16);
    c.disc(8, 8, 7.5, BLUE);
    for (let x = 0; x < 6; x++) {
        const col = left ? 10 - x : 5 + x;
        for (let y = 8 - (5 - x); y <= 7 + (5 - x); y++) if (x <= 5) c.set(col, y, WHITE);
    }
    return c;
}
function padlock(closed, colour) {
    const c = new Canvas(16, 16);
    const outline = colour === WHITE ? DARK : GREY;
    c.ring(8, closed ? 6 : 5, 3, 4.6, colour, (_, dy) => dy < 0);
    c.rect(closed ? 4 : 10, closed ? 6 : 5, closed ? 4 : 11, 7, colour);
    c.rect(closed ? 11 : 11, 6, closed ? 11 : 11, 7, colour);
    c.rect(3, 7, 12, 14, colour);
    c.frame(3, 7, 12, 14, outline);
    c.rect(7, 9, 8, 12, outline);
    return c;
}
function verticalCursor() {
    const c = new Canvas(4, 16);
    c.rect(1, 0, 2, 15, DARK);
    c.rect(0, 0, 3, 0, DARK);
    c.rect(0, 15, 3, 15, DARK);
    return c;
}
function refresh(active) {
    const c = new Canvas(16, 16);
    const col = active ? GREEN : GREY;
    c.ring(8, 8, 4, 6, col, (dx, dy) => !(dx > 0 && dy < 0 && dx > -dy * 0.3));
    c.pattern(9, 1, ['xxxxx', ' xxxx', '  xxx', '   xx', '    x'], { x: col });
    return c;
}
function message(info) {
    const c = new Canvas(32, 32);
    c.disc(16, 16, 15, info ? BLUE : ORANGE);
    c.ring(16, 16, 14, 15.2, DARK);
    const glyph = info
        ? ['  xx  ', '  xx  ', '      ', ' xxx  ', '  xx  ', '  xx  ', '  xx  ', '  xx  ', '  xx  ', ' xxxx ']
        : [' xxxx ', 'xx  xx', '    xx', '   xx ', '  xx  ', '  xx  ', '      ', '  xx  ', '  xx  ', '      '];
    glyph.forEach((row, y) => [...row].forEach((ch, x) => {
        if (ch === 'x') c.rect(10 + x * 2, 6 + y * 2, 11 + x * 2, 7 + y * 2, WHITE);
    }));
    return c;
}
function downArrow() {
    const c = new Canvas(9, 5);
    c.pattern(0, 0, ['xxxxxxxxx', ' xxxxxxx ', '  xxxxx  ', '   xxx   ', '    x    '], { x: DARK });
    return c;
}
function tick(active) {
    const c = new Canvas(16, 16);
    const col = active ? GREEN : GREY;
    c.line(2, 8, 6, 12, col, 2);
    c.line(6, 12, 13, 3, col, 2);
    return c;
}
function help(active) {
    const c = new Canvas(16, 16);
    c.disc(8, 8, 7.5, active ? BLUE : LIGHT);
    c.pattern(5, 3, [' xxxx ', 'xx  xx', '   xx ', '  xx  ', '  xx  ', '      ', '  xx  ', '  xx  '], { x: active ? WHITE : GREY });
    return c;
}
function printer(active) {
    const c = new Canvas(16, 16);
    const body = active ? DARK : GREY;
    c.rect(4, 1, 11, 6, WHITE);
    c.frame(4, 1, 11, 6, body);
    c.rect(1, 6, 14, 11, body);
    c.set(12, 8, active ? GREEN : LIGHT);
    c.rect(4, 10, 11, 14, WHITE);
    c.frame(4, 10, 11, 14, body);
    c.rect(6, 12, 9, 12, body);
    return c;
}
function logout() {
    const c = new Canvas(16, 16);
    c.rect(2, 1, 8, 14, LIGHT);
    c.frame(2, 1, 8, 14, DARK);
    c.set(7, 8, DARK);
    c.line(8, 8, 14, 8, RED, 2);
    c.pattern(11, 5, ['x   ', 'xx  ', 'xxx ', 'xxxx', 'xxx ', 'xx  ', 'x   '], { x: RED });
    return c;
}
function zoom(plus, active) {
    const c = new Canvas(16, 16);
    const col = active ? DARK : GREY;
    c.disc(6.5, 6.5, 5, active ? rgba('E3F0FF') : rgba('F2F2F2'));
    c.ring(6.5, 6.5, 4.2, 5.6, col);
    c.line(10, 10, 14, 14, col, 2);
    c.rect(4, 6, 9, 7, col);
    if (plus) c.rect(6, 4, 7, 9, col);
    return c;
}
function brushCursor() {
    const c = new Canvas(32, 32);
    c.line(20, 2, 9, 17, rgba('8B5A2B'), 3);
    c.rect(6, 17, 10, 20, GREY);
    c.disc(5, 24, 4, RED);
    c.pattern(0, 26, ['xx  ', ' xx '], { x: RED });
    return c;
}

const images = [
    ['Ferie.png', png(hatching(false))],
    ['FerieIE6.png', png(hatching(true))],
    ['CroixFermeture.png', png(cross())],
    ['BtnPrecedent.png', png(triangle(true))],
    ['BtnSuivant.png', png(triangle(false))],
    ['CadenaFermeBlanc.png', png(padlock(true, WHITE))],
    ['CadenaFermeNoir.png', png(padlock(true, BLACK))],
    ['CadenaOuvertBlanc.png', png(padlock(false, WHITE))],
    ['CadenaOuvertNoir.png', png(padlock(false, BLACK))],
    ['CurseurVertical.png', png(verticalCursor())],
    ['ActualiserActif.png', png(refresh(true))],
    ['ActualiserInactif.png', png(refresh(false))],
    ['MessageConfirmation.png', png(message(false))],
    ['MessageInformation.png', png(message(true))],
    ['fle_bas.gif', gif(downArrow(), [WHITE, DARK, GREY, WHITE])],
    ['ValiderInactif_Petit.png', png(tick(false))],
    ['ValiderActif_Petit.png', png(tick(true))],
    ['AideActive_Petit.png', png(help(true))],
    ['AideInactive_Petit.png', png(help(false))],
    ['ImprimerActif_Petit.png', png(printer(true))],
    ['ImprimerInactif_Petit.png', png(printer(false))],
    ['SeDeconnecter.png', png(logout())],
    ['ZoomActif.png', png(zoom(true, true))],
    ['ZoomInactif.png', png(zoom(true, false))],
    ['ZoomMoinsActif.png', png(zoom(false, true))],
    ['ZoomMoinsInactif.png', png(zoom(false, false))],
    ['CurseurPinceauRouge.cur', cur(brushCursor(), 3, 28)],
];

mkdirSync(out, { recursive: true });
for (const [name, bytes] of images) writeFileSync(join(out, name), bytes);
console.log(`${images.length} images written to ${out}`);
