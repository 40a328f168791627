// The spaces when a call fails: the server refusing because it is busy (its per-address connection cap), a
// connection lost on the way, the server out of reach, stopped (no answer) or killed. The page names what it
// shows (a failed choice is put back), the window says what happened, a call that gets no answer ends after its
// deadline, and the session answers the next call. Chromium headless (playwright-core) against the program
// publishing the sample base from the test peer (serveur.mjs). Run by CTest (client_web_e2e_pannes).
import assert from 'node:assert/strict';
import http from 'node:http';
import net from 'node:net';
import { test } from 'node:test';
import { ATTENTE, Capture, erreursConsole, NouvellePage, Preparer, publication } from './serveur.mjs';

Preparer();

const SATURE = 'Le serveur est saturé. Veuillez réessayer plus tard.';
const COUPURE = 'La connexion avec le serveur a été interrompue. Veuillez réessayer.';
const INJOIGNABLE = 'Le serveur est injoignable. Vérifiez votre connexion au réseau, puis réessayez.';
const DELAI = 'La réponse du serveur n’est pas parvenue à temps. Veuillez réessayer.';
// The server's per-address connection cap (parametreNet.txt's default).
const PLAFOND = 256;
// Past the deadline of a call (a minute).
const APRES_DELAI = 61000;

// The students' space with L1 Informatique's timetable drawn, on its first week.
async function Ouvrir(nom, avant = async () => {}) {
    const page = await NouvellePage(nom, { viewport: { width: 1280, height: 900 } });
    await avant(page);
    await page.goto(publication.url + 'etudiant');
    await page.locator('.Onglet', { hasText: 'Diplômes' }).click();
    const liste = page.locator('.OngletRecherche select.ListeRessources').first();
    await liste.locator('option', { hasText: 'L1 Informatique' }).waitFor({ state: 'attached', timeout: ATTENTE });
    await liste.selectOption({ label: 'L1 Informatique' });
    await page.waitForFunction(() => document.querySelector('.VueEdt .TitreEdt')?.textContent.startsWith('L1 Informatique') &&
        document.querySelector('.VueEdt .EnteteJour') !== null, null, { timeout: ATTENTE });
    return page;
}

// What the page names (the week, its dates, the display, the diploma and its part in the lists) and what it
// shows (the heading and the first day of the timetable drawn).
function Etat(page) {
    return page.evaluate(() => {
        const texte = (s) => document.querySelector(s)?.textContent ?? '';
        const choisie = (s) => (s && s.selectedIndex >= 0 ? s.options[s.selectedIndex].textContent : '');
        const [liste, parties] = document.querySelectorAll('.OngletRecherche select.ListeRessources');
        return {
            recherche: [...document.querySelectorAll('.ChoixRecherche input')].findIndex((r) => r.checked),
            liste: [...liste.options].map((o) => o.textContent).join(', '),
            semaine: texte('.BarreSemaines .SemaineSelectionnee'),
            dates: texte('.LegendeSemaines'),
            affichage: texte('.BoutonAffichage.Actif'),
            diplome: choisie(liste),
            partie: choisie(parties),
            parties: [...parties.options].map((o) => o.textContent).join(', '),
            titre: texte('.VueEdt .TitreEdt'),
            jour: texte('.VueEdt .EnteteJour'),
        };
    });
}

// Waits for the error window saying texte, and closes it.
async function Fermer(page, texte) {
    const fenetre = page.locator('.Fenetre');
    await fenetre.waitFor({ timeout: ATTENTE });
    assert.equal(await fenetre.locator('.TexteFenetre').textContent(), texte);
    await fenetre.locator('.BoutonsFenetre button').click();
    await fenetre.waitFor({ state: 'detached', timeout: ATTENTE });
}

// A week of the bar chosen and drawn without an error.
async function ChoisirSemaine(page, calendaire) {
    const avant = await Etat(page);
    await page.locator('.BarreSemaines .Semaine', { hasText: new RegExp(`^${calendaire}$`) }).click();
    await page.waitForFunction(([n, jour]) => document.querySelector('.BarreSemaines .SemaineSelectionnee')?.textContent === n &&
        document.querySelector('.VueEdt .EnteteJour')?.textContent !== jour, [String(calendaire), avant.jour], { timeout: ATTENTE });
    assert.equal(await page.locator('.Fenetre').count(), 0);
}

