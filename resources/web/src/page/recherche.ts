// The search of a resource of one kind: by code or by name with a typed prefix ("*" for all), the list of
// what the server finds, and for a diploma or a student the second list of its parts and options; the
// choice ends in a selection (kind, row number, position in the second list).
import { Chemin, ListeRessources, SousTous, ValeurBooleen, ValeurEntier, ValeurTexte } from '../protocole/reponses';
import { Selection } from './appels';
import { Contexte } from './contexte';
import { Bouton, BoutonImage, Vider, el } from './dom';

export const RECHERCHE_PAR_CODE = 0;
export const RECHERCHE_PAR_NOM = 1;

/** The search kinds offered for a resource kind, in the order of their "Position". */
export function GenresRecherche(ctx: Contexte, genreRessource: number): number[] {
    const r = Chemin(ctx.arbre, ['Ressource', genreRessource]);
    const dossiers = SousTous(r, 'Recherche')
        .map((d) => ({ genre: ValeurEntier(d, 'NumeroGenreRecherche', d.index), position: ValeurEntier(d, 'Position', d.index) }))
        .filter((d) => d.genre === RECHERCHE_PAR_CODE || d.genre === RECHERCHE_PAR_NOM)
        .sort((a, b) => a.position - b.position)
        .map((d) => d.genre);
    const genres = [...new Set(dossiers)];
    if (genres.length === 0) return [RECHERCHE_PAR_NOM, RECHERCHE_PAR_CODE];
    return r && ValeurBooleen(r, 'AvecChoixRecherche') === false && genres.length > 1 ? [genres[0]] : genres;
}

export class PanneauRecherche {
    readonly element: HTMLElement;
    private genreRecherche: number;
    private readonly saisie = el('input', { classe: 'Saisie', attributs: { type: 'text', maxlength: '30' } });
    private readonly liste = el('select', { classe: 'ListeRessources', attributs: { size: '12' } });
    private readonly liste2 = el('select', { classe: 'ListeRessources', attributs: { size: '8' }, style: { display: 'none' } });
    private readonly message = el('div', { classe: 'MessageRecherche' });
    private resultats: ListeRessources = { dimension: 0, noms: [], numeros: [] };
    private secondaire: ListeRessources = { dimension: 0, noms: [], numeros: [] };
    /** The rows of the two lists whose timetable is shown (-1: none), put back when a choice fails. */
    private choisi = -1;
    private choisi2 = -1;

    /**
     * surSelection opens the chosen resource's timetable and rejects when it could not (its error shown): the
     * lists then name again what is shown.
     */
    constructor(
        private readonly ctx: Contexte,
        private readonly genreRessource: number,
        private readonly surSelection: (s: Selection, nom: string) => Promise<void>,
    ) {
        const genres = GenresRecherche(ctx, genreRessource);
        this.genreRecherche = genres[0];
        const r = Chemin(ctx.arbre, ['Ressource', genreRessource]);
        const choix = el('div', { classe: 'ChoixRecherche' });
        const radios = new Map<number, HTMLInputElement>();
        for (const g of genres) {
            const libelle = ValeurTexte(Chemin(ctx.arbre, ['RechercheGenerale', g]), 'Libelle') ||
                ctx.t(g === RECHERCHE_PAR_CODE ? 'TexteExplicatifParCode' : 'TexteExplicatifParNom');
            const radio = el('input', { attributs: { type: 'radio', name: `recherche${genreRessource}` } });
            radio.checked = g === this.genreRecherche;
            radios.set(g, radio);
            radio.addEventListener('change', () => {
                const avant = this.genreRecherche;
                this.genreRecherche = g;
                // A failed search leaves the list of the kind searched before: that kind is checked again.
                this.chercher().catch(() => {
                    this.genreRecherche = avant;
                    const precedent = radios.get(avant);
                    if (precedent) precedent.checked = true;
                });
            });
            if (genres.length > 1) choix.appendChild(el('label', {}, radio, libelle));
        }
        this.saisie.placeholder = ValeurTexte(r, 'MessageRecherche') || ctx.t('MessageAideALaRecherche');
        this.saisie.title = ctx.t('MessageAideALaRecherche');
        this.saisie.value = '*';
        this.saisie.addEventListener('keydown', (e) => {
            if (e.key === 'Enter') void this.chercher().catch(() => undefined);
        });
        this.liste.addEventListener('change', () => void this.choisir());
        this.liste2.addEventListener('change', () => void this.choisirSecondaire());
        this.element = el(
            'div',
            { classe: 'PanneauRecherche NePasImprimer' },
            choix,
            el('div', { classe: 'LigneRecherche' }, this.saisie, Bouton(ctx.t('Valider'), () => void this.chercher().catch(() => undefined)),
                BoutonImage('AideActive_Petit.png', ctx.t('TitreAideALaRecherche'), () =>
                    void ctx.Message(ctx.t('MessageAideALaRecherche') + '\n' + ctx.t('MessageAideALaRechercheTotale'), ctx.t('TitreAideALaRecherche')))),
            this.message,
            this.liste,
            this.liste2,
        );
    }

