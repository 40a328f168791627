// Computations of the pages that need no browser: weeks and places, the unavailability entry's states,
// the links the home page accepts, the home page's address of a space, the whole lines that fit in a course
// block, the zoom's steps, the passwords the account takes as the current one.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
    DateDePlace,
    EnsembleDe,
    EstFerie,
    JourEtPlace,
    NumeroCalendaire,
    SemaineDeDate,
    SemaineInitiale,
    SemainesDe,
    SemaineVoisine,
} from '../src/page/calendrier';
import {
    AppliquerModifications,
    BasculerDemiJour,
    ChangementsApresClic,
    CleSession,
    EcrireSaisieConservee,
    EffetClic,
    EtatDemiJour,
    LireSaisieConservee,
    IssueMotDePasse,
    ModificationsPrises,
    Modifications,
    MotDePasseEnVigueur,
    RetourAuLu,
} from '../src/page/enseignant';
import { ChiffrerChargeSession } from '../src/protocole/codage';
import { aleatoireFixe } from './outils';
import { AdresseLogo, LienEspace } from '../src/page/accueil';
import { AdresseAccueil } from '../src/page/espace';
import { Composantes, Contraste, CouleurLisible } from '../src/page/couleurs';
import { LignesEntieres } from '../src/page/edt';
import { CRAN_MAX, CRAN_MIN, CranPossible, CranSuivant, FacteurZoom } from '../src/page/zoom';

const premiere = new Date(2026, 7, 31); // Monday 31 August 2026

test('weeks, days and places', () => {
    assert.deepEqual(JourEtPlace(0, 20), { jour: 0, place: 0 });
    assert.deepEqual(JourEtPlace(39, 20), { jour: 1, place: 19 }, 'the last place of a day stays on that day');
    assert.equal(DateDePlace(premiere, 2, 39, 20).toDateString(), new Date(2026, 8, 8).toDateString());
    assert.equal(SemaineDeDate(premiere, new Date(2026, 7, 31)), 1);
    assert.equal(SemaineDeDate(premiere, new Date(2026, 8, 6)), 1);
    assert.equal(SemaineDeDate(premiere, new Date(2026, 8, 7)), 2);
    assert.equal(SemaineDeDate(premiere, new Date(2026, 7, 30)), 0);
    assert.equal(SemaineDeDate(premiere, new Date(2027, 7, 30)), 0, 'past week 52');
    assert.equal(NumeroCalendaire(premiere), 36);
    assert.equal(NumeroCalendaire(new Date(2027, 0, 1)), 53);
    const jours = '0'.repeat(8) + '1';
    assert.ok(EstFerie(jours, 2, 1));
    assert.ok(!EstFerie(jours, 2, 0));
});

test('week sets: first week shown, previous and next', () => {
    const e = EnsembleDe([3, 5, 9, 60, 0]);
    assert.deepEqual(SemainesDe(e), [3, 5, 9]);
    assert.equal(SemaineInitiale(e, 4), 5);
    assert.equal(SemaineInitiale(e, 10), 9, 'none after: the last before');
    assert.equal(SemaineInitiale(EnsembleDe([]), 10), 0);
    assert.equal(SemaineVoisine(e, 5, 1), 9);
    assert.equal(SemaineVoisine(e, 5, -1), 3);
    assert.equal(SemaineVoisine(e, 9, 1), 0);
});

test('unavailability entry: states over the selected weeks and their change', () => {
    const d = {
        genre: 0,
        libelle: 'Matin',
        indisponible: EnsembleDe([1, 2]),
        partiel: EnsembleDe([3]),
        travail: EnsembleDe([4]),
    };
    assert.deepEqual(EtatDemiJour(d, [1, 2]), { etat: 'indisponible', travaillee: false });
    assert.deepEqual(EtatDemiJour(d, [2, 5]), { etat: 'partiel', travaillee: false });
    assert.deepEqual(EtatDemiJour(d, [3]), { etat: 'partiel', travaillee: false });
    assert.deepEqual(EtatDemiJour(d, [4, 5]), { etat: 'disponible', travaillee: true });
    assert.deepEqual(EtatDemiJour(d, []), { etat: 'disponible', travaillee: false });
    const pose = BasculerDemiJour(d, [2, 3], true);
    assert.deepEqual(SemainesDe(pose.indisponible), [1, 2, 3]);
    assert.deepEqual(SemainesDe(pose.partiel), []);
    const leve = BasculerDemiJour(pose, [1, 3], false);
    assert.deepEqual(SemainesDe(leve.indisponible), [2]);
    assert.equal(leve.travail, d.travail);
});

