// Coded payloads exchanged with the server.
//
// Texts are byte strings in ISO-8859-1: a JavaScript string whose characters are all below 256 stands for
// its bytes (`VersOctets` refuses anything else; `VersTexteOctets` turns any text into such a string, a
// character outside ISO-8859-1 becoming "?").
//
// Key: a key text becomes a 16-byte AES-128 key as the MD5 digest of its bytes (the empty text is a key).
// Envelope (42 + 32 * n characters): the upper-case hexadecimal MD5 of (text + key text), the length of the
// text in decimal on 10 digits, then the text in 16-character blocks (the last padded with "0"), each
// written as 32 hexadecimal digits, enciphered with AES-128-ECB (mode 1) or as it is (mode 2).
// Payload: the text, "##", then random filler from the key alphabet up to a multiple of 16 characters,
// carried in an envelope of mode 1 or 2 (mode 0: the padded text itself).
// Decoding answers the text or "" when anything is wrong (length, digest, key); a payload is cut at its
// last "##" (the filler never holds "#"), so a text that itself holds "##" comes back whole.
import { ecb } from '@noble/ciphers/aes.js';
import { md5 } from '@noble/hashes/legacy.js';

export const ALPHABET_CLE = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789';
const CHIFFRES_HEXA = '0123456789ABCDEF';
export const TAILLE_ENTETE = 42;

export type ModeCharge = 0 | 1 | 2;

/** Source of random bytes; the tests pass a fixed one. */
export type SourceAleatoire = (n: number) => Uint8Array;

export const aleatoireNavigateur: SourceAleatoire = (n) => {
    const octets = new Uint8Array(n);
    globalThis.crypto.getRandomValues(octets);
    return octets;
};

export function VersTexteOctets(texte: string): string {
    let resultat = '';
    for (const c of texte) resultat += c.charCodeAt(0) < 256 && c.length === 1 ? c : '?';
    return resultat;
}

export function VersOctets(texte: string): Uint8Array {
    const octets = new Uint8Array(texte.length);
    for (let i = 0; i < texte.length; i++) {
        const c = texte.charCodeAt(i);
        if (c > 255) throw new RangeError('caractère hors ISO-8859-1');
        octets[i] = c;
    }
    return octets;
}

export function DepuisOctets(octets: Uint8Array): string {
    let texte = '';
    for (const o of octets) texte += String.fromCharCode(o);
    return texte;
}

export function OctetsEnHexa(octets: Uint8Array): string {
    let hexa = '';
    for (const o of octets) hexa += CHIFFRES_HEXA[o >> 4] + CHIFFRES_HEXA[o & 15];
    return hexa;
}

export function ChaineEnHexa(texte: string): string {
    return OctetsEnHexa(VersOctets(texte));
}

/** One byte per pair of digits (either case); null when a pair is not hexadecimal. */
export function HexaEnOctets(hexa: string): Uint8Array | null {
    const n = hexa.length >> 1;
    const octets = new Uint8Array(n);
    for (let i = 0; i < n; i++) {
        const paire = hexa.substr(i * 2, 2);
        if (!/^[0-9A-Fa-f]{2}$/.test(paire)) return null;
        octets[i] = parseInt(paire, 16);
    }
    return octets;
}

export function CalculerMD5(texte: string): string {
    return OctetsEnHexa(md5(VersOctets(texte)));
}

export function CalculerMD5Minuscules(texte: string): string {
    return CalculerMD5(texte).toLowerCase();
}

function cleAES(texteCle: string): Uint8Array {
    return md5(VersOctets(texteCle));
}

function blocs(texte: string): string[] {
    const resultat: string[] = [];
    for (let i = 0; i < texte.length; i += 16) resultat.push(texte.slice(i, i + 16).padEnd(16, '0'));
    return resultat;
}

function coderEnveloppe(texte: string, texteCle: string, chiffrer: boolean): string {
    const octetsTexte = VersOctets(texte);
    const empreinte = CalculerMD5(texte + texteCle);
    const longueur = String(octetsTexte.length).padStart(10, '0');
    const morceaux = blocs(texte);
    if (!chiffrer) return empreinte + longueur + morceaux.map(ChaineEnHexa).join('');
    const chiffre = ecb(cleAES(texteCle), { disablePadding: true }).encrypt(VersOctets(morceaux.join('')));
    return empreinte + longueur + OctetsEnHexa(chiffre);
}

export function LongueurEnveloppeValide(longueur: number): boolean {
    return longueur > TAILLE_ENTETE && (longueur - TAILLE_ENTETE) % 32 === 0;
}

function decoderEnveloppe(enveloppe: string, texteCle: string, dechiffrer: boolean): string {
    if (!LongueurEnveloppeValide(enveloppe.length)) return '';
    const champLongueur = enveloppe.slice(32, TAILLE_ENTETE);
    if (!/^[0-9]+$/.test(champLongueur)) return '';
    const longueur = parseInt(champLongueur, 10);
    if (longueur === 0) return '';
    let octets = HexaEnOctets(enveloppe.slice(TAILLE_ENTETE));
    if (octets === null) return '';
    try {
        if (dechiffrer) octets = ecb(cleAES(texteCle), { disablePadding: true }).decrypt(octets);
    } catch {
        return '';
    }
    const texte = DepuisOctets(octets).slice(0, longueur);
    if (enveloppe.slice(0, 32).toUpperCase() !== CalculerMD5(texte + texteCle)) return '';
    return texte;
}

export const CoderEnveloppeAES = (texte: string, cle: string) => coderEnveloppe(texte, cle, true);
export const DecoderEnveloppeAES = (env: string, cle: string) => decoderEnveloppe(env, cle, true);
export const CoderEnveloppeControle = (texte: string, cle: string) => coderEnveloppe(texte, cle, false);
export const DecoderEnveloppeControle = (env: string, cle: string) => decoderEnveloppe(env, cle, false);

/** n characters drawn uniformly from the key alphabet (rejection of the biased byte values). */
export function GenererCleAleatoire(n: number, aleatoire: SourceAleatoire = aleatoireNavigateur): string {
    let cle = '';
    const limite = 256 - (256 % ALPHABET_CLE.length);
    while (cle.length < n) {
        for (const o of aleatoire(n - cle.length + 8)) {
            if (o < limite && cle.length < n) cle += ALPHABET_CLE[o % ALPHABET_CLE.length];
        }
    }
    return cle;
}

export function ChiffrerChargeSession(
    texte: string,
    texteCle: string,
    mode: ModeCharge,
    aleatoire: SourceAleatoire = aleatoireNavigateur,
): string {
    let charge = texte + '##';
    const manque = (16 - (VersOctets(charge).length % 16)) % 16;
    charge += GenererCleAleatoire(manque, aleatoire);
    if (mode === 1) return CoderEnveloppeAES(charge, texteCle);
    if (mode === 2) return CoderEnveloppeControle(charge, texteCle);
    return charge;
}

export function DechiffrerChargeSession(code: string, texteCle: string, mode: ModeCharge): string {
    if (!LongueurEnveloppeValide(code.length)) return '';
    const texte =
        mode === 1 ? DecoderEnveloppeAES(code, texteCle) : mode === 2 ? DecoderEnveloppeControle(code, texteCle) : code;
    const fin = texte.lastIndexOf('##');
    return fin < 0 ? texte : texte.slice(0, fin);
}