// The status of a GET of a shipped file on a connection of its own (0 when none came).
function Statut() {
    return new Promise((resolve) => {
        const requete = http.get(publication.url + 'robots.txt', { agent: false, headers: { Connection: 'close' } }, (r) => {
            r.resume();
            r.on('end', () => resolve(r.statusCode));
        });
        requete.on('error', () => resolve(0));
    });
}

// Waits until the server answers a new connection's GET with status.
async function Repond(status) {
    for (const fin = Date.now() + ATTENTE; Date.now() < fin;) if ((await Statut()) === status) return;
    throw new Error(`the server did not answer ${status} within ${ATTENTE} ms`);
}

// A connection that holds a place of the loopback address at the server's per-address cap: it has sent the
// start of a request and holds its place until the server's header deadline (ten seconds). One the server
// refused (its busy answer, then closed) is marked refusee.
function Occuper() {
    return new Promise((resolve) => {
        const s = net.connect(publication.portHttp, '127.0.0.1', () => s.write('GET /robots.txt HTTP/1.1\r\n', () => resolve(s)));
        const refuser = () => {
            s.refusee = true;
            resolve(s);
        };
        s.on('data', refuser);
        s.on('close', refuser);
        s.on('error', refuser);
    });
}

/**
 * Runs etape while the server refuses the page's new connections with 503: every place of the cap held by a
 * connection of Occuper (those the server still counted from before, or the page's own, refused some of them:
 * others take their place); the page's own connections, kept alive or opened ahead, used up by its requests, a
 * newcomer taking the place of each one left idle, until the page itself is refused. Then frees them and waits
 * until the server answers again.
 */
async function Sature(page, etape) {
    let prises = await Promise.all(Array.from({ length: PLAFOND }, Occuper));
    try {
        for (const fin = Date.now() + ATTENTE; ;) {
            if (Date.now() > fin) throw new Error('the server kept taking the page\'s connections');
            // Answered once the server has taken in or refused every connection opened before.
            await Repond(503);
            const refusees = prises.filter((p) => p.refusee);
            if (refusees.length > 0) {
                prises = prises.filter((p) => !p.refusee);
                prises.push(...(await Promise.all(refusees.map(Occuper))));
                continue;
            }
            const status = await page.evaluate(() => fetch('robots.txt', { cache: 'no-store' }).then((r) => r.status, () => 0));
            if (status === 503) break;
            prises.push(await Occuper());
        }
        await etape();
    } finally {
        for (const p of prises) p.destroy();
        await Repond(200);
    }
}

test('the server busy: a refused week, display or diploma is put back, the window says the server is busy', async () => {
    const page = await Ouvrir('pannes_sature');
    const avant = await Etat(page);
    assert.equal(avant.semaine !== '43', true, 'the timetable opens on another week than 43');
    const etapes = [
        ['a week of the bar', () => page.locator('.BarreSemaines .Semaine', { hasText: /^43$/ }).click()],
        ['the next week', () => page.locator('.ZoneSemaines button:has(img[alt="Semaine suivante"])').click()],
        ['the grid display', () => page.locator('.BoutonAffichage', { hasText: 'grille' }).click()],
        ['another diploma', () => page.locator('.OngletRecherche select.ListeRessources').first().selectOption({ label: 'L1 Mathématiques' })],
        ['a part of the diploma', () => page.locator('.OngletRecherche select.ListeRessources').nth(1).selectOption({ index: 1 })],
        ['the search by code', () => page.locator('.ChoixRecherche input').nth(1).click()],
    ];
    for (const [nom, choisir] of etapes) {
        await Sature(page, async () => {
            await choisir();
            await Fermer(page, SATURE);
        });
        assert.deepEqual(await Etat(page), avant, nom);
    }
    // Served again: the week chosen is drawn, the session in step after the refusals.
    await ChoisirSemaine(page, 43);
    await page.context().close();
});