test('a click changes a half-day only where it leaves it otherwise than the page read it', () => {
    // The morning as read: unavailable in week 1, partly in week 3, available in the others.
    const lu = { genre: 0, libelle: 'Matin', indisponible: EnsembleDe([1]), partiel: EnsembleDe([3]), travail: EnsembleDe([]) };
    // Name, the half-day's changes before the click, the click's weeks and state, the weeks of an entry sent whose
    // saving was not seen, then the changes after the click.
    const cas: [string, [number, boolean][], number[], boolean, number[], [number, boolean][]][] = [
        ['made unavailable', [], [2], true, [], [[2, true]]],
        ['clicked back to what was read: no change left', [[2, true]], [2], false, [], []],
        ['made available', [], [1], false, [], [[1, false]]],
        ['clicked back to unavailable as read', [[1, false]], [1], true, [], []],
        ['over two weeks, one already so', [], [1, 2], true, [], [[2, true]]],
        ['a partial week made unavailable', [], [3], true, [], [[3, true]]],
        ['a partial week made unavailable then available: wholly available is a change', [[3, true]], [3], false, [], [[3, false]]],
        ['another week\'s change stays', [[4, true]], [2], true, [], [[4, true], [2, true]]],
        ['clicked back, sent in an entry that may yet be taken: still a change', [[2, true]], [2], false, [2], [[2, false]]],
        ['clicked back, another week sent', [[2, true]], [2], false, [5], []],
    ];
    for (const [nom, avant, semaines, indisponible, enSuspens, apres] of cas) {
        const changees = new Map(avant);
        assert.deepEqual([...ChangementsApresClic(changees, lu, semaines, indisponible, new Set(enSuspens))], apres, nom);
        assert.deepEqual([...changees], avant, `${nom}: the changes given are left as they are`);
    }
});

