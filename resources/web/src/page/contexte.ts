// What every page of a space shares: the session and its functions, the space parameters, the texts of
// the client (the "TraductionGenerale" parameters, with French defaults when a text is missing), the
// modal windows and the wait overlay of the shell.
import { Noeud, Parametres, Chemin, RefusEssai, Sous, ValeurTexte, ValeursTexte } from '../protocole/reponses';
import { ErreurSession, RaisonTransport, SessionClient } from '../protocole/session';
import { Appels } from './appels';
import { Bouton, BoutonFermer, Division, Image, Lignes, Vider, el } from './dom';

const TEXTES_PAR_DEFAUT: Record<string, string> = {
    NonPlace: 'Non placé',
    AffichageEnGrille: 'Affichage en grille',
    AffichageEnListe: 'Affichage en liste',
    AffichageEnPlanning: 'Affichage en planning',
    Ferie: 'Férié',
    Seances: 'Séances',
    Infos: 'Infos',
    Zoom: 'Zoom',
    Actualiser: 'Actualiser',
    Valider: 'Valider',
    Nom: 'Nom',
    Code: 'Code',
    MotDePasse: 'Mot de passe',
    MessageCasMDPPourAccesOnglet: 'Cet onglet est protégé par un mot de passe.',
    HintCasMDPPourAccesOnglet: 'Saisissez le mot de passe de l’onglet',
    MessageCasOngletInactif: 'Cet onglet n’est pas disponible.',
    MotDePasseIncorrect: 'Mot de passe incorrect.',
    SeConnecter: 'Se connecter',
    SeDeconnecter: 'Se déconnecter',
    AucunElement: 'Aucun élément',
    EchecIdentification: 'Identifiant ou mot de passe incorrect.',
    TitreEchecIdentification: 'Échec de l’identification',
    AdresseBloquee: 'Trop d’échecs de mot de passe depuis votre adresse : les mots de passe n’y sont plus vérifiés pendant %s.',
    EssaiTropTot: 'Trop d’essais de mot de passe : veuillez patienter %s avant de réessayer.',
    Semaine: 'Semaine',
    Du: 'du',
    Au: 'au',
    Annuler: 'Annuler',
    Fermer: 'Fermer',
    Imprimer: 'Imprimer',
    Oui: 'Oui',
    Non: 'Non',
    EmploiDuTemps: 'Emploi du temps',
    MessageErreur: 'Une erreur est survenue. Veuillez recharger la page.',
    DeplierDetail: 'Déplier le détail',
    ReplierDetail: 'Replier le détail',
    MessageSelectionHorsDomPres: 'Aucun cours cette semaine.',
    MessageSelectionHorsDomConsult: 'Cette semaine n’est pas consultable.',
    TitreAideALaRecherche: 'Aide à la recherche',
    MessageAucuneDonneeExistante: 'Aucune donnée.',
    MessageAideALaRecherche: 'Saisissez le début du nom, ou * pour tout afficher.',
    MessageAideALaRechercheTotale: 'Choisissez dans la liste complète.',
    MessageAttendre: 'Veuillez patienter...',
    MessageSaturation: 'Le serveur est saturé. Veuillez réessayer plus tard.',
    MessageConnexionPerdue: 'La connexion avec le serveur a été interrompue. Veuillez réessayer.',
    MessageServeurInjoignable: 'Le serveur est injoignable. Vérifiez votre connexion au réseau, puis réessayez.',
    MessageDelaiDepasse: 'La réponse du serveur n’est pas parvenue à temps. Veuillez réessayer.',
    MessageErreurPage: 'La session a expiré. Veuillez recharger la page.',
    TitreSessionRefusee: 'Serveur occupé',
    QuestionRecharger: 'Recharger la page maintenant ?',
    MessageSessionRefusee: 'Le serveur ne peut pas ouvrir de session pour le moment : trop de connexions sont en cours. Veuillez réessayer dans quelques minutes.',
    TraitementEnCours: 'Traitement en cours...',
    TexteExplicatifSelection: 'Choisissez dans la liste.',
    TexteExplicatifSaisie: 'Saisissez un nom ou un code.',
    TexteExplicatifParNom: 'Recherche par nom',
    TexteExplicatifParCode: 'Recherche par code',
    TexteExplicatifMotDePasse: 'Saisissez votre mot de passe.',
    TexteTitleMotDePasse: 'Mot de passe',
    TexteExplicatifValidation: 'Validez pour vous connecter.',
    TexteTitleValidation: 'Valider',
    TexteDetailMotDePasse: 'Le mot de passe distingue les majuscules et les minuscules.',
    RetourAccueil: 'Page d’accueil',
    SaisieEnregistree: 'Vos indisponibilités ont été enregistrées.',
    SaisieNonEnregistree: 'Vos indisponibilités n’ont pas été enregistrées : la base de données ne les a pas prises en compte. Votre saisie est conservée ; validez-la de nouveau.',
    SaisieNonConfirmee: 'L’enregistrement de vos indisponibilités n’est pas encore confirmé : la base de données n’a pas encore répondu. Votre saisie est conservée ; validez-la de nouveau plus tard.',
    SaisieInterrompue: 'L’enregistrement de vos indisponibilités n’est pas confirmé : la réponse du serveur n’est pas parvenue à cette page. ' +
        'Votre saisie est conservée ; validez-la de nouveau plus tard.',
    SaisieSessionPerdue: 'La session a expiré : vos indisponibilités n’ont pas été envoyées. Votre saisie est conservée dans cet onglet : ' +
        'rechargez la page, reconnectez-vous et validez-la de nouveau. Recharger la page maintenant ?',
    SaisieSessionPerdueApresEnvoi: 'La session a expiré : l’enregistrement de vos indisponibilités n’est pas confirmé. Votre saisie est ' +
        'conservée dans cet onglet : rechargez la page, reconnectez-vous et validez-la de nouveau. Recharger la page maintenant ?',
    SaisieRetablie: 'Votre saisie non enregistrée a été rétablie ; validez-la pour l’enregistrer.',
    SaisieRelueDifferente: 'La grille montre les disponibilités relues ensuite sur le serveur : certaines demi-journées y diffèrent de votre saisie.',
    SaisieAucuneModification: 'Aucune modification à enregistrer.',
    SaisiePartielleNonRetablie: 'Cette demi-journée était partiellement indisponible. Une saisie envoyée dont l’enregistrement ' +
        'n’est pas confirmé a pu la changer sur le serveur, et cette page ne peut pas y remettre une indisponibilité partielle : ' +
        'elle passe à « Indisponible ». Rechargez la page pour voir ce que le serveur a enregistré ; une indisponibilité ' +
        'partielle se fait auprès du service des emplois du temps.',
    ListeNonChargee: 'La liste des enseignants n’a pas pu être chargée.',
    OngletNonCharge: 'Le contenu de l’onglet « %s » n’a pas pu être chargé.',
    Reessayer: 'Réessayer',
    FormatDImpression: 'Format d’impression',
    ApercuAvantImpression: 'Aperçu avant impression',
    SemaineSuivante: 'Semaine suivante',
    SemainePrecedente: 'Semaine précédente',
};

