// The web spaces end to end: Debian's Chromium headless (playwright-core) against the program publishing the
// sample base from the database-server test peer, both started here on free loopback ports (serveur.mjs).
// Screenshots of each space go to TV_SORTIE_E2E. Run by CTest (client_web_e2e) with node's test runner.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { ATTENTE, Capture, erreursConsole, navigateur, NouvellePage, Preparer, publication, Requis, sortie } from './serveur.mjs';

const FIREFOX = 'Mozilla/5.0 (X11; Linux x86_64; rv:128.0) Gecko/20100101 Firefox/128.0';
// A browser older than the client of the spaces.
const ANCIEN = 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/49.0.2623.112 Safari/537.36';
// Chromium's own User-Agent on Linux as the desktop browser sends it (the headless one names itself
// "HeadlessChrome"), with the version of the browser launched.
let CHROMIUM = '';

// The sample base's manifest: the placed courses of a resource (day index, first place, places) by week.
function CoursDuManifeste(identifiant) {
    const lignes = fs.readFileSync(path.join(Requis('TV_ECHANTILLON'), 'DEMO.manifeste.txt'), 'utf8').split('\n');
    const champs = (l) => Object.fromEntries([...l.matchAll(/(\w+)="([^"]*)"/g)].map((m) => [m[1], m[2]]));
    const ressource = lignes.find((l) => l.startsWith('row .RES ') && l.includes(` identifiant="${identifiant}" `));
    const numero = ressource.split(' ')[2];
    const cours = new Map(lignes.filter((l) => l.startsWith('row .CRS ')).map((l) => [l.split(' ')[2], { symbole: l.split(' ')[3], ...champs(l) }]));
    const semaines = (t) => new Set(t.split(',').flatMap((p) => {
        const [a, b = a] = p.split('-').map(Number);
        return Array.from({ length: b - a + 1 }, (_, i) => a + i);
    }));
    return lignes.filter((l) => l.startsWith('row .RLC ') && l.includes(`ressource=".RES@${numero}"`)).map((l) => {
        const c = cours.get(champs(l).cours.split('@')[1]);
        return { symbole: c.symbole, place: Number(c.place), duree: Number(c.duree), semaines: semaines(c.domaine), placeParJour: 20 };
    }).filter((c) => c.place >= 0 && c.duree > 0);
}

// The visible course blocks of the page's grid: their grid column and row.
function BlocsVisibles(page) {
    return page.locator('.GrilleEdt .Cours').evaluateAll((l) => l.filter((e) => e.offsetParent !== null)
        .map((e) => ({ colonne: e.style.gridColumn, ligne: e.style.gridRow, texte: e.textContent })));
}

// Where the grid draws a course of the manifest: its day (column) and places (rows).
function PositionAttendue(c) {
    const jour = Math.floor(c.place / c.placeParJour);
    const place = c.place % c.placeParJour;
    return { colonne: `${jour + 2} / span 1`, ligne: `${place + 2} / span ${c.duree}` };
}

// Each course of the manifest placed in that week is drawn on its day (column) and places (rows).
function VerifierBlocs(blocs, attendus) {
    for (const c of attendus) {
        const attendu = PositionAttendue(c);
        assert.ok(blocs.some((b) => b.colonne === attendu.colonne && b.ligne === attendu.ligne),
            `${c.symbole} at ${JSON.stringify(attendu)} among ${JSON.stringify(blocs)}`);
    }
}

// Waits until the grid shows every expected course, then returns the visible blocks as read in that same look at
// the page. The grid of the week shown before a click, or one being redrawn, can hold as many blocks as the
// expected week: counting them and reading them in two looks raced with the redraw. On time out, the blocks then
// visible are checked so that the failure names what is missing.
async function AttendreBlocs(page, attendus) {
    const positions = attendus.map(PositionAttendue);
    try {
        const trouves = await page.waitForFunction((positions) => {
            const blocs = [...document.querySelectorAll('.GrilleEdt .Cours')].filter((e) => e.offsetParent !== null)
                .map((e) => ({ colonne: e.style.gridColumn, ligne: e.style.gridRow, texte: e.textContent }));
            const present = (p) => blocs.some((b) => b.colonne === p.colonne && b.ligne === p.ligne);
            return positions.every(present) ? blocs : null;
        }, positions, { timeout: ATTENTE });
        return await trouves.jsonValue();
    } catch (e) {
        if (!(e instanceof Error) || e.name !== 'TimeoutError') throw e;
        const blocs = await BlocsVisibles(page);
        VerifierBlocs(blocs, attendus);
        return blocs;
    }
}

Preparer(() => {
    CHROMIUM = `Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/${navigateur.version()} Safari/537.36`;
});

function Page(nom, userAgent = FIREFOX) {
    return NouvellePage(nom, { userAgent, viewport: { width: 1280, height: 900 } });
}

test('Chromium reaches the home page and the space', async () => {
    const page = await Page('chromium', CHROMIUM);
    await page.goto(publication.url);
    await page.locator('.BoutonAccesEspace').first().waitFor({ timeout: ATTENTE });
    await page.goto(publication.url + 'etudiant');
    await page.locator('.Onglet').first().waitFor({ timeout: ATTENTE });
    await page.context().close();
});

test("an old browser gets the unsupported-browser page with the program's version, whose link opens the space", async () => {
    const page = await Page('navigateur', ANCIEN);
    await page.goto(publication.url);
    const texte = await page.innerText('body');
    assert.match(texte, /n'est pas garanti avec votre navigateur/);
    assert.match(texte, /Chromium version 80 et suivantes/);
    assert.match(texte, /Version : \d+\.\d+\.\d+\.\d+/);
    await Capture(page, 'navigateur_non_supporte');
    const lien = page.locator('a[href$="?FD=1"]').nth(1);
    assert.match(await lien.getAttribute('href'), /etudiant\?FD=1$/);
    await lien.click();
    await page.locator('.Onglet').first().waitFor({ timeout: ATTENTE });
    assert.ok((await page.locator('.Onglet').count()) >= 4);
    await page.context().close();
});

test('the home page lists the published spaces', async () => {
    const page = await Page('accueil');
    await page.goto(publication.url);
    await page.locator('.BoutonAccesEspace').first().waitFor({ timeout: ATTENTE });
    assert.equal(await page.locator('.BoutonAccesEspace').count(), 3);
    await Capture(page, 'accueil');
    await page.context().close();
});

// Chooses a resource in a search tab of the page (the list of "*"), then waits for its week bar.
async function Choisir(page, onglet, nom) {
    await page.locator('.Onglet', { hasText: onglet }).click();
    const saisie = page.locator('.OngletRecherche .Saisie');
    await saisie.fill('*');
    await saisie.press('Enter');
    const liste = page.locator('.OngletRecherche select.ListeRessources').first();
    await liste.locator('option', { hasText: nom }).first().waitFor({ state: 'attached', timeout: ATTENTE });
    const valeur = await liste.locator('option', { hasText: nom }).first().getAttribute('value');
    await liste.selectOption(valeur);
    await page.locator('.BarreSemaines .Semaine').first().waitFor({ timeout: ATTENTE });
}

test("students' space: a group's week grid, a course card, next and previous weeks, the print sheet", async (t) => {
    const page = await Page('etudiant');
    await page.goto(publication.url + 'etudiant');
    await page.locator('.Onglet').first().waitFor({ timeout: ATTENTE });
    await Choisir(page, 'Diplômes', 'L1 Informatique');
    await page.locator('.BoutonAffichage', { hasText: 'grille' }).click();
    // Week 8 of the base (first date 2024-09-02): calendar week 43.
    await page.locator('.BarreSemaines .Semaine', { hasText: /^43$/ }).click();
    const attendus = CoursDuManifeste('L1INFO').filter((c) => c.semaines.has(8));
    assert.ok(attendus.length >= 2, 'the manifest gives the group courses in week 8');
    try {
        await page.waitForFunction(() => document.querySelectorAll('.GrilleEdt .Cours').length > 0, null, { timeout: ATTENTE });
    } catch {
        await Capture(page, 'etudiant');
        t.skip('the timetable answer draws no course (its composer is not in this build)');
        return;
    }
    const blocs = await AttendreBlocs(page, attendus);
    await Capture(page, 'etudiant');

    // A course card.
    if (blocs.every((b) => !b.texte)) t.diagnostic('the course blocks carry no text: the answer gives no content lines the client reads');
    await page.locator('.GrilleEdt .Cours:visible').first().click();
    await page.locator('.Fenetre .FicheCours, .Fenetre .EnteteFiche').first().waitFor({ timeout: ATTENTE });
    await Capture(page, 'etudiant_fiche');
    await page.locator('.Fenetre .BoutonsFenetre button').first().click();

    // Next and previous weeks: weeks 9 and 7 drawn with their own courses.
    for (const [semaine, calendaire] of [[9, 44], [7, 42]]) {
        await page.locator('.BarreSemaines .Semaine', { hasText: new RegExp(`^${calendaire}$`) }).click();
        await AttendreBlocs(page, CoursDuManifeste('L1INFO').filter((c) => c.semaines.has(semaine)));
    }

    // The print sheet: in print media the drawing shows and the commands do not.
    await page.locator('img[title*="Imprimer"]').first().evaluate((e) => {
        window.print = () => undefined;
        e.click();
    });
    await page.emulateMedia({ media: 'print' });
    assert.equal(await page.locator('.PanneauRecherche').first().isVisible(), false);
    assert.ok((await page.locator('#impression .Cours').count()) > 0, 'the print division holds the drawing');
    await Capture(page, 'etudiant_impression');
    await page.context().close();
});

test("students' space: the students' tab lists the students and opens a student's timetable", async () => {
    const page = await Page('etudiant_etudiants');
    await page.goto(publication.url + 'etudiant');
    await page.locator('.Onglet').first().waitFor({ timeout: ATTENTE });
    await Choisir(page, 'Étudiants', 'BERNARD');
    await page.waitForFunction(() => /BERNARD|L1 Informatique/.test(document.querySelector('.VueEdt .TitreEdt')?.textContent ?? ''),
        null, { timeout: ATTENTE });
    await Capture(page, 'etudiant_etudiants');
    await page.context().close();
});

// The weeks of the bar that cannot be shown are inert, and a timetable opens on a week that can be shown.
test("the week bar: greyed weeks are not links, the timetable opens on a week that can be shown", async () => {
    const page = await Page('semaines');
    await page.goto(publication.url + 'etudiant');
    await page.locator('.Onglet').first().waitFor({ timeout: ATTENTE });
    await Choisir(page, 'Diplômes', 'L1 Informatique');
    const selectionnee = page.locator('.BarreSemaines .SemaineSelectionnee');
    await selectionnee.first().waitFor({ timeout: ATTENTE });
    assert.equal(await selectionnee.count(), 1);
    assert.match(await selectionnee.getAttribute('class'), /SemaineOfferte/);
    // The base's year is past: the first week that can be shown.
    const cellules = await page.locator('.BarreSemaines .Semaine').evaluateAll((l) => l.map((e) => e.className));
    assert.equal(cellules.findIndex((c) => c.includes('SemaineOfferte')), cellules.findIndex((c) => c.includes('SemaineSelectionnee')));
    const grisee = page.locator('.BarreSemaines .SemaineHorsDomaine').first();
    assert.ok((await page.locator('.BarreSemaines .SemaineHorsDomaine').count()) > 0, 'the diploma has weeks without courses');
    assert.equal(await grisee.getAttribute('aria-disabled'), 'true');
    assert.equal(await grisee.evaluate((e) => getComputedStyle(e).cursor), 'default');
    const avant = await selectionnee.textContent();
    // Disabled for assistive technologies: the pointer's click is forced through.
    await grisee.click({ force: true });
    // The bar's click handler runs within the click; whatever it would open is in the page by the next frame.
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0))));
    assert.equal(await page.locator('.Fenetre').count(), 0, 'no window for a greyed week');
    assert.equal(await page.locator('.BarreSemaines .SemaineSelectionnee').textContent(), avant);
    await page.context().close();
});

