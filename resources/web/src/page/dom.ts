// Building page elements. Texts always enter the page as text nodes (textContent), never as markup, and
// no handler is ever built from a text: handlers are functions of the client itself.

export type Enfant = Node | string | null | undefined | false;

export interface Options {
    classe?: string;
    style?: Partial<Record<string, string>>;
    titre?: string;
    attributs?: Record<string, string>;
    clic?: (e: MouseEvent) => void;
}

export function el<K extends keyof HTMLElementTagNameMap>(
    tag: K,
    options: Options = {},
    ...enfants: Enfant[]
): HTMLElementTagNameMap[K] {
    const e = document.createElement(tag);
    if (options.classe) e.className = options.classe;
    if (options.titre) e.title = options.titre;
    if (options.style) for (const [k, v] of Object.entries(options.style)) if (v !== undefined) e.style.setProperty(k, v);
    if (options.attributs) for (const [k, v] of Object.entries(options.attributs)) e.setAttribute(k, v);
    if (options.clic) e.addEventListener('click', options.clic as EventListener);
    Ajouter(e, ...enfants);
    return e;
}

export function Ajouter(parent: Node, ...enfants: Enfant[]): void {
    for (const enfant of enfants) {
        if (enfant === null || enfant === undefined || enfant === false) continue;
        parent.appendChild(typeof enfant === 'string' ? document.createTextNode(enfant) : enfant);
    }
}

export function Vider(e: Node): void {
    while (e.firstChild) e.removeChild(e.firstChild);
}

/** Text that keeps its line breaks as separate lines. */
export function Lignes(texte: string): Node {
    const f = document.createDocumentFragment();
    texte.split(/\r?\n/).forEach((ligne, i) => {
        if (i > 0) f.appendChild(document.createElement('br'));
        f.appendChild(document.createTextNode(ligne));
    });
    return f;
}

/** An image of the shipped web files. */
export function Image(nom: string, titre = ''): HTMLImageElement {
    const img = el('img', { titre });
    img.src = `images/${nom}`;
    img.alt = titre;
    return img;
}

/**
 * A command drawn as an image: a button holding it, so that the keyboard reaches and operates it like any
 * button; the image's text names the command.
 */
export function BoutonImage(nom: string, titre: string, clic: (e: MouseEvent) => void, ...enfants: Enfant[]): HTMLButtonElement {
    const b = el('button', { classe: 'BoutonImage', clic }, Image(nom, titre), ...enfants);
    b.type = 'button';
    return b;
}

/**
 * A window's close command: a cross drawn as text, so that it shows even when the server cannot send an image
 * (the window telling that the server is out of reach).
 */
export function BoutonFermer(titre: string, clic: (e: MouseEvent) => void): HTMLButtonElement {
    const b = el('button', { classe: 'BoutonImage BoutonFermer', titre, attributs: { 'aria-label': titre }, clic }, '\u00D7');
    b.type = 'button';
    return b;
}

/** Makes an element that is not a button operable from the keyboard as one (Enter and Space). */
export function Activable(e: HTMLElement, libelle?: string): HTMLElement {
    e.tabIndex = 0;
    e.setAttribute('role', 'button');
    if (libelle) e.setAttribute('aria-label', libelle);
    e.addEventListener('keydown', (k) => {
        if (k.key !== 'Enter' && k.key !== ' ') return;
        k.preventDefault();
        e.click();
    });
    return e;
}

export function Bouton(libelle: string, clic: () => void, classe = 'Bouton'): HTMLButtonElement {
    const b = el('button', { classe, clic: () => clic() }, libelle);
    b.type = 'button';
    return b;
}

export function Division(id: string): HTMLElement {
    let d = document.getElementById(id);
    if (!d) {
        d = el('div', { attributs: { id } });
        document.body.appendChild(d);
    }
    return d;
}
