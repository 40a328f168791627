// The teachers' space's own pages: the secure identification, the unavailability entry and the account
// (password change). The password never leaves the page: identification answers a challenge enciphered
// with it, the current password is checked against the session key enciphered with it, and the new one
// travels enciphered with the session key.
import { ChiffrerChargeSession, DechiffrerChargeSession } from '../protocole/codage';
import { Chemin, DemiJour, Jour, Noeud, ValeurEntier, ValeurTexte } from '../protocole/reponses';
import { DansEnsemble, EnsembleVide, NOMBRE_SEMAINES, SemaineDeDate, SemaineInitiale } from './calendrier';
import { Contexte } from './contexte';
import { Activable, Bouton, Image, Lignes, Vider, el } from './dom';
import { RECHERCHE_PAR_NOM } from './recherche';
import { BarreSemaines } from './semaines';

// ---- identification ------------------------------------------------------------------------------------

/** Draws the identification panel; resolves once the teacher is securely authenticated. */
export function PanneauIdentification(ctx: Contexte, parent: HTMLElement): Promise<void> {
    return new Promise((resolve) => {
        const espace = ctx.dossierEspace;
        const genreRecherche = ValeurEntier(espace, 'NumeroGenreRecherche', RECHERCHE_PAR_NOM) === 0 ? 0 : RECHERCHE_PAR_NOM;
        const noms = el('select', { classe: 'ListeRessources', attributs: { size: '1' } });
        const motDePasse = el('input', { classe: 'Saisie', attributs: { type: 'password', autocomplete: 'current-password' } });
        let challenge = '';
        let numeros: number[] = [];

        const charger = async () => {
            const r = await ctx.Attendre(() => ctx.appels.IdentificationSecurise(genreRecherche, '*'));
            challenge = r.challenge;
            numeros = r.liste.numeros;
            Vider(noms);
            r.liste.noms.forEach((nom, i) => {
                const o = el('option', {}, nom);
                o.value = String(i);
                noms.appendChild(o);
            });
        };
        const valider = async () => {
            const i = noms.selectedIndex;
            if (i < 0 || !challenge) return;
            const cle = await ctx.Attendre(() => ctx.appels.AuthentificationSecurise(numeros[i], challenge, motDePasse.value));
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
                el('div', {}, Bouton(ctx.t('SeConnecter'), () => void valider()))),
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

export class SaisieIndisponibilites {
    readonly element: HTMLElement;
    private jours: Jour[] = [];
    private modifiee = false;
    /** The weeks the entry changed since it was last saved. */
    private readonly semainesModifiees = new Set<number>();
    private barre: BarreSemaines | null = null;
    private readonly grille = el('div', { classe: 'GrilleIndispos' });

    constructor(private readonly ctx: Contexte) {
        // Leaving the page with an entry not validated asks first.
        window.addEventListener('beforeunload', (e) => {
            if (this.modifiee && this.element.isConnected) e.preventDefault();
        });
        this.element = el('div', { classe: 'SaisieIndispos' },
            el('div', { classe: 'TitreEdt' }, texteSaisie(ctx, 'Titre', 'Saisie des indisponibilités')));
    }

    get aValider(): boolean {
        return this.modifiee;
    }

    async Ouvrir(): Promise<void> {
        this.jours = await this.ctx.Attendre(() => this.ctx.appels.Disponibilite());
        this.modifiee = false;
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
        if (semaines.length === 0) return;
        const cloturees = this.ctx.parametres.general.periodeCloturee;
        if (cloturees && semaines.some((k) => DansEnsemble(cloturees, k))) {
            await this.ctx.Message(texteSaisie(this.ctx, 'Message.Cloturee', 'Cette période est clôturée.'));
            return;
        }
        const d = this.jours[j].demiJours[i];
        const { etat, travaillee } = EtatDemiJour(d, semaines);
        const indisponible = etat !== 'indisponible';
        if (indisponible && travaillee) {
            await this.ctx.Message(texteSaisie(this.ctx, 'Message.Travaillee', 'Vous avez cours sur cette demi-journée.'));
            return;
        }
        this.jours[j].demiJours[i] = BasculerDemiJour(d, semaines, indisponible);
        this.modifiee = true;
        for (const k of semaines) this.semainesModifiees.add(k);
        const focalisee = document.activeElement instanceof HTMLElement && this.grille.contains(document.activeElement);
        this.dessiner();
        // The keyboard stays on the half-day it changed.
        if (focalisee) this.grille.querySelector<HTMLElement>(`[data-case="${j}-${i}"]`)?.focus();
    }

    /** Sends the entry, waits while the server applies it, then reads the availability back. */
    async Valider(): Promise<void> {
        if (!this.modifiee) return;
        if ((globalThis as { ModeDemo?: boolean }).ModeDemo === true) {
            await this.ctx.Message(this.ctx.message('ValidationImpossibleDemo', 'Validation impossible en démonstration.'));
            return;
        }
        const numero = await this.ctx.Attendre(() => this.ctx.appels.SaisieIndisponibilites(this.jours));
        if (numero < 0) {
            await this.ctx.Message(this.ctx.t('MessageSaturation'));
            return;
        }
        await AttendreTraitement(this.ctx, numero);
        const enregistrees = [...this.semainesModifiees].sort((a, b) => a - b);
        this.semainesModifiees.clear();
        await this.Ouvrir();
        // One confirmation, naming the weeks the entry changed.
        await this.ctx.Message([this.ctx.t('SaisieEnregistree'), ...enregistrees.map((k) => this.barre?.Titre(k) ?? String(k))].join('\n'));
    }
}

function ValeursTexte(ctx: Contexte, nom: string): string[] {
    const n: Noeud | null = ctx.traductions;
    return n ? n.enfants.filter((e) => e.nom === nom && e.type >= 0).map((e) => e.valeur) : [];
}

/** Waits, showing "TraitementEnCours", until the queued entry has left the server's queue (at most a minute). */
export async function AttendreTraitement(ctx: Contexte, numero: number): Promise<void> {
    const avis = el('div', { classe: 'Traitement' }, ctx.t('TraitementEnCours'));
    document.body.appendChild(avis);
    try {
        for (let essai = 0; essai < 60; essai++) {
            if (!(await ctx.appels.TraitementEnCours(numero))) return;
            await new Promise((r) => setTimeout(r, 1000));
        }
    } finally {
        avis.remove();
    }
}

// ---- account ------------------------------------------------------------------------------------------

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
        // The current password is right when it deciphers the session key the server gave at identification.
        if (!ctx.cleCodee || DechiffrerChargeSession(ctx.cleCodee, actuel.value, 1) === '')
            return dire(t('MessagePwdSaisiInvalide', 'Mot de passe actuel incorrect.'));
        const numero = await ctx.Attendre(() => ctx.appels.ChangerMotDePasse(nouveau.value));
        if (numero < 0) return dire(t('MessageModificationImpossible', 'Modification impossible.'));
        await AttendreTraitement(ctx, numero);
        if (await ctx.Attendre(() => ctx.appels.VerifierMotDePasse())) {
            const cle = DechiffrerChargeSession(ctx.cleCodee, actuel.value, 1);
            ctx.cleCodee = ChiffrerChargeSession(cle, nouveau.value, 1);
            actuel.value = nouveau.value = confirmation.value = '';
            dire(t('MessageSuccesModificationPwd', 'Mot de passe modifié.'));
        } else dire(t('MessageEchecModificationPwd', 'Le mot de passe n’a pas été modifié.'));
    };
    return el('div', { classe: 'PanneauCompte' },
        el('div', { classe: 'TitreEdt' }, t('TitrePageCompte', 'Mon compte')),
        el('table', {},
            el('tr', {}, el('th', {}, t('LabelIdentifiant', 'Identifiant')), el('td', {}, ctx.nomConnecte)),
            el('tr', {}, libelle('compteActuel', t('LabelMotDePasseActuel', 'Mot de passe actuel')), el('td', {}, actuel)),
            el('tr', {}, libelle('compteNouveau', t('LabelNouveauMotDePasse', 'Nouveau mot de passe')), el('td', {}, nouveau)),
            el('tr', {}, libelle('compteConfirmation', t('LabelConfirmNouveauMotDePasse', 'Confirmation')), el('td', {}, confirmation))),
        Bouton(t('LabelBouton', 'Modifier'), () => void valider()),
        el('div', { classe: 'Aide' }, Lignes(ctx.t('TexteDetailMotDePasse'))));
}
