// Readers of the answers of the XML functions, into plain structures the pages draw.
// Each reader takes the answer's document element; missing parts read as empty lists, "" or 0.
import {
    Attribut,
    AttributEntier,
    Booleen,
    Chaine,
    Decouper,
    EnBooleen,
    EnEntier,
    Enfant,
    Enfants,
    Entier,
    TexteElement,
} from './xml';

// ---- publication parameters ------------------------------------------------------------------------------

/** A node of the parameter tree: a folder (type -1) or a typed value. */
export interface Noeud {
    nom: string;
    index: number;
    type: number;
    valeur: string;
    enfants: Noeud[];
}

// A folder's index comes from its attribute N when the server writes one, else from the child that numbers
// it ("Numero" of a tab, "NumeroGenreEspace" of a space, ...), else from its rank among same-named siblings.
const ENFANTS_NUMEROTANTS = ['Numero', 'NumeroGenreEspace', 'NumeroAffichage', 'NumeroGenre'];

function lireNoeud(el: Element, rang: number): Noeud {
    const t = Attribut(el, 'T');
    if (t !== '') return { nom: el.nodeName, index: rang, type: EnEntier(t), valeur: TexteElement(el), enfants: [] };
    const rangs = new Map<string, number>();
    const enfants = Enfants(el).map((e) => {
        const r = rangs.get(e.nodeName) ?? 0;
        rangs.set(e.nodeName, r + 1);
        return lireNoeud(e, r);
    });
    let index = AttributEntier(el, 'N', -1);
    if (index < 0) {
        const numerotant = enfants.find((e) => e.type >= 0 && ENFANTS_NUMEROTANTS.includes(e.nom));
        index = numerotant ? EnEntier(numerotant.valeur) : rang;
    }
    return { nom: el.nodeName, index, type: -1, valeur: '', enfants };
}

export function LireArbre(el: Element): Noeud {
    return lireNoeud(el, 0);
}

export function Sous(noeud: Noeud | null | undefined, nom: string, index?: number): Noeud | null {
    if (!noeud) return null;
    const nomMin = nom.toLowerCase();
    return (
        noeud.enfants.find((e) => e.nom.toLowerCase() === nomMin && (index === undefined || e.index === index)) ?? null
    );
}

export function SousTous(noeud: Noeud | null | undefined, nom: string): Noeud[] {
    const nomMin = nom.toLowerCase();
    return noeud ? noeud.enfants.filter((e) => e.nom.toLowerCase() === nomMin) : [];
}

/** The node at a path of (name, index) steps; an index left out takes the first of that name. */
export function Chemin(noeud: Noeud | null | undefined, ...etapes: (string | [string, number])[]): Noeud | null {
    let courant = noeud ?? null;
    for (const etape of etapes) courant = typeof etape === 'string' ? Sous(courant, etape) : Sous(courant, ...etape);
    return courant;
}

export const ValeurTexte = (n: Noeud | null | undefined, nom: string, defaut = ''): string => {
    const v = Sous(n, nom);
    return v && v.type >= 0 ? v.valeur : defaut;
};
export const ValeurEntier = (n: Noeud | null | undefined, nom: string, defaut = 0): number => {
    const v = Sous(n, nom);
    return v && v.type >= 0 ? EnEntier(v.valeur) : defaut;
};
export const ValeurBooleen = (n: Noeud | null | undefined, nom: string): boolean => {
    const v = Sous(n, nom);
    return !!v && v.type >= 0 && EnBooleen(v.valeur);
};
/** A colour "#RRGGBB", or the default when the value is not one (it is put into a style). */
export const ValeurCouleur = (n: Noeud | null | undefined, nom: string, defaut = ''): string => {
    const v = ValeurTexte(n, nom);
    return /^#[0-9A-Fa-f]{6}$/.test(v) ? v : defaut;
};
export const ValeursTexte = (n: Noeud | null | undefined, nom: string): string[] =>
    SousTous(n, nom)
        .filter((e) => e.type >= 0)
        .map((e) => e.valeur);

export interface ParametresGeneraux {
    urls: { genre: number; url: string }[];
    premiereDate: Date | null;
    derniereDate: Date | null;
    joursOuvres: boolean[];
    periodeCloturee: string;
    nombreJoursOuvres: number;
    joursFeries: string;
    placesParHeure: number;
    placesParJour: number;
    debutPause: number;
    finPause: number;
    /** Start label of each place of the day, then the end label of the last place ("" when none). */
    libellesHeures: string[];
    avecPauseDejeune: number[];
}

export interface Parametres {
    general: ParametresGeneraux;
    arbre: Noeud;
    challengeBis: string;
    numeroSession: number;
}

