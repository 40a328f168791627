// The teachers' space's own pages: the secure identification, the unavailability entry and the account
// (password change). The password never leaves the page: identification answers a challenge enciphered
// with it, the current password is checked against the session key enciphered with it, and the new one
// travels enciphered with the session key.
import { ChiffrerChargeSession, DechiffrerChargeSession } from '../protocole/codage';
import type { EtatTraitement } from './appels';
import { Chemin, DemiJour, Jour, Noeud, ValeurEntier, ValeurTexte } from '../protocole/reponses';
import { DansEnsemble, EnsembleVide, NOMBRE_SEMAINES, SemaineDeDate, SemaineInitiale } from './calendrier';
import { Contexte } from './contexte';
import { Activable, Bouton, Image, Lignes, Vider, el } from './dom';
import { RECHERCHE_PAR_NOM } from './recherche';
import { BarreSemaines } from './semaines';

// ---- identification ------------------------------------------------------------------------------------

/**
 * Draws the identification panel; resolves once the teacher is securely authenticated. A list of teachers
 * that did not come is said in the panel with "Réessayer" ("Se connecter" and Enter ask for it again too). A
 * login whose answer was lost may have been taken: the server then codes the session with the key that only
 * that answer held, so the next try opens a new session first (its parameters and the list's challenge).
 */
export function PanneauIdentification(ctx: Contexte, parent: HTMLElement): Promise<void> {
    return new Promise((resolve) => {
        const espace = ctx.dossierEspace;
        const genreRecherche = ValeurEntier(espace, 'NumeroGenreRecherche', RECHERCHE_PAR_NOM) === 0 ? 0 : RECHERCHE_PAR_NOM;
        const noms = el('select', { classe: 'ListeRessources', attributs: { size: '1' } });
        const motDePasse = el('input', { classe: 'Saisie', attributs: { type: 'password', autocomplete: 'current-password' } });
        const etat = el('div', { classe: 'MessageVide', attributs: { role: 'status' } });
        let challenge = '';
        let numeros: number[] = [];
        let nouvelleSession = false;

        // A failed call's window is shown by the wait overlay; the panel then offers to load the list again.
        const charger = async () => {
            Vider(etat);
            try {
                const r = await ctx.Attendre(() => ctx.appels.IdentificationSecurise(genreRecherche, '*'));
                challenge = r.challenge;
                numeros = r.liste.numeros;
                Vider(noms);
                r.liste.noms.forEach((nom, i) => {
                    const o = el('option', {}, nom);
                    o.value = String(i);
                    noms.appendChild(o);
                });
            } catch {
                etat.append(ctx.t('ListeNonChargee') + ' ', Bouton(ctx.t('Reessayer'), () => void charger()));
            }
        };
        const valider = async () => {
            if (!challenge) return charger();
            const i = noms.selectedIndex;
            if (i < 0) return;
            let cle: string | null;
            try {
                if (nouvelleSession) {
                    ctx.session.Oublier();
                    ctx.parametres = await ctx.Attendre(() => ctx.appels.Parametres(ctx.espace));
                    challenge = (await ctx.Attendre(() => ctx.appels.IdentificationSecurise(genreRecherche, '*'))).challenge;
                    nouvelleSession = false;
                }
                const essai = challenge;
                // Until its answer comes, the server may have taken the login (see above).
                nouvelleSession = true;
                cle = await ctx.Attendre(() => ctx.appels.AuthentificationSecurise(numeros[i], essai, motDePasse.value));
                nouvelleSession = false;
            } catch {
                return;
            }
            if (cle === null) {
                motDePasse.value = '';
                const refus = ctx.appels.refusEssai;
                const texte = refus ? ctx.texteRefusEssai(refus) : ctx.t('EchecIdentification');
                await ctx.Message(texte, ctx.t('TitreEchecIdentification'));
                motDePasse.focus();
                return;
            }
            ctx.cleCodee = cle;
            ctx.numeroConnecte = numeros[i];
            ctx.nomConnecte = noms.options[i]?.textContent ?? '';
            motDePasse.value = '';
            resolve();
        };
        motDePasse.addEventListener('keydown', (e) => {
            if (e.key === 'Enter') void valider();
        });
        parent.appendChild(
            el('div', { classe: 'PanneauIdentification' },
                el('div', { classe: 'TitreIdentification' }, Image('CadenaFermeNoir.png'), ' ', ctx.t('SeConnecter')),
                el('label', { titre: ctx.t('TexteExplicatifSelection') }, el('span', {}, ctx.t('Nom')), noms),
                el('label', { titre: ctx.t('TexteExplicatifMotDePasse') }, el('span', {}, ctx.t('MotDePasse')), motDePasse),
                ctx.t('TexteDetailMotDePasse') ? el('div', { classe: 'Aide' }, ctx.t('TexteDetailMotDePasse')) : null,
                el('div', {}, Bouton(ctx.t('SeConnecter'), () => void valider())),
                etat),
        );
        void charger();
    });
}

