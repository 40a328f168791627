// Drawing of a week's timetable: as a grid (a column per working day, a row per place of the day, each
// course block spanning its places, unavailability zones and holidays hatched) or as a list (the courses
// day by day with their content lines, the unplaced courses last). Clicking a course (or Enter on it) opens
// its card; a block of several courses opens its detail. A holiday is labelled in its day's heading and
// hatched; a course placed on it is drawn as the answer gives it, marked with the holiday's label.
import { Chemin, CoursAffiche, SemaineAffichee, ValeurTexte } from '../protocole/reponses';
import { AjouterJours, DebutSemaine, EstFerie, IndiceJourSemaine, JourEtPlace, JourMois } from './calendrier';
import { Contexte } from './contexte';
import { CouleurLisible } from './couleurs';
import { Activable, el } from './dom';
import { FacteurZoom } from './zoom';

export interface ActionsEdt {
    surCours: (cours: CoursAffiche, semaine: number) => void;
    surBloc: (bloc: CoursAffiche, semaine: number) => void;
}

const HAUTEUR_PLACE = 14;

/** Working days of the grid: indexes 0..6 from the first date whose weekday is worked. */
export function JoursAffiches(ctx: Contexte): number[] {
    const g = ctx.parametres.general;
    const jours: number[] = [];
    for (let d = 0; d < 7; d++) {
        const jourSemaine = g.premiereDate ? IndiceJourSemaine(AjouterJours(g.premiereDate, d)) : d;
        if (g.joursOuvres.length === 0 || g.joursOuvres.every((o) => !o) || g.joursOuvres[jourSemaine]) jours.push(d);
    }
    return jours;
}

function nomJour(ctx: Contexte, semaine: number, d: number): string {
    const g = ctx.parametres.general;
    if (!g.premiereDate) return ctx.jour(d);
    const date = AjouterJours(DebutSemaine(g.premiereDate, semaine), d);
    return `${ctx.jour(IndiceJourSemaine(date))} ${JourMois(date)}`;
}

/** Lines of a course: the detailed form separates the names of a list with "µµ". */
export function lignesCours(cours: CoursAffiche): string[] {
    const lignes: string[] = [];
    for (const c of cours.contenus) for (const l of c.texte.split('µµ')) if (l.trim()) lignes.push(l.trim());
    if (lignes.length === 0 && cours.matiere) lignes.push(cours.matiere);
    return lignes;
}

/** A content line as shown: its kind (G, -1 for the hours line), its label (empty for none) and its text. */
export interface LigneContenu {
    genre: number;
    libelle: string;
    texte: string;
}

// The card's label of each content kind ("FicheCours" parameter, else its French text): the names of the
// subject, the memo and the typology speak for themselves and go without one.
const LIBELLES_CONTENU: Record<number, [string, string]> = {
    1: ['Enseigant', 'Enseignant'],
    2: ['Public', 'Public'],
    3: ['Salle', 'Salle'],
    4: ['Ponderation', 'Pondération'],
    6: ['Seance', 'Séance'],
    8: ['', 'Séances'],
    10: ['Site', 'Site'],
};

/** A value that says there is nothing: an empty duration ("- 0H00"), "Aucun", or the dates of an unplaced course. */
export function ValeurVide(texte: string): boolean {
    const t = texte.trim();
    return t === '' || /^-?\s*0+\s*H\s*0*$/i.test(t) || /^aucun(e)?$/i.test(t) || /^nonplac[e\u00e9]$/i.test(t);
}

/**
 * The lines of a course as a reader meets them: the names of one kind joined on one line, each line with
 * its label, lines whose value is empty left out; the hours line only when asked (the list shows the hours
 * in a column of their own).
 */
export function LignesContenu(cours: CoursAffiche, libelle: (genre: number) => string, avecHoraire = false): LigneContenu[] {
    const lignes: LigneContenu[] = [];
    for (const c of cours.contenus) {
        if (c.genre < 0 && !avecHoraire) continue;
        const noms = c.texte.split('µµ').map((l) => l.trim()).filter((l) => l && !ValeurVide(l));
        if (noms.length === 0) continue;
        lignes.push({ genre: c.genre, libelle: c.genre >= 0 ? libelle(c.genre) : '', texte: noms.join(', ') });
    }
    if (lignes.length === 0 && cours.matiere) lignes.push({ genre: 0, libelle: '', texte: cours.matiere });
    return lignes;
}

/** The label of a content kind in this space: its "FicheCours" text, else the French default. */
export function LibelleContenu(ctx: Contexte, genre: number): string {
    const [cle, defaut] = LIBELLES_CONTENU[genre] ?? ['', ''];
    if (genre === 8) return ctx.t('Seances');
    return (cle && ValeurTexte(Chemin(ctx.arbre, ['FicheCours', 0]), cle)) || defaut;
}