/** What a call that got no answer tells, by why it got none; an unexpected HTTP error asks to reload the page. */
const MESSAGES_TRANSPORT: Record<RaisonTransport, string> = {
    saturation: 'MessageSaturation',
    http: 'MessageErreur',
    coupure: 'MessageConnexionPerdue',
    injoignable: 'MessageServeurInjoignable',
    delai: 'MessageDelaiDepasse',
};

/**
 * What a failed call says. apresEnvoi: once an entry or a password change has left the page, whatever the call
 * that fails (the server out of reach, an answer lost, a relay's error page, an answer that does not read), the
 * entry may have been taken, so the text that says it is not confirmed. erreurHttp: before that, what an answer
 * with an HTTP error says instead of asking to reload the page. Else the text of the transport's failure, or the
 * general error. (A session the server no longer knows asks to reload the page: Contexte.Erreur.)
 */
export function TexteEchec(e: unknown, apresEnvoi: string | null, erreurHttp: string | null, t: (nom: string) => string): string {
    if (apresEnvoi !== null) return apresEnvoi;
    const raison = e instanceof ErreurSession && e.genre === 'transport' ? e.raison : null;
    if (raison === 'http' && erreurHttp !== null) return erreurHttp;
    return t((raison && MESSAGES_TRANSPORT[raison]) || 'MessageErreur');
}

const JOURS = ['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi', 'Samedi', 'Dimanche'];
const MOIS = ['janvier', 'février', 'mars', 'avril', 'mai', 'juin', 'juillet', 'août', 'septembre', 'octobre', 'novembre', 'décembre'];