    /** The search typed (at first "*"); rejects when its call fails (the error shown). */
    Chercher(): Promise<void> {
        return this.chercher();
    }

    private async chercher(): Promise<void> {
        const filtre = this.saisie.value.trim();
        if (!filtre) {
            this.message.textContent = this.ctx.t('MessageAideALaRecherche');
            return;
        }
        this.resultats = await this.ctx.Attendre(() =>
            this.ctx.appels.ListeRessources(this.genreRessource, this.genreRecherche, filtre, this.ctx.numeroConnecte),
        );
        remplir(this.liste, this.resultats);
        this.choisi = -1;
        this.liste2.style.display = 'none';
        this.message.textContent = this.resultats.noms.length
            ? ''
            : ValeurTexte(Chemin(this.ctx.arbre, ['RechercheGenerale', this.genreRecherche]), 'MessageAucunElement') || this.ctx.t('AucunElement');
    }

    /**
     * Opens the timetable of the row chosen (of a diploma or a student, the first row of its parts and options,
     * listed below once it is open). When a call fails, the lists name again the rows whose timetable is shown.
     */
    private async choisir(): Promise<void> {
        const i = this.liste.selectedIndex;
        if (i < 0) return;
        const numero = this.resultats.numeros[i];
        const nom = this.resultats.noms[i];
        try {
            let secondaire: ListeRessources = { dimension: 0, noms: [], numeros: [] };
            if (this.genreRessource === 1 || this.genreRessource === 2)
                secondaire = await this.ctx.Attendre(() => this.ctx.appels.ListeTDEtOptions(this.genreRessource, numero));
            if (secondaire.noms.length > 0)
                await this.surSelection({ genre: this.genreRessource, numero: secondaire.numeros[0], position: 0 }, secondaire.noms[0]);
            else await this.surSelection({ genre: this.genreRessource, numero, position: 0 }, nom);
            this.secondaire = secondaire;
            remplir(this.liste2, secondaire);
            this.liste2.style.display = secondaire.noms.length > 0 ? '' : 'none';
            this.liste2.selectedIndex = secondaire.noms.length > 0 ? 0 : -1;
            // Another row may have been chosen meanwhile, and put back when its call failed.
            this.liste.selectedIndex = this.choisi = i;
            this.choisi2 = this.liste2.selectedIndex;
        } catch {
            this.liste.selectedIndex = this.choisi;
        }
    }

    private async choisirSecondaire(): Promise<void> {
        const i = this.liste2.selectedIndex;
        if (i < 0) return;
        try {
            await this.surSelection({ genre: this.genreRessource, numero: this.secondaire.numeros[i], position: i }, this.secondaire.noms[i]);
            this.liste2.selectedIndex = this.choisi2 = i;
        } catch {
            this.liste2.selectedIndex = this.choisi2;
        }
    }
}

// Each name is its line's tooltip too: a name longer than the list shows whole there.
function remplir(select: HTMLSelectElement, liste: ListeRessources): void {
    Vider(select);
    liste.noms.forEach((nom, i) => {
        const option = el('option', { titre: nom }, nom);
        option.value = String(i);
        select.appendChild(option);
    });
}
