// The loading of a space page when its own files do not come: a style sheet that never answers (the space starts
// without the print sheet; another sheet held is said at the loader's deadline and the page comes up at the
// retry), a script trickling over a link of 2 kbit/s (waited for, through its tag and through the loader's own
// fetch, however long it takes), a page that keeps failing (the waits between its tries said, counted down and growing, the automatic
// tries stop after a few and say so, «Réessayer» starts again from the first try and brings the page), and the
// shell itself refused by the busy server (its page tries again by itself after its Retry-After, its words saying
// what it does, «Réessayer» at its stop starting again from its first wait). The page's clock is Playwright's, run on by the test past each deadline. Chromium
// headless (playwright-core) against the program publishing the sample base from the test peer (serveur.mjs).
// Run by CTest (client_web_e2e_chargement).
import assert from 'node:assert/strict';
import http from 'node:http';
import net from 'node:net';
import path from 'node:path';
import { test } from 'node:test';
import { ATTENTE, Capture, Etape, NouvellePage, Plafond, Preparer, publication, sortie, SuivreFetchs } from './serveur.mjs';

Preparer();

// The loader's patience with a page that gives no sign of its files (two minutes) at each try; the automatic
// reloads of a page that keeps failing, at most.
const PATIENCE = 120000;
// The deadline of the first fetch of a script whose tag failed.
const DELAI = 60000;
const RECHARGEMENTS = 3;
const ECHEC = 'La page n’a pas pu être chargée';
// However its files keep coming, a page not started is given up after this long (three quarters of an hour).
const DUREE_MAX = 45 * 60000;
// The page given up at DUREE_MAX.
const TROP_LONG = `${ECHEC} (chargement trop long : ses fichiers arrivaient encore après 45 min). Réessayer`;
// What a page not started says it waits for, a few seconds after its start.
const AVIS = 3000;
// The server's per-address connection cap (parametreNet.txt's default).
const PLAFOND = 256;

// The loader's message once it gave the page up for silence (before, it may say what the page waits for).
function SansReponse(page) {
    return page.locator('#chargement', { hasText: 'pas de réponse' });
}

// Holds the page's clock a little ahead of the page's time. The clock runs meanwhile: a time the page has
// passed before the hold arrives is refused ("Cannot fast-forward to the past"), and tried again further on.
async function Tenir(page) {
    for (let avance = 100; ; avance *= 2) {
        try {
            return await page.clock.pauseAt(await page.evaluate((a) => Date.now() + a, avance));
        } catch (e) {
            if (!/to the past/.test(e.message) || avance >= 3200) throw e;
        }
    }
}

// Holds the page's clock, then runs it on by half seconds from apres ms on until the element shows (at most
// jusqu'a ms in all); answers its text. The page's time ran on since the event waited for before: apres is
// taken well short of the deadline looked for. With fetchs (SuivreFetchs), each step waits for the page's
// fetches under way first (the server answers them all).
async function AttendreAvis(page, avis, apres, jusqua, fetchs = null) {
    const finies = async (t) => { if (fetchs) await fetchs.Finies(`the page's clock at ${t} ms`); };
    await Tenir(page);
    await finies(0);
    await page.clock.runFor(apres);
    assert.equal(await avis.count(), 0, `shown before ${apres} ms`);
    for (let t = apres; t <= jusqua && (await avis.count()) === 0; t += 500) {
        await finies(t);
        await page.clock.runFor(500);
    }
    return avis.innerText();
}

// Runs the page's clock on by ms, which reloads the page: waits until it asks for url again, and with chargee
// until the new page has loaded.
async function Recharger(page, url, ms, chargee = false) {
    const demande = page.waitForRequest(url);
    const charge = chargee && page.waitForEvent('load');
    await page.clock.runFor(ms);
    await demande;
    await charge;
}

// Runs the page's clock on by ms and checks that the page did not ask for url meanwhile (no reload).
async function SansRecharger(page, url, ms) {
    let demandee = false;
    const voir = (r) => { if (r.url() === url) demandee = true; };
    page.on('request', voir);
    await page.clock.runFor(ms);
    // A request the page sent as its timers ran is seen before the answer to a later one.
    await page.evaluate(() => fetch('robots.txt', { cache: 'no-store' }).then((r) => r.status));
    page.off('request', voir);
    assert.equal(demandee, false, `${url} asked again`);
}

