// Legibility of the colours the space parameters give: the contrast ratio of two colours (relative
// luminance of the sRGB values) and a text colour made legible on its background, for texts that must reach
// a ratio of 4.5 (normal-size text).

export const CONTRASTE_TEXTE = 4.5;

/** "#RRGGBB" (or "#RGB") as its three bytes; null for anything else. */
export function Composantes(couleur: string): [number, number, number] | null {
    const m = /^#?([0-9a-f]{6}|[0-9a-f]{3})$/i.exec(couleur.trim());
    if (!m) return null;
    const h = m[1].length === 3 ? [...m[1]].map((c) => c + c).join('') : m[1];
    return [0, 2, 4].map((i) => parseInt(h.slice(i, i + 2), 16)) as [number, number, number];
}

function Hexa(c: [number, number, number]): string {
    return '#' + c.map((v) => Math.round(Math.min(255, Math.max(0, v))).toString(16).padStart(2, '0').toUpperCase()).join('');
}

function Luminance([r, g, b]: [number, number, number]): number {
    const lin = (v: number) => {
        const s = v / 255;
        return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

/** The contrast ratio of two colours, 1 to 21; 21 when either is not a colour text. */
export function Contraste(a: string, b: string): number {
    const ca = Composantes(a);
    const cb = Composantes(b);
    if (!ca || !cb) return 21;
    const [la, lb] = [Luminance(ca), Luminance(cb)];
    return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
}

/**
 * The text colour itself when it reaches the ratio on the background; otherwise the same hue darkened (on a
 * light background) or lightened (on a dark one) just enough, else moved the other way; at worst black or
 * white, whichever reads better.
 */
export function CouleurLisible(texte: string, fond: string, ratio = CONTRASTE_TEXTE): string {
    const ct = Composantes(texte);
    const cf = Composantes(fond);
    if (!ct || !cf || Contraste(texte, fond) >= ratio) return texte;
    const sombre = Luminance(cf) > 0.18;
    for (const cible of sombre ? [0, 255] : [255, 0])
        for (let pas = 1; pas <= 20; pas++) {
            const f = pas / 20;
            const c = Hexa(ct.map((v) => v + (cible - v) * f) as [number, number, number]);
            if (Contraste(c, fond) >= ratio) return c;
        }
    return Contraste('#000000', fond) >= Contraste('#FFFFFF', fond) ? '#000000' : '#FFFFFF';
}