// ---- unavailability entry -----------------------------------------------------------------------------

function texteSaisie(ctx: Contexte, nom: string, defaut: string): string {
    return ValeurTexte(Chemin(ctx.arbre, ['Traductions', 0], ['SaisieIndisponibilites', 0]), nom) || defaut;
}

type Etat = 'indisponible' | 'partiel' | 'disponible';

function remplacer(ensemble: string, semaines: number[], valeur: '0' | '1'): string {
    const t = ensemble.split('');
    for (const k of semaines) t[k - 1] = valeur;
    return t.join('');
}

/** The state of a half-day over the selected weeks and whether it is worked in one of them. */
export function EtatDemiJour(d: DemiJour, semaines: number[]): { etat: Etat; travaillee: boolean } {
    if (semaines.length === 0) return { etat: 'disponible', travaillee: false };
    const toutes = semaines.every((k) => DansEnsemble(d.indisponible, k));
    const une = semaines.some((k) => DansEnsemble(d.indisponible, k) || DansEnsemble(d.partiel, k));
    return { etat: toutes ? 'indisponible' : une ? 'partiel' : 'disponible', travaillee: semaines.some((k) => DansEnsemble(d.travail, k)) };
}

/** Marks a half-day unavailable over the weeks (or available again); the partial marks of those weeks go. */
export function BasculerDemiJour(d: DemiJour, semaines: number[], indisponible: boolean): DemiJour {
    return {
        ...d,
        indisponible: remplacer(d.indisponible, semaines, indisponible ? '1' : '0'),
        partiel: remplacer(d.partiel, semaines, '0'),
    };
}

/**
 * The changes of an entry since it was last saved: for each half-day changed (CleDemiJour), the weeks over
 * which it was made unavailable (true) or available (false) where the page read it otherwise.
 */
export type Modifications = Map<string, Map<number, boolean>>;

/** Whether a half-day is, in week k, unavailable (true) or wholly available (false: neither unavailable nor partly). */
function Tient(d: DemiJour, k: number, indisponible: boolean): boolean {
    return indisponible ? DansEnsemble(d.indisponible, k) : !DansEnsemble(d.indisponible, k) && !DansEnsemble(d.partiel, k);
}

/**
 * The changes of a half-day once a click has made it unavailable (or available) over the weeks: a week the click
 * leaves as the page last read it (lu) is no change, so that a half-day clicked back to what the page read sends
 * nothing and a save keeps what others made of it meanwhile. A week of an entry sent whose saving the page did not
 * see (enSuspens) stays a change either way: that entry may still reach the database server.
 */
export function ChangementsApresClic(changees: ReadonlyMap<number, boolean>, lu: DemiJour, semaines: number[], indisponible: boolean,
    enSuspens: ReadonlySet<number> = new Set()): Map<number, boolean> {
    const r = new Map(changees);
    for (const k of semaines) {
        if (Tient(lu, k, indisponible) && !enSuspens.has(k)) r.delete(k);
        else r.set(k, indisponible);
    }
    return r;
}

/**
 * The weeks over which a half-day was read with a partial mark (partly unavailable, not wholly) and was sent in an
 * entry whose outcome the page did not learn (enSuspens). An entry can make a half-day unavailable or available,
 * or leave it as the database holds it, never mark it partly unavailable: had that entry been taken, the partial
 * mark is gone from the database and no entry can put it back.
 */
export function PartielsEnSuspens(lu: DemiJour, semaines: number[], enSuspens: ReadonlySet<number>): number[] {
    return semaines.filter((k) => enSuspens.has(k) && DansEnsemble(lu.partiel, k) && !DansEnsemble(lu.indisponible, k));
}

/**
 * What a click makes of a half-day shown so (affiche) over the weeks: unavailable, available, or back as the page
 * read it (lu). Its states come round to what was read: unavailable, available, unavailable... for a half-day read
 * wholly one or the other; partly unavailable (a partial mark, or weeks that differ), unavailable, available, then
 * as read, for one read partly unavailable, so that clicking through never loses a partial unavailability. A
 * partial mark of a week sent in an entry whose outcome is not known (PartielsEnSuspens) cannot be shown as put
 * back: the database may hold that week otherwise, so such a half-day goes round unavailable, available only.
 */
