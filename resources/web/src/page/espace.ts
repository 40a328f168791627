// The page of a space: the header, the tabs of the space ("Onglet" folders of its "Espace" parameters, in
// the order of their "Position", protected ones opened with their password), the commands (print, zoom,
// disconnection, the way back to the home page, at the address the page's head names) and each tab's content. Spaces: 0 teachers, 1 students,
// 2 guests, 4 direct pages. The tabs are a tab list for the keyboard: Tab reaches the selected one, the
// arrows move between them, Enter or Space opens the one under focus. Colours that the parameters give are
// made legible on their backgrounds.
import { Chemin, Noeud, Sous, SousTous, ValeurBooleen, ValeurCouleur, ValeurEntier, ValeurTexte } from '../protocole/reponses';
import { LienEspace } from './accueil';
import { Selection } from './appels';
import { Contexte, Principale } from './contexte';
import { CouleurLisible } from './couleurs';
import { Bouton, Image, Vider, el } from './dom';
import { PanneauCompte, PanneauIdentification, SaisieIndisponibilites } from './enseignant';
import { PanneauRecherche } from './recherche';
import { VueEmploiDuTemps } from './vue';

export const ONGLET_MON_EDT = 0;
export const ONGLET_COMPTE = 1;
export const ONGLET_SAISIE = 6;
/** The direct page's own tab: the timetable the address named. */
export const ONGLET_DIRECT = -1;

export interface Onglet {
    numero: number;
    libelle: string;
    position: number;
    actif: boolean;
    avecMotDePasse: boolean;
}

/**
 * The home page's address: the one the server wrote in the page's head (<link rel="home" href="./name">), the
 * home page's name when the page was served, which answers where the root gives 404 once the home page has a
 * name; "./" (the root) when the head names none or names something that is not a page of the site.
 */
export function AdresseAccueil(doc: Pick<Document, 'querySelector'>): string {
    const adresse = doc.querySelector('link[rel="home"]')?.getAttribute('href') ?? '';
    const nom = adresse.slice(2);
    return adresse.startsWith('./') && (nom === '' || LienEspace(nom) === nom) ? adresse : './';
}

const LIBELLES_ONGLETS = [
    'Mon emploi du temps',
    'Mon compte',
    'Enseignants',
    'Diplômes',
    'Étudiants',
    'Salles',
    'Saisie des indisponibilités',
];

function lireOnglet(n: Noeud): Onglet {
    const numero = ValeurEntier(n, 'Numero', n.index);
    return {
        numero,
        libelle: ValeurTexte(n, 'Libelle') || LIBELLES_ONGLETS[numero] || String(numero),
        position: ValeurEntier(n, 'Position', numero),
        // "Actif" of a tab narrows its lists to the teacher's own (the server reads it); a tab that is sent
        // is in use, since an inactive folder is not sent at all.
        actif: true,
        avecMotDePasse: ValeurBooleen(n, 'AvecMotDePasse'),
    };
}

/**
 * The tabs of the space. The teachers' personal folder ("Onglet"[0] holding its own tabs) comes first once
 * the teacher is identified; when the parameters hold no tab at all, the default set of the space is used.
 */
export function OngletsEspace(ctx: Contexte, identifie: boolean): Onglet[] {
    const espace = ctx.dossierEspace;
    const onglets: Onglet[] = [];
    const personnel = SousTous(espace, 'Onglet').find((o) => o.index === 0 && SousTous(o, 'Onglet').length > 0);
    if (identifie) {
        if (personnel) onglets.push(...SousTous(personnel, 'Onglet').map(lireOnglet).sort((a, b) => a.position - b.position));
        else onglets.push(...[ONGLET_MON_EDT, ONGLET_SAISIE, ONGLET_COMPTE].map((n, i) => ({
            numero: n, libelle: LIBELLES_ONGLETS[n], position: i, actif: true, avecMotDePasse: false })));
    }
    const autres = SousTous(espace, 'Onglet').filter((o) => o !== personnel).map(lireOnglet)
        .filter((o) => o.numero >= 2 && o.numero <= 5)
        .sort((a, b) => a.position - b.position);
    if (autres.length === 0 && !Sous(espace, 'NombreOnglets'))
        for (const n of [2, 3, 4, 5]) autres.push({ numero: n, libelle: LIBELLES_ONGLETS[n], position: n, actif: true, avecMotDePasse: false });
    return [...onglets, ...autres];
}