/** A typed date "dd/mm/yyyy[ hh:mm:ss]", as a local date; null when it is not one. */
export function LireDate(texte: string): Date | null {
    const m = /^(\d{1,2})\/(\d{1,2})\/(\d{4})/.exec(texte.trim());
    if (!m) return null;
    return new Date(parseInt(m[3], 10), parseInt(m[2], 10) - 1, parseInt(m[1], 10));
}

export function LireParametres(racine: Element): Parametres {
    const g = Enfant(racine, 'ParametreGeneral');
    const jours = Chaine(g, 'JoursOuvres');
    const general: ParametresGeneraux = {
        urls: Enfants(g, 'Url').map((u, i) => ({ genre: AttributEntier(u, 'G', i), url: TexteElement(u) })),
        premiereDate: LireDate(Chaine(g, 'PremiereDate')),
        derniereDate: LireDate(Chaine(g, 'DerniereDate')),
        joursOuvres: Array.from({ length: 7 }, (_, i) => jours.charAt(i) === '1'),
        periodeCloturee: Chaine(g, 'PeriodeCloturee'),
        nombreJoursOuvres: Entier(g, 'NombreJoursOuvres'),
        joursFeries: Chaine(g, 'JoursFeries'),
        placesParHeure: Entier(g, 'PlacesParHeure'),
        placesParJour: Entier(g, 'PlacesParJour'),
        debutPause: Entier(g, 'DebPauseDejeune'),
        finPause: Entier(g, 'FinPauseDejeune'),
        libellesHeures: Decouper(Chaine(g, 'LibelleHeures')),
        avecPauseDejeune: Enfants(g, 'AvecPauseDejeune').map((e) => AttributEntier(e, 'G', 0)),
    };
    return {
        general,
        arbre: LireArbre(racine),
        challengeBis: Chaine(racine, 'ChallengeBis'),
        numeroSession: Entier(racine, 'NumeroSession'),
    };
}

// ---- lists -------------------------------------------------------------------------------------------

export interface ListeRessources {
    dimension: number;
    noms: string[];
    numeros: number[];
}

export function LireListe(parent: Element | null): ListeRessources {
    const liste = Enfant(parent, 'LISTE');
    const noms = Decouper(Chaine(liste, 'NOM'));
    const numeros = Decouper(Chaine(liste, 'NUMERO')).map(EnEntier);
    const n = Math.min(noms.length, numeros.length);
    return { dimension: Entier(liste, 'DIMENSIONLISTE'), noms: noms.slice(0, n), numeros: numeros.slice(0, n) };
}

export interface InfosRessource {
    domaine: string;
    nom: string;
    nomLong: string;
}

export function LireInfosRessource(racine: Element): InfosRessource {
    const infos = Enfant(racine, 'INFOSRESSOURCE');
    return {
        domaine: Chaine(infos, 'DOMAINEPRESENCE'),
        nom: Chaine(infos, 'NOMRESSOURCE'),
        nomLong: Chaine(infos, 'NOMLONGRESSOURCE'),
    };
}

// ---- timetables ----------------------------------------------------------------------------------------

export interface Contenu {
    genre: number;
    texte: string;
}

export interface CoursAffiche {
    numero: number;
    debut: number;
    fin: number;
    nombre: number;
    couleur: string;
    couleurTexte: string;
    matiere: string;
    horaireMultiple: string;
    contenus: Contenu[];
    membres: CoursAffiche[];
    place: boolean;
}

export interface SemaineAffichee {
    numero: number;
    titre: string;
    cours: CoursAffiche[];
    nonPlaces: CoursAffiche[];
    indispos: { debut: number; fin: number }[];
}