export function EffetClic(affiche: DemiJour, lu: DemiJour, semaines: number[], enSuspens: ReadonlySet<number> = new Set()):
    'indisponible' | 'disponible' | 'lu' {
    const etat = EtatDemiJour(affiche, semaines).etat;
    if (etat === 'indisponible') return 'disponible';
    if (etat === 'disponible' && EtatDemiJour(lu, semaines).etat === 'partiel' && PartielsEnSuspens(lu, semaines, enSuspens).length === 0)
        return 'lu';
    return 'indisponible';
}

/**
 * The changes of a half-day once a click has put it back as the page last read it (lu) over the weeks: no change
 * is left there, but in a week of an entry sent whose outcome the page did not learn (enSuspens), which may still
 * reach the database server: there the week read unavailable or wholly available is a change to that state. A
 * partial mark cannot be sent as a change: such a week is sent as read.
 */
export function RetourAuLu(changees: ReadonlyMap<number, boolean>, lu: DemiJour, semaines: number[],
    enSuspens: ReadonlySet<number> = new Set()): Map<number, boolean> {
    const r = new Map(changees);
    for (const k of semaines) {
        if (enSuspens.has(k) && Tient(lu, k, true)) r.set(k, true);
        else if (enSuspens.has(k) && Tient(lu, k, false)) r.set(k, false);
        else r.delete(k);
    }
    return r;
}

/** A half-day named by its day's kind and its own, which the availability read back keeps. */
export function CleDemiJour(jour: Jour, d: DemiJour): string {
    return `${jour.genre}-${d.genre}`;
}

/**
 * Whether the availability read back holds every change of the entry: each half-day changed is unavailable, or
 * wholly available (neither unavailable nor partly), over the weeks as entered. The server's queue tells only
 * that an entry left it, not that the database took it; the availability it answers is the database's.
 */
export function ModificationsPrises(jours: Jour[], modifications: Modifications): boolean {
    const demiJours = new Map(jours.flatMap((j) => j.demiJours.map((d) => [CleDemiJour(j, d), d] as const)));
    for (const [cle, semaines] of modifications) {
        const d = demiJours.get(cle);
        if (!d) return false;
        for (const [k, indisponible] of semaines) if (!Tient(d, k, indisponible)) return false;
    }
    return true;
}

/**
 * The entry to send: the availability as just read, with only the teacher's changes on it (each changed half-day
 * over the weeks as entered). What others changed since the tab opened (the timetable office) is sent as read,
 * so that a save never undoes it; a changed half-day the availability no longer holds is left out.
 */
export function AppliquerModifications(jours: Jour[], modifications: Modifications): Jour[] {
    return jours.map((j) => ({
        ...j,
        demiJours: j.demiJours.map((d) => {
            let r = d;
            for (const [k, indisponible] of modifications.get(CleDemiJour(j, d)) ?? []) r = BasculerDemiJour(r, [k], indisponible);
            return r;
        }),
    }));
}

/** The key of the tab's sessionStorage under which a page reloaded at its own request keeps its entry. */
export const CLE_SAISIE_CONSERVEE = 'SaisieIndisponibilites';

/**
 * An entry kept through a reload of the page (the session lost: the server no longer knows it): whose it is (the
 * teacher's resource number and name), its changes, and the weeks sent in entries whose outcome the page did not
 * learn.
 */
export interface SaisieConservee {
    ressource: number;
    nom: string;
    modifications: Modifications;
    enSuspens: Map<string, Set<number>>;
}

export function EcrireSaisieConservee(s: SaisieConservee): string {
    return JSON.stringify({
        ressource: s.ressource,
        nom: s.nom,
        modifications: [...s.modifications].map(([cle, m]) => [cle, [...m]]),
        enSuspens: [...s.enSuspens].map(([cle, e]) => [cle, [...e]]),
    });
}

/** The entry kept by EcrireSaisieConservee; null for anything else (nothing kept, or a text not of its form). */
export function LireSaisieConservee(texte: string | null): SaisieConservee | null {
    if (!texte) return null;
    const semaine = (k: unknown): k is number => Number.isInteger(k) && (k as number) >= 1 && (k as number) <= NOMBRE_SEMAINES;
    const cle = (c: unknown): c is string => typeof c === 'string' && /^\d{1,4}-\d{1,4}$/.test(c);
    try {
        const o = JSON.parse(texte) as Record<string, unknown>;
        if (!Number.isInteger(o.ressource) || typeof o.nom !== 'string' || !Array.isArray(o.modifications) || !Array.isArray(o.enSuspens))
            return null;
        const modifications: Modifications = new Map();
        for (const e of o.modifications as unknown[]) {
            if (!Array.isArray(e) || e.length !== 2 || !cle(e[0]) || !Array.isArray(e[1])) return null;
            const m = new Map<number, boolean>();
            for (const s of e[1] as unknown[]) {
                if (!Array.isArray(s) || s.length !== 2 || !semaine(s[0]) || typeof s[1] !== 'boolean') return null;
                m.set(s[0], s[1]);
            }
            if (m.size > 0) modifications.set(e[0], m);
        }
        const enSuspens = new Map<string, Set<number>>();
        for (const e of o.enSuspens as unknown[]) {
            if (!Array.isArray(e) || e.length !== 2 || !cle(e[0]) || !Array.isArray(e[1]) || !(e[1] as unknown[]).every(semaine)) return null;
            enSuspens.set(e[0], new Set(e[1] as number[]));
        }
        return { ressource: o.ressource as number, nom: o.nom, modifications, enSuspens };
    } catch {
        return null;
    }
}

