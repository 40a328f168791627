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

    constructor(
        private readonly ctx: Contexte,
        private readonly genreRessource: number,
        private readonly surSelection: (s: Selection, nom: string) => void,
    ) {
        const genres = GenresRecherche(ctx, genreRessource);
        this.genreRecherche = genres[0];
        const r = Chemin(ctx.arbre, ['Ressource', genreRessource]);
        const choix = el('div', { classe: 'ChoixRecherche' });
        for (const g of genres) {
            const libelle = ValeurTexte(Chemin(ctx.arbre, ['RechercheGenerale', g]), 'Libelle') ||
                ctx.t(g === RECHERCHE_PAR_CODE ? 'TexteExplicatifParCode' : 'TexteExplicatifParNom');
            const radio = el('input', { attributs: { type: 'radio', name: `recherche${genreRessource}` } });
            radio.checked = g === this.genreRecherche;
            radio.addEventListener('change', () => {
                this.genreRecherche = g;
                void this.chercher();
            });
            if (genres.length > 1) choix.appendChild(el('label', {}, radio, libelle));
        }
        this.saisie.placeholder = ValeurTexte(r, 'MessageRecherche') || ctx.t('MessageAideALaRecherche');
        this.saisie.title = ctx.t('MessageAideALaRecherche');
        this.saisie.value = '*';
        this.saisie.addEventListener('keydown', (e) => {
            if (e.key === 'Enter') void this.chercher();
        });
        this.liste.addEventListener('change', () => void this.choisir());
        this.liste2.addEventListener('change', () => this.choisirSecondaire());
        this.element = el(
            'div',
            { classe: 'PanneauRecherche NePasImprimer' },
            choix,
            el('div', { classe: 'LigneRecherche' }, this.saisie, Bouton(ctx.t('Valider'), () => void this.chercher()),
                BoutonImage('AideActive_Petit.png', ctx.t('TitreAideALaRecherche'), () =>
                    void ctx.Message(ctx.t('MessageAideALaRecherche') + '\n' + ctx.t('MessageAideALaRechercheTotale'), ctx.t('TitreAideALaRecherche')))),
            this.message,
            this.liste,
            this.liste2,
        );
    }

    async Chercher(): Promise<void> {
        await this.chercher();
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
        this.liste2.style.display = 'none';
        this.message.textContent = this.resultats.noms.length
            ? ''
            : ValeurTexte(Chemin(this.ctx.arbre, ['RechercheGenerale', this.genreRecherche]), 'MessageAucunElement') || this.ctx.t('AucunElement');
    }

    private async choisir(): Promise<void> {
        const i = this.liste.selectedIndex;
        if (i < 0) return;
        const numero = this.resultats.numeros[i];
        const nom = this.resultats.noms[i];
        if (this.genreRessource === 1 || this.genreRessource === 2) {
            this.secondaire = await this.ctx.Attendre(() => this.ctx.appels.ListeTDEtOptions(this.genreRessource, numero));
            if (this.secondaire.noms.length > 0) {
                remplir(this.liste2, this.secondaire);
                this.liste2.style.display = '';
                this.liste2.selectedIndex = 0;
                this.choisirSecondaire();
                return;
            }
        }
        this.surSelection({ genre: this.genreRessource, numero, position: 0 }, nom);
    }

    private choisirSecondaire(): void {
        const i = this.liste2.selectedIndex;
        if (i < 0) return;
        this.surSelection({ genre: this.genreRessource, numero: this.secondaire.numeros[i], position: i }, this.secondaire.noms[i]);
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
