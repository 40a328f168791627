// The timetable of one selected resource: its name, the week bar offering the weeks of its presence
// domain within the consultation period, the display choice (grid, planning, list), the week drawn, and
// the print command that copies the drawing into the print division.
import { Chemin, InfosRessource, ValeurBooleen } from '../protocole/reponses';
import { GENRE_AFFICHAGE_GRILLE, GENRE_AFFICHAGE_LISTE_DETAILLEE, GENRE_AFFICHAGE_LISTE_SIMPLE, Selection } from './appels';
import { Intersection, SemaineDeDate, SemaineInitiale } from './calendrier';
import { Contexte } from './contexte';
import { Bouton, BoutonImage, Vider, el } from './dom';
import { DessinerGrille, DessinerListe } from './edt';
import { AfficherCoursMultiple, AfficherFicheCours } from './fiche';
import { BarreSemaines, PeriodeConsultation } from './semaines';
import { CranPossible, CranSuivant } from './zoom';

type Affichage = 'planning' | 'grille' | 'liste';

const GENRES_AFFICHAGE: Record<Affichage, number> = {
    planning: GENRE_AFFICHAGE_LISTE_SIMPLE,
    grille: GENRE_AFFICHAGE_GRILLE,
    liste: GENRE_AFFICHAGE_LISTE_DETAILLEE,
};

let affichageCourant: Affichage = 'planning';

export class VueEmploiDuTemps {
    readonly element: HTMLElement;
    private readonly titre = el('div', { classe: 'TitreEdt' });
    private readonly zone = el('div', { classe: 'ZoneEdt' });
    private barre: BarreSemaines | null = null;
    private infos: InfosRessource | null = null;
    private semaine = 0;
    private readonly zoomPlus: HTMLButtonElement;
    private readonly zoomMoins: HTMLButtonElement;
    private readonly boutonsAffichage = new Map<Affichage, HTMLButtonElement>();
    /** What the zone shows: its week, display and zoom step; null before the first drawing. */
    private montre: { semaine: number; affichage: Affichage; cran: number } | null = null;
    /** The drawings asked for: only the last one asked draws its answer. */
    private demandes = 0;

    constructor(
        private readonly ctx: Contexte,
        private readonly selection: Selection,
    ) {
        const choix = el('span', { classe: 'ChoixAffichage NePasImprimer', attributs: { role: 'group' } });
        const r = Chemin(ctx.arbre, ['Ressource', selection.genre]);
        const modes: [Affichage, string][] = [
            ['planning', ctx.t('AffichageEnPlanning')],
            ['grille', ctx.t('AffichageEnGrille')],
        ];
        if (!r || ValeurBooleen(r, 'AvecAffichageEnListe')) modes.push(['liste', ctx.t('AffichageEnListe')]);
        for (const [mode, libelle] of modes) {
            const b = Bouton(libelle, () => {
                affichageCourant = mode;
                this.montrerAffichage();
                void this.afficher();
            }, 'Bouton BoutonAffichage');
            this.boutonsAffichage.set(mode, b);
            choix.appendChild(b);
        }
        this.montrerAffichage();
        this.zoomPlus = BoutonImage('ZoomActif.png', ctx.commande(2, ctx.t('Zoom')) + ' +', () => this.zoomer(1));
        this.zoomMoins = BoutonImage('ZoomMoinsActif.png', ctx.commande(2, ctx.t('Zoom')) + ' -', () => this.zoomer(-1));
        this.montrerZoom();
        const outils = el(
            'span',
            { classe: 'OutilsEdt NePasImprimer' },
            this.zoomPlus,
            this.zoomMoins,
            BoutonImage('ActualiserActif.png', ctx.t('Actualiser'), () => void this.afficher()),
            BoutonImage('ImprimerActif_Petit.png', ctx.commande(1, ctx.t('Imprimer')), () => this.imprimer()),
        );
        this.element = el('div', { classe: 'VueEdt' }, el('div', { classe: 'BandeauEdt' }, this.titre, choix, outils), this.zone);
    }

    /**
     * Reads the resource's presence domain and draws its first week; rejects when a call fails (the error is
     * shown), the week then left unselected.
     */
    async Ouvrir(semaineVoulue = 0): Promise<void> {
        this.infos = await this.ctx.Attendre(() => this.ctx.appels.DomaineDePresence(this.selection));
        const nom = this.infos.nomLong || this.infos.nom;
        this.titre.textContent = nom;
        const offertes = Intersection(this.infos.domaine.padEnd(52, '0'), PeriodeConsultation(this.ctx, this.selection.genre));
        const g = this.ctx.parametres.general;
        const aujourdhui = g.premiereDate ? SemaineDeDate(g.premiereDate, new Date()) : 1;
        const premiere = SemaineInitiale(offertes, semaineVoulue || aujourdhui || 1);
        this.barre = new BarreSemaines(this.ctx, {
            offertes,
            surChoix: (s) => {
                this.semaine = s[0] ?? 0;
                void this.afficher();
            },
        });
        this.element.insertBefore(this.barre.element, this.zone);
        if (premiere > 0) {
            this.barre.Choisir([premiere], false);
            this.semaine = premiere;
            await this.dessiner();
        } else {
            Vider(this.zone);
            this.zone.appendChild(el('div', { classe: 'MessageVide' }, this.ctx.t('MessageAucuneDonneeExistante')));
        }
    }

