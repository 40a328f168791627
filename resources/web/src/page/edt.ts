// Drawing of a week's timetable: as a grid (a column per working day, a row per place of the day, each
// course block spanning its places, unavailability zones and holidays hatched) or as a list (the courses
// day by day with their content lines, the unplaced courses last). Clicking a course opens its card;
// clicking a block of several courses opens its detail.
import { CoursAffiche, SemaineAffichee } from '../protocole/reponses';
import { AjouterJours, DebutSemaine, EstFerie, IndiceJourSemaine, JourEtPlace, JourMois } from './calendrier';
import { Contexte } from './contexte';
import { Lignes, el } from './dom';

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

function blocCours(ctx: Contexte, cours: CoursAffiche, semaine: number, actions: ActionsEdt): HTMLElement {
    const multiple = cours.numero === 0 && cours.nombre > 1;
    // The grid form gives no hours for a block of several courses: they are taken from the hour labels.
    const lignes = multiple ? [cours.horaireMultiple || horaire(ctx, cours)] : lignesCours(cours);
    const bloc = el(
        'div',
        {
            classe: multiple ? 'Cours CoursMultiple' : 'Cours',
            style: { 'background-color': cours.couleur, color: cours.couleurTexte },
            clic: () => (multiple ? actions.surBloc(cours, semaine) : actions.surCours(cours, semaine)),
        },
        ...lignes.map((l, i) => el('div', { classe: i === 0 ? 'LigneCours LigneMatiere' : 'LigneCours' }, l)),
        multiple ? el('div', { classe: 'LigneCours' }, `${cours.nombre} ${ctx.t('Seances').toLowerCase()}`) : null,
    );
    bloc.title = lignes.join('\n');
    return bloc;
}

export function DessinerGrille(ctx: Contexte, semaine: SemaineAffichee, actions: ActionsEdt): HTMLElement {
    const g = ctx.parametres.general;
    const places = Math.max(1, g.placesParJour);
    const jours = JoursAffiches(ctx);
    const hauteur = Math.round(HAUTEUR_PLACE * ctx.zoom);
    const grille = el('div', {
        classe: 'GrilleEdt',
        style: {
            'grid-template-columns': `4em repeat(${jours.length}, minmax(6em, 1fr))`,
            'grid-template-rows': `auto repeat(${places}, ${hauteur}px)`,
        },
    });
    const poser = (e: HTMLElement, colonne: number, ligne: number, hauteurLignes = 1) => {
        e.style.gridColumn = `${colonne} / span 1`;
        e.style.gridRow = `${ligne} / span ${hauteurLignes}`;
        grille.appendChild(e);
        return e;
    };
    poser(el('div', { classe: 'EnteteGrille' }), 1, 1);
    jours.forEach((d, i) => poser(el('div', { classe: 'EnteteGrille' }, nomJour(ctx, semaine.numero, d)), i + 2, 1));
    // hour labels, one per hour (or per place when the hour is not known)
    const pas = Math.max(1, g.placesParHeure);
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
        poser(blocCours(ctx, cours, semaine.numero, actions), colonne + 2, debut.place + 2, n);
    }
    const cadre = el('div', { classe: 'CadreEdt' }, grille);
    if (semaine.nonPlaces.length > 0) cadre.appendChild(DessinerNonPlaces(ctx, semaine, actions));
    return cadre;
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
        table.appendChild(el('tr', {}, el('th', { classe: 'JourListe', attributs: { colspan: '2' } }, nomJour(ctx, semaine.numero, d))));
        for (const c of cours.sort((a, b) => a.debut - b.debut)) {
            const multiple = c.numero === 0 && c.nombre > 1;
            const lignes = multiple ? [c.horaireMultiple] : lignesCours(c);
            table.appendChild(
                el(
                    'tr',
                    { classe: 'LigneListe', clic: () => (multiple ? actions.surBloc(c, semaine.numero) : actions.surCours(c, semaine.numero)) },
                    el('td', { classe: 'HoraireListe' }, horaire(ctx, c)),
                    el(
                        'td',
                        { classe: 'ContenuListe', style: { 'border-left-color': c.couleur } },
                        ...lignes.map((l) => el('div', {}, l)),
                        ...c.membres.map((m) =>
                            el('div', { classe: 'MembreListe', clic: (e) => { e.stopPropagation(); actions.surCours(m, semaine.numero); } },
                                `${horaire(ctx, m)} ${lignesCours(m).join(' - ')}`),
                        ),
                    ),
                ),
            );
        }
    }
    if (table.childNodes.length === 0) table.appendChild(el('tr', {}, el('td', {}, ctx.t('MessageSelectionHorsDomPres'))));
    const cadre = el('div', { classe: 'CadreEdt' }, table);
    if (semaine.nonPlaces.length > 0) cadre.appendChild(DessinerNonPlaces(ctx, semaine, actions));
    return cadre;
}

function DessinerNonPlaces(ctx: Contexte, semaine: SemaineAffichee, actions: ActionsEdt): HTMLElement {
    return el(
        'div',
        { classe: 'NonPlaces' },
        el('div', { classe: 'TitreNonPlaces' }, ctx.t('NonPlace')),
        ...semaine.nonPlaces.map((c) =>
            el('div', { classe: 'Cours CoursNonPlace', style: { 'background-color': c.couleur, color: c.couleurTexte },
                clic: () => actions.surCours(c, semaine.numero) }, Lignes(lignesCours(c).join('\n'))),
        ),
    );
}