export class SaisieIndisponibilites {
    readonly element: HTMLElement;
    /** The availability as the page last read it (at the opening, and at each save). */
    private lus: Jour[] = [];
    /** The grid shown: the availability read with the teacher's changes on it. */
    private jours: Jour[] = [];
    private readonly modifications: Modifications = new Map();
    /**
     * The entries sent whose outcome the page did not learn (a lost answer, still queued after the minute, sent by
     * the server without an answer), each as the weeks it held for each half-day: such an entry may yet reach the
     * database server unseen. One the server said refused, or taken, is settled and leaves the list; one taken
     * settles those sent before it too (the server's queue sends them in order).
     */
    private envois: Map<string, Set<number>>[] = [];
    /** A save in progress: the grid does not change meanwhile. */
    private enregistrement = false;
    private barre: BarreSemaines | null = null;
    private readonly grille = el('div', { classe: 'GrilleIndispos' });

    constructor(private readonly ctx: Contexte) {
        // Leaving the page with an entry not validated asks first (but after the page's own question on leaving); a
        // reload the page asked for (its session lost) keeps the entry in the tab instead, offered again at the next
        // opening of the tab.
        window.addEventListener('beforeunload', (e) => {
            if (!this.aValider || !this.element.isConnected || this.ctx.departConfirme) return;
            if (this.ctx.rechargementDemande && this.conserver()) return;
            e.preventDefault();
        });
        this.element = el('div', { classe: 'SaisieIndispos' },
            el('div', { classe: 'TitreEdt' }, texteSaisie(ctx, 'Titre', 'Saisie des indisponibilités')));
    }

    /** Whether the entry holds a change: a half-day clicked back to what the page read is none. */
    get aValider(): boolean {
        return this.modifications.size > 0;
    }

    /** For each half-day, the weeks of the entries sent whose outcome the page did not learn. */
    private enSuspens(cle: string): Set<number> {
        const r = new Set<number>();
        for (const envoi of this.envois) for (const k of envoi.get(cle) ?? []) r.add(k);
        return r;
    }

    /** Keeps the entry in the tab's sessionStorage; answers whether it is kept. */
    private conserver(): boolean {
        const cles = new Set(this.envois.flatMap((e) => [...e.keys()]));
        try {
            sessionStorage.setItem(CLE_SAISIE_CONSERVEE, EcrireSaisieConservee({
                ressource: this.ctx.numeroConnecte,
                nom: this.ctx.nomConnecte,
                modifications: this.modifications,
                enSuspens: new Map([...cles].map((c) => [c, this.enSuspens(c)])),
            }));
            return true;
        } catch {
            return false;
        }
    }

    /** The entry the tab kept for the teacher logged in (conserver), taken out of the tab's storage; null when none. */
    private reprendre(): SaisieConservee | null {
        let s: SaisieConservee | null = null;
        try {
            s = LireSaisieConservee(sessionStorage.getItem(CLE_SAISIE_CONSERVEE));
            if (s === null || s.ressource !== this.ctx.numeroConnecte || s.nom !== this.ctx.nomConnecte) return null;
            sessionStorage.removeItem(CLE_SAISIE_CONSERVEE);
        } catch {
            return null;
        }
        return s;
    }