test('clicking through a half-day\'s states comes back to what the page read', () => {
    // Monday morning (key "1-0") as read: weeks 1 and 2 as given; each case clicks it over the weeks and answers the
    // states shown after each click; the last is as read, and then no change is left (but in a week sent whose
    // outcome is not known: there the week as read, unavailable or wholly available, goes out again, and a partial
    // mark is not offered back).
    const jourLu = (indisponible: number[], partiel: number[]) => [{
        genre: 1,
        libelle: 'Lundi',
        demiJours: [{ genre: 0, libelle: 'Matin', indisponible: EnsembleDe(indisponible), partiel: EnsembleDe(partiel), travail: EnsembleDe([]) }],
    }];
    // Name, unavailable and partial weeks read, weeks clicked, weeks of an entry not known, states shown, changes left.
    const cas: [string, number[], number[], number[], number[], string[], [number, boolean][]][] = [
        ['available', [], [], [1], [], ['indisponible', 'disponible'], []],
        ['unavailable', [1], [], [1], [], ['disponible', 'indisponible'], []],
        ['partly unavailable (a partial mark)', [], [1], [1], [], ['indisponible', 'disponible', 'partiel'], []],
        ['two weeks that differ', [1], [], [1, 2], [], ['indisponible', 'disponible', 'partiel'], []],
        ['a partial week and an available one', [], [1], [1, 2], [], ['indisponible', 'disponible', 'partiel'], []],
        ['two weeks that differ, both sent in an entry not known', [1], [], [1, 2], [1, 2], ['indisponible', 'disponible', 'partiel'],
            [[1, true], [2, false]]],
        // The partial mark may be gone from the database, and no entry puts it back: never shown as put back, the
        // week goes out as shown.
        ['a partial week sent in an entry not known: unavailable, available only', [], [1], [1], [1],
            ['indisponible', 'disponible', 'indisponible', 'disponible'], [[1, false]]],
        ['a partial week sent in an entry not known beside another week', [], [1], [1, 2], [1],
            ['indisponible', 'disponible', 'indisponible'], [[1, true], [2, true]]],
        ['a partial week, another week sent in an entry not known', [], [1], [1, 2], [2], ['indisponible', 'disponible', 'partiel'],
            [[2, false]]],
    ];
    for (const [nom, indisponible, partiel, semaines, suspens, etats, restent] of cas) {
        const lus = jourLu(indisponible, partiel);
        const modifications: Modifications = new Map();
        let jours = lus;
        const vus: string[] = [];
        for (let n = 0; n < etats.length; n++) {
            const d = jours[0].demiJours[0];
            const lu = lus[0].demiJours[0];
            const effet = EffetClic(d, lu, semaines, new Set(suspens));
            const avant = modifications.get('1-0') ?? new Map<number, boolean>();
            const apres = effet === 'lu'
                ? RetourAuLu(avant, lu, semaines, new Set(suspens))
                : ChangementsApresClic(avant, lu, semaines, effet === 'indisponible', new Set(suspens));
            if (apres.size > 0) modifications.set('1-0', apres);
            else modifications.delete('1-0');
            jours = AppliquerModifications(lus, modifications);
            vus.push(EtatDemiJour(jours[0].demiJours[0], semaines).etat);
        }
        assert.deepEqual(vus, etats, nom);
        assert.deepEqual([...(modifications.get('1-0') ?? [])], restent, nom);
        // Once more: the cycle goes on from what is shown.
        const ensuite = etats.at(-1) === 'indisponible' ? 'disponible' : etats.at(-1) === 'disponible' ? 'indisponible' : etats[0];
        assert.equal(EffetClic(jours[0].demiJours[0], lus[0].demiJours[0], semaines, new Set(suspens)), ensuite, nom);
    }
});

test('an entry kept through a reload reads back as written; anything else reads as nothing kept', () => {
    const modifications: Modifications = new Map([['1-0', new Map([[5, true], [6, false]])], ['3-2', new Map([[52, true]])]]);
    const enSuspens = new Map([['1-0', new Set([5])]]);
    const texte = EcrireSaisieConservee({ ressource: 7, nom: 'MARTIN Paul', modifications, enSuspens });
    assert.deepEqual(LireSaisieConservee(texte), { ressource: 7, nom: 'MARTIN Paul', modifications, enSuspens });
    const autres: [string, string | null][] = [
        ['nothing kept', null],
        ['empty', ''],
        ['not JSON', '{'],
        ['not an object', '[]'],
        ['no teacher', JSON.stringify({ nom: 'X', modifications: [], enSuspens: [] })],
        ['a week out of the year', JSON.stringify({ ressource: 7, nom: 'X', modifications: [['1-0', [[53, true]]]], enSuspens: [] })],
        ['a state not a Boolean', JSON.stringify({ ressource: 7, nom: 'X', modifications: [['1-0', [[5, 1]]]], enSuspens: [] })],
        ['a half-day not named so', JSON.stringify({ ressource: 7, nom: 'X', modifications: [['__proto__', [[5, true]]]], enSuspens: [] })],
        ['a week sent not a number', JSON.stringify({ ressource: 7, nom: 'X', modifications: [], enSuspens: [['1-0', ['5']]] })],
    ];
    for (const [nom, t] of autres) assert.equal(LireSaisieConservee(t), null, nom);
});