export class Contexte {
    readonly appels: Appels;
    private recus: Parametres | null = null;
    /** The coded session key of the identified teacher (checks the current password locally). */
    cleCodee: string | null = null;
    /**
     * The session key coded with the new password of each change whose outcome the page does not know (not yet
     * confirmed, or a call failed once it had left the page): the current password may be any of them, or the
     * one of cleCodee, until a later change is confirmed. Kept with the session, whichever tab shows.
     */
    clesEnSuspens: string[] = [];
    numeroConnecte = 0;
    nomConnecte = '';
    /** The timetable's zoom step (zoom.ts), shared by the views of the page. */
    cranZoom = 0;

    constructor(
        readonly espace: number,
        readonly genrePage: number,
        readonly ressource: number,
        readonly session: SessionClient = new SessionClient(espace),
    ) {
        this.appels = new Appels(session);
    }

    /** The space parameters; the page reads them only once its first call has answered them. */
    get parametres(): Parametres {
        if (this.recus === null) throw new Error('paramètres de l’espace pas encore reçus');
        return this.recus;
    }

    set parametres(p: Parametres) {
        this.recus = p;
    }

    /**
     * The parameters' tree, null until they are answered: what runs before (the wait text of that first
     * call when it lasts, the error window when it fails) reads the French default texts.
     */
    get arbre(): Noeud | null {
        return this.recus?.arbre ?? null;
    }

    /** The translation parameters; null before the space's parameters arrived (a refused session). */
    get traductions(): Noeud | null {
        return Sous(this.arbre, 'TraductionGenerale');
    }

    /** A text of the client: the translated parameter, else its French default. */
    t(nom: string): string {
        return ValeurTexte(this.traductions, nom) || TEXTES_PAR_DEFAUT[nom] || nom;
    }

    /** What the user is told of a password check the server did not look at (a blocked or slowed address). */
    texteRefusEssai(refus: RefusEssai): string {
        const minutes = Math.ceil(refus.attente / 60);
        const duree = refus.attente > 60
            ? `${minutes} minute${minutes > 1 ? 's' : ''}`
            : `${refus.attente} seconde${refus.attente > 1 ? 's' : ''}`;
        return this.t(refus.bloque ? 'AdresseBloquee' : 'EssaiTropTot').replace('%s', duree);
    }

    /** Day name, Monday 0 to Sunday 6 ("ListeDeJours" or its short form "ListeDeJoursC"). */
    jour(indice: number, court = false): string {
        const liste = ValeursTexte(this.traductions, court ? 'ListeDeJoursC' : 'ListeDeJours');
        const nom = liste[indice] ?? '';
        return nom || (court ? JOURS[indice].slice(0, 3) : JOURS[indice]);
    }

    mois(indice: number, court = false): string {
        const liste = ValeursTexte(this.traductions, court ? 'ListeDeMoisC' : 'ListeDeMois');
        return liste[indice] || (court ? MOIS[indice].slice(0, 4) : MOIS[indice]);
    }

    /** A text of "Message"[0] of the translations. */
    message(nom: string, defaut: string): string {
        return ValeurTexte(Chemin(this.traductions, ['Message', 0]), nom) || defaut;
    }

    /** Label of a command ("Commande"[n]: 0 validation, 1 printing, 2 zoom, 3 disconnection). */
    commande(n: number, defaut: string): string {
        return ValeurTexte(Chemin(this.traductions, ['Commande', n]), 'Libelle') || defaut;
    }

    /** The space's folder "Espace"[espace]. */
    get dossierEspace(): Noeud | null {
        return Sous(this.arbre, 'Espace', this.espace) ?? Sous(this.arbre, 'Espace');
    }

    // ---- windows ------------------------------------------------------------------------------------

    private attente = 0;
    /** While a save runs (Figer): what a call of it answered with an HTTP error says instead of asking to reload. */
    private texteErreurHttp: string | null = null;
    /** While a save runs, once its entry has left the page (EnvoiParti): what any failure of its calls says. */
    private texteApresEnvoi: string | null = null;
    /** While a save runs (Figer, EnvoiParti): what a session the server no longer knows says, asking to reload. */
    private texteSession: string | null = null;
    /** Whether the page is being reloaded at its own request (Recharger): a page keeping an entry asks nothing then. */
    rechargementDemande = false;
    /** Whether the page leaves once the person answered its own question about the entry («Se déconnecter»): the
     * browser does not ask the same again. */
    departConfirme = false;
    /** While a save runs: where the keyboard was, where a window it opens gives the keyboard back. */
    private retourClavier: Element | null = null;

    private couvrir(): void {
        this.attente++;
        const bloquer = document.getElementById('bloquer');
        if (bloquer) bloquer.style.display = '';
        document.body.style.cursor = 'wait';
    }