function TexteLigne(l: LigneContenu): string {
    return l.libelle ? `${l.libelle} : ${l.texte}` : l.texte;
}

function ElementsLignes(lignes: LigneContenu[], classe: string): HTMLElement[] {
    return lignes.map((l) =>
        el('div', { classe: l.genre === 0 ? `${classe} LigneMatiere` : classe },
            l.libelle ? el('span', { classe: 'LibelleLigne' }, `${l.libelle} : `) : null, l.texte));
}

function blocCours(ctx: Contexte, cours: CoursAffiche, semaine: number, actions: ActionsEdt, ferie: boolean): HTMLElement {
    const multiple = cours.numero === 0 && cours.nombre > 1;
    // The grid form gives no hours for a block of several courses: they are taken from the hour labels.
    const lignes: LigneContenu[] = multiple
        ? [{ genre: -1, libelle: '', texte: cours.horaireMultiple || horaire(ctx, cours) },
            { genre: -1, libelle: '', texte: `${cours.nombre} ${ctx.t('Seances').toLowerCase()}` }]
        : LignesContenu(cours, (g) => LibelleContenu(ctx, g), true);
    // In a block the names speak for themselves: only the lines whose value alone says nothing keep a label.
    const dansBloc = lignes.map((l) => (l.genre >= 1 && l.genre <= 3 ? { ...l, libelle: '' } : l));
    const bloc = el(
        'div',
        {
            classe: `Cours${multiple ? ' CoursMultiple' : ''}${ferie ? ' CoursFerie' : ''}`,
            style: { 'background-color': cours.couleur, color: CouleurLisible(cours.couleurTexte, cours.couleur) },
            clic: () => (multiple ? actions.surBloc(cours, semaine) : actions.surCours(cours, semaine)),
        },
        ferie ? el('div', { classe: 'MarqueFerie' }, ctx.t('Ferie')) : null,
        el('div', { classe: 'TexteCours' }, ...ElementsLignes(dansBloc, 'LigneCours')),
    );
    const texte = [ferie ? ctx.t('Ferie') : '', ...lignes.map(TexteLigne)].filter((t) => t).join('\n');
    bloc.title = texte;
    Activable(bloc, texte.replace(/\n/g, ', '));
    return bloc;
}

/** The heading of a day: its name and date, and the holiday's label on a holiday. */
function enteteJour(ctx: Contexte, semaine: number, d: number, ferie: boolean): (string | HTMLElement)[] {
    return ferie ? [nomJour(ctx, semaine, d), ' ', el('span', { classe: 'LibelleFerie' }, ctx.t('Ferie'))] : [nomJour(ctx, semaine, d)];
}

/** The zoom factor of the page's step as the style sheet reads it (the frame's --zoom). */
function TexteZoom(ctx: Contexte): string {
    return FacteurZoom(ctx.cranZoom).toFixed(4);
}