// Waits until the page's style sheets but the one named tenue have loaded, and its script has run unless
// sansScript: the last signs of its files before the clock is held.
function Arrivees(page, tenue, sansScript = false) {
    const arrivees = ([t, s]) => (s || window.Start?.length === 3) &&
        [...document.querySelectorAll('link[rel=stylesheet]')].every((l) => l.sheet || (t && l.href.endsWith(t)));
    return page.waitForFunction(arrivees, [tenue, sansScript], { polling: 100 });
}

test('a style sheet that never answers: the space starts without the print sheet; another sheet is said at the deadline and the page comes up at the retry', async () => {
    // Name, the sheet whose first request is never answered, whether the space needs it on the screen, whether
    // the browser holds the space's script until it comes (a screen sheet before the script).
    const cas = [
        ['impression', 'css/Impression-28327.css', false, false],
        ['espace', 'EtudiantStyle-31064.css', true, false],
        ['ecran', 'css/ObjetFenetreStyle-36066.css', true, true],
    ];
    for (const [nom, feuille, requise, scriptTenu] of cas) {
        const page = await NouvellePage(`chargement_feuille_${nom}`, { viewport: { width: 1280, height: 900 } });
        // Only the sheet's first request is held: the loader's probes (of the sheet, of the script it holds) are
        // answered, read whole, and leave the held tag a second more.
        const fetchs = SuivreFetchs(page);
        await page.clock.install();
        await page.route(`**/${feuille}`, () => new Promise(() => {}), { times: 1 });
        await page.goto(publication.url + 'etudiant', { waitUntil: 'commit' });
        if (requise) {
            await Arrivees(page, feuille, scriptTenu);
            const texte = await AttendreAvis(page, SansReponse(page), PATIENCE - 10000, PATIENCE + 5000, fetchs);
            assert.match(texte, /^La page n’a pas pu être chargée \(pas de réponse\)\. Nouvel essai automatique dans \d+ s\. Réessayer$/, nom);
            await Capture(page, `chargement_feuille_${nom}`);
            await page.clock.resume();
        }
        await page.locator('.Onglet').first().waitFor();
        assert.equal(await page.locator('#chargement').count(), 0, nom);
        if (!requise) {
            // The print sheet is asked again once the loader's patience is over, and comes.
            await Tenir(page);
            await page.clock.runFor(PATIENCE + 1000);
            await page.clock.resume();
            await page.waitForFunction(() => document.querySelector('link[media=print]')?.sheet?.cssRules.length > 0);
        }
        await page.context().close();
    }
});

test('a long Retry-After is said in minutes and counted down', async () => {
    const page = await NouvellePage('chargement_minutes');
    await page.clock.install();
    // The space's script refused, the server asking to come back in 831 s.
    await page.route('**/Etudiant-50298.js', (route) =>
        route.fulfill({ status: 503, headers: { 'Retry-After': '831' }, body: 'Serveur occupé' }));
    await page.goto(publication.url + 'etudiant', { waitUntil: 'commit' });
    const avis = page.locator('#chargement', { hasText: /\(serveur occupé\)\. Nouvel essai automatique dans \d+ min\.( Réessayer)?$/ });
    await avis.waitFor();
    const minutes = async () => Number(/dans (\d+) min/.exec(await avis.innerText())[1]);
    const annoncees = await minutes();
    // Read at most ten minutes, and up to half more.
    assert.ok(annoncees >= 10 && annoncees <= 15, `${annoncees} min`);
    await Capture(page, 'chargement_minutes');
    await Tenir(page);
    const tenues = await minutes();
    await page.clock.runFor(60000);
    assert.equal(await minutes(), tenues - 1);
    // Under a minute, in seconds; the page waits for its script all along.
    await page.clock.runFor((tenues - 2) * 60000);
    for (let t = 0; ; t += 5000) {
        const texte = await page.locator('#chargement').innerText();
        const m = /\(serveur occupé\)\. Nouvel essai automatique dans (\d+) (s|min)\. Réessayer$/.exec(texte);
        assert.ok(m && t <= 120000, texte);
        if (m[2] === 's') {
            assert.ok(Number(m[1]) <= 60, texte);
            break;
        }
        await page.clock.runFor(5000);
    }
    await page.context().close();
});

