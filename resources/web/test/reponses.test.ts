// Request documents and the readers of the answers, on answers shaped as the server writes them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import './outils';
import { AnalyserReponse, Requete } from '../src/protocole/xml';
import {
    Chemin,
    LireDisponibilite,
    LireEmploiDuTemps,
    LireFicheCours,
    LireIdentification,
    LireRefusEssai,
    LireInfosRessource,
    LireListe,
    LireListeSeances,
    LireParametres,
    LireNonEnregistre,
    LireTraitement,
    ValeurCouleur,
    ValeurEntier,
    ValeurTexte,
    ValeursTexte,
} from '../src/protocole/reponses';

const decl = '<?xml version="1.0" encoding="iso-8859-1"?>';
const v = (nom: string, t: number, valeur: string) => `<${nom} T="${t}"><![CDATA[${valeur}]]></${nom}>`;
const lire = (corps: string) => {
    const r = AnalyserReponse(decl + corps);
    assert.ok(r, 'well formed');
    return r!;
};

test('requests escape every text and write typed values', () => {
    const r = new Requete('FonctionRenvoyerListeDeRessource')
        .genreDouble('GenreRecherche', 1)
        .entier('GenreRessource', 2)
        .chaine('NomRessource', 'a<b>&"c"\u0001\u20ac')
        .booleen('AvecPublicationForcee', false)
        .booleen('Autre', true)
        .ensemble('Domaine', '1'.repeat(52));
    r.element('Traitement', { N: 0, L: '<x>' });
    r.element('Espace', { G: -1 });
    assert.equal(
        r.document(),
        decl +
            '<FonctionRenvoyerListeDeRessource><GenreRecherche G="1" T="1">1</GenreRecherche>' +
            '<GenreRessource T="1">2</GenreRessource>' +
            '<NomRessource T="3">a&lt;b&gt;&amp;&quot;c&quot;&#8364;</NomRessource>' +
            '<Autre T="2">true</Autre>' +
            `<Domaine T="8">${'1'.repeat(52)}</Domaine>` +
            '<Traitement N="0" L="&lt;x&gt;"/><Espace/></FonctionRenvoyerListeDeRessource>',
    );
    // what is written reads back unchanged
    const relu = lire(r.texte());
    assert.equal(relu.getElementsByTagName('NomRessource')[0].textContent, 'a<b>&"c"\u20ac');
});

test('answers that are not documents', () => {
    for (const texte of ['', '   ', '<a><b></a>', 'texte']) assert.equal(AnalyserReponse(texte), null, texte);
});

test('space parameters: general values, folders and their indexes', () => {
    const racine = lire(
        '<FonctionParametresReponse><ParametreGeneral>' +
            v('Url', 3, 'enseignant') + '<Url G="2" T="3"><![CDATA[invite]]></Url>' +
            v('PremiereDate', 7, '31/08/2026') + v('JoursOuvres', 10, '1111100') + v('PlacesParJour', 1, '20') +
            v('PlacesParHeure', 1, '2') + v('LibelleHeures', 3, '8h00!!!!9h00!!10h00') + '<AvecPauseDejeune G="0"/>' +
        '</ParametreGeneral>' +
        '<Espace N="1">' + v('CouleurFond', 4, '#FFCCCC') + v('CouleurTexte', 4, 'red;x:expression()') +
            '<Onglet>' + v('Numero', 1, '6') + v('Libelle', 9, 'Saisie') + '</Onglet>' +
            '<Onglet>' + v('Numero', 1, '1') + '</Onglet>' +
        '</Espace>' +
        '<TraductionGenerale>' + v('ListeDeMois', 9, 'janvier') + v('ListeDeMois', 9, 'février') +
            '<Message>' + v('VeuillezPatienter', 9, 'Patientez') + '</Message></TraductionGenerale>' +
        '<Ressource>' + v('AvecAffichageEnListe', 2, 'true') + '</Ressource><Ressource>' + v('X', 1, '4') + '</Ressource>' +
        v('ChallengeBis', 3, 'Abc') + v('NumeroSession', 1, '17') + '</FonctionParametresReponse>',
    );
    const p = LireParametres(racine);
    assert.deepEqual(p.general.urls, [{ genre: 0, url: 'enseignant' }, { genre: 2, url: 'invite' }]);
    assert.equal(p.general.premiereDate?.getDate(), 31);
    assert.equal(p.general.premiereDate?.getMonth(), 7);
    assert.deepEqual(p.general.joursOuvres, [true, true, true, true, true, false, false]);
    assert.deepEqual(p.general.libellesHeures, ['8h00', '', '9h00', '10h00']);
    assert.deepEqual(p.general.avecPauseDejeune, [0]);
    assert.equal(p.challengeBis, 'Abc');
    assert.equal(p.numeroSession, 17);
    const espace = Chemin(p.arbre, ['Espace', 1]);
    assert.ok(espace, 'index from attribute N');
    assert.equal(ValeurCouleur(espace, 'CouleurFond'), '#FFCCCC');
    assert.equal(ValeurCouleur(espace, 'CouleurTexte', '#000000'), '#000000', 'a colour that is not one is refused');
    assert.equal(ValeurTexte(Chemin(espace, ['Onglet', 6]), 'Libelle'), 'Saisie', 'index from "Numero"');
    assert.ok(Chemin(espace, ['Onglet', 1]));
    assert.deepEqual(ValeursTexte(Chemin(p.arbre, 'TraductionGenerale'), 'ListeDeMois'), ['janvier', 'février']);
    assert.equal(ValeurTexte(Chemin(p.arbre, 'TraductionGenerale', ['Message', 0]), 'VeuillezPatienter'), 'Patientez');
    assert.equal(ValeurEntier(Chemin(p.arbre, ['Ressource', 1]), 'X'), 4, 'index from the rank');
    assert.equal(ValeurEntier(Chemin(p.arbre, ['Ressource', 1]), 'Absent', 9), 9);
});