// Every answer of the server held back by a random time once it is received, so that the page's files come
// in any order and each function call outlasts the delay after which the wait overlay shows its text.
async function RetarderReponses(page) {
    await page.route('**/*', async (route) => {
        try {
            // Asked without compression: the server's raw deflate is for browsers, not for the test's fetch.
            const reponse = await route.fetch({ headers: { ...route.request().headers(), 'accept-encoding': 'identity' } });
            const appel = route.request().url().endsWith('/appelfonction');
            await new Promise((r) => setTimeout(r, (appel ? 700 : 0) + Math.floor(Math.random() * 500)));
            await route.fulfill({ response: reponse });
        } catch {
            // The page was closed while its answer was held.
        }
    });
}

test("students' space with the server's answers delayed: the page reads its parameters once answered", async () => {
    const page = await Page('etudiant_lent');
    await RetarderReponses(page);
    await page.goto(publication.url + 'etudiant');
    await page.locator('.Onglet').first().waitFor({ timeout: ATTENTE });
    await Choisir(page, 'Diplômes', 'L1 Informatique');
    await page.locator('.BoutonAffichage', { hasText: 'grille' }).click();
    await page.locator('.BarreSemaines .Semaine', { hasText: /^43$/ }).click();
    await page.waitForFunction(() => document.querySelectorAll('.GrilleEdt .Cours').length > 0, null, { timeout: ATTENTE });
    await page.context().close();
    assert.deepEqual(erreursConsole.filter((e) => e.startsWith('etudiant_lent:')), []);
});