test('a script fetched again that does not answer within its deadline is given twice as long at the next try', async () => {
    const page = await NouvellePage('chargement_script_lent');
    await page.clock.install();
    // The tag's request of the space's script cut; every fetch of it after that held.
    let tag = true;
    await page.route('**/Etudiant-50298.js', (route) => {
        if (!tag) return new Promise(() => {});
        tag = false;
        return route.abort('connectionreset');
    });
    await page.goto(publication.url + 'etudiant', { waitUntil: 'commit' });
    const enCours = page.locator('#chargement', { hasText: 'Nouvel essai en cours' });
    const sansReponse = page.locator('#chargement', { hasText: '(pas de réponse)' });
    await enCours.waitFor();
    await AttendreAvis(page, sansReponse, DELAI - 10000, DELAI + 5000);
    // The next try, after its countdown (2 or 3 s).
    await page.clock.runFor(4000);
    await enCours.waitFor();
    await AttendreAvis(page, sansReponse, 2 * DELAI - 10000, 2 * DELAI + 5000);
    await page.context().close();
});

// A relay in front of the program: every request is passed on as it is, but those of the file named, which it
// answers itself from the program's copy (its headers, so that the browser may keep it as it would the
// program's answer), a step of the test at a time (Goutte); the first couper requests of the file are cut. sansFin:
// the file never ends (no length said; past its bytes, spaces without end).
async function Relais(fichier, couper = 0, sansFin = false) {
    const source = await new Promise((resolve, reject) => {
        // As a browser asks for it (the shell of a browser the server does not know is its page for other browsers).
        const navigateur = 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36';
        http.get(publication.url + fichier, { agent: false, headers: { 'User-Agent': navigateur } }, (r) => {
            const morceaux = [];
            r.on('data', (d) => morceaux.push(d));
            r.on('end', () => resolve({ statut: r.statusCode, entetes: r.headers, corps: Buffer.concat(morceaux) }));
        }).on('error', reject);
    });
    assert.equal(source.statut, 200, fichier);
    const envois = [];
    let demandes = 0;
    let signaler = () => {};
    const serveur = http.createServer((req, res) => {
        if (req.url === `/${fichier}`) {
            if (demandes++ < couper) return req.socket.destroy();
            const entetes = sansFin ? {} : { 'Content-Length': source.corps.length };
            for (const nom of ['content-type', 'last-modified', 'expires'])
                if (source.entetes[nom]) entetes[nom] = source.entetes[nom];
            res.writeHead(200, entetes);
            res.flushHeaders();
            const envoi = { res, position: 0, ouvert: true };
            res.on('close', () => { envoi.ouvert = false; });
            envois.push(envoi);
            signaler();
            return;
        }
        const amont = http.request({ host: '127.0.0.1', port: publication.portHttp, method: req.method, path: req.url, headers: req.headers }, (r) => {
            res.writeHead(r.statusCode, r.headers);
            r.pipe(res);
        });
        amont.on('error', () => res.destroy());
        req.pipe(amont);
    });
    await new Promise((resolve) => serveur.listen(0, '127.0.0.1', resolve));
    const ouverts = () => envois.filter((e) => e.ouvert && (sansFin || e.position < source.corps.length));
    return {
        url: `http://127.0.0.1:${serveur.address().port}/`,
        taille: source.corps.length,
        /** The file's bytes, as the relay sends them. */
        corps: source.corps,
        /** The requests of the file answered so far, and those still being sent. */
        demandes: () => demandes - couper,
        enCours: () => ouverts().length,
        /** The fewest bytes written so far of an answer of the file under way. */
        ecrits: () => Math.min(...ouverts().map((e) => e.position)),
        /** Until a request of the file is being answered. */
        Demande() {
            return new Promise((resolve, reject) => {
                if (ouverts().length) return resolve();
                const limite = setTimeout(() => reject(new Error(`${fichier} not asked for`)), Plafond(ATTENTE));
                signaler = () => { clearTimeout(limite); signaler = () => {}; resolve(); };
            });
        },
        /** The next octets bytes of every answer of the file under way, written. */
        Goutte(octets) {
            return Promise.all(ouverts().map((e) => new Promise((resolve) => {
                const morceau = e.position < source.corps.length ? source.corps.subarray(e.position, e.position + octets)
                    : Buffer.alloc(octets, ' ');
                e.position += morceau.length;
                if (!sansFin && e.position >= source.corps.length) e.res.end(morceau, resolve);
                else e.res.write(morceau, () => resolve());
            })));
        },
        Fermer() {
            return new Promise((resolve) => {
                serveur.closeAllConnections();
                serveur.close(() => resolve());
            });
        },
    };
}