    async Ouvrir(): Promise<void> {
        this.lus = await this.ctx.Attendre(() => this.ctx.appels.Disponibilite());
        this.modifications.clear();
        this.envois = [];
        const reprise = this.reprendre();
        if (reprise) {
            for (const [cle, m] of reprise.modifications) this.modifications.set(cle, m);
            if (reprise.enSuspens.size > 0) this.envois.push(reprise.enSuspens);
        }
        this.jours = AppliquerModifications(this.lus, this.modifications);
        const g = this.ctx.parametres.general;
        const offertes = ValeurTexte(this.ctx.dossierEspace, 'PeriodeConsultationIndispos') || '1'.repeat(NOMBRE_SEMAINES);
        if (!this.barre) {
            this.barre = new BarreSemaines(this.ctx, {
                offertes,
                multiple: true,
                cloturees: g.periodeCloturee || EnsembleVide(),
                surChoix: () => this.dessiner(),
            });
            const legende = el('div', { classe: 'LegendeIndispos' },
                ...(['indisponible', 'partiel', 'disponible'] as Etat[]).map((e) => el('span', { classe: `Case Etat-${e}` }, this.libelleEtat(e))),
                el('span', { classe: 'Case Travaillee' }, texteSaisie(this.ctx, 'Travaillee', 'Travaillée')),
                el('span', { classe: 'Case SemaineCloturee' }, texteSaisie(this.ctx, 'Cloturee', 'Clôturée')));
            const valider = el('div', { classe: 'CommandesSaisie NePasImprimer' },
                Image('ValiderActif_Petit.png', this.ctx.commande(0, this.ctx.t('Valider'))),
                Bouton(this.ctx.commande(0, this.ctx.t('Valider')), () => void this.Valider()));
            this.element.append(this.barre.element, legende, this.grille, valider);
            const courante = g.premiereDate ? SemaineDeDate(g.premiereDate, new Date()) : 1;
            const premiere = SemaineInitiale(offertes, courante || 1);
            this.barre.Choisir(premiere > 0 ? [premiere] : [], false);
        }
        this.dessiner();
        // The entry kept through the reload is offered again with its weeks, which the week bar may not show.
        if (this.aValider) await this.ctx.Message([this.ctx.t('SaisieRetablie'), ...this.lignesSemaines()].join('\n'));
    }

    private libelleEtat(e: Etat): string {
        if (e === 'indisponible') return texteSaisie(this.ctx, 'Indisponible', 'Indisponible');
        if (e === 'partiel') return texteSaisie(this.ctx, 'PartiellementIndisponible', 'Partiellement indisponible');
        return texteSaisie(this.ctx, 'Disponible', 'Disponible');
    }

    private dessiner(): void {
        Vider(this.grille);
        const semaines = this.barre?.semaines ?? [];
        const table = el('table', { classe: 'TableIndispos' });
        const parties = ['Matin', 'Midi', 'Après-midi'];
        const libellesParties = [0, 1, 2].map((i) => ValeursTexte(this.ctx, 'ListeDePartieJour')[i] || parties[i]);
        const avecMidi = this.jours.some((j) => j.demiJours.some((d) => d.genre === 1));
        table.appendChild(el('tr', {}, el('th', {}, ''),
            ...[0, 1, 2].filter((g) => g !== 1 || avecMidi).map((g) => el('th', {}, libellesParties[g]))));
        this.jours.forEach((jour, j) => {
            if (jour.demiJours.length === 0) return;
            const ligne = el('tr', {}, el('th', {}, jour.libelle));
            for (const genre of [0, 1, 2]) {
                if (genre === 1 && !avecMidi) continue;
                const i = jour.demiJours.findIndex((d) => d.genre === genre);
                if (i < 0) {
                    ligne.appendChild(el('td', { classe: 'CaseIndispo Vide' }));
                    continue;
                }
                const { etat, travaillee } = EtatDemiJour(jour.demiJours[i], semaines);
                const titre = this.libelleEtat(etat) + (travaillee ? ' - ' + texteSaisie(this.ctx, 'Travaillee', 'Travaillée') : '');
                ligne.appendChild(Activable(el('td', { classe: `CaseIndispo Etat-${etat}${travaillee ? ' Travaillee' : ''}`, titre,
                    clic: () => void this.basculer(j, i), attributs: { 'data-case': `${j}-${i}` } }, this.libelleEtat(etat)),
                    `${jour.libelle} ${libellesParties[genre]} : ${titre}`));
            }
            table.appendChild(ligne);
        });
        this.grille.appendChild(table);
    }