test('a connection lost on the way: the timetable shown stays named, the window says the connection was lost', async () => {
    const page = await Ouvrir('pannes_coupure');
    const avant = await Etat(page);
    // The server answers the presence domain of the diploma chosen, but the answer never reaches the page.
    await page.route('**/appelfonction', async (route) => {
        if (!/nomdefonction=FonctionDomaineDePresence/.test(route.request().postData() ?? '')) return route.continue();
        await route.fetch();
        await route.abort('connectionreset');
    });
    await page.locator('.OngletRecherche select.ListeRessources').first().selectOption({ label: 'L1 Mathématiques' });
    await Fermer(page, COUPURE);
    assert.deepEqual(await Etat(page), avant);
    await page.unroute('**/appelfonction');
    await page.locator('.OngletRecherche select.ListeRessources').first().selectOption({ label: 'L1 Mathématiques' });
    await page.waitForFunction(() => document.querySelector('.VueEdt .TitreEdt')?.textContent.startsWith('L1 Mathématiques'), null,
        { timeout: ATTENTE });
    assert.equal((await Etat(page)).diplome, 'L1 Mathématiques');
    await page.context().close();
});

test('the server out of reach for many calls: each says so, and the session answers once it is back', async () => {
    const page = await Ouvrir('pannes_injoignable');
    const avant = await Etat(page);
    const refuser = (route) => route.abort('connectionrefused');
    await page.route('**/appelfonction', refuser);
    await page.route('**/robots.txt', refuser);
    // More than the nine order numbers the server takes ahead of its count.
    for (let i = 0; i < 12; i++) {
        await page.locator('.BarreSemaines .Semaine', { hasText: i % 2 ? /^44$/ : /^43$/ }).click();
        await Fermer(page, INJOIGNABLE);
        assert.deepEqual(await Etat(page), avant, `call ${i + 1}`);
    }
    await page.unroute('**/appelfonction');
    await page.unroute('**/robots.txt');
    await ChoisirSemaine(page, 43);
    await page.context().close();
});

test('the server stopped: the call ends after its deadline, the week is put back, and the next call is answered', async () => {
    const page = await Ouvrir('pannes_delai', (p) => p.clock.install());
    const avant = await Etat(page);
    publication.serveur.kill('SIGSTOP');
    try {
        await page.locator('.BarreSemaines .Semaine', { hasText: /^43$/ }).click();
        await page.waitForFunction(() => document.querySelector('#bloquer td')?.textContent === 'Veuillez patienter...', null,
            { timeout: ATTENTE });
        await page.clock.fastForward(APRES_DELAI);
        await Fermer(page, DELAI);
        assert.deepEqual(await Etat(page), avant);
    } finally {
        publication.serveur.kill('SIGCONT');
    }
    await ChoisirSemaine(page, 43);
    await page.context().close();
});

// Last: the program does not come back.
test('the server killed: the window says it is out of reach, its close cross shows without the server', async () => {
    const page = await Ouvrir('pannes_arret');
    const avant = await Etat(page);
    publication.serveur.kill('SIGKILL');
    await publication.lance.fin;
    await page.locator('.BarreSemaines .Semaine', { hasText: /^43$/ }).click();
    const fenetre = page.locator('.Fenetre');
    await fenetre.waitFor({ timeout: ATTENTE });
    assert.equal(await fenetre.locator('.TexteFenetre').textContent(), INJOIGNABLE);
    const fermer = fenetre.locator('.TitreFenetre button');
    assert.equal(await fermer.getAttribute('aria-label'), 'Fermer');
    assert.equal(await fermer.locator('img').count(), 0, 'the close cross needs no image');
    assert.ok((await fermer.boundingBox()).width > 0);
    await Capture(page, 'pannes_arret');
    await fermer.click();
    await fenetre.waitFor({ state: 'detached', timeout: ATTENTE });
    assert.deepEqual(await Etat(page), avant);
    await page.context().close();
    assert.deepEqual(erreursConsole.filter((e) => !/Failed to load resource|ERR_/.test(e)), []);
});