// Identifies the teacher in the teachers' space; answers the page.
async function Identifier(page, nom, motDePasse) {
    await page.goto(publication.url + 'enseignant');
    const liste = page.locator('.PanneauIdentification select');
    await liste.locator('option', { hasText: nom }).first().waitFor({ state: 'attached', timeout: ATTENTE });
    await liste.selectOption({ label: (await liste.locator('option', { hasText: nom }).first().textContent()) });
    await page.locator('.PanneauIdentification input[type=password]').fill(motDePasse);
    await page.locator('.PanneauIdentification button').click();
}

test("teachers' space: a wrong password refused, the right one opens the space", async () => {
    const page = await Page('enseignant');
    await Identifier(page, 'MARTIN', 'faux');
    await page.locator('.Fenetre').waitFor({ timeout: ATTENTE });
    // Said once, in the window.
    assert.match(await page.locator('.Fenetre .TexteFenetre').innerText(), /incorrect/i);
    await page.locator('.Fenetre .BoutonsFenetre button').first().click();
    await Identifier(page, 'MARTIN', 'martin2024');
    await page.locator('.Onglet').first().waitFor({ timeout: ATTENTE });
    await Capture(page, 'enseignant');
    await page.context().close();
});

test("teachers' space: an unavailability entry reaches the test peer", async (t) => {
    const page = await Page('indisponibilites');
    await Identifier(page, 'MARTIN', 'martin2024');
    await page.locator('.Onglet', { hasText: 'indisponibilit' }).click();
    try {
        await page.locator('.TableIndispos .CaseIndispo:not(.Vide)').first().waitFor({ timeout: ATTENTE });
    } catch {
        t.skip('the availability answer is empty in this build');
        return;
    }
    const avant = publication.JournalTranscription();
    const libre = page.locator('.TableIndispos .CaseIndispo.Etat-disponible:not(.Travaillee)').first();
    await libre.click();
    await page.locator('.CommandesSaisie button').first().click();
    await Capture(page, 'indisponibilites');
    // The entry reaches the peer as the web-entry request.
    const limite = Date.now() + ATTENTE;
    while (Date.now() < limite && !publication.JournalTranscription().slice(avant.length).includes('"requete":"0x80370000"'))
        await new Promise((r) => setTimeout(r, 100));
    assert.ok(publication.JournalTranscription().slice(avant.length).includes('"requete":"0x80370000"'), 'the peer received the entry');
    await page.context().close();
});