/** The resource kind a search tab lists ("OngletGeneral"[n], else tab n lists kind n - 2). */
export function GenreRessourceOnglet(ctx: Contexte, numero: number): number {
    return ValeurEntier(Chemin(ctx.arbre, ['OngletGeneral', numero]), 'NumeroGenreRessource', numero - 2);
}

function appliquerCouleurs(ctx: Contexte): void {
    const e = ctx.dossierEspace;
    const fond = ValeurCouleur(e, 'CouleurFond');
    if (fond) document.body.style.backgroundColor = fond;
    const texte = ValeurCouleur(e, 'CouleurTexte');
    if (texte) document.body.style.color = CouleurLisible(texte, fond || '#FFFFFF');
    const inter = ValeurCouleur(e, 'CouleurIntermediaire');
    if (inter) document.body.style.setProperty('--couleur-intermediaire', inter);
    // The body's text colour is also the text of the tabs, drawn on the intermediate colour.
    if (texte && inter) document.body.style.setProperty('--onglet-texte-normal', CouleurLisible(texte, inter));
    const selFond = ValeurCouleur(e, 'OngletSelectionneCouleurFond');
    if (selFond) document.body.style.setProperty('--onglet-fond', selFond);
    const selTexte = ValeurCouleur(e, 'OngletSelectionneCouleurTexte');
    if (selTexte) document.body.style.setProperty('--onglet-texte', CouleurLisible(selTexte, selFond || '#FFFFFF'));
}

function entete(ctx: Contexte, rappel: string): HTMLElement {
    const e = ctx.dossierEspace;
    const nomEtablissement = ValeurTexte(Chemin(ctx.arbre, ['Divers', 0]), 'NomEtablissement');
    const taille = ValeurEntier(e, 'EnteteNomTailleTexte', 18);
    const fond = ValeurCouleur(e, 'Entete.CouleurFond');
    const texte = ValeurCouleur(e, 'Entete.CouleurTexte');
    return el(
        'div',
        {
            classe: 'Entete NePasImprimer',
            attributs: { role: 'banner' },
            style: { 'background-color': fond || undefined, color: texte ? CouleurLisible(texte, fond || '#FFFFFF') : undefined },
        },
        el('span', { classe: 'NomEspace', style: { 'font-size': `${Math.min(60, Math.max(8, taille))}px` } }, ValeurTexte(e, 'EnteteNom')),
        el('span', { classe: 'NomEtablissement' }, nomEtablissement),
        rappel && (ValeurBooleen(e, 'EnteteRappelNom') || !Sous(e, 'EnteteRappelNom')) ? el('span', { classe: 'RappelNom' }, rappel) : null,
    );
}

export class PageEspace {
    private readonly contenu = el('div', { classe: 'ContenuOnglet', attributs: { role: 'tabpanel', id: 'contenuOnglet' } });
    private readonly barreOnglets = el('div', { classe: 'BarreOnglets NePasImprimer', attributs: { role: 'tablist' } });
    private readonly ouverts = new Set<number>();
    private saisie: SaisieIndisponibilites | null = null;
    /** The tabs opened so far: only the last one opened shows that its content did not come. */
    private ouvertures = 0;

    constructor(private readonly ctx: Contexte) {}

    async Demarrer(): Promise<void> {
        const ctx = this.ctx;
        ctx.parametres = await ctx.Attendre(() => ctx.appels.Parametres(ctx.espace));
        appliquerCouleurs(ctx);
        const nomEtablissement = ValeurTexte(Chemin(ctx.arbre, ['Divers', 0]), 'NomEtablissement');
        // " - " only between two names that are there: without a header name, the establishment alone. A direct
        // page keeps the title the server gave it, which names its resource first, so that its tabs and bookmarks
        // tell several direct pages apart.
        const nomEspace = ValeurTexte(ctx.dossierEspace, 'EnteteNom');
        if (nomEtablissement && ctx.espace !== 4)
            document.title = nomEspace ? `${nomEtablissement} - ${nomEspace}` : nomEtablissement;
        const page = Principale();
        if (ctx.espace === 0 && (ValeurBooleen(ctx.dossierEspace, 'AvecIdentification') || !Sous(ctx.dossierEspace, 'AvecIdentification'))) {
            page.appendChild(entete(ctx, ''));
            await PanneauIdentification(ctx, page);
            Vider(page);
        }
        this.dessinerEspace(page);
    }