test('an entry is saved only when the availability read back holds each of its changes', () => {
    // Monday (day kind 1): the morning unavailable in weeks 1 and 2, the afternoon partly unavailable in week 3.
    const relus = (matin: number[], apresMidi: number[], partiel: number[]) => [{
        genre: 1,
        libelle: 'Lundi',
        demiJours: [
            { genre: 0, libelle: 'Matin', indisponible: EnsembleDe(matin), partiel: EnsembleDe([]), travail: EnsembleDe([]) },
            { genre: 2, libelle: 'Après-midi', indisponible: EnsembleDe(apresMidi), partiel: EnsembleDe(partiel), travail: EnsembleDe([]) },
        ],
    }];
    const modifs = (...l: [string, [number, boolean][]][]): Modifications => new Map(l.map(([c, s]) => [c, new Map(s)]));
    const cas: [string, ReturnType<typeof relus>, Modifications, boolean][] = [
        ['made unavailable, read back so', relus([1, 2, 5], [], [3]), modifs(['1-0', [[5, true]]]), true],
        ['made unavailable, read back as before', relus([1, 2], [], [3]), modifs(['1-0', [[5, true]]]), false],
        ['made available, read back so', relus([1], [], [3]), modifs(['1-0', [[2, false]]]), true],
        ['made available, still unavailable', relus([1, 2], [], [3]), modifs(['1-0', [[2, false]]]), false],
        ['made available, still partly unavailable', relus([1, 2], [], [3]), modifs(['1-2', [[3, false]]]), false],
        ['one week of two taken', relus([1, 2, 5], [], [3]), modifs(['1-0', [[5, true], [6, true]]]), false],
        ['two half-days, one taken', relus([1, 2, 5], [], [3]), modifs(['1-0', [[5, true]]], ['1-2', [[5, true]]]), false],
        ['a half-day the availability does not hold', relus([1, 2], [], [3]), modifs(['2-0', [[1, false]]]), false],
        ['no change', relus([1, 2], [], [3]), modifs(), true],
    ];
    for (const [nom, jours, modifications, attendu] of cas) assert.equal(ModificationsPrises(jours, modifications), attendu, nom);
});

test('an entry is sent as the availability read just before, with only the teacher\'s changes on it', () => {
    // Monday (day kind 1) as read: the morning unavailable in weeks 1 and 7 (week 7 set by someone else since the tab
    // opened), partly in week 3; the afternoon worked in week 4.
    const lus = [{
        genre: 1,
        libelle: 'Lundi',
        demiJours: [
            { genre: 0, libelle: 'Matin', indisponible: EnsembleDe([1, 7]), partiel: EnsembleDe([3]), travail: EnsembleDe([]) },
            { genre: 2, libelle: 'Après-midi', indisponible: EnsembleDe([]), partiel: EnsembleDe([]), travail: EnsembleDe([4]) },
        ],
    }];
    const modifs = (...l: [string, [number, boolean][]][]): Modifications => new Map(l.map(([c, s]) => [c, new Map(s)]));
    // Name, changes, then the morning's unavailable and partial weeks and the afternoon's unavailable weeks sent.
    const cas: [string, Modifications, number[], number[], number[]][] = [
        ['no change: as read', modifs(), [1, 7], [3], []],
        ['a week of the morning made unavailable: the other\'s week 7 stays', modifs(['1-0', [[5, true]]]), [1, 5, 7], [3], []],
        ['a week made available: only that one', modifs(['1-0', [[1, false]]]), [7], [3], []],
        ['a partial week made unavailable', modifs(['1-0', [[3, true]]]), [1, 3, 7], [], []],
        ['the afternoon changed: the morning as read', modifs(['1-2', [[2, true], [5, true]]]), [1, 7], [3], [2, 5]],
        ['a half-day the availability no longer holds: left out', modifs(['2-0', [[1, true]]]), [1, 7], [3], []],
    ];
    for (const [nom, modifications, matin, partiel, apresMidi] of cas) {
        const [lundi] = AppliquerModifications(lus, modifications);
        assert.deepEqual(SemainesDe(lundi.demiJours[0].indisponible), matin, nom);
        assert.deepEqual(SemainesDe(lundi.demiJours[0].partiel), partiel, nom);
        assert.deepEqual(SemainesDe(lundi.demiJours[1].indisponible), apresMidi, nom);
        assert.equal(lundi.demiJours[1].travail, lus[0].demiJours[1].travail, nom);
    }
    assert.deepEqual(SemainesDe(lus[0].demiJours[0].indisponible), [1, 7], 'the availability read is left as it is');
});

