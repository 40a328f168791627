// The week bar: the 52 weeks of the year, those of the offered set clickable, the selected ones marked,
// with the previous and next week buttons and the dates of the selection. A week outside the offered set is
// greyed and struck through and chooses nothing: a tap, a click or Enter on it writes why under the bar, in a
// live text that screen readers announce (its title says the same, but a phone shows no title); choosing a
// week clears it. From the keyboard the bar is one stop: the arrows move between the weeks that can be shown
// (Home and End to the first and the last), Enter or Space chooses the week under focus.
import { Chemin, ValeurBooleen, ValeurTexte } from '../protocole/reponses';
import {
    AjouterJours,
    DansEnsemble,
    DebutSemaine,
    JourMois,
    NOMBRE_SEMAINES,
    NumeroCalendaire,
    SemaineVoisine,
} from './calendrier';
import { Contexte } from './contexte';
import { BoutonImage, el } from './dom';

export interface OptionsBarre {
    /** Weeks that can be chosen. */
    offertes: string;
    /** Several weeks may be selected (the unavailability entry). */
    multiple?: boolean;
    /** Weeks shown as closed (not editable). */
    cloturees?: string;
    surChoix: (semaines: number[]) => void;
}

export class BarreSemaines {
    readonly element: HTMLElement;
    private selection = new Set<number>();
    private readonly cellules: HTMLElement[] = [];
    private readonly titres: string[] = [];
    private readonly legende: HTMLElement;
    /** Why the week last tapped cannot be shown; empty once a week is chosen. */
    private readonly avis: HTMLElement;

    constructor(
        private readonly ctx: Contexte,
        private options: OptionsBarre,
    ) {
        const general = ctx.parametres.general;
        const calendaires = ValeurBooleen(Chemin(ctx.arbre, ['PlanningGeneral', 0]), 'ConserverNumerosCalendaires');
        const barre = el('div', {
            classe: 'BarreSemaines',
            attributs: { role: 'listbox', 'aria-orientation': 'horizontal', 'aria-label': ctx.t('Semaine') },
        });
        if (options.multiple) barre.setAttribute('aria-multiselectable', 'true');
        barre.addEventListener('keydown', (e) => this.touche(e));
        for (let k = 1; k <= NOMBRE_SEMAINES; k++) {
            const debut = general.premiereDate ? DebutSemaine(general.premiereDate, k) : null;
            const numero = calendaires && debut ? NumeroCalendaire(debut) : k;
            const titre = debut
                ? `${ctx.t('Semaine')} ${numero} ${ctx.t('Du')} ${JourMois(debut)} ${ctx.t('Au')} ${JourMois(AjouterJours(debut, 6))}`
                : `${ctx.t('Semaine')} ${numero}`;
            const cellule = el('span', { classe: 'Semaine', clic: (e) => this.cliquer(k, e.shiftKey), attributs: { role: 'option' } },
                String(numero));
            cellule.tabIndex = -1;
            this.cellules.push(cellule);
            this.titres.push(titre);
            barre.appendChild(cellule);
        }
        this.legende = el('span', { classe: 'LegendeSemaines' });
        this.avis = el('div', { classe: 'AvisSemaines', attributs: { role: 'status', 'aria-live': 'polite' } });
        this.element = el(
            'div',
            { classe: 'NePasImprimer' },
            el(
                'div',
                { classe: 'ZoneSemaines' },
                BoutonImage('BtnPrecedent.png', ctx.t('SemainePrecedente'), () => this.voisine(-1)),
                barre,
                BoutonImage('BtnSuivant.png', ctx.t('SemaineSuivante'), () => this.voisine(1)),
                this.legende,
            ),
            this.avis,
        );
        this.dessiner();
    }

    /** The title of week k: its number and dates as the bar shows them. */
    Titre(k: number): string {
        return this.titres[k - 1] ?? String(k);
    }

    get semaines(): number[] {
        return [...this.selection].sort((a, b) => a - b);
    }

    Offrir(offertes: string): void {
        this.options = { ...this.options, offertes };
        this.dessiner();
    }

    Choisir(semaines: number[], prevenir = true): void {
        this.selection = new Set(semaines.filter((k) => DansEnsemble(this.options.offertes, k)));
        this.avis.textContent = '';
        this.dessiner();
        if (prevenir) this.options.surChoix(this.semaines);
    }

    private cliquer(k: number, etendre: boolean): void {
        if (!DansEnsemble(this.options.offertes, k)) {
            this.avis.textContent = this.titreHorsDomaine(k);
            return;
        }
        this.semaineActive = k;
        if (!this.options.multiple) return this.Choisir([k]);
        const s = new Set(this.selection);
        if (etendre && s.size > 0) {
            const depuis = Math.max(...s);
            for (let i = Math.min(depuis, k); i <= Math.max(depuis, k); i++) if (DansEnsemble(this.options.offertes, i)) s.add(i);
        } else if (s.has(k)) s.delete(k);
        else s.add(k);
        this.Choisir([...s]);
    }

    /** The week that holds the bar's keyboard stop: under focus, else the first selected, else the first offered. */
    private semaineActive = 0;