// Counts, in the page, what its own scripts read of each fetch of the file named (the loader's fetch, its
// probes): window.__lectures, one entry per fetch, with whether its answer came, the bytes read, its end.
function CompterLectures(page, fichier) {
    return page.addInitScript((nom) => {
        const lectures = window.__lectures = [];
        const attendre = window.__attentesLectures = [];
        const signaler = () => { for (const a of attendre.splice(0)) a(); };
        const fetchPage = window.fetch;
        window.fetch = function (entree, ...reste) {
            const url = entree instanceof Request ? entree.url : String(entree);
            const promesse = fetchPage.call(this, entree, ...reste);
            if (!new URL(url, location.href).pathname.endsWith('/' + nom)) return promesse;
            const l = { reponse: false, lus: 0, fin: false };
            lectures.push(l);
            const finir = () => { l.fin = true; signaler(); };
            return promesse.then((r) => {
                l.reponse = true;
                const corps = r.body;
                if (corps) {
                    const lecteurDe = corps.getReader.bind(corps);
                    corps.getReader = (...a) => {
                        const lecteur = lecteurDe(...a);
                        const lire = lecteur.read.bind(lecteur);
                        lecteur.read = () => lire().then((m) => {
                            if (m.done) finir(); else { l.lus += m.value.length; signaler(); }
                            return m;
                        }, (e) => { finir(); throw e; });
                        return lecteur;
                    };
                }
                signaler();
                return r;
            }, (e) => { finir(); throw e; });
        };
    }, fichier);
}

// Until every fetch of the file that the page's scripts are reading has had its answer and read at least
// ecrits() bytes of it, asked once its answers came (the bytes of the answer under way that the relay began
// last: a probe sent to the relay, or else the same bytes the tag gets, which the browser hands the probe as
// they come). The page's clock is run on only once the page has seen what the link brought, as it would on a
// real link whatever the load of the machine.
async function AttendreLectures(page, ecrits, quoi) {
    const attendre = (cible) => page.evaluate((c) => new Promise((resolve) => {
        const pret = () => window.__lectures.every((l) => l.fin || (l.reponse && (c === null || l.lus >= c)));
        const voir = () => { if (pret()) resolve(); else window.__attentesLectures.push(voir); };
        voir();
    }), cible);
    let limite;
    const delai = new Promise((_, reject) => {
        limite = setTimeout(async () => {
            const etat = await page.evaluate(() => JSON.stringify(window.__lectures)).catch(() => '?');
            reject(new Error(`${quoi}: the page did not read what the relay wrote (${ecrits()} bytes): ${etat}`));
        }, Plafond(ATTENTE));
    });
    try {
        await Promise.race([attendre(null).then(() => attendre(ecrits())), delai]);
    } finally {
        clearTimeout(limite);
    }
}

// A link of 512 bit/s: 64 bytes of the space's script a second of the page's clock (its 86 kB take 22 minutes,
// within the loader's bound), brought in steps of 30 s, within the silence the loader gives a fetch (a minute).
// Through the tag (the browser's reading of the page held meanwhile), then fetched again by the loader once the
// tag's request was cut: the page waits and comes up, and never says "pas de réponse".
test('a script trickling at 64 bytes a second through the tag, then through the loader\'s own fetch, is waited for', async () => {
    const DEBIT = 64;
    const PAS = 30;
    for (const [nom, couper] of [['balise', 0], ['chargeur', 1]]) {
        Etape(`the script trickling (${nom})`);
        const relais = await Relais('Etudiant-50298.js', couper);
        const page = await NouvellePage(`chargement_goutte_${nom}`);
        try {
            await CompterLectures(page, 'Etudiant-50298.js');
            await page.clock.install();
            await page.goto(relais.url + 'etudiant', { waitUntil: 'commit' });
            const avis = page.locator('#chargement');
            if (couper) {
                // The tag's request cut: the loader fetches the script once its countdown (a second or two) ends.
                await page.locator('#chargement', { hasText: 'Nouvel essai automatique' }).waitFor();
                await Tenir(page);
                await page.clock.runFor(2000);
                await page.clock.resume();
            } else {
                await Arrivees(page, null, true);
            }
            await relais.Demande();
            await Tenir(page);
            const secondes = Math.ceil(relais.taille / DEBIT);
            assert.ok(secondes > 1200, `${relais.taille} bytes`);
            for (let t = 0; relais.enCours() > 0; t += PAS) {
                assert.ok(t <= secondes, `${t} s`);
                await relais.Goutte(DEBIT * PAS);
                if (relais.enCours() > 0) await AttendreLectures(page, relais.ecrits, `${nom}, ${t + PAS} s`);
                await page.clock.runFor(PAS * 1000);
                const texte = (await avis.count()) ? await avis.innerText() : '';
                assert.doesNotMatch(texte, /pas de réponse|trop long/, `${nom}, after ${t + PAS} s`);
            }
            await page.clock.resume();
            await page.locator('.Onglet').first().waitFor();
            assert.equal(await avis.count(), 0, nom);
            if (nom === 'balise') await Capture(page, 'chargement_goutte');
        } finally {
            await page.context().close();
            await relais.Fermer();
        }
    }
});