    private zoomer(sens: 1 | -1): void {
        if (!CranPossible(this.ctx.cranZoom, sens)) return;
        this.ctx.cranZoom = CranSuivant(this.ctx.cranZoom, sens);
        this.montrerZoom();
        void this.afficher();
    }

    private montrerAffichage(): void {
        for (const [mode, b] of this.boutonsAffichage) {
            b.classList.toggle('Actif', mode === affichageCourant);
            b.setAttribute('aria-pressed', String(mode === affichageCourant));
        }
    }

    /**
     * A zoom button at its end is shown inactive (its inactive image) and disabled for assistive technologies
     * and for the pointer, yet stays in the keyboard's order: the focus stays on the button just pressed.
     */
    private montrerZoom(): void {
        const etats: [HTMLButtonElement, 1 | -1, string, string][] = [
            [this.zoomPlus, 1, 'ZoomActif.png', 'ZoomInactif.png'],
            [this.zoomMoins, -1, 'ZoomMoinsActif.png', 'ZoomMoinsInactif.png'],
        ];
        for (const [bouton, sens, actif, inactif] of etats) {
            const possible = CranPossible(this.ctx.cranZoom, sens);
            bouton.setAttribute('aria-disabled', String(!possible));
            bouton.classList.toggle('BoutonInactif', !possible);
            const image = bouton.querySelector('img');
            if (image) image.src = `images/${possible ? actif : inactif}`;
        }
    }

    /** Draws what the bar and the buttons name; a failed call was told by its window. */
    private async afficher(): Promise<void> {
        await this.dessiner().catch(() => undefined);
    }

    /**
     * Draws the week, display and zoom step chosen. When its call fails, the bar, the display buttons and the
     * zoom go back to what the zone shows (nothing chosen before the first drawing), so that the page never
     * names a week it does not show; the error passes on.
     */
    private async dessiner(): Promise<void> {
        if (this.semaine <= 0) return;
        const demande = ++this.demandes;
        const numero = this.semaine;
        const affichage = affichageCourant;
        const cran = this.ctx.cranZoom;
        const genre = GENRES_AFFICHAGE[affichage];
        let semaines;
        try {
            semaines = await this.ctx.Attendre(() => this.ctx.appels.EmploiDuTemps(this.selection, numero, genre));
        } catch (e) {
            if (demande === this.demandes) this.revenir();
            throw e;
        }
        // A choice made meanwhile draws its own answer.
        if (demande !== this.demandes) return;
        const semaine = semaines.find((s) => s.numero === numero) ?? { numero, titre: '', cours: [], nonPlaces: [], indispos: [] };
        const actions = {
            surCours: (c: Parameters<typeof AfficherFicheCours>[2], k: number) => void AfficherFicheCours(this.ctx, this.selection, c, k),
            surBloc: (c: Parameters<typeof AfficherFicheCours>[2], k: number) =>
                void AfficherCoursMultiple(this.ctx, this.selection, c, k, genre),
        };
        Vider(this.zone);
        this.zone.appendChild(affichage === 'liste' ? DessinerListe(this.ctx, semaine, actions) : DessinerGrille(this.ctx, semaine, actions));
        this.montre = { semaine: numero, affichage, cran };
        this.copierImpression();
    }

    /** The bar, the display buttons and the zoom as the zone shows them. */
    private revenir(): void {
        const m = this.montre;
        this.semaine = m?.semaine ?? 0;
        this.barre?.Choisir(m ? [m.semaine] : [], false);
        if (!m) return;
        affichageCourant = m.affichage;
        this.montrerAffichage();
        this.ctx.cranZoom = m.cran;
        this.montrerZoom();
    }

    /**
     * The print division holds a copy of the timetable shown, kept up to date, which only the print sheet
     * shows: printing from the button or from the browser prints the timetable alone.
     */
    private copierImpression(): void {
        const impression = document.getElementById('impression');
        if (!impression) return;
        Vider(impression);
        const legende = this.barre?.element.querySelector('.LegendeSemaines')?.textContent ?? '';
        impression.appendChild(el('div', { classe: 'TitreImpression' }, this.titre.textContent ?? '', legende ? ' - ' + legende : ''));
        impression.appendChild(this.zone.cloneNode(true));
    }

    private imprimer(): void {
        this.copierImpression();
        window.print();
    }
}
