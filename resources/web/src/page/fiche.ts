// The course card, the sessions of a course and the detail of a block of several courses, in windows.
import { Chemin, CoursAffiche, ValeurTexte } from '../protocole/reponses';
import { Selection } from './appels';
import { DateComplete } from './calendrier';
import { Contexte } from './contexte';
import { CouleurLisible } from './couleurs';
import { Activable, Image, Lignes, el } from './dom';
import { LibelleContenu, LignesContenu, ValeurVide, horaire } from './edt';

// Labels of the card's lines: the "FicheCours" parameter of the line's kind, else a French default.
const LIBELLES: Record<string, [string, string]> = {
    CODEMATIERE: ['Matiere', 'Matière'],
    LIBELLEMATIERE: ['Matiere', 'Matière'],
    Enseignant: ['Enseigant', 'Enseignant'],
    Groupe: ['Regroupement', 'Regroupement'],
    Diplome: ['Diplome', 'Diplôme'],
    TD: ['TD', 'TD'],
    Option: ['Option', 'Option'],
    Salle: ['Salle', 'Salle'],
    Salle_Long: ['Salle', 'Salle'],
    Ponderation: ['Ponderation', 'Pondération'],
    Memo: ['Memo', 'Mémo'],
    NumeroSeance: ['Seance', 'Séance'],
    TYPOLOGIE: ['Typologie', 'Typologie'],
    Site: ['Site', 'Site'],
    SiteDuCours: ['Site', 'Site'],
};

export async function AfficherFicheCours(ctx: Contexte, s: Selection, cours: CoursAffiche, semaine: number): Promise<void> {
    if (cours.numero <= 0) return;
    const fiche = await ctx.Attendre(() => ctx.appels.FicheCours(s, cours.numero, semaine));
    if (!fiche) {
        await ctx.Message(ctx.t('MessageAucuneDonneeExistante'));
        return;
    }
    const libelles = Chemin(ctx.arbre, ['FicheCours', 0]);
    const table = el('table', { classe: 'FicheCours' });
    let precedent = '';
    for (const ligne of fiche.lignes) {
        // A line whose value says there is nothing ("- 0H00", "Aucun", empty) is left out.
        if (ValeurVide(ligne.texte)) continue;
        const [cle, defaut] = LIBELLES[ligne.genre] ?? [ligne.genre, ligne.genre];
        const libelle = ValeurTexte(libelles, cle) || defaut;
        table.appendChild(el('tr', {}, el('th', {}, libelle === precedent ? '' : libelle), el('td', {}, ligne.texte)));
        precedent = libelle;
    }
    const entete = el('div', { classe: 'EnteteFiche', style: { 'background-color': fiche.couleur, color: CouleurLisible(fiche.couleurTexte, fiche.couleur) } },
        el('div', {}, fiche.dateHoraire), el('div', {}, fiche.duree));
    const detail = el('div', { classe: 'DetailSeances', style: { display: 'none' } });
    const lien = el('a', { classe: 'Lien', attributs: { href: '#' } }, Image('fle_bas.gif'), ' ',
        ValeurTexte(libelles, 'DetailSeances') || ctx.t('DeplierDetail'));
    lien.addEventListener('click', async (e) => {
        e.preventDefault();
        if (detail.style.display === 'none') {
            if (!detail.firstChild) await RemplirSeances(ctx, detail, cours.numero);
            detail.style.display = '';
        } else detail.style.display = 'none';
    });
    const contenu = el(
        'div',
        {},
        entete,
        table,
        fiche.listeSeances ? el('div', { classe: 'ListeSeances' }, Lignes(fiche.listeSeances)) : null,
        fiche.nombreSeances ? el('div', { classe: 'NombreSeances' }, `${ctx.t('Seances')} : ${fiche.nombreSeances}`) : null,
        lien,
        detail,
    );
    await ctx.Fenetre(ctx.t('Infos'), contenu, [ctx.t('Fermer')]);
}

async function RemplirSeances(ctx: Contexte, div: HTMLElement, numeroCours: number): Promise<void> {
    const seances = await ctx.Attendre(() => ctx.appels.ListeSeances(numeroCours));
    const libelles = Chemin(ctx.arbre, ['FicheDetailSeances', 0]);
    const table = el('table', { classe: 'TableSeances' },
        el('tr', {}, el('th', {}, ValeurTexte(libelles, 'Seance') || 'Séance'), el('th', {}, ctx.t('Semaine')), el('th', {}, ''), el('th', {}, '')));
    seances.forEach((s, i) =>
        table.appendChild(
            el('tr', {},
                el('td', {}, String(i + 1)),
                el('td', {}, s.date ? DateComplete(s.date) : ''),
                el('td', {}, `${s.heure} ${s.typologie}`.trim()),
                el('td', {}, s.ressources.map((r) => r.nom).join(', '))),
        ),
    );
    if (seances.length === 0) table.appendChild(el('tr', {}, el('td', { attributs: { colspan: '4' } }, ctx.t('AucunElement'))));
    div.appendChild(table);
}

/** The courses of a block of several courses, each with its hours and lines; a click opens its card. */
export async function AfficherCoursMultiple(ctx: Contexte, s: Selection, bloc: CoursAffiche, semaine: number, genreAffichage: number) {
    const detail = await ctx.Attendre(() => ctx.appels.CoursMultiple(s, semaine, bloc.debut, bloc.fin, bloc.nombre, genreAffichage));
    if (!detail) return;
    const table = el('table', { classe: 'DetailMultiple' });
    for (const c of detail.cours)
        table.appendChild(Activable(
            el('tr', { classe: 'LigneListe', clic: () => void AfficherFicheCours(ctx, s, c, semaine) },
                el('td', { classe: 'HoraireListe' }, horaire(ctx, c)),
                el('td', { classe: 'ContenuListe', style: { 'border-left-color': c.couleur } },
                    ...LignesContenu(c, (g) => LibelleContenu(ctx, g)).map((l) => el('div', {}, l.libelle ? `${l.libelle} : ${l.texte}` : l.texte)))),
        ));
    await ctx.Fenetre(detail.titre || ctx.t('Seances'), table, [ctx.t('Fermer')]);
}