// A file that never ends (a relay that never closes it), its bytes coming at 64 a second in steps of 50 s: the
// space's script through its tag, the same fetched again by the loader, the page's shell itself. Each says within
// seconds what the page waits for (in its message, with «Réessayer», and in its title), is waited for however long
// up to the bound, never said silent, then given up with the true word and «Réessayer».
test('a file that never ends: the page says what it waits for within seconds, waits up to its bound, then gives up saying why, with «Réessayer»', async () => {
    const DEBIT = 64;
    const PAS = 50;
    // Name, the file, how many of its first requests are cut, what the page says a few seconds in (its title, its
    // message).
    const cas = [
        ['balise', 'Etudiant-50298.js', 0, { titre: /^Chargement… le script de la page – /,
            message: /^Chargement en cours, en attente de : le script de la page\. L’attente continue\. Réessayer$/ }],
        ['chargeur', 'Etudiant-50298.js', 1, { message: /^La page n’a pas pu être chargée\. Nouvel essai en cours… Réessayer$/ }],
        ['coquille', 'etudiant', 0, { titre: /^Chargement… la page des étudiants – /,
            message: /^Chargement en cours, en attente de : la page des étudiants\. L’attente continue\. Réessayer$/ }],
    ];
    for (const [nom, fichier, couper, avis] of cas) {
        Etape(`a file that never ends (${nom})`);
        const relais = await Relais(fichier, couper, true);
        const page = await NouvellePage(`chargement_sans_fin_${nom}`);
        try {
            await CompterLectures(page, fichier);
            await page.clock.install();
            // The shell's own bytes come first, whole; then spaces without end.
            const coquille = fichier === 'etudiant';
            const ouverture = page.goto(relais.url + 'etudiant', { waitUntil: 'commit' });
            if (coquille) {
                await relais.Demande();
                await relais.Goutte(relais.taille);
            }
            await ouverture;
            const zone = page.locator('#chargement');
            const texteZone = async () => ((await zone.count()) ? zone.innerText() : '');
            if (couper) {
                await page.locator('#chargement', { hasText: 'Nouvel essai automatique' }).waitFor();
                await Tenir(page);
                await page.clock.runFor(2000);
                await page.clock.resume();
            }
            if (coquille) await page.waitForFunction(() => typeof window.Start === 'function' && window.Start.length === 3);
            await relais.Demande();
            // The page's other sheets come first: one still on its way when the clock is run on is rightly named
            // among what the page waits for.
            await Arrivees(page, fichier, true);
            await Tenir(page);
            await page.clock.runFor(AVIS + 1000);
            if (avis.titre) assert.match(await page.title(), avis.titre, nom);
            if (avis.message) assert.match(await texteZone(), avis.message, nom);
            if (nom === 'coquille') await Capture(page, 'chargement_sans_fin_coquille_avis');
            // The shell's text as the page read it: the spaces after its end join its last text.
            let ecrits = await page.evaluate(() => document.body?.lastChild?.textContent?.length ?? 0);
            for (let t = AVIS + 1000; (await texteZone()) !== TROP_LONG; t += PAS * 1000) {
                assert.ok(t <= DUREE_MAX + 2 * PAS * 1000, `${nom}: not given up after ${Math.round(t / 60000)} min`);
                assert.doesNotMatch(await texteZone(), /pas de réponse|trop long/, `${nom}, ${t} ms`);
                await relais.Goutte(DEBIT * PAS);
                if (coquille) {
                    ecrits += DEBIT * PAS;
                    await page.waitForFunction((n) => (document.body?.lastChild?.textContent?.length ?? 0) >= n, ecrits, { polling: 50 });
                } else {
                    await AttendreLectures(page, relais.ecrits, `${nom}, ${t} ms`);
                }
                await page.clock.runFor(PAS * 1000);
            }
            assert.equal(await zone.getByRole('button', { name: 'Réessayer' }).count(), 1, nom);
            await Capture(page, `chargement_sans_fin_${nom}`);
        } finally {
            await page.context().close();
            await relais.Fermer();
        }
    }
});