    private decouvrir(): void {
        if (--this.attente > 0) return;
        const bloquer = document.getElementById('bloquer');
        if (bloquer) bloquer.style.display = 'none';
        const cellule = bloquer?.querySelector('td');
        if (cellule) Vider(cellule);
        document.body.style.cursor = '';
    }

    /** The overlay's text, on a background of its own: the overlay itself is nearly clear over the page. */
    private montrer(texte: string): void {
        const cellule = document.getElementById('bloquer')?.querySelector('td');
        if (!cellule) return;
        Vider(cellule);
        cellule.appendChild(el('span', {
            classe: 'TexteAttente',
            style: {
                display: 'inline-block', margin: '0 10px', padding: '6px 10px', 'background-color': '#FFFFE0', color: '#000000',
                border: '1px solid #C0C090', font: 'bold 12px Verdana, Arial, sans-serif',
            },
        }, texte));
    }

    /**
     * Runs a call under the wait overlay, which covers the page; an error is shown and passed on. texte: the
     * overlay's text, shown at once (else "MessageAttendre", shown only when the call lasts).
     */
    async Attendre<T>(travail: () => Promise<T>, texte?: string): Promise<T> {
        this.couvrir();
        // The wait text shows only when a call lasts, so quick calls do not flicker.
        if (texte) this.montrer(texte);
        const avis = texte ? undefined : setTimeout(() => this.montrer(this.t('MessageAttendre')), 600);
        try {
            return await travail();
        } catch (e) {
            void this.Erreur(e);
            throw e;
        } finally {
            clearTimeout(avis);
            this.decouvrir();
        }
    }

    /**
     * Runs a save (several calls) with the page covered and out of the keyboard's reach from start to end: what
     * was on the page is inert meanwhile (the windows the save opens are not), and the keyboard goes back where
     * it was. texteErreurHttp: what a call of the save answered with an HTTP error (the server's, or a relay's
     * error page) says, instead of asking to reload the page. texteSession: what a session the server no longer knows
     * (restarted) says, instead of the generic words, before the question to reload the page.
     */
    async Figer<T>(travail: () => Promise<T>, texteErreurHttp: string | null = null, texteSession: string | null = null): Promise<T> {
        const bloquer = document.getElementById('bloquer');
        const avant = document.activeElement;
        const figes = Array.from(document.body.children)
            .filter((e): e is HTMLElement => e instanceof HTMLElement && e !== bloquer && !e.inert);
        for (const e of figes) e.inert = true;
        this.couvrir();
        this.texteErreurHttp = texteErreurHttp;
        this.texteApresEnvoi = null;
        this.texteSession = texteSession;
        this.retourClavier = avant;
        try {
            return await travail();
        } finally {
            this.texteErreurHttp = null;
            this.texteApresEnvoi = null;
            this.texteSession = null;
            this.retourClavier = null;
            this.decouvrir();
            for (const e of figes) e.inert = false;
            if (avant instanceof HTMLElement && avant.isConnected && (document.activeElement === null || document.activeElement === document.body))
                avant.focus();
        }
    }

    /**
     * From now on to the end of the save that runs (Figer), its entry or change having left the page, every
     * failure of its calls says texte (TexteEchec); texteSession, when given, is what a session lost then says.
     */
    EnvoiParti(texte: string, texteSession?: string): void {
        this.texteApresEnvoi = texte;
        if (texteSession !== undefined) this.texteSession = texteSession;
    }

    /** Reloads the page, as the page's own request (rechargementDemande). */
    Recharger(): void {
        this.rechargementDemande = true;
        window.location.reload();
    }

    /**
     * Shows an error; a session the server no longer knows can only go on in a new page (during a save, the
     * save's own words say what became of its entry and what to do; else, once an entry left the page, the
     * question says first that it is not confirmed).
     */
    async Erreur(e: unknown): Promise<void> {
        if (e instanceof ErreurSession && e.genre === 'refusee') {
            if (await this.Confirmer(`${this.t('MessageSessionRefusee')}\n${this.t('QuestionRecharger')}`, this.t('TitreSessionRefusee')))
                this.Recharger();
            return;
        }
        if (e instanceof ErreurSession && e.genre === 'session') {
            const texte = this.texteSession ?? [this.texteApresEnvoi, this.t('MessageErreurPage')].filter((l) => l !== null).join('\n');
            if (await this.Confirmer(texte, this.t('MessageErreur').split('.')[0])) this.Recharger();
            return;
        }
        await this.Message(TexteEchec(e, this.texteApresEnvoi, this.texteErreurHttp, (nom) => this.t(nom)), '', true);
    }

