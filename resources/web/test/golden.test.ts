// The client's readers over the server's own answers: the reviewed timetable answers and course card of the
// sample base (src/webserver/compose/golden, ISO-8859-1; folder in TV_GOLDEN_COMPOSE). Every course block
// carries its subject and content lines, the card its resources.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import './outils';
import { AnalyserReponse, Enfant } from '../src/protocole/xml';
import { LireEmploiDuTemps, LireFicheCours } from '../src/protocole/reponses';
import { LignesContenu, ValeurVide, lignesCours } from '../src/page/edt';

const dossier = process.env.TV_GOLDEN_COMPOSE;
const reponse = (fichier: string) => {
    const racine = AnalyserReponse(readFileSync(join(dossier!, fichier)).toString('latin1'));
    assert.ok(racine, fichier);
    return Enfant(racine, 'Reponse')!;
};
const sansGolden = { skip: !dossier && 'TV_GOLDEN_COMPOSE not set' };

test('the list answer gives each block its subject and content lines', sansGolden, () => {
    const [semaine] = LireEmploiDuTemps(reponse('martin_semaine2_liste.xml'));
    assert.equal(semaine.numero, 2);
    assert.deepEqual(semaine.cours.map((c) => c.numero), [102, 204, 306]);
    assert.deepEqual(lignesCours(semaine.cours[0]), [
        'Mathématiques', 'L1 Informatique', 'L1 Mathématiques', 'Amphi A', 'Cours magistral commun', 'N°2',
        'Cours', '02 sept. - 18 nov.', 'de 08h00 à 10h00',
    ]);
    for (const c of semaine.cours) assert.equal(lignesCours(c)[0], 'Mathématiques');
    // As the list shows them: one line per kind, labelled, the hours apart, nothing empty.
    const libelle = (g: number) => ({ 2: 'Public', 3: 'Salle', 6: 'Séance', 8: 'Séances', 10: 'Site' } as Record<number, string>)[g] ?? '';
    assert.deepEqual(LignesContenu(semaine.cours[0], libelle), [
        { genre: 0, libelle: '', texte: 'Mathématiques' },
        { genre: 2, libelle: 'Public', texte: 'L1 Informatique, L1 Mathématiques' },
        { genre: 3, libelle: 'Salle', texte: 'Amphi A' },
        { genre: 5, libelle: '', texte: 'Cours magistral commun' },
        { genre: 6, libelle: 'Séance', texte: 'N°2' },
        { genre: 7, libelle: '', texte: 'Cours' },
        { genre: 8, libelle: 'Séances', texte: '02 sept. - 18 nov.' },
    ]);
    assert.equal(LignesContenu(semaine.cours[0], libelle, true).at(-1)?.texte, 'de 08h00 à 10h00');
});

test('values that say there is nothing are left out', () => {
    for (const vide of ['', '  ', '- 0H00', '-0H00', '0H00', 'Aucun', 'aucune', 'NonPlacé']) assert.ok(ValeurVide(vide), vide);
    for (const plein of ['- 1H30', '0H30', 'Aucuns cours', 'N°9', '1']) assert.ok(!ValeurVide(plein), plein);
});

test('the grid answer gives each block its subject', sansGolden, () => {
    const [semaine] = LireEmploiDuTemps(reponse('martin_semaine2_grille.xml'));
    assert.deepEqual(semaine.cours.map((c) => [c.numero, c.debut, c.fin, c.couleur]), [
        [102, 0, 3, '#FF9900'], [204, 24, 26, '#FF9900'], [306, 28, 30, '#FF9900'],
    ]);
    for (const c of semaine.cours) assert.deepEqual(lignesCours(c), ['Mathématiques']);
});

test('the card answer gives its resources and lines', sansGolden, () => {
    const fiche = LireFicheCours(reponse('martin_fiche_204_semaine2.xml'));
    assert.ok(fiche);
    assert.deepEqual(fiche.lignes.slice(0, 4), [
        { genre: 'LIBELLEMATIERE', texte: 'Mathématiques' }, { genre: 'TD', texte: 'Groupe 1' }, { genre: 'Salle', texte: 'Salle A101' },
        { genre: 'Salle_Long', texte: 'Premier étage' },
    ]);
    assert.equal(fiche.couleur, '#FF9900');
    assert.equal(fiche.dateHoraire, 'le 10 septembre 2024 de 10h00 à 11h30');
});