test('resource lists, presence domain, identification and queued entries', () => {
    const liste = LireListe(lire('<R><LISTE>' + v('DIMENSIONLISTE', 1, '12') + v('NOM', 3, 'Dupont!!<b>X</b>!!') +
        v('NUMERO', 3, '4!!7!!9') + '</LISTE></R>'));
    assert.deepEqual(liste, { dimension: 12, noms: ['Dupont', '<b>X</b>', ''], numeros: [4, 7, 9] });
    assert.deepEqual(LireListe(lire('<R><LISTE>' + v('NOM', 3, '') + v('NUMERO', 3, '') + '</LISTE></R>')).noms, []);
    const infos = LireInfosRessource(lire('<R><INFOSRESSOURCE>' + v('DOMAINEPRESENCE', 8, '0110') + v('NOMRESSOURCE', 3, 'L1') +
        '</INFOSRESSOURCE></R>'));
    assert.deepEqual(infos, { domaine: '0110', nom: 'L1', nomLong: '' });
    assert.deepEqual(LireIdentification(lire('<R><IDENTIFICATION/></R>')), { identifie: false, cle: '' });
    assert.deepEqual(LireIdentification(lire('<R><IDENTIFICATION>' + v('ISIDENTIFIED', 2, 'true') + v('Cle', 3, 'ABC') +
        '</IDENTIFICATION></R>')), { identifie: true, cle: 'ABC' });
    // A check the server did not look at: blocked (under IDENTIFICATION), or to try again later (under the root).
    assert.deepEqual(LireRefusEssai(lire('<R><IDENTIFICATION><ESSAIREFUSE>' + v('BLOQUE', 2, 'true') + v('ATTENTE', 1, '540') +
        '</ESSAIREFUSE></IDENTIFICATION></R>')), { bloque: true, attente: 540 });
    assert.deepEqual(LireRefusEssai(lire('<R><ESSAIREFUSE>' + v('ATTENTE', 1, '8') + '</ESSAIREFUSE></R>')),
        { bloque: false, attente: 8 });
    assert.equal(LireRefusEssai(lire('<R><IDENTIFICATION/></R>')), null);
    assert.equal(LireTraitement(lire('<R><Traitement N="0"/></R>')), 0);
    assert.equal(LireTraitement(lire('<R/>')), -1);
    // An entry that left the queue without the database server taking it is named apart from one still waiting.
    assert.equal(LireNonEnregistre(lire('<R><NonEnregistre N="3"/></R>')), 3);
    assert.equal(LireTraitement(lire('<R><NonEnregistre N="3"/></R>')), -1);
    assert.equal(LireNonEnregistre(lire('<R><Traitement N="3"/></R>')), -1);
});