    private fenetres = 0;

    /**
     * A modal window with a text and buttons; answers the index of the button pressed. The keyboard stays in
     * the window (Tab cycles through its controls, Escape closes it) and goes back where it was once closed.
     */
    Fenetre(titre: string, contenu: Node, boutons: string[], image?: string): Promise<number> {
        return new Promise((resolve) => {
            const avant = (this.retourClavier ?? document.activeElement) as HTMLElement | null;
            const id = `titreFenetre${++this.fenetres}`;
            const fond = el('div', { classe: 'FondFenetre NePasImprimer' });
            const fermer = (i: number) => {
                fond.remove();
                if (avant && avant.isConnected) avant.focus();
                resolve(i);
            };
            const fenetre = el(
                'div',
                { classe: 'Fenetre', attributs: { role: 'dialog', 'aria-modal': 'true', 'aria-labelledby': id } },
                el('div', { classe: 'TitreFenetre' }, el('span', { attributs: { id } }, titre), BoutonFermer(this.t('Fermer'), () => fermer(-1))),
                el('div', { classe: 'CorpsFenetre' }, image ? Image(image) : null, el('div', { classe: 'TexteFenetre' }, contenu)),
                el('div', { classe: 'BoutonsFenetre' }, ...boutons.map((b, i) => Bouton(b, () => fermer(i)))),
            );
            fond.appendChild(fenetre);
            fond.addEventListener('keydown', (e) => {
                if (e.key === 'Escape') {
                    e.stopPropagation();
                    fermer(-1);
                } else if (e.key === 'Tab') {
                    const focalisables = Array.from(fenetre.querySelectorAll<HTMLElement>('button, input, select, a[href], [tabindex="0"]'))
                        .filter((x) => !x.hasAttribute('disabled') && x.offsetParent !== null);
                    if (focalisables.length === 0) return;
                    const premier = focalisables[0];
                    const dernier = focalisables[focalisables.length - 1];
                    if (e.shiftKey && document.activeElement === premier) {
                        e.preventDefault();
                        dernier.focus();
                    } else if (!e.shiftKey && document.activeElement === dernier) {
                        e.preventDefault();
                        premier.focus();
                    }
                }
            });
            document.body.appendChild(fond);
            (fenetre.querySelector('.BoutonsFenetre button') as HTMLButtonElement | null)?.focus();
        });
    }

    Message(texte: string, titre = '', erreur = false): Promise<number> {
        return this.Fenetre(titre || (erreur ? this.t('MessageErreur').split('.')[0] : this.t('Infos')), Lignes(texte), [this.t('Fermer')],
            'MessageInformation.png');
    }

    /**
     * Asks a question: true for «Oui», false for «Non», null when the window was closed without an answer (its
     * cross, Escape), which must then change nothing.
     */
    async Confirmer(texte: string, titre = ''): Promise<boolean | null> {
        const reponse = await this.Fenetre(titre, Lignes(texte), [this.t('Oui'), this.t('Non')], 'MessageConfirmation.png');
        return reponse < 0 ? null : reponse === 0;
    }

    /** Asks for a password in a modal window; null when cancelled. */
    DemanderMotDePasse(texte: string, titre: string): Promise<string | null> {
        const champ = el('input', { attributs: { type: 'password', autocomplete: 'off' }, classe: 'Saisie' });
        const contenu = el('div', {}, el('div', {}, Lignes(texte)), el('label', {}, this.t('MotDePasse') + ' ', champ));
        // Enter validates, as in the login form: the window's "Valider" button, not the first button of the
        // window (its title bar's close button). The key goes no further: once the window is gone the focus
        // is back on the tab, which would take the same key as a click and ask again.
        champ.addEventListener('keydown', (e) => {
            if (e.key !== 'Enter') return;
            e.preventDefault();
            e.stopPropagation();
            (contenu.closest('.Fenetre')?.querySelector('.BoutonsFenetre button') as HTMLButtonElement | null)?.click();
        });
        const r = this.Fenetre(titre, contenu, [this.t('Valider'), this.t('Annuler')], 'CadenaFermeNoir.png');
        setTimeout(() => champ.focus(), 0);
        return r.then((i) => (i === 0 ? champ.value : null));
    }
}

/** The page's main division, emptied. */
export function Principale(): HTMLElement {
    const d = Division('div');
    Vider(d);
    return d;
}