test('the current password: the one in force, or while a change is not known the new one too; never another', () => {
    const CLE = 'K1K1K1K1K1K1K1K1';
    const code = (mot: string) => ChiffrerChargeSession(CLE, mot, 1, aleatoireFixe);
    assert.equal(CleSession([code('ancien')], 'ancien'), CLE);
    assert.equal(CleSession([code('ancien')], 'nouveau'), '');
    // A change not known, then another: any of the three, and nothing else.
    const enSuspens = [code('ancien'), code('nouveau'), code('autre')];
    for (const mot of ['ancien', 'nouveau', 'autre']) assert.equal(CleSession(enSuspens, mot), CLE, mot);
    assert.equal(CleSession(enSuspens, 'faux'), '');
    assert.equal(CleSession([null], ''), '');
    // Only a change the server confirmed makes the new password the only one; only one it says not taken keeps the old.
    const cas: [IssueMotDePasse, string][] = [
        ['fini', 'nouveau'],
        ['refuse', 'ancien'],
        ['nonEnregistre', 'ancien'],
        ['enAttente', 'inconnu'],
        ['nonConfirme', 'inconnu'],
        ['interrompue', 'inconnu'],
    ];
    for (const [issue, attendu] of cas) assert.equal(MotDePasseEnVigueur(issue), attendu, issue);
});

test('home page links and logo addresses', () => {
    for (const [url, attendu] of [
        ['enseignant', 'enseignant'],
        ['prof', 'prof'],
        // Every name the server keeps: what a browser sends unchanged in a path segment.
        ['prof~1', 'prof~1'],
        ['edt+2026', 'edt+2026'],
        ['invites(2)', 'invites(2)'],
        ["accueil!*,=@$&'[x];", null],
        ["accueil!*,=@$&'[x]", "accueil!*,=@$&'[x]"],
        ['javascript:alert(1)', null],
        ['//ailleurs.exemple', null],
        ['a b', null],
        ['a%20b', null],
        ['a"b', null],
        ['', null],
    ] as const)
        assert.equal(LienEspace(url), attendu, url);
    for (const [adresse, attendu] of [
        ['https://www.exemple.fr/logo.png', 'https://www.exemple.fr/logo.png'],
        ['http://', null],
        ['images/logo.png', 'images/logo.png'],
        ['javascript:alert(1)', null],
        ['https://x/"onerror=', null],
        ['data:image/png;base64,AAAA', null],
    ] as const)
        assert.equal(AdresseLogo(adresse), attendu, adresse);
});

// A space's "Page d'accueil" leads to the home page at the name the server wrote in the page's head (the root
// answers 404 once the home page has a name); a head that names none, or names no page, gives the root.
test("the home page's address a space links to", () => {
    const tete = (href: string | null) => ({
        querySelector: (selecteur: string) =>
            selecteur === 'link[rel="home"]' && href !== null ? { getAttribute: (a: string) => (a === 'href' ? href : null) } : null,
    }) as unknown as Pick<Document, 'querySelector'>;
    for (const [href, attendu] of [
        ['./accueil', './accueil'],
        ['./', './'],
        ["./prof~1(2)&'", "./prof~1(2)&'"],
        [null, './'],
        ['accueil', './'],
        ['./javascript:alert(1)', './'],
        ['.//ailleurs.exemple', './'],
        ['https://ailleurs.exemple/', './'],
    ] as const)
        assert.equal(AdresseAccueil(tete(href)), attendu, String(href));
});