    private async basculer(j: number, i: number): Promise<void> {
        const semaines = this.barre?.semaines ?? [];
        if (semaines.length === 0 || this.enregistrement) return;
        const cloturees = this.ctx.parametres.general.periodeCloturee;
        if (cloturees && semaines.some((k) => DansEnsemble(cloturees, k))) {
            await this.ctx.Message(texteSaisie(this.ctx, 'Message.Cloturee', 'Cette période est clôturée.'));
            return;
        }
        // The grid is the availability read with the changes on it, index for index.
        const d = this.jours[j].demiJours[i];
        const lu = this.lus[j].demiJours[i];
        const cle = CleDemiJour(this.jours[j], d);
        const enSuspens = this.enSuspens(cle);
        const effet = EffetClic(d, lu, semaines, enSuspens);
        if (effet === 'indisponible' && EtatDemiJour(d, semaines).travaillee) {
            await this.ctx.Message(texteSaisie(this.ctx, 'Message.Travaillee', 'Vous avez cours sur cette demi-journée.'));
            return;
        }
        // The click that would have put a partial mark back: the page says why it cannot, and what the teacher can do.
        if (effet !== EffetClic(d, lu, semaines)) await this.ctx.Message(this.ctx.t('SaisiePartielleNonRetablie'));
        const avant = this.modifications.get(cle) ?? new Map<number, boolean>();
        const changees = effet === 'lu'
            ? RetourAuLu(avant, lu, semaines, enSuspens)
            : ChangementsApresClic(avant, lu, semaines, effet === 'indisponible', enSuspens);
        if (changees.size > 0) this.modifications.set(cle, changees);
        else this.modifications.delete(cle);
        this.jours = AppliquerModifications(this.lus, this.modifications);
        const focalisee = document.activeElement instanceof HTMLElement && this.grille.contains(document.activeElement);
        this.dessiner();
        // The keyboard stays on the half-day it changed.
        if (focalisee) this.grille.querySelector<HTMLElement>(`[data-case="${j}-${i}"]`)?.focus();
    }

    /** The weeks the entry changes, one line each as the week bar names them. */
    private lignesSemaines(): string[] {
        const semaines = [...new Set([...this.modifications.values()].flatMap((m) => [...m.keys()]))].sort((a, b) => a - b);
        return semaines.map((k) => this.barre?.Titre(k) ?? String(k));
    }

    /**
     * Sends the entry, waits while the server passes it on to the database, then reads the availability back. The
     * server tells how the entry left its queue: taken by the database server (then it is said saved, the grid
     * showing the availability read back: what others changed since stays), refused (said not saved), or not known
     * (still queued after the minute, sent without an answer, or a call failed once the entry had left the page, its
     * window saying so). Unless taken, the entry is kept for the next save. A session the server no longer knows
     * (restarted) has the page reloaded, the entry kept in the tab (conserver). The page is covered and out of the
     * keyboard's reach until the outcome is known. Nothing to save is said so. Answers whether the entry is saved
     * (true when nothing was to save); never rejects.
     */
    async Valider(): Promise<boolean> {
        if (!this.aValider) {
            await this.ctx.Message(this.ctx.t('SaisieAucuneModification'));
            return true;
        }
        if (this.enregistrement) return false;
        if ((globalThis as { ModeDemo?: boolean }).ModeDemo === true) {
            await this.ctx.Message(this.ctx.message('ValidationImpossibleDemo', 'Validation impossible en démonstration.'));
            return false;
        }
        // Each outcome but a refused queue names the weeks the entry changed.
        const lignes = this.lignesSemaines();
        this.enregistrement = true;
        let issue: IssueSaisie;
        try {
            issue = await this.ctx.Figer(() => this.enregistrer(), this.ctx.t('SaisieInterrompue'), this.ctx.t('SaisieSessionPerdue'));
        } catch {
            return false;
        } finally {
            this.enregistrement = false;
        }
        await this.ctx.Message([issue.texte, ...(issue.semaines === false ? [] : lignes)].join('\n'), '', issue.erreur === true);
        return issue.enregistree === true;
    }