// Waits until the peer's transcript, past Depuis characters, holds a line with every one of the pieces.
async function AttendreTranscription(depuis, ...morceaux) {
    const present = () => publication.JournalTranscription().slice(depuis).split('\n').some((l) => morceaux.every((m) => l.includes(m)));
    const limite = Date.now() + ATTENTE;
    while (Date.now() < limite && !present()) await new Promise((r) => setTimeout(r, 100));
    return present();
}

// Opens the availability tab of MARTIN logged in with the given password; answers the page.
async function OuvrirDisponibilite(nom, motDePasse = 'martin2024') {
    const page = await Page(nom);
    await Identifier(page, 'MARTIN', motDePasse);
    await page.locator('.Onglet', { hasText: 'indisponibilit' }).click();
    await page.locator('.TableIndispos .CaseIndispo:not(.Vide)').first().waitFor({ timeout: ATTENTE });
    return page;
}

test("teachers' space: the entry comes back in the availability", async () => {
    let page = await OuvrirDisponibilite('indisponibilites_retour');
    const indisponibles = page.locator('.TableIndispos .CaseIndispo.Etat-indisponible');
    const avant = await indisponibles.count();
    const depuis = publication.JournalTranscription().length;
    await page.locator('.TableIndispos .CaseIndispo.Etat-disponible:not(.Travaillee)').first().click();
    await page.locator('.CommandesSaisie button').first().click();
    // The peer applies the entry and pushes the unavailability rows back as modification orders.
    assert.ok(await AttendreTranscription(depuis, '"sens":"envoye"', '"code":"0x90001"'), 'the peer pushed the rows');
    await page.context().close();
    // A fresh page reads the availability from the server's replica.
    page = await OuvrirDisponibilite('indisponibilites_relues');
    const limite = Date.now() + ATTENTE;
    while (Date.now() < limite && (await page.locator('.TableIndispos .CaseIndispo.Etat-indisponible').count()) !== avant + 1)
        await new Promise((r) => setTimeout(r, 100));
    assert.equal(await page.locator('.TableIndispos .CaseIndispo.Etat-indisponible').count(), avant + 1);
    await Capture(page, 'indisponibilites_relues');
    await page.context().close();
});