// A page that does not come up, held by a file that keeps coming (its style sheet, its script) or by its own text (the
// shell of which only the first bytes came, up to its body's start), on a phone and on a desk. The page's clock is
// held from before its request: its time runs only as the test runs it on. Once the page's reading has come to the
// file that holds it and the clock has been run on by the notice's delay and a second, the page says in itself what
// it waits for, as a person names it, and that the wait goes on, with «Réessayer»; it is drawn (a capture is taken:
// a page whose drawing is held takes none), its words on the screen, and «Réessayer» asks for the page again.
test('a page held by a file or by its own text says within seconds, on the page drawn, what it waits for, with «Réessayer»', async () => {
    // Name, the file held, what the page waits for.
    const cas = [
        ['feuille', 'EnseignantStyle-31064.css', 'la feuille de style'],
        ['script', 'Enseignant-50298.js', 'le script de la page'],
        ['coquille', 'enseignant', 'la page des enseignants'],
    ];
    for (const [nom, fichier, attendu] of cas) {
        for (const [largeur, hauteur] of [[390, 844], [1366, 768]]) {
            const quoi = `${nom} at ${largeur}x${hauteur}`;
            Etape(`a page held (${quoi})`);
            const relais = await Relais(fichier);
            const page = await NouvellePage(`chargement_avis_${nom}_${largeur}`, { viewport: { width: largeur, height: hauteur } });
            try {
                await page.clock.install();
                await page.clock.pauseAt(Date.now() + 1000);
                const coquille = relais.url + 'enseignant';
                const ouverture = page.goto(coquille, { waitUntil: 'commit' });
                await relais.Demande();
                if (fichier === 'enseignant') {
                    // The shell's first bytes: up to the end of its body's start tag (the loader writes another).
                    const corps = relais.corps.indexOf('<body class=');
                    await relais.Goutte(relais.corps.indexOf('>', corps) + 1);
                    await ouverture;
                    await page.waitForFunction(() => document.body !== null, null, { polling: 100, timeout: Plafond(ATTENTE) });
                } else {
                    // The file's first bytes; the page's reading come to its tag, the page's other files there.
                    await relais.Goutte(64);
                    await ouverture;
                    await page.waitForFunction((f) => document.querySelector(`script[src="${f}"], link[href="${f}"]`) !== null, fichier,
                        { polling: 100, timeout: Plafond(ATTENTE) });
                    await Arrivees(page, fichier, fichier.endsWith('.js'));
                }
                await page.clock.runFor(AVIS + 1000);
                const avis = page.locator('#chargement', { hasText: 'Réessayer' });
                await avis.waitFor({ timeout: Plafond(ATTENTE) });
                assert.equal(await avis.innerText(), `Chargement en cours, en attente de : ${attendu}. L’attente continue. Réessayer`, quoi);
                await page.screenshot({ path: path.join(sortie, `chargement_avis_${nom}_${largeur}.png`), timeout: Plafond(ATTENTE) });
                // On the screen: the words whole within its width, «Réessayer» within its height, a finger's height.
                const zone = await avis.boundingBox();
                const bouton = await avis.getByRole('button', { name: 'Réessayer' }).boundingBox();
                assert.ok(zone.x >= 0 && zone.x + zone.width <= largeur, `${quoi}: ${JSON.stringify(zone)}`);
                assert.ok(bouton.x >= 0 && bouton.x + bouton.width <= largeur && bouton.y >= 0 && bouton.y + bouton.height <= hauteur &&
                    bouton.height >= 44, `${quoi}: ${JSON.stringify(bouton)}`);
                assert.ok(await avis.evaluate((z) => z.scrollWidth <= z.clientWidth), `${quoi}: the words cut`);
                const demande = page.waitForRequest(coquille, { timeout: Plafond(ATTENTE) });
                await avis.getByRole('button', { name: 'Réessayer' }).click();
                await demande;
            } finally {
                await page.context().close();
                await relais.Fermer();
            }
        }
    }
});