    private dessinerEspace(page: HTMLElement): void {
        const ctx = this.ctx;
        const commandes = el('div', { classe: 'Commandes NePasImprimer' },
            el('a', { classe: 'Commande LienAccueil', attributs: { href: AdresseAccueil(document) } }, ctx.t('RetourAccueil')));
        if (ctx.session.authentifiee) {
            const libelle = ValeurTexte(Chemin(ctx.traductions, ['Commande', 3]), 'Libelle') || ctx.t('SeDeconnecter');
            const bouton = el('button', { classe: 'Commande', clic: () => void this.deconnecter() }, Image('SeDeconnecter.png'), ' ', libelle);
            bouton.type = 'button';
            commandes.appendChild(bouton);
        }
        page.append(entete(ctx, ctx.nomConnecte), commandes, this.barreOnglets, this.contenu);
        const onglets = OngletsEspace(ctx, ctx.session.authentifiee);
        if (ctx.espace === 4)
            onglets.unshift({ numero: ONGLET_DIRECT, libelle: ctx.t('EmploiDuTemps'), position: -1, actif: true, avecMotDePasse: false });
        const afficher = ValeurBooleen(ctx.dossierEspace, 'AfficherOnglets') || !Sous(ctx.dossierEspace, 'AfficherOnglets');
        this.barreOnglets.style.display = afficher && onglets.length > 1 ? '' : 'none';
        for (const o of onglets) {
            const bouton = el('button', {
                classe: 'Onglet',
                clic: () => void this.ouvrir(o, bouton),
                attributs: { role: 'tab', 'aria-selected': 'false', 'aria-controls': 'contenuOnglet' },
            }, o.avecMotDePasse ? Image('CadenaFermeNoir.png', ctx.t('HintCasMDPPourAccesOnglet')) : null, o.libelle);
            bouton.type = 'button';
            bouton.tabIndex = -1;
            if (!o.actif) {
                bouton.classList.add('OngletInactif');
                bouton.setAttribute('aria-disabled', 'true');
            }
            this.barreOnglets.appendChild(bouton);
        }
        this.barreOnglets.addEventListener('keydown', (e) => this.toucheOnglets(e));
        (this.barreOnglets.firstElementChild as HTMLElement | null)?.setAttribute('tabindex', '0');
        const premier = onglets.findIndex((o) => o.actif && !o.avecMotDePasse);
        if (premier >= 0) void this.ouvrir(onglets[premier], this.barreOnglets.children[premier] as HTMLElement);
    }

    private async ouvrir(o: Onglet, bouton: HTMLElement): Promise<void> {
        const ctx = this.ctx;
        if (!o.actif) {
            await ctx.Message(ctx.t('MessageCasOngletInactif'));
            return;
        }
        // The entry's own tab, clicked again while it holds an entry not saved: the entry stays as it is (drawing the
        // tab again would read the grid from the server and drop it).
        if (this.saisie?.aValider && o.numero === ONGLET_SAISIE) return;
        if (this.saisie?.aValider && o.numero !== ONGLET_SAISIE) {
            // «Non» leaves the entry; the question closed without an answer stays on the entry's tab, as does an
            // entry that was not saved (the save said why).
            const valider = await ctx.Confirmer(ctx.message('SouhaitezVousValiderSaisie', 'Souhaitez-vous valider votre saisie ?'),
                ctx.message('SaisieNonValidee', 'Saisie non validée'));
            if (valider === null || (valider && !(await this.saisie.Valider()))) return;
        }
        if (o.avecMotDePasse && !this.ouverts.has(o.numero)) {
            const mdp = await ctx.DemanderMotDePasse(ctx.t('MessageCasMDPPourAccesOnglet'), o.libelle);
            if (mdp === null) return;
            if (!(await ctx.Attendre(() => ctx.appels.MotDePasseOnglet(o.numero, ctx.parametres.challengeBis, mdp)))) {
                const refus = ctx.appels.refusEssai;
                await ctx.Message(refus ? ctx.texteRefusEssai(refus) : ctx.t('MotDePasseIncorrect'));
                return;
            }
            this.ouverts.add(o.numero);
            const cadenas = bouton.querySelector('img');
            if (cadenas) cadenas.src = 'images/CadenaOuvertNoir.png';
        }
        this.barreOnglets.querySelectorAll<HTMLElement>('.Onglet').forEach((b) => {
            b.classList.remove('OngletSelectionne');
            b.setAttribute('aria-selected', 'false');
            b.tabIndex = -1;
        });
        bouton.classList.add('OngletSelectionne');
        bouton.setAttribute('aria-selected', 'true');
        bouton.tabIndex = 0;
        Vider(this.contenu);
        this.saisie = null;
        const ouverture = ++this.ouvertures;
        try {
            if (o.numero === ONGLET_DIRECT) {
                await this.ouvrirDirect();
            } else if (o.numero === ONGLET_MON_EDT) {
                const vue = new VueEmploiDuTemps(ctx, { genre: 0, numero: ctx.numeroConnecte, position: 0 });
                this.contenu.appendChild(vue.element);
                await vue.Ouvrir();
            } else if (o.numero === ONGLET_COMPTE) {
                this.contenu.appendChild(PanneauCompte(ctx));
            } else if (o.numero === ONGLET_SAISIE) {
                this.saisie = new SaisieIndisponibilites(ctx);
                this.contenu.appendChild(this.saisie.element);
                await this.saisie.Ouvrir();
            } else {
                await this.ongletRecherche(GenreRessourceOnglet(ctx, o.numero));
            }
        } catch {
            // A call of the tab's opening failed (its window said why): rather than a tab half drawn, the tab
            // says that its content did not come and offers to open it again.
            if (ouverture !== this.ouvertures) return;
            Vider(this.contenu);
            this.saisie = null;
            this.contenu.appendChild(el('div', { classe: 'MessageVide', attributs: { role: 'status' } },
                ctx.t('OngletNonCharge').replace('%s', o.libelle) + ' ', Bouton(ctx.t('Reessayer'), () => void this.ouvrir(o, bouton))));
        }
    }