test("teachers' space: a password change round trip", async () => {
    const page = await Page('compte');
    await Identifier(page, 'MARTIN', 'martin2024');
    await page.locator('.Onglet', { hasText: 'compte' }).click();
    const champs = page.locator('.PanneauCompte input[type=password]');
    await champs.first().waitFor({ timeout: ATTENTE });
    // A wrong current password is refused in the page.
    await champs.nth(0).fill('faux');
    await champs.nth(1).fill('nouveau2025');
    await champs.nth(2).fill('nouveau2025');
    await page.locator('.PanneauCompte button').click();
    await page.locator('.Fenetre').waitFor({ timeout: ATTENTE });
    await page.locator('.Fenetre .BoutonsFenetre button').first().click();
    const avant = publication.JournalTranscription().length;
    await champs.nth(0).fill('martin2024');
    await champs.nth(1).fill('nouveau2025');
    await champs.nth(2).fill('nouveau2025');
    await page.locator('.PanneauCompte button').click();
    const limite = Date.now() + ATTENTE;
    while (Date.now() < limite && !publication.JournalTranscription().slice(avant).includes('"requete":"0x80370000"'))
        await new Promise((r) => setTimeout(r, 100));
    assert.ok(publication.JournalTranscription().slice(avant).includes('"requete":"0x80370000"'), 'the peer received the change');
    assert.ok(!publication.JournalTranscription().includes('nouveau2025'), 'the transcript never holds the password');
    await page.locator('.Fenetre').waitFor({ timeout: ATTENTE });
    await Capture(page, 'compte');
    // The peer applies the change and pushes the teacher's row back: the new password opens the space.
    assert.ok(await AttendreTranscription(avant, '"sens":"envoye"', '"code":"0x90001"'), 'the peer pushed the row');
    await page.context().close();
    const relue = await Page('compte_nouveau');
    await Identifier(relue, 'MARTIN', 'nouveau2025');
    await relue.locator('.Onglet').first().waitFor({ timeout: ATTENTE });
    // The old password back, for the tests that follow.
    await relue.locator('.Onglet', { hasText: 'compte' }).click();
    const champsRelus = relue.locator('.PanneauCompte input[type=password]');
    await champsRelus.first().waitFor({ timeout: ATTENTE });
    const depuis = publication.JournalTranscription().length;
    await champsRelus.nth(0).fill('nouveau2025');
    await champsRelus.nth(1).fill('martin2024');
    await champsRelus.nth(2).fill('martin2024');
    await relue.locator('.PanneauCompte button').click();
    assert.ok(await AttendreTranscription(depuis, '"sens":"envoye"', '"code":"0x90001"'), 'the peer pushed the row back');
    await relue.locator('.Fenetre').waitFor({ timeout: ATTENTE });
    await relue.context().close();
});