// The page given up at the loader's patience: its message, and the wait before its next try counted down, in
// seconds after the first try, then in minutes from PATIENCE on, doubling (up to half more at random), held
// while it is looked at. Answers the wait's most in ms.
async function VoirReprise(page, texte, essai) {
    if (essai === 0) {
        assert.match(texte, /^La page n’a pas pu être chargée \(pas de réponse\)\. Nouvel essai automatique dans \d+ s\. Réessayer$/);
        return 2000;
    }
    const avis = page.locator('#chargement');
    const minutes = async () => {
        const m = /^La page n’a pas pu être chargée \(pas de réponse\)\. Nouvel essai automatique dans (\d+) min\. Réessayer$/.exec(await avis.innerText());
        assert.ok(m, await avis.innerText());
        return Number(m[1]);
    };
    const attente = (PATIENCE / 60000) * 2 ** (essai - 1);
    const annoncees = await minutes();
    assert.ok(annoncees >= attente && annoncees <= attente * 1.5, `${annoncees} min after try ${essai + 1}`);
    // Said all along, counting down.
    await page.clock.runFor(60000);
    assert.equal(await minutes(), annoncees - 1);
    return PATIENCE * 2 ** (essai - 1) * 1.5 - 60000 + 1000;
}

test('a page whose script never comes: each try waits as long, the waits between them are said and counted down and grow, the automatic tries stop and say so, «Réessayer» starts again from the first try', async () => {
    const page = await NouvellePage('chargement_script_absent', { viewport: { width: 390, height: 844 } });
    await page.clock.install();
    const script = publication.url + 'Etudiant-50298.js';
    await page.route(script, () => new Promise(() => {}));
    await page.goto(publication.url + 'etudiant', { waitUntil: 'commit' });
    const avis = page.locator('#chargement');
    for (let essai = 0; ; essai++) {
        await Arrivees(page, null, true);
        const texte = await AttendreAvis(page, SansReponse(page), PATIENCE - 10000, PATIENCE + 5000);
        if (essai === RECHARGEMENTS) {
            assert.equal(texte, `${ECHEC} (pas de réponse) après ${RECHARGEMENTS + 1} essais. Réessayer`);
            await Capture(page, 'chargement_script_absent');
            await SansRecharger(page, script, 3600000);
            break;
        }
        const attente = await VoirReprise(page, texte, essai);
        if (essai === 1) await Capture(page, 'chargement_script_absent_attente');
        await Recharger(page, script, attente);
    }
    // «Réessayer», the script still held: the first try again, then the short wait before the next.
    await page.clock.resume();
    await avis.getByRole('button', { name: 'Réessayer' }).click();
    await Arrivees(page, null, true);
    await VoirReprise(page, await AttendreAvis(page, SansReponse(page), PATIENCE - 10000, PATIENCE + 5000), 0);
    // The script given at last: the next try brings the page.
    await page.unroute(script);
    await page.clock.resume();
    await page.locator('.Onglet').first().waitFor();
    assert.equal(await page.locator('#chargement').count(), 0);
    await page.context().close();
});