    /** Arrows, Home and End move the focus along the tabs (the focus alone: Enter or Space opens). */
    private toucheOnglets(e: KeyboardEvent): void {
        const onglets = Array.from(this.barreOnglets.querySelectorAll<HTMLElement>('.Onglet'));
        const i = onglets.indexOf(document.activeElement as HTMLElement);
        if (i < 0) return;
        let j = -1;
        if (e.key === 'ArrowRight') j = (i + 1) % onglets.length;
        else if (e.key === 'ArrowLeft') j = (i - 1 + onglets.length) % onglets.length;
        else if (e.key === 'Home') j = 0;
        else if (e.key === 'End') j = onglets.length - 1;
        if (j < 0) return;
        e.preventDefault();
        onglets.forEach((o, k) => (o.tabIndex = k === j ? 0 : -1));
        onglets[j].focus();
    }

    /** Draws a search tab; rejects when its first search fails (the error shown). */
    private ongletRecherche(genre: number): Promise<void> {
        const zone = el('div', { classe: 'ZoneVue' });
        // The chosen timetable replaces the one shown once it is drawn: a failed call leaves the one shown.
        const panneau = new PanneauRecherche(this.ctx, genre, async (s: Selection) => {
            const vue = new VueEmploiDuTemps(this.ctx, s);
            await vue.Ouvrir();
            Vider(zone);
            zone.appendChild(vue.element);
        });
        this.contenu.appendChild(el('div', { classe: 'OngletRecherche' }, panneau.element, zone));
        return panneau.Chercher();
    }

    private async deconnecter(): Promise<void> {
        if (this.saisie?.aValider) {
            // «Non» leaves without the entry; the question closed without an answer stays, with the entry, as
            // does an entry that was not saved (the save said why).
            const valider = await this.ctx.Confirmer(this.ctx.message('SouhaitezVousValiderSaisie', 'Souhaitez-vous valider votre saisie ?'));
            if (valider === null || (valider && !(await this.saisie.Valider()))) return;
        }
        // The person answered about the entry: the browser does not ask again as the page leaves.
        this.ctx.departConfirme = true;
        this.ctx.session.Oublier();
        this.ctx.cleCodee = null;
        this.ctx.clesEnSuspens = [];
        window.location.reload();
    }

    /** A direct page: the timetable of the resource the address named (page kinds 2 to 5). */
    private async ouvrirDirect(): Promise<void> {
        const genre = ({ 2: 0, 3: 1, 4: 2, 5: 3 } as Record<number, number>)[this.ctx.genrePage];
        if (genre === undefined) {
            this.contenu.appendChild(el('div', { classe: 'MessageVide' }, this.ctx.t('MessageAucuneDonneeExistante')));
            return;
        }
        const vue = new VueEmploiDuTemps(this.ctx, { genre, numero: this.ctx.ressource, position: 0 });
        this.contenu.appendChild(vue.element);
        await vue.Ouvrir();
    }
}