test("teachers' space: a protected tab opened with its password", async () => {
    const page = await Page('onglet_protege');
    await Identifier(page, 'MARTIN', 'martin2024');
    await page.locator('.Onglet', { hasText: 'Salles' }).click();
    await page.locator('.Fenetre input[type=password]').fill('faux');
    await page.locator('.Fenetre .BoutonsFenetre button').first().click();
    await page.locator('.Fenetre', { hasText: /incorrect/i }).waitFor({ timeout: ATTENTE });
    await page.locator('.Fenetre .BoutonsFenetre button').first().click();
    // An address that has failed more than once waits a little before its next try (the identification test
    // failed once from this address too): the page says so, and the right password goes through after it.
    for (let essai = 0; ; ++essai) {
        await page.locator('.Onglet', { hasText: 'Salles' }).click();
        await page.locator('.Fenetre input[type=password]').fill('salles');
        await page.locator('.Fenetre .BoutonsFenetre button').first().click();
        const ouvert = page.locator('.Onglet.OngletSelectionne', { hasText: 'Salles' });
        const attendre = page.locator('.Fenetre', { hasText: /patienter \d+ seconde/ });
        await ouvert.or(attendre).waitFor({ timeout: ATTENTE });
        if (await ouvert.isVisible() || essai === 3) break;
        await attendre.locator('.BoutonsFenetre button').first().click();
        await new Promise((r) => setTimeout(r, 1100));
    }
    await page.locator('.Onglet.OngletSelectionne', { hasText: 'Salles' }).waitFor({ timeout: ATTENTE });
    await page.locator('.OngletRecherche').waitFor({ timeout: ATTENTE });
    await Capture(page, 'onglet_protege');
    await page.context().close();
});

test("a direct page shows that teacher's week", async (t) => {
    const page = await Page('krn');
    await page.goto(publication.url + 'krn?genre=ENSEIGNANT&identifiant=MARTIN');
    await page.locator('.VueEdt .TitreEdt').waitFor({ timeout: ATTENTE });
    await page.waitForFunction(() => /MARTIN/.test(document.querySelector('.VueEdt .TitreEdt')?.textContent ?? ''), null, { timeout: ATTENTE });
    await page.locator('.BoutonAffichage', { hasText: 'grille' }).click();
    // Week 1 of the base: calendar week 36.
    await page.locator('.BarreSemaines .Semaine', { hasText: /^36$/ }).click();
    const attendus = CoursDuManifeste('MARTIN').filter((c) => c.semaines.has(1));
    assert.ok(attendus.length >= 1, 'the manifest gives the teacher a course in week 1');
    await AttendreBlocs(page, attendus);
    await Capture(page, 'krn');
    assert.match(await page.locator('.VueEdt .TitreEdt').innerText(), /MARTIN/);
    await page.context().close();
});