test('colours of the parameters made legible on their backgrounds', () => {
    assert.equal(Contraste('#000000', '#FFFFFF').toFixed(0), '21');
    assert.equal(Contraste('#66CC99', '#CCFFFF').toFixed(2), '1.81');
    // Already legible: unchanged.
    assert.equal(CouleurLisible('#631E03', '#FDDBBA'), '#631E03');
    // The direct pages' selected tab: darkened to the ratio, same hue; a light text on a dark background lightened.
    for (const [texte, fond] of [['#66CC99', '#CCFFFF'], ['#777777', '#333333'], ['#FFFF00', '#FFFFFF'], ['#000080', '#000000']]) {
        const c = CouleurLisible(texte, fond);
        assert.ok(Contraste(c, fond) >= 4.5, `${texte} on ${fond}: ${c}`);
    }
    const vert = Composantes(CouleurLisible('#66CC99', '#CCFFFF'))!;
    assert.ok(vert[1] > vert[0] && vert[1] > vert[2], 'still green');
    // Not colours: left as they are.
    assert.equal(CouleurLisible('inherit', '#FFFFFF'), 'inherit');
    assert.equal(Composantes('#abc')?.join(','), '170,187,204');
    assert.equal(Composantes('rouge'), null);
});

test('whole lines of a course block: a sliver short still fits, a part of a line never counts', () => {
    // [room in px, line height in px, lines]; Chromium lays a 12px line of height 1.2 out at 14.390625 px.
    const cas: [number, number, number][] = [
        [43.171875, 14.390625, 3],
        [43.171875, 14.4, 3],
        [42.7, 14.4, 3],
        [42.6, 14.4, 2],
        [28.78, 14.4, 2],
        [14.3, 14.4, 1],
        [13.8, 14.4, 0],
        [0, 14.4, 0],
        [-5, 14.4, 0],
        [50, 0, 0],
        [50, NaN, 0],
        [NaN, 14.4, 0],
    ];
    for (const [hauteur, ligne, lignes] of cas) assert.equal(LignesEntieres(hauteur, ligne), lignes, `${hauteur} / ${ligne}`);
});

test("the zoom's steps: a press moves one step within the ends, the factor follows the step alone", () => {
    assert.deepEqual([CRAN_MIN, CRAN_MAX], [-2, 4]);
    // [step, press, step after, whether the press is possible]
    const cas: [number, 1 | -1, number, boolean][] = [
        [0, 1, 1, true],
        [0, -1, -1, true],
        [CRAN_MAX - 1, 1, CRAN_MAX, true],
        [CRAN_MAX, 1, CRAN_MAX, false],
        [CRAN_MAX, -1, CRAN_MAX - 1, true],
        [CRAN_MIN + 1, -1, CRAN_MIN, true],
        [CRAN_MIN, -1, CRAN_MIN, false],
        [CRAN_MIN, 1, CRAN_MIN + 1, true],
        [CRAN_MAX + 3, 1, CRAN_MAX, false],
        [CRAN_MIN - 3, -1, CRAN_MIN, false],
        [0.5, 1, 1, true],
        [NaN, -1, -1, true],
    ];
    for (const [cran, sens, suivant, possible] of cas) {
        assert.equal(CranSuivant(cran, sens), suivant, `${cran} ${sens}`);
        assert.equal(CranPossible(cran, sens), possible, `${cran} ${sens}`);
    }
    // Every step scales by the same factor, the default is 1 exactly, and so is any way back to it: up to
    // the last step, down to the first, up again.
    for (let c = CRAN_MIN; c < CRAN_MAX; c++) assert.ok(Math.abs(FacteurZoom(c + 1) / FacteurZoom(c) - 1.25) < 1e-12, `step ${c}`);
    assert.deepEqual([FacteurZoom(CRAN_MIN), FacteurZoom(0), FacteurZoom(CRAN_MAX)], [0.64, 1, 2.44140625]);
    let cran = 0;
    for (const sens of [...Array(9).fill(1), ...Array(12).fill(-1), ...Array(2).fill(1)] as (1 | -1)[]) cran = CranSuivant(cran, sens);
    assert.equal(FacteurZoom(cran), 1);
    assert.equal(FacteurZoom(CRAN_MAX + 1), FacteurZoom(CRAN_MAX), 'a step past the end counts as the end');
});