// The server's own busy answer, its header and body, as a newcomer gets it once every place of the loopback
// address is held by a connection that has sent the start of a request.
async function ReponseOccupee() {
    const ouvrir = () => new Promise((resolve) => {
        const s = net.connect(publication.portHttp, '127.0.0.1', () => s.write('GET /robots.txt HTTP/1.1\r\n', () => resolve(s)));
        s.on('error', () => {});
    });
    let prises = [];
    try {
        for (const fin = Date.now() + ATTENTE; Date.now() < fin;) {
            prises = prises.filter((p) => !p.destroyed);
            prises.push(...(await Promise.all(Array.from({ length: PLAFOND - prises.length + 1 }, ouvrir))));
            const recu = await new Promise((resolve) => {
                let texte = '';
                const s = net.connect(publication.portHttp, '127.0.0.1', () => s.write('GET /etudiant HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n'));
                s.setEncoding('latin1');
                s.on('data', (d) => { texte += d; });
                s.on('close', () => resolve(texte));
                s.on('error', () => {});
            });
            const [entete, ...corps] = recu.split('\r\n\r\n');
            if (/^HTTP\/1\.[01] 503 /.test(entete)) {
                const champs = Object.fromEntries(entete.split('\r\n').slice(1).map((l) => l.split(': ')));
                return { headers: { 'Content-Type': champs['Content-Type'], 'Retry-After': champs['Retry-After'] },
                    body: Buffer.from(corps.join('\r\n\r\n'), 'latin1') };
            }
        }
        throw new Error('the server answered every newcomer');
    } finally {
        for (const p of prises) p.destroy();
        // Until the server has let the places go: a new connection served.
        for (const fin = Date.now() + ATTENTE; !(await Servi());) if (Date.now() > fin) throw new Error('the server kept refusing');
    }
}

// Whether a GET of a shipped file on a connection of its own is served (200).
function Servi() {
    return new Promise((resolve) => {
        const requete = http.get(publication.url + 'robots.txt', { agent: false, headers: { Connection: 'close' } }, (r) => {
            r.resume();
            r.on('end', () => resolve(r.statusCode === 200));
        });
        requete.on('error', () => resolve(false));
    });
}

test('the shell refused by the busy server: its page tries again by itself after its Retry-After, waits longer each time, then says so; «Réessayer» starts again from the first wait', async () => {
    const occupee = await ReponseOccupee();
    assert.equal(occupee.headers['Retry-After'], '10');
    const page = await NouvellePage('chargement_coquille_occupee', { viewport: { width: 1280, height: 900 } });
    await page.clock.install();
    const coquille = publication.url + 'etudiant';
    let refus = 1;
    await page.route(coquille, (route) => (refus-- > 0 ? route.fulfill({ status: 503, ...occupee }) : route.continue()));
    const statut = page.locator('#essai');
    // The seconds announced on the busy page, read within [a, b].
    const secondes = async (a, b) => {
        const texte = await statut.innerText();
        const m = /^Nouvel essai automatique dans (\d+) s\.$/.exec(texte);
        assert.ok(m && Number(m[1]) >= a && Number(m[1]) <= b, `${texte} (${a} to ${b} s)`);
    };
    // The page's words: what it does, said by its status line, and no advice to try again.
    const texte = page.locator('h1 + p');
    const OCCUPE = 'Le serveur reçoit trop de demandes en ce moment.';
    // Refused once: the page comes up by itself at the next try.
    await page.goto(coquille);
    assert.equal(await page.title(), 'Serveur occupé');
    assert.equal(await texte.innerText(), OCCUPE);
    await secondes(10, 15);
    await Capture(page, 'chargement_coquille_occupee');
    await Tenir(page);
    await Recharger(page, coquille, 16000);
    await page.clock.resume();
    await page.locator('.Onglet').first().waitFor();
    // Refused from now on: each try waits twice as long as the one before (counted afresh once the page came
    // up), then the automatic tries stop and the page says so.
    refus = Infinity;
    await page.goto(coquille);
    for (let essai = 0; essai < RECHARGEMENTS; essai++) {
        await secondes(10 * 2 ** essai, 15 * 2 ** essai);
        await Tenir(page);
        await Recharger(page, coquille, 15000 * 2 ** essai + 1000, true);
    }
    assert.equal(await statut.innerText(), `${ECHEC} après ${RECHARGEMENTS + 1} essais. Réessayer`);
    assert.equal(await texte.innerText(), OCCUPE);
    await page.setViewportSize({ width: 390, height: 844 });
    await Capture(page, 'chargement_coquille_occupee_arret');
    await SansRecharger(page, coquille, 3600000);
    // «Réessayer», still refused: the first wait again, then the page comes up by itself.
    await page.clock.resume();
    const chargee = page.waitForEvent('load');
    await statut.getByRole('button', { name: 'Réessayer' }).click();
    await chargee;
    await secondes(10, 15);
    refus = 0;
    await Tenir(page);
    await Recharger(page, coquille, 16000);
    await page.clock.resume();
    await page.locator('.Onglet').first().waitFor();
    await page.context().close();
});