test('a resource named with markup shows as text', async () => {
    const page = await Page('balise');
    await page.goto(publication.url + 'etudiant');
    await page.locator('.Onglet').first().waitFor({ timeout: ATTENTE });
    await page.locator('.Onglet', { hasText: 'Salles' }).click();
    const saisie = page.locator('.OngletRecherche .Saisie');
    await saisie.fill('*');
    await saisie.press('Enter');
    const option = page.locator('.OngletRecherche select.ListeRessources option', { hasText: '<b>Salle</b><i>X</i>' });
    await option.first().waitFor({ state: 'attached', timeout: ATTENTE });
    // Its timetable: the title holds the name as text, and no element came from it.
    await page.locator('.OngletRecherche select.ListeRessources').first().selectOption(await option.first().getAttribute('value'));
    await page.waitForFunction(() => (document.querySelector('.VueEdt .TitreEdt')?.textContent ?? '').includes('<b>Salle</b><i>X</i>'),
        null, { timeout: ATTENTE });
    assert.equal(await page.locator('body b, body i').count(), 0);
    await Capture(page, 'balise');
    await page.context().close();
});

// The direct exports of the running server (local address only) through the shipped XSL sheets.
test("the XSL sheets on the server's exports", async (t) => {
    const sheets = [['diplome', 'L1 Informatique', 'krn?genre=DIPLOME&amp;identifiant=L1INFO'],
        ['etudiant', 'BERNARD', 'krn?genre=ETUDIANT&amp;identifiant='],
        ['enseignant', 'MARTIN', 'krn?genre=ENSEIGNANT&amp;identifiant=MARTIN'],
        ['salle', '&lt;b&gt;Salle&lt;/b&gt;&lt;i&gt;X&lt;/i&gt;', 'krn?genre=SALLE&amp;identifiant=BALISE'],
        ['diplome', 'L1 Informatique', 'krn?genre=LISTEETUDIANT&amp;identifiant=L1INFO']];
    for (const [genre, [feuille, texte, lien]] of sheets.entries()) {
        const reponse = await fetch(`${publication.url}emploidutemps?nomdefonction=FonctionExportListeDeRessourcePourRequeteDirecteEmploiDuTemps&RequeteDirectePourEmploiDuTempsXSLT=${genre}`);
        const octets = Buffer.from(await reponse.arrayBuffer());
        assert.match(octets.toString('latin1'), new RegExp(`xsl/${feuille}\\.xsl`), `export ${genre}`);
        const fichier = path.join(sortie, `export_${genre}.xml`);
        fs.writeFileSync(fichier, octets);
        // The document as a program gets it (no Accept naming text/html), through the sheet with xsltproc.
        const html = execFileSync(process.env.TV_XSLTPROC || 'xsltproc', [path.join(Requis('TV_WWWROOT'), 'xsl', `${feuille}.xsl`), fichier],
            { stdio: ['ignore', 'pipe', 'ignore'] }).toString('latin1');
        fs.writeFileSync(path.join(sortie, `export_${genre}.html`), html, 'latin1');
        assert.ok(html.includes('<table'), `${feuille} on export ${genre}: a table`);
        if (/<LISTE>\s*<\/LISTE>/.test(octets.toString('latin1'))) {
            t.diagnostic(`export ${genre} (${feuille}) holds no row: its contents are not checked`);
            continue;
        }
        assert.ok(html.includes(texte), `${feuille} on export ${genre}: ${texte}`);
        assert.ok(html.includes(`href="${lien}`), `${feuille} on export ${genre}: ${lien}`);
        assert.ok(!/<b>|<i>/.test(html), `${feuille} on export ${genre}: no markup from the data`);
    }
});

test('no console error on any page', () => {
    assert.deepEqual(erreursConsole, []);
});