    private async enregistrer(): Promise<IssueSaisie> {
        // The entry is the availability as the database holds it now with the teacher's changes on it: a change
        // made by others since the tab opened, or since a save that failed, stays (AppliquerModifications). This
        // read is the page's from now on: a half-day clicked back to it is no change (ChangementsApresClic).
        this.lus = await this.ctx.Attendre(() => this.ctx.appels.Disponibilite());
        this.jours = AppliquerModifications(this.lus, this.modifications);
        this.dessiner();
        // Sent, the entry may reach the database server even when the page does not learn it (a lost answer).
        const envoi = new Map([...this.modifications].map(([cle, m]) => [cle, new Set(m.keys())]));
        this.envois.push(envoi);
        const regle = () => {
            this.envois = this.envois.filter((e) => e !== envoi);
        };
        // From here on the server may take the entry, whatever fails after; a session lost says so too.
        this.ctx.EnvoiParti(this.ctx.t('SaisieInterrompue'), this.ctx.t('SaisieSessionPerdueApresEnvoi'));
        const numero = await this.ctx.Attendre(() => this.ctx.appels.SaisieIndisponibilites(this.jours));
        if (numero < 0) {
            // The server's queue refused it: never queued.
            regle();
            return { texte: this.ctx.t('MessageSaturation'), semaines: false };
        }
        const etat = await AttendreTraitement(this.ctx, numero);
        // Still queued, or sent without an answer (a lost link: the database server may have it): not known yet.
        if (etat === 'enAttente' || etat === 'nonConfirme') return { texte: this.ctx.t('SaisieNonConfirmee') };
        // The server says the database server did not take it: settled, the entry kept for the next save.
        if (etat === 'nonEnregistre') {
            regle();
            return { texte: this.ctx.t('SaisieNonEnregistree'), erreur: true };
        }
        // Taken: settled, with every entry sent before it. The grid shows the availability read back; a read-back
        // that fails leaves it as sent.
        const envoyes = new Map(this.modifications);
        this.envois = [];
        this.modifications.clear();
        this.lus = this.jours;
        let texte = this.ctx.t('SaisieEnregistree');
        try {
            const relus = await this.ctx.appels.Disponibilite();
            this.lus = relus;
            // Changed since by others (the office, another page), or not yet in the data the server publishes.
            if (!ModificationsPrises(relus, envoyes)) texte += ' ' + this.ctx.t('SaisieRelueDifferente');
        } catch {
            // The outcome is known: the read-back's failure is not the save's.
        }
        this.jours = AppliquerModifications(this.lus, this.modifications);
        this.dessiner();
        return { texte, enregistree: true };
    }
}

/** How a save ended: its text, shown as an error or not, followed by the weeks changed unless semaines is false. */
interface IssueSaisie {
    texte: string;
    erreur?: boolean;
    semaines?: boolean;
    enregistree?: boolean;
}

function ValeursTexte(ctx: Contexte, nom: string): string[] {
    const n: Noeud | null = ctx.traductions;
    return n ? n.enfants.filter((e) => e.nom === nom && e.type >= 0).map((e) => e.valeur) : [];
}

/** How long the page checks whether a queued entry has left the server's queue: a minute. */
export const DELAI_TRAITEMENT_MS = 60000;

/**
 * Checks each second, under the wait overlay showing "TraitementEnCours" (the page covered), whether the queued
 * entry has left the server's queue; answers how it left ('fini': taken by the database server, 'nonEnregistre':
 * not taken, 'nonConfirme': sent without an answer), or 'enAttente' when it is still there after a minute. A
 * failed check is shown by the overlay's window and passed on.
 */
export function AttendreTraitement(ctx: Contexte, numero: number): Promise<EtatTraitement> {
    return ctx.Attendre(async () => {
        const fin = Date.now() + DELAI_TRAITEMENT_MS;
        for (;;) {
            const etat = await ctx.appels.TraitementEnCours(numero);
            if (etat !== 'enAttente') return etat;
            if (Date.now() >= fin) return etat;
            await new Promise((r) => setTimeout(r, 1000));
        }
    }, ctx.t('TraitementEnCours'));
}

// ---- account ------------------------------------------------------------------------------------------

/**
 * The session key when the typed password deciphers one of the coded keys (the password in force as the page
 * knows it, then the new one of each change whose outcome it does not know); '' when it deciphers none.
 */
export function CleSession(codees: readonly (string | null)[], motDePasse: string): string {
    for (const c of codees) {
        const cle = c ? DechiffrerChargeSession(c, motDePasse, 1) : '';
        if (cle !== '') return cle;
    }
    return '';
}

/** How a password change ended, as the page knows it; 'interrompue': a call failed once the change had left the page. */
export type IssueMotDePasse = EtatTraitement | 'refuse' | 'interrompue';

/**
 * What the page knows of the password in force once a change ended: 'nouveau' the new one, 'ancien' the one
 * before, 'inconnu' either (the current password then takes both).
 */
export function MotDePasseEnVigueur(issue: IssueMotDePasse): 'nouveau' | 'ancien' | 'inconnu' {
    if (issue === 'fini') return 'nouveau';
    return issue === 'refuse' || issue === 'nonEnregistre' ? 'ancien' : 'inconnu';
}

