// Request documents written as text, and readers of answer documents.
//
// A request is an XML document whose root is named after the function; its parameters are typed value
// elements (attribute T: 1 integer, 2 Boolean "true", 3 text, 8 week set of 52 "0"/"1") and list elements
// (attributes G, N, P, L). Every text is escaped (& < > " and characters outside ISO-8859-1 as character
// references), so no value can change the document's structure.
// Answers are parsed with the platform's DOMParser (the tests pass another); the readers below look up
// direct children by name and never fail: a missing child reads as "", 0 or false.

export const T_ENTIER = 1;
export const T_BOOLEEN = 2;
export const T_CHAINE = 3;
export const T_ENSEMBLE = 8;

export function EchapperXml(texte: string): string {
    let resultat = '';
    for (const c of texte) {
        const code = c.codePointAt(0)!;
        if (c === '&') resultat += '&amp;';
        else if (c === '<') resultat += '&lt;';
        else if (c === '>') resultat += '&gt;';
        else if (c === '"') resultat += '&quot;';
        else if (code < 0x20 && c !== '\t' && c !== '\n' && c !== '\r') continue;
        else if (code > 0xff) resultat += `&#${code};`;
        else resultat += c;
    }
    return resultat;
}

export interface AttributsListe {
    G?: number;
    N?: number;
    P?: number;
    L?: string;
}

export class ElementRequete {
    private readonly enfants: (string | ElementRequete)[] = [];
    constructor(
        private readonly nom: string,
        private readonly attributs: AttributsListe = {},
    ) {}

    private valeur(nom: string, type: number, texte: string): this {
        this.enfants.push(`<${nom} T="${type}">${EchapperXml(texte)}</${nom}>`);
        return this;
    }
    entier(nom: string, valeur: number): this {
        return this.valeur(nom, T_ENTIER, String(Math.trunc(valeur)));
    }
    chaine(nom: string, valeur: string): this {
        return this.valeur(nom, T_CHAINE, valeur);
    }
    /** Booleans are written only when true, as the server writes them. */
    booleen(nom: string, valeur: boolean): this {
        return valeur ? this.valeur(nom, T_BOOLEEN, 'true') : this;
    }
    ensemble(nom: string, semaines: string): this {
        return this.valeur(nom, T_ENSEMBLE, semaines);
    }
    element(nom: string, attributs: AttributsListe = {}): ElementRequete {
        const enfant = new ElementRequete(nom, attributs);
        this.enfants.push(enfant);
        return enfant;
    }
    /** An element that carries attribute G and, as typed integer, the same value. */
    genreDouble(nom: string, valeur: number): this {
        this.enfants.push(`<${nom} G="${Math.trunc(valeur)}" T="${T_ENTIER}">${Math.trunc(valeur)}</${nom}>`);
        return this;
    }

    texte(): string {
        let attributs = '';
        for (const cle of ['G', 'N', 'P'] as const) {
            const v = this.attributs[cle];
            if (v !== undefined && v >= 0) attributs += ` ${cle}="${Math.trunc(v)}"`;
        }
        if (this.attributs.L) attributs += ` L="${EchapperXml(this.attributs.L)}"`;
        const corps = this.enfants.map((e) => (typeof e === 'string' ? e : e.texte())).join('');
        return corps ? `<${this.nom}${attributs}>${corps}</${this.nom}>` : `<${this.nom}${attributs}/>`;
    }
}

export class Requete extends ElementRequete {
    document(): string {
        return '<?xml version="1.0" encoding="iso-8859-1"?>' + this.texte();
    }
}

// ---- answers -------------------------------------------------------------------------------------------

export type AnalyseurXml = (texte: string) => Document;

let analyseur: AnalyseurXml = (texte) => new DOMParser().parseFromString(texte, 'application/xml');

export function DefinirAnalyseurXml(a: AnalyseurXml): void {
    analyseur = a;
}

/** The document element of an answer text, or null when the text is empty or not well formed. */
export function AnalyserReponse(texte: string): Element | null {
    if (!texte.trim()) return null;
    let doc: Document;
    try {
        doc = analyseur(texte);
    } catch {
        return null;
    }
    const racine = doc?.documentElement;
    if (!racine || racine.nodeName === 'parsererror' || racine.getElementsByTagName('parsererror').length > 0)
        return null;
    return racine;
}

export function Enfants(parent: Element | null | undefined, nom?: string): Element[] {
    const resultat: Element[] = [];
    if (!parent) return resultat;
    for (let n = parent.firstChild; n; n = n.nextSibling) {
        if (n.nodeType === 1 && (nom === undefined || n.nodeName === nom)) resultat.push(n as Element);
    }
    return resultat;
}

export function Enfant(parent: Element | null | undefined, nom: string): Element | null {
    return Enfants(parent, nom)[0] ?? null;
}

export function TexteElement(el: Element | null | undefined): string {
    return el?.textContent ?? '';
}

export function Chaine(parent: Element | null | undefined, nom: string): string {
    return TexteElement(Enfant(parent, nom));
}

export function Entier(parent: Element | null | undefined, nom: string): number {
    return EnEntier(Chaine(parent, nom));
}

export function Booleen(parent: Element | null | undefined, nom: string): boolean {
    return EnBooleen(Chaine(parent, nom));
}

export function EnEntier(texte: string): number {
    return /^\s*-?[0-9]+\s*$/.test(texte) ? parseInt(texte, 10) : 0;
}

export function EnBooleen(texte: string): boolean {
    const t = texte.trim().toUpperCase();
    return t === '1' || t === 'TRUE' || t === 'VRAI';
}

export function Attribut(el: Element | null | undefined, nom: string): string {
    return el?.getAttribute(nom) ?? '';
}

export function AttributEntier(el: Element | null | undefined, nom: string, defaut = -1): number {
    const t = Attribut(el, nom);
    return /^-?[0-9]+$/.test(t) ? parseInt(t, 10) : defaut;
}

/** Cuts a "!!"-separated list; the empty text is the empty list. */
export function Decouper(texte: string, separateur = '!!'): string[] {
    return texte === '' ? [] : texte.split(separateur);
}