    private touche(e: KeyboardEvent): void {
        const offertes = this.options.offertes;
        // The week under focus (a tap or a click focuses any week, one that cannot be shown too), else the bar's stop.
        const focalisee = this.cellules.indexOf(e.target as HTMLElement) + 1;
        const courante = focalisee || this.semaineActive || this.semaines[0] || SemaineVoisine(offertes, 0, 1);
        let k = 0;
        if (e.key === 'ArrowRight' || e.key === 'ArrowDown') k = SemaineVoisine(offertes, courante, 1);
        else if (e.key === 'ArrowLeft' || e.key === 'ArrowUp') k = SemaineVoisine(offertes, courante, -1);
        else if (e.key === 'Home') k = SemaineVoisine(offertes, 0, 1);
        else if (e.key === 'End') k = SemaineVoisine(offertes, NOMBRE_SEMAINES + 1, -1);
        else if (e.key === 'Enter' || e.key === ' ') {
            e.preventDefault();
            if (courante > 0) this.cliquer(courante, e.shiftKey);
            if (DansEnsemble(offertes, courante)) this.focaliser(courante);
            return;
        } else return;
        e.preventDefault();
        if (k > 0) this.focaliser(k);
    }

    private focaliser(k: number): void {
        if (k <= 0) return;
        this.semaineActive = k;
        this.dessiner();
        const c = this.cellules[k - 1];
        c.focus();
        c.scrollIntoView?.({ block: 'nearest', inline: 'nearest' });
    }

    private titreHorsDomaine(k: number): string {
        return `${this.titres[k - 1]} - ${this.ctx.t('MessageSelectionHorsDomConsult')}`;
    }

    private voisine(sens: 1 | -1): void {
        const courante = sens > 0 ? Math.max(0, ...this.selection) : Math.min(NOMBRE_SEMAINES + 1, ...this.selection);
        const k = SemaineVoisine(this.options.offertes, courante, sens);
        if (k > 0) this.Choisir([k]);
    }

    /**
     * The bar scrolls by itself on narrow screens: the chosen week is brought to its middle. A bar not laid out
     * yet (a timetable drawn before it replaces the one shown) does so once it is.
     */
    private centrer(k: number): void {
        const barre = this.cellules[k - 1].parentElement;
        if (!barre) return;
        if (barre.clientWidth === 0 && typeof ResizeObserver !== 'undefined') {
            const observateur = new ResizeObserver(() => {
                if (barre.clientWidth === 0) return;
                observateur.disconnect();
                const s = this.semaines;
                if (s.includes(k)) this.centrer(k);
            });
            observateur.observe(barre);
            return;
        }
        if (barre.scrollWidth > barre.clientWidth) {
            const b = barre.getBoundingClientRect();
            const r = this.cellules[k - 1].getBoundingClientRect();
            barre.scrollLeft += r.left - b.left - (b.width - r.width) / 2;
        }
    }

    private dessiner(): void {
        this.cellules.forEach((c, i) => {
            const k = i + 1;
            const offerte = DansEnsemble(this.options.offertes, k);
            let classe = 'Semaine';
            classe += offerte ? ' SemaineOfferte' : ' SemaineHorsDomaine';
            c.title = offerte ? this.titres[i] : this.titreHorsDomaine(k);
            if (offerte) c.removeAttribute('aria-disabled');
            else c.setAttribute('aria-disabled', 'true');
            if (this.options.cloturees && DansEnsemble(this.options.cloturees, k)) classe += ' SemaineCloturee';
            if (this.selection.has(k)) classe += ' SemaineSelectionnee';
            c.className = classe;
            c.setAttribute('aria-selected', String(this.selection.has(k)));
        });
        // One keyboard stop for the whole bar: the week under focus, else the first selected, else the first offered.
        const stop = (this.semaineActive && DansEnsemble(this.options.offertes, this.semaineActive) ? this.semaineActive : 0) ||
            this.semaines[0] || SemaineVoisine(this.options.offertes, 0, 1);
        this.cellules.forEach((c, i) => (c.tabIndex = i + 1 === stop ? 0 : -1));
        if (stop > 0 && this.selection.has(stop)) this.centrer(stop);
        const s = this.semaines;
        const d = this.ctx.parametres.general.premiereDate;
        this.legende.textContent =
            s.length === 1 && d
                ? `${this.ctx.t('Du')} ${JourMois(DebutSemaine(d, s[0]))} ${this.ctx.t('Au')} ${JourMois(AjouterJours(DebutSemaine(d, s[0]), 6))}`
                : s.length > 1
                  ? `${s.length} ${this.ctx.t('Semaine').toLowerCase()}s`
                  : '';
    }
}

/** The weeks a resource's timetable may be consulted in: the general period, narrowed by the resource's. */
export function PeriodeConsultation(ctx: Contexte, genreRessource: number): string {
    let periode = ValeurTexte(Chemin(ctx.arbre, ['PlanningGeneral', 0]), 'PeriodeConsultation') || '1'.repeat(NOMBRE_SEMAINES);
    const r = Chemin(ctx.arbre, ['Ressource', genreRessource]);
    if (ValeurBooleen(r, 'ActiverPeriodeConsultation')) {
        const propre = ValeurTexte(r, 'PeriodeConsultation');
        if (propre) periode = [...periode].map((c, i) => (c === '1' && propre.charAt(i) === '1' ? '1' : '0')).join('');
    }
    return periode.padEnd(NOMBRE_SEMAINES, '0').slice(0, NOMBRE_SEMAINES);
}