export function DessinerGrille(ctx: Contexte, semaine: SemaineAffichee, actions: ActionsEdt): HTMLElement {
    const g = ctx.parametres.general;
    const places = Math.max(1, g.placesParJour);
    const jours = JoursAffiches(ctx);
    // The frame's --zoom scales the text (the frame's font size), the height of a place and the grid's width
    // (the style sheet): each step of the zoom scales the whole drawing, so that a block's lines wrap as at the
    // default and a larger step shows no fewer of them. A day is never narrower than the longest word of its
    // blocks and heading (min-content), nor than its heading's least width (the style sheet's, larger on
    // phones): no word is cut at a block's edge; the frame scrolls the grid when the days need more than it.
    // Every place of the week has one height, so that a block's height tells its duration: the flexible rows of
    // a grid of no set height all take the height the densest block needs per place, at least the style's
    // height. The style sheet caps each block at a ceiling per hour (times the zoom, shared among the hour's
    // places) and FaireTenirTextes ellipsises the lines of a block past it. The print sheet sets --zoom to 1:
    // the print copy is the default's at every step.
    const pas = Math.max(1, g.placesParHeure);
    const grille = el('div', {
        classe: 'GrilleEdt',
        style: {
            '--places-heure': String(pas),
            'grid-template-columns': `4em repeat(${jours.length}, minmax(min-content, 1fr))`,
            'grid-template-rows': `auto repeat(${places}, minmax(calc(var(--zoom, 1) * var(--hauteur-place, ${HAUTEUR_PLACE}px)), 1fr))`,
        },
    });
    const poser = (e: HTMLElement, colonne: number, ligne: number, hauteurLignes = 1) => {
        e.style.gridColumn = `${colonne} / span 1`;
        e.style.gridRow = `${ligne} / span ${hauteurLignes}`;
        grille.appendChild(e);
        return e;
    };
    poser(el('div', { classe: 'EnteteGrille' }), 1, 1);
    jours.forEach((d, i) => {
        const ferie = EstFerie(g.joursFeries, semaine.numero, d);
        poser(el('div', { classe: ferie ? 'EnteteGrille EnteteJour EnteteFeriee' : 'EnteteGrille EnteteJour' },
            ...enteteJour(ctx, semaine.numero, d, ferie)), i + 2, 1);
    });
    // hour labels, one per hour (or per place when the hour is not known)
    for (let p = 0; p < places; p += pas) {
        poser(el('div', { classe: 'HeureGrille' }, g.libellesHeures[p] ?? ''), 1, p + 2, Math.min(pas, places - p));
    }
    jours.forEach((d, i) => {
        const ferie = EstFerie(g.joursFeries, semaine.numero, d);
        for (let p = 0; p < places; p += pas)
            poser(el('div', { classe: ferie ? 'CaseGrille CaseFeriee' : 'CaseGrille', titre: ferie ? ctx.t('Ferie') : undefined }),
                i + 2, p + 2, Math.min(pas, places - p));
    });
    for (const z of semaine.indispos) {
        const debut = JourEtPlace(z.debut, places);
        const fin = JourEtPlace(z.fin, places);
        const colonne = jours.indexOf(debut.jour);
        if (colonne < 0 || fin.jour !== debut.jour) continue;
        poser(el('div', { classe: 'ZoneIndisponible' }), colonne + 2, debut.place + 2, fin.place - debut.place + 1);
    }
    for (const cours of semaine.cours) {
        const debut = JourEtPlace(cours.debut, places);
        const fin = JourEtPlace(cours.fin, places);
        const colonne = jours.indexOf(debut.jour);
        if (colonne < 0) continue;
        const n = Math.max(1, (fin.jour === debut.jour ? fin.place : places - 1) - debut.place + 1);
        const bloc = blocCours(ctx, cours, semaine.numero, actions, EstFerie(g.joursFeries, semaine.numero, debut.jour));
        bloc.style.setProperty('--places', String(n));
        poser(bloc, colonne + 2, debut.place + 2, n);
    }
    const cadre = el('div', { classe: 'CadreEdt', style: { '--zoom': TexteZoom(ctx) } }, grille);
    if (semaine.nonPlaces.length > 0) cadre.appendChild(DessinerNonPlaces(ctx, semaine, actions));
    SuivreLargeur(cadre, () => FaireTenirTextes(grille));
    return cadre;
}

/**
 * The whole lines of `ligne` pixels that fit in `hauteur` pixels. The browser lays out in fractions of a
 * pixel: a line that lacks less than half a pixel still fits (the block clips that sliver of its last line).
 */
export function LignesEntieres(hauteur: number, ligne: number): number {
    if (!(ligne > 0) || !(hauteur > 0)) return 0;
    return Math.floor((hauteur + 0.5) / ligne);
}

/**
 * Ellipsises the text of the blocks that their ceiling cuts: a block whose lines run past its lower edge shows
 * the lines that fit whole, the last one ending in an ellipsis, and keeps its height (it holds the rows at the
 * ceiling); its whole text stays in its tooltip, its label and its card. Runs from the whole text on each call,
 * since a width change rewraps the lines. The reads all come before the writes: one layout.
 */
function FaireTenirTextes(grille: HTMLElement): void {
    const blocs = Array.from(grille.querySelectorAll<HTMLElement>('.Cours'));
    for (const b of blocs) {
        b.classList.remove('CoursTronque', 'CoursSansTexte');
        b.style.removeProperty('--lignes');
    }
    const tronques: [HTMLElement, number][] = [];
    for (const b of blocs) {
        const texte = b.querySelector<HTMLElement>('.TexteCours');
        if (!texte) continue;
        const s = getComputedStyle(b);
        const bas = b.getBoundingClientRect().bottom - parseFloat(s.borderBottomWidth) - parseFloat(s.paddingBottom);
        const r = texte.getBoundingClientRect();
        if (r.bottom <= bas + 0.5) continue;
        const st = getComputedStyle(texte);
        const ligne = parseFloat(st.lineHeight) || 1.2 * parseFloat(st.fontSize);
        tronques.push([b, LignesEntieres(bas - r.top, ligne)]);
    }
    for (const [b, lignes] of tronques) {
        b.classList.add(lignes > 0 ? 'CoursTronque' : 'CoursSansTexte');
        if (lignes > 0) b.style.setProperty('--lignes', String(lignes));
    }
}