test('timetable as a list: blocks, members of a multiple block, unplaced courses, unavailabilities', () => {
    const cours = (n: number, d: number, f: number, nb: number, multiple: number, extra = '') =>
        `<Cours N="${n}">${v('DEBUT', 1, String(d))}${v('FIN', 1, String(f))}${v('NOMBREDECOURS', 1, String(nb))}` +
        `${v('APPARTIENTAUNCOURSMULTIPLE', 1, String(multiple))}${extra}</Cours>`;
    const semaines = LireEmploiDuTemps(lire(
        '<R><LISTECOURS N="3">' +
            cours(7, 0, 3, 1, 0, v('COULEURCOURS', 3, '#FF0000') + v('COULEURTEXTECOURS', 3, '#FFFFFF') +
                '<Contenu G="0" L="Maths"/><Contenu G="1" L="DUPONTµµMARTINµµ"/><Contenu L="de 8h00 à 10h00"/>') +
            cours(0, 24, 27, 2, 0, v('COULEURCOURS', 3, '#CCCCCC') + v('HORAIRECOURSMULTIPLE', 3, 'de 10h00 à 12h00')) +
            cours(8, 24, 25, 1, 1) + cours(9, 26, 27, 1, 1) +
            `<COURS>${v('NUMEROCOURS', 1, '12')}${v('NOMBREDECOURS', 1, '1')}${v('COULEURCOURS', 3, 'javascript:')}</COURS>` +
        '</LISTECOURS><INDISPONIBILITEVOEUX N="3">' + v('NUMEROGENREVOEUX', 1, '0') + v('DEBUT', 3, '4!!30!!') +
            v('FIN', 3, '5!!39!!') + '</INDISPONIBILITEVOEUX>' +
        '<LISTECOURS N="5"/><INDISPONIBILITEVOEUX N="5">' + v('DEBUT', 3, '') + v('FIN', 3, '') + '</INDISPONIBILITEVOEUX></R>'));
    assert.equal(semaines.length, 2);
    const [s3, s5] = semaines;
    assert.equal(s3.numero, 3);
    assert.deepEqual(s3.cours.map((c) => [c.numero, c.debut, c.fin, c.nombre, c.membres.map((m) => m.numero)]), [
        [7, 0, 3, 1, []],
        [0, 24, 27, 2, [8, 9]],
    ]);
    assert.deepEqual(s3.cours[0].contenus, [
        { genre: 0, texte: 'Maths' },
        { genre: 1, texte: 'DUPONTµµMARTINµµ' },
        { genre: -1, texte: 'de 8h00 à 10h00' },
    ]);
    assert.equal(s3.cours[0].couleurTexte, '#FFFFFF');
    assert.equal(s3.cours[1].horaireMultiple, 'de 10h00 à 12h00');
    assert.deepEqual(s3.nonPlaces.map((c) => [c.numero, c.couleur]), [[12, '#D9E9EC']]);
    assert.deepEqual(s3.indispos, [{ debut: 4, fin: 5 }, { debut: 30, fin: 39 }]);
    assert.deepEqual([s5.cours, s5.indispos], [[], []]);
});

test('timetable as a grid: the label of each block', () => {
    const [s] = LireEmploiDuTemps(lire('<R><LISTECOURS N="9"><COURS N="7" L="20_23_1_0_#FF8080_#000000_Maths_2 &amp; co"/>' +
        '<COURS N="0" L="44_47_3_0_#CCCCCC_#000000_"/></LISTECOURS></R>'));
    assert.deepEqual(s.cours.map((c) => [c.numero, c.debut, c.fin, c.nombre, c.couleur, c.matiere]), [
        [7, 20, 23, 1, '#FF8080', 'Maths_2 & co'],
        [0, 44, 47, 3, '#CCCCCC', ''],
    ]);
});

test('course card and sessions', () => {
    const fiche = LireFicheCours(lire('<R><FICHECOURS>' + v('COULEURCOURS', 3, '#D9E9EC') + v('COULEURTEXTEENTETE', 3, '#000000') +
        v('LIBELLEMATIERE', 3, 'Maths') + '<Enseignant L="M. DUPONT"/><Salle L="A &lt;1&gt;" N="0"/>' + v('Memo', 3, '') +
        v('LISTESEANCE', 3, 'du 01 sept. au 30 sept. &eacute;t&#233; &lt;b&gt;<BR/>les lundis') + v('DUREECOURS', 3, '2H00') +
        v('DATEHORAIRE', 3, 'le 1 septembre') + v('NOMBRESEANCE', 3, '5') + '</FICHECOURS></R>'));
    assert.ok(fiche);
    assert.deepEqual(fiche!.lignes, [
        { genre: 'LIBELLEMATIERE', texte: 'Maths' },
        { genre: 'Enseignant', texte: 'M. DUPONT' },
        { genre: 'Salle', texte: 'A <1>' },
        { genre: 'Memo', texte: '' },
    ]);
    assert.equal(fiche!.listeSeances, 'du 01 sept. au 30 sept. été <b>\nles lundis');
    assert.equal(fiche!.nombreSeances, '5');
    assert.equal(LireFicheCours(lire('<R/>')), null);
    const seances = LireListeSeances(lire('<R><ListeSeances><Seance>' + v('Date', 7, '07/09/2026') + v('Heure', 3, '8h00') +
        v('Typologie', 3, 'CM') + '<Ressource L="DUPONT" G="0"/><Ressource L="A1" G="5"/></Seance></ListeSeances></R>'));
    assert.equal(seances.length, 1);
    assert.equal(seances[0].date?.getDate(), 7);
    assert.deepEqual(seances[0].ressources, [{ nom: 'DUPONT', genre: 0 }, { nom: 'A1', genre: 5 }]);
});

test('availability', () => {
    const jours = LireDisponibilite(lire('<R><ListeJour><Jour G="1" L="lundi"><DemiJour L="Matin" G="0">' +
        v('Indisponibilite', 8, '1') + v('PartiellementIndisponible', 8, '01') + v('Travail', 8, '001') +
        '</DemiJour></Jour><Jour G="7" L="dimanche"/></ListeJour></R>'));
    assert.equal(jours.length, 2);
    assert.equal(jours[0].demiJours[0].indisponible, '1' + '0'.repeat(51));
    assert.equal(jours[0].demiJours[0].travail.slice(0, 3), '001');
    assert.deepEqual(jours[1].demiJours, []);
});