const couleurSure = (t: string, defaut: string) => (/^#[0-9A-Fa-f]{6}$/.test(t) ? t : defaut);

function lireCours(el: Element, place: boolean): CoursAffiche {
    return {
        numero: place ? AttributEntier(el, 'N', 0) : Entier(el, 'NUMEROCOURS'),
        debut: Entier(el, 'DEBUT'),
        fin: Entier(el, 'FIN'),
        nombre: Entier(el, 'NOMBREDECOURS'),
        couleur: couleurSure(Chaine(el, 'COULEURCOURS'), '#D9E9EC'),
        couleurTexte: couleurSure(Chaine(el, 'COULEURTEXTECOURS'), '#000000'),
        matiere: '',
        horaireMultiple: Chaine(el, 'HORAIRECOURSMULTIPLE'),
        contenus: Enfants(el, 'Contenu').map((c) => ({ genre: AttributEntier(c, 'G', -1), texte: Attribut(c, 'L') })),
        membres: [],
        place,
    };
}

/** The list form (display kinds other than 2) and the detail of a multiple course. */
export function LireEmploiDuTemps(racine: Element): SemaineAffichee[] {
    const semaines: SemaineAffichee[] = [];
    for (const el of Enfants(racine)) {
        if (el.nodeName === 'LISTECOURS') {
            const semaine: SemaineAffichee = {
                numero: AttributEntier(el, 'N', 0),
                titre: Chaine(el, 'Titre'),
                cours: [],
                nonPlaces: [],
                indispos: [],
            };
            let bloc: CoursAffiche | null = null;
            for (const c of Enfants(el)) {
                if (c.nodeName === 'Cours') {
                    const cours = lireCours(c, true);
                    if (Entier(c, 'APPARTIENTAUNCOURSMULTIPLE') === 1 && bloc && bloc.numero === 0) bloc.membres.push(cours);
                    else {
                        semaine.cours.push(cours);
                        bloc = cours;
                    }
                } else if (c.nodeName === 'COURS' && !c.hasAttribute('L') && !c.hasAttribute('N')) {
                    semaine.nonPlaces.push(lireCours(c, false));
                } else if (c.nodeName === 'COURS') {
                    semaine.cours.push(LireCoursGrille(c));
                }
            }
            semaines.push(semaine);
        } else if (el.nodeName === 'INDISPONIBILITEVOEUX') {
            const semaine = semaines.find((s) => s.numero === AttributEntier(el, 'N', 0));
            if (!semaine) continue;
            const debuts = Decouper(Chaine(el, 'DEBUT')).filter((t) => t !== '').map(EnEntier);
            const fins = Decouper(Chaine(el, 'FIN')).filter((t) => t !== '').map(EnEntier);
            for (let i = 0; i < Math.min(debuts.length, fins.length); i++)
                semaine.indispos.push({ debut: debuts[i], fin: fins[i] });
        }
    }
    return semaines;
}

/** A course of the grid form: L = first_last_count_0_colour_text colour_subject. */
export function LireCoursGrille(el: Element): CoursAffiche {
    const morceaux = Attribut(el, 'L').split('_');
    const matiere = morceaux.slice(6).join('_');
    return {
        numero: AttributEntier(el, 'N', 0),
        debut: EnEntier(morceaux[0] ?? ''),
        fin: EnEntier(morceaux[1] ?? ''),
        nombre: EnEntier(morceaux[2] ?? ''),
        couleur: couleurSure(morceaux[4] ?? '', '#D9E9EC'),
        couleurTexte: couleurSure(morceaux[5] ?? '', '#000000'),
        matiere,
        horaireMultiple: '',
        contenus: matiere ? [{ genre: 0, texte: matiere }] : [],
        membres: [],
        place: true,
    };
}

// ---- course card, sessions, selection lists ---------------------------------------------------------

export interface FicheCours {
    couleur: string;
    couleurTexte: string;
    lignes: { genre: string; texte: string }[];
    duree: string;
    dateHoraire: string;
    nombreSeances: string;
    listeSeances: string;
}

const LIGNES_FICHE = [
    'CODEMATIERE',
    'LIBELLEMATIERE',
    'Enseignant',
    'Groupe',
    'Diplome',
    'TD',
    'Option',
    'Salle',
    'Salle_Long',
    'Ponderation',
    'Memo',
    'NumeroSeance',
    'TYPOLOGIE',
    'Site',
    'SiteDuCours',
];

export function LireFicheCours(racine: Element): FicheCours | null {
    const fiche = Enfant(racine, 'FICHECOURS');
    if (!fiche) return null;
    const lignes: { genre: string; texte: string }[] = [];
    for (const el of Enfants(fiche)) {
        if (!LIGNES_FICHE.includes(el.nodeName)) continue;
        const texte = el.hasAttribute('T') ? TexteElement(el) : Attribut(el, 'L');
        lignes.push({ genre: el.nodeName, texte });
    }
    return {
        couleur: couleurSure(Chaine(fiche, 'COULEURCOURS'), '#D9E9EC'),
        couleurTexte: couleurSure(Chaine(fiche, 'COULEURTEXTEENTETE'), '#000000'),
        lignes,
        duree: Chaine(fiche, 'DUREECOURS'),
        dateHoraire: Chaine(fiche, 'DATEHORAIRE'),
        nombreSeances: Chaine(fiche, 'NOMBRESEANCE'),
        // Written by the server with HTML entities and "<BR/>" line breaks: turned back into plain lines.
        listeSeances: DecoderEntites(Chaine(fiche, 'LISTESEANCE').replace(/<BR\/>/gi, '\n')),
    };
}

/** Decodes the numeric and the usual named HTML entities of a text (the result is only ever shown as text). */
export function DecoderEntites(texte: string): string {
    const nommees: Record<string, string> = {
        amp: '&', lt: '<', gt: '>', quot: '"', apos: "'", nbsp: '\u00a0', eacute: 'é', egrave: 'è', ecirc: 'ê',
        agrave: 'à', acirc: 'â', ccedil: 'ç', ucirc: 'û', ugrave: 'ù', icirc: 'î', ocirc: 'ô', euml: 'ë', iuml: 'ï',
        Eacute: 'É', deg: '°', ordm: 'º', laquo: '«', raquo: '»',
    };
    return texte.replace(/&(#x[0-9a-fA-F]+|#[0-9]+|[A-Za-z]+);/g, (tout, corps: string) => {
        if (corps[0] === '#') {
            const code = corps[1] === 'x' ? parseInt(corps.slice(2), 16) : parseInt(corps.slice(1), 10);
            return code > 0 && code < 0x110000 ? String.fromCodePoint(code) : tout;
        }
        return nommees[corps] ?? tout;
    });
}

export interface Seance {
    date: Date | null;
    heure: string;
    typologie: string;
    ressources: { nom: string; genre: number }[];
}

export function LireListeSeances(racine: Element): Seance[] {
    return Enfants(Enfant(racine, 'ListeSeances'), 'Seance').map((s) => ({
        date: LireDate(Chaine(s, 'Date')),
        heure: Chaine(s, 'Heure'),
        typologie: Chaine(s, 'Typologie'),
        ressources: Enfants(s, 'Ressource').map((r) => ({ nom: Attribut(r, 'L'), genre: AttributEntier(r, 'G', 0) })),
    }));
}

// ---- identification, availability, queued entries ----------------------------------------------------

export function LireIdentification(racine: Element): { identifie: boolean; cle: string } {
    const id = Enfant(racine, 'IDENTIFICATION');
    return { identifie: Booleen(id, 'ISIDENTIFIED'), cle: Chaine(id, 'Cle') };
}

/**
 * A password check the server did not look at: the address is blocked for "attente" seconds more, or must
 * wait that long before its next try (ESSAIREFUSE, under the root or under IDENTIFICATION); null otherwise.
 */
export interface RefusEssai {
    bloque: boolean;
    attente: number;
}

export function LireRefusEssai(racine: Element): RefusEssai | null {
    const refus = Enfant(racine, 'ESSAIREFUSE') ?? Enfant(Enfant(racine, 'IDENTIFICATION'), 'ESSAIREFUSE');
    if (!refus) return null;
    return { bloque: Booleen(refus, 'BLOQUE'), attente: Math.max(0, Entier(refus, 'ATTENTE')) };
}

export function LireOngletValide(racine: Element): boolean {
    return Booleen(Enfant(racine, 'PARAMETRE'), 'VALIDE');
}

export interface DemiJour {
    genre: number;
    libelle: string;
    indisponible: string;
    partiel: string;
    travail: string;
}

export interface Jour {
    genre: number;
    libelle: string;
    demiJours: DemiJour[];
}

export function LireDisponibilite(racine: Element): Jour[] {
    return Enfants(Enfant(racine, 'ListeJour'), 'Jour').map((j) => ({
        genre: AttributEntier(j, 'G', 0),
        libelle: Attribut(j, 'L'),
        demiJours: Enfants(j, 'DemiJour').map((d) => ({
            genre: AttributEntier(d, 'G', 0),
            libelle: Attribut(d, 'L'),
            indisponible: Chaine(d, 'Indisponibilite').padEnd(52, '0').slice(0, 52),
            partiel: Chaine(d, 'PartiellementIndisponible').padEnd(52, '0').slice(0, 52),
            travail: Chaine(d, 'Travail').padEnd(52, '0').slice(0, 52),
        })),
    }));
}

/** The sequence number of a queued entry ("Traitement" N), or -1 when the entry was not queued. */
export function LireTraitement(racine: Element): number {
    return AttributEntier(Enfant(racine, 'Traitement'), 'N', -1);
}

/** The number of a queued entry the database server did not take (refused, or never sent), or -1. */
export function LireNonEnregistre(racine: Element): number {
    return AttributEntier(Enfant(racine, 'NonEnregistre'), 'N', -1);
}

/** The number of a queued entry whose send got no answer (the link lost: the database server may have it), or -1. */
export function LireNonConfirme(racine: Element): number {
    return AttributEntier(Enfant(racine, 'NonConfirme'), 'N', -1);
}