/**
 * Calls `ajuster` once the frame is laid out and again whenever its width changes (a window resized, a phone
 * turned, a hidden tab shown): only then do the lines wrap anew. Stops once the frame, shown, leaves the page.
 */
function SuivreLargeur(cadre: HTMLElement, ajuster: () => void): void {
    if (typeof ResizeObserver === 'undefined') {
        requestAnimationFrame(ajuster);
        return;
    }
    let largeur = 0;
    const observateur = new ResizeObserver(() => {
        if (!cadre.isConnected) {
            if (largeur > 0) observateur.disconnect();
            return;
        }
        const l = cadre.clientWidth;
        if (l === 0 || l === largeur) return;
        largeur = l;
        ajuster();
    });
    observateur.observe(cadre);
}

export function horaire(ctx: Contexte, cours: CoursAffiche): string {
    const g = ctx.parametres.general;
    const places = Math.max(1, g.placesParJour);
    const d = JourEtPlace(cours.debut, places);
    const f = JourEtPlace(cours.fin, places);
    const fin = g.libellesHeures[f.place + 1] ?? '';
    return `${g.libellesHeures[d.place] ?? ''}${fin ? ' - ' + fin : ''}`;
}

export function DessinerListe(ctx: Contexte, semaine: SemaineAffichee, actions: ActionsEdt): HTMLElement {
    const g = ctx.parametres.general;
    const places = Math.max(1, g.placesParJour);
    const table = el('table', { classe: 'ListeEdt' });
    const jours = JoursAffiches(ctx);
    for (const d of jours) {
        const cours = semaine.cours.filter((c) => JourEtPlace(c.debut, places).jour === d);
        if (cours.length === 0) continue;
        const ferie = EstFerie(g.joursFeries, semaine.numero, d);
        table.appendChild(el('tr', {}, el('th', { classe: ferie ? 'JourListe EnteteFeriee' : 'JourListe', attributs: { colspan: '2' } },
            ...enteteJour(ctx, semaine.numero, d, ferie))));
        const libelle = (genre: number) => LibelleContenu(ctx, genre);
        for (const c of cours.sort((a, b) => a.debut - b.debut)) {
            const multiple = c.numero === 0 && c.nombre > 1;
            const lignes: LigneContenu[] = multiple
                ? [{ genre: -1, libelle: '', texte: `${c.nombre} ${ctx.t('Seances').toLowerCase()}` }]
                : LignesContenu(c, libelle);
            const ligne = el(
                'tr',
                { classe: 'LigneListe', clic: () => (multiple ? actions.surBloc(c, semaine.numero) : actions.surCours(c, semaine.numero)) },
                el('td', { classe: 'HoraireListe' }, horaire(ctx, c)),
                el(
                    'td',
                    { classe: 'ContenuListe', style: { 'border-left-color': c.couleur } },
                    ferie ? el('div', { classe: 'MarqueFerie' }, ctx.t('Ferie')) : null,
                    ...ElementsLignes(lignes, 'LigneCours'),
                    ...c.membres.map((m) => {
                        const membre = el('div', { classe: 'MembreListe', clic: (e) => { e.stopPropagation(); actions.surCours(m, semaine.numero); } },
                            `${horaire(ctx, m)} ${LignesContenu(m, libelle).map((l) => l.texte).join(' - ')}`);
                        return Activable(membre);
                    }),
                ),
            );
            table.appendChild(Activable(ligne, `${horaire(ctx, c)} ${lignes.map(TexteLigne).join(', ')}`));
        }
    }
    if (table.childNodes.length === 0) table.appendChild(el('tr', {}, el('td', {}, ctx.t('MessageSelectionHorsDomPres'))));
    const cadre = el('div', { classe: 'CadreEdt', style: { '--zoom': TexteZoom(ctx) } }, table);
    if (semaine.nonPlaces.length > 0) cadre.appendChild(DessinerNonPlaces(ctx, semaine, actions));
    return cadre;
}

function DessinerNonPlaces(ctx: Contexte, semaine: SemaineAffichee, actions: ActionsEdt): HTMLElement {
    return el(
        'div',
        { classe: 'NonPlaces' },
        el('div', { classe: 'TitreNonPlaces' }, ctx.t('NonPlace')),
        ...semaine.nonPlaces.map((c) => {
            const lignes = LignesContenu(c, (genre) => LibelleContenu(ctx, genre), true);
            return Activable(el('div', { classe: 'Cours CoursNonPlace', style: { 'background-color': c.couleur, color: CouleurLisible(c.couleurTexte, c.couleur) },
                clic: () => actions.surCours(c, semaine.numero) }, ...ElementsLignes(lignes, 'LigneCours')), lignes.map(TexteLigne).join(', '));
        }),
    );
}