export function PanneauCompte(ctx: Contexte): HTMLElement {
    const textes = Chemin(ctx.arbre, ['OngletCompte', 0]);
    const t = (nom: string, defaut: string) => ValeurTexte(textes, nom) || defaut;
    const champ = (id: string) => el('input', { classe: 'Saisie', attributs: { id, type: 'password', autocomplete: 'off', maxlength: '30' } });
    const actuel = champ('compteActuel');
    const nouveau = champ('compteNouveau');
    const confirmation = champ('compteConfirmation');
    // Each field is named by its label.
    const libelle = (pour: string, texte: string) => el('th', {}, el('label', { attributs: { for: pour } }, texte));
    // Each outcome is told once, in a window.
    const dire = (texte: string) => {
        void ctx.Message(texte);
    };
    const valider = async () => {
        if (!ctx.nomConnecte) return dire(t('MessageIdVide', 'Identifiant vide.'));
        if (!actuel.value) return dire(t('MessagePwdVide', 'Veuillez saisir votre mot de passe actuel.'));
        if (!nouveau.value) return dire(t('MessageNouveauPwdVide', 'Veuillez saisir le nouveau mot de passe.'));
        if (nouveau.value !== confirmation.value) return dire(t('MessagePwdIncoherants', 'Les deux mots de passe diffèrent.'));
        // The current password is right when it deciphers the session key the server gave at identification, or,
        // while a change's outcome is not known, that key coded with its new password.
        const cle = CleSession([ctx.cleCodee, ...ctx.clesEnSuspens], actuel.value);
        if (!cle) return dire(t('MessagePwdSaisiInvalide', 'Mot de passe actuel incorrect.'));
        const mot = nouveau.value;
        // "Not modified" only when the server says the database server did not take it; while that is not known
        // (still queued after the minute, or taken but not yet in the data the server checks), "not yet confirmed";
        // a call that fails once the change has left the page (its window says so) leaves it not known either.
        let issue: IssueMotDePasse;
        try {
            issue = await ctx.Figer(async (): Promise<IssueMotDePasse> => {
                ctx.EnvoiParti(t('MessageInterruptionModificationPwd', 'La modification de votre mot de passe n’est pas confirmée : ' +
                    'la réponse du serveur n’est pas parvenue à cette page. Connectez-vous avec votre mot de passe actuel ; s’il est refusé, ' +
                    'avec le nouveau.'),
                // The session lost (the server restarted): the page can only go on reloaded, which the window offers.
                t('MessageSessionPerdueModificationPwd', 'La session a expiré : la modification de votre mot de passe n’est pas ' +
                    'confirmée. Rechargez la page, puis connectez-vous avec votre mot de passe actuel ; s’il est refusé, avec le ' +
                    'nouveau. Recharger la page maintenant ?'));
                const numero = await ctx.Attendre(() => ctx.appels.ChangerMotDePasse(mot));
                if (numero < 0) return 'refuse';
                const etat = await AttendreTraitement(ctx, numero);
                if (etat === 'nonConfirme') return 'enAttente';
                if (etat !== 'fini') return etat;
                return (await ctx.Attendre(() => ctx.appels.VerifierMotDePasse())) ? 'fini' : 'enAttente';
            });
        } catch {
            issue = 'interrompue';
        }
        if (issue === 'refuse') return dire(t('MessageModificationImpossible', 'Modification impossible.'));
        if (issue === 'nonEnregistre') return dire(t('MessageEchecModificationPwd', 'Le mot de passe n’a pas été modifié.'));
        actuel.value = nouveau.value = confirmation.value = '';
        const codee = ChiffrerChargeSession(cle, mot, 1);
        if (MotDePasseEnVigueur(issue) === 'inconnu') {
            ctx.clesEnSuspens.push(codee);
            if (issue === 'interrompue') return;
            return dire(t('MessageAttenteModificationPwd', 'La modification de votre mot de passe n’est pas encore confirmée : ' +
                'la base de données n’a pas encore répondu. D’ici là, connectez-vous avec votre mot de passe actuel ; ' +
                's’il est refusé, avec le nouveau.'));
        }
        ctx.cleCodee = codee;
        ctx.clesEnSuspens = [];
        dire(t('MessageSuccesModificationPwd', 'Mot de passe modifié.'));
    };
    return el('div', { classe: 'PanneauCompte' },
        el('div', { classe: 'TitreEdt' }, t('TitrePageCompte', 'Mon compte')),
        el('table', {},
            el('tr', {}, el('th', {}, t('LabelIdentifiant', 'Identifiant')), el('td', {}, ctx.nomConnecte)),
            el('tr', {}, libelle('compteActuel', t('LabelMotDePasseActuel', 'Mot de passe actuel')), el('td', {}, actuel)),
            el('tr', {}, libelle('compteNouveau', t('LabelNouveauMotDePasse', 'Nouveau mot de passe')), el('td', {}, nouveau)),
            el('tr', {}, libelle('compteConfirmation', t('LabelConfirmNouveauMotDePasse', 'Confirmation')), el('td', {}, confirmation))),
        // A failed call's window said why.
        Bouton(t('LabelBouton', 'Modifier'), () => void valider().catch(() => undefined)),
        el('div', { classe: 'Aide' }, Lignes(ctx.t('TexteDetailMotDePasse'))));
}
