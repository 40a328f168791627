// The pages after a failed call or a file that does not come: the teachers' login panel, a tab whose first
// call fails, the save of the unavailability entry (told truly: saved once the database took it, not saved when
// it refused it, either outcome settled; sent on the data as it is then with only the half-days the teacher
// changed, so that the office's changes and another page's stay, a half-day clicked back as read included, a
// partly unavailable one too; the page out of reach meanwhile; the session lost, the entry kept through the
// reload and the new login; nothing to save said so), the password
// change told as truly (once either has left the page, a failure after it, the link to the database server lost
// among them, says that it is not confirmed, and which password to use), and the loader of the page's own files (a countdown, a script that never answers). Each
// failure is said in words and leaves a way on that works. Chromium headless (playwright-core) against the program publishing the sample
// base from the test peer (serveur.mjs). Run by CTest (client_web_e2e_reprises).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { ATTENTE, Capture, erreursConsole, NouvellePage, Preparer, publication, SuivreFetchs } from './serveur.mjs';

Preparer();

const SATURE = 'Le serveur est saturé. Veuillez réessayer plus tard.';
const COUPURE = 'La connexion avec le serveur a été interrompue. Veuillez réessayer.';
const ENREGISTREE = 'Vos indisponibilités ont été enregistrées.';
// Saved, the availability read back differing (changed since by others).
const ENREGISTREE_RELUE_DIFFERENTE = `${ENREGISTREE} La grille montre les disponibilités relues ensuite sur le serveur : ` +
    'certaines demi-journées y diffèrent de votre saisie.';
const NON_ENREGISTREE = 'Vos indisponibilités n’ont pas été enregistrées : la base de données ne les a pas prises en compte. ' +
    'Votre saisie est conservée ; validez-la de nouveau.';
const AUCUNE_MODIFICATION = 'Aucune modification à enregistrer.';
// The session lost once the entry left the page (the server restarted): one counsel, the question to reload.
const SESSION_PERDUE = 'La session a expiré : l’enregistrement de vos indisponibilités n’est pas confirmé. Votre saisie est ' +
    'conservée dans cet onglet : rechargez la page, reconnectez-vous et validez-la de nouveau. Recharger la page maintenant ?';
const RETABLIE = 'Votre saisie non enregistrée a été rétablie ; validez-la pour l’enregistrer.';
const COMPTE_SESSION_PERDUE = 'La session a expiré : la modification de votre mot de passe n’est pas confirmée. Rechargez la page, ' +
    'puis connectez-vous avec votre mot de passe actuel ; s’il est refusé, avec le nouveau. Recharger la page maintenant ?';
const NON_CONFIRMEE = 'L’enregistrement de vos indisponibilités n’est pas encore confirmé : la base de données n’a pas encore répondu. ' +
    'Votre saisie est conservée ; validez-la de nouveau plus tard.';
const INTERROMPUE = 'L’enregistrement de vos indisponibilités n’est pas confirmé : la réponse du serveur n’est pas parvenue à cette page. ' +
    'Votre saisie est conservée ; validez-la de nouveau plus tard.';
// A password change that left the page, then a call of it failed: not known, and which password to use.
const COMPTE_INTERROMPUE = 'La modification de votre mot de passe n’est pas confirmée : la réponse du serveur n’est pas parvenue à cette page. ' +
    'Connectez-vous avec votre mot de passe actuel ; s’il est refusé, avec le nouveau.';
const COMPTE_NON_CONFIRMEE = 'La modification de votre mot de passe n’est pas encore confirmée : la base de données n’a pas encore ' +
    'répondu. D’ici là, connectez-vous avec votre mot de passe actuel ; s’il est refusé, avec le nouveau.';
// A session slot the server has not given (it gives them in turn from the first): it answers a call of it as it
// answers one of a session opened before it restarted.
const SESSION_INCONNUE = 9999;
// A week's line in a confirmation: its number and dates as the week bar names them.
const LIGNE_SEMAINE = /^Semaine \d+ du \S+ au \S+$/;

/**
 * Makes a call of the function fail, the next one or the one after rang others: 'refus' the server busy (a 503
 * that never reached it), 'perte' the answer lost on its way once the server has answered it (the connection
 * reset), 'relais' a relay's error page once the server has answered it (a 502 of a reverse proxy, an HTML body).
 */
async function Echouer(page, fonction, panne, rang = 0) {
    let vus = 0;
    await page.route('**/appelfonction', async (route) => {
        if (vus > rang || !new RegExp(`(^|&)nomdefonction=${fonction}(&|$)`).test(route.request().postData() ?? '')) return route.continue();
        if (vus++ < rang) return route.continue();
        if (panne === 'refus')
            return route.fulfill({ status: 503, headers: { 'Retry-After': '10' }, body: 'Serveur occupé' });
        await route.fetch();
        if (panne === 'relais')
            return route.fulfill({ status: 502, contentType: 'text/html',
                body: '<html><head><title>502 Bad Gateway</title></head><body><center><h1>502 Bad Gateway</h1></center></body></html>' });
        await route.abort('connectionreset');
    });
}

// Waits for the window, checks its text (its lines joined by "\n"), and closes it.
async function Fermer(page, texte) {
    const fenetre = page.locator('.Fenetre');
    await fenetre.waitFor();
    assert.equal(await fenetre.locator('.TexteFenetre').innerText(), texte);
    await fenetre.locator('.BoutonsFenetre button').click();
    await fenetre.waitFor({ state: 'detached' });
}

// The text of the window shown, once it shows.
async function TexteFenetre(page) {
    await page.locator('.Fenetre').waitFor();
    return page.locator('.Fenetre .TexteFenetre').innerText();
}

// Chooses MARTIN in the login panel and asks to log in with his password.
async function SeConnecter(page, motDePasse = 'martin2024') {
    const liste = page.locator('.PanneauIdentification select');
    await liste.locator('option', { hasText: 'MARTIN' }).first().waitFor({ state: 'attached' });
    await liste.selectOption({ label: await liste.locator('option', { hasText: 'MARTIN' }).first().textContent() });
    await page.locator('.PanneauIdentification input[type=password]').fill(motDePasse);
    await page.locator('.PanneauIdentification').getByRole('button', { name: 'Se connecter' }).click();
}

// Waits until the space is open (its tabs shown) and no window is left.
async function Ouvert(page) {
    await page.locator('.Onglet').or(page.locator('.Fenetre')).first().waitFor();
    assert.equal(await page.locator('.Fenetre').count(), 0,
        `a window instead of the space: ${await page.locator('.Fenetre').allInnerTexts()}`);
}

// The teachers' space with MARTIN logged in, on its unavailability tab, in a week with two free half-days at least
// (the cases before took some of the week shown first).
async function SaisieOuverte(nom, avant = async () => {}) {
    const page = await NouvellePage(nom, { viewport: { width: 1280, height: 900 } });
    await avant(page);
    await page.goto(publication.url + 'enseignant');
    await SeConnecter(page);
    await Ouvert(page);
    await page.locator('.Onglet', { hasText: 'indisponibilit' }).click();
    await page.locator('.TableIndispos .CaseIndispo:not(.Vide)').first().waitFor();
    for (let n = 0; (await page.locator(LIBRE).count()) < 2; n++) {
        assert.ok(n < 52, 'no week with two free half-days');
        await page.locator('.SaisieIndispos').getByRole('button', { name: 'Semaine suivante' }).click();
    }
    return page;
}

// The same with a free half-day marked unavailable.
async function SaisieModifiee(nom, avant = async () => {}) {
    const page = await SaisieOuverte(nom, avant);
    return { page, changee: await Basculer(page) };
}

// Moves the entry's week bar on to the week given.
async function AllerSemaine(page, semaine) {
    for (let n = 0; (await SemaineChoisie(page)) < semaine; n++) {
        assert.ok(n < 52);
        await page.locator('.SaisieIndispos').getByRole('button', { name: 'Semaine suivante' }).click();
    }
    assert.equal(await SemaineChoisie(page), semaine);
}

// The free half-days of the grid ("day-index" of the half-day in its day), the lunch break left out when the grid
// shows one (the test peer's control port names mornings and afternoons only).
async function DemiJourneesLibres(page) {
    const avecMidi = (await page.locator('.TableIndispos tr').first().locator('th').count()) === 4;
    const libres = await page.locator(LIBRE).evaluateAll((cs) => cs.map((c) => c.getAttribute('data-case')));
    return libres.filter((d) => !avecMidi || !d.endsWith('-1'));
}

// Makes a half-day of the grid ("day-index") unavailable in the week as the office does (through the test peer),
// and waits until the program holds it: another page of the teacher reads it so in that week.
async function IndisponibleParLeBureau(nom, demiJour, semaine) {
    assert.equal(await publication.Commande(CommandeBureau(demiJour, semaine, true)), 'ok');
    await LuParLeProgramme(`${nom}_temoin`, demiJour, semaine, 'indisponible');
}

// The test peer's command that makes a half-day of the grid ("day-index") unavailable (or available) in the week.
function CommandeBureau(demiJour, semaine, indisponible) {
    const [jour, rang] = demiJour.split('-').map(Number);
    return `indisponibilite MARTIN ${jour + 1} ${rang === 0 ? 0 : 2} ${semaine} ${indisponible ? 1 : 0}`;
}

// Waits until the program holds the half-day ("day-index") in the week in the state etat: another page of the
// teacher (nom) reads it so.
async function LuParLeProgramme(nom, demiJour, semaine, etat) {
    const temoin = await PageTemoin(nom);
    await LuParLeTemoin(temoin, demiJour, semaine, etat);
    await temoin.context().close();
}

// A page of the teacher (nom), logged in, to read what the program holds (LuParLeTemoin).
async function PageTemoin(nom) {
    const temoin = await NouvellePage(nom, { viewport: { width: 1280, height: 900 } });
    await temoin.goto(publication.url + 'enseignant');
    await SeConnecter(temoin);
    await Ouvert(temoin);
    return temoin;
}

// Waits until the page temoin (PageTemoin) reads the half-day ("day-index") in the week in the state etat.
async function LuParLeTemoin(temoin, demiJour, semaine, etat) {
    const caseTemoin = temoin.locator(`.TableIndispos [data-case="${demiJour}"]`);
    for (const fin = Date.now() + ATTENTE; ;) {
        await temoin.locator('.Onglet', { hasText: 'indisponibilit' }).click();
        await caseTemoin.waitFor();
        await AllerSemaine(temoin, semaine);
        if ((await caseTemoin.getAttribute('class')).split(' ').includes(`Etat-${etat}`)) break;
        assert.ok(Date.now() < fin, `the program never held the half-day ${demiJour} of week ${semaine} ${etat}`);
        await temoin.locator('.Onglet', { hasText: 'Mon emploi du temps' }).click();
        await temoin.locator('.VueEdt').first().waitFor();
    }
}

// The week the entry's week bar shows (the first one selected).
function SemaineChoisie(page) {
    return page.locator('.BarreSemaines .Semaine').evaluateAll((cs) => cs.findIndex((c) => c.getAttribute('aria-selected') === 'true') + 1);
}

// A half-day free (available, not worked) over the weeks shown.
const LIBRE = '.TableIndispos .CaseIndispo.Etat-disponible:not(.Travaillee)';

// Marks a free half-day unavailable; answers its locator, fixed to that half-day.
async function Basculer(page) {
    const libre = page.locator('.TableIndispos .CaseIndispo.Etat-disponible:not(.Travaillee)').first();
    const cellule = page.locator(`.TableIndispos [data-case="${await libre.getAttribute('data-case')}"]`);
    await cellule.click();
    await page.locator('.TableIndispos .CaseIndispo.Etat-indisponible').first().waitFor();
    assert.match(await cellule.getAttribute('class'), /Etat-indisponible/);
    return cellule;
}

function Valider(page) {
    return page.locator('.CommandesSaisie').getByRole('button', { name: 'Valider' }).click();
}

// A confirmation: its first line, then one line per week changed.
function VerifierConfirmation(texte, premiere) {
    const [debut, ...semaines] = texte.split('\n');
    assert.equal(debut, premiere);
    assert.ok(semaines.length > 0 && semaines.every((l) => LIGNE_SEMAINE.test(l)), `the weeks' lines of: ${texte}`);
}

// "Valider", then the save's confirmation checked (its first line premiere) and its window closed.
async function Enregistrer(page, premiere) {
    await Valider(page);
    const texte = await TexteFenetre(page);
    VerifierConfirmation(texte, premiere);
    await Fermer(page, texte);
}

// The errors of the pages named nom...: unhandled rejections and console errors other than the refused or
// lost requests themselves.
function Erreurs(...noms) {
    return erreursConsole.filter((e) => noms.some((n) => e.startsWith(`${n}:`)) && !/Failed to load resource|ERR_/.test(e));
}

test("the teachers' login panel: a list refused or lost offers «Réessayer», a login whose answer was lost is tried again", async () => {
    const cas = [
        ['identification_liste_refusee', 'FonctionIdentificationSecurise', 'refus', SATURE],
        ['identification_liste_perdue', 'FonctionIdentificationSecurise', 'perte', COUPURE],
        ['identification_cle_perdue', 'FonctionAuthentificationSecurise', 'perte', COUPURE],
    ];
    for (const [nom, fonction, panne, texte] of cas) {
        const page = await NouvellePage(nom);
        await Echouer(page, fonction, panne);
        await page.goto(publication.url + 'enseignant');
        if (fonction === 'FonctionIdentificationSecurise') {
            await Fermer(page, texte);
            const etat = page.locator('.PanneauIdentification [role=status]');
            await etat.getByRole('button', { name: 'Réessayer' }).waitFor();
            assert.equal(await etat.innerText(), 'La liste des enseignants n’a pas pu être chargée. Réessayer', nom);
            await Capture(page, `reprises_${nom}`);
            await etat.getByRole('button', { name: 'Réessayer' }).click();
            await SeConnecter(page);
        } else {
            // The server took the login, the page never got the session key: the next try gets in.
            await SeConnecter(page);
            await Fermer(page, texte);
            await page.locator('.PanneauIdentification').getByRole('button', { name: 'Se connecter' }).click();
        }
        await Ouvert(page);
        assert.deepEqual(Erreurs(nom), [], nom);
        await page.context().close();
    }
});

test('a tab whose first call fails says what did not come and opens again with «Réessayer»', async () => {
    const enseignant = async (page) => {
        await page.goto(publication.url + 'enseignant');
        await SeConnecter(page);
    };
    const etudiant = async (page) => {
        await page.goto(publication.url + 'etudiant');
        await page.locator('.OngletRecherche select.ListeRessources option').first().waitFor({ state: 'attached' });
    };
    // Name, how the page comes to the tab's opening (before it, the call fails), the tab's opening, the function
    // of its first call, the tab's label, what the tab shows once open.
    const cas = [
        ['direct', (page) => page.goto(publication.url + 'krn?genre=ENSEIGNANT&identifiant=MARTIN'), null, 'FonctionDomaineDePresence',
            'Emploi du temps', '.VueEdt .EnteteJour'],
        ['mon_edt', enseignant, null, 'FonctionDomaineDePresence', 'Mon emploi du temps', '.VueEdt .EnteteJour'],
        ['etudiants', etudiant, 'Étudiants', 'FonctionRenvoyerListeDeRessource', 'Étudiants', '.OngletRecherche select.ListeRessources option'],
        ['saisie', enseignant, 'Saisie des indisponibilités', 'FonctionDisponibilite', 'Saisie des indisponibilités',
            '.TableIndispos .CaseIndispo'],
    ];
    for (const [nom, arriver, onglet, fonction, libelle, contenu] of cas) {
        const page = await NouvellePage(`reprises_onglet_${nom}`, { viewport: { width: 1280, height: 900 } });
        if (onglet) {
            await arriver(page);
            await Ouvert(page);
            await Echouer(page, fonction, 'perte');
            await page.locator('.Onglet', { hasText: onglet }).click();
        } else {
            await Echouer(page, fonction, 'perte');
            await arriver(page);
        }
        await Fermer(page, COUPURE);
        const etat = page.locator('#contenuOnglet [role=status]');
        await etat.waitFor();
        assert.equal(await etat.innerText(), `Le contenu de l’onglet « ${libelle} » n’a pas pu être chargé. Réessayer`, nom);
        await Capture(page, `reprises_onglet_${nom}`);
        await etat.getByRole('button', { name: 'Réessayer' }).click();
        await page.locator(`#contenuOnglet ${contenu}`).first().waitFor({ state: 'attached' });
        assert.equal(await page.locator('.Fenetre').count(), 0, nom);
        assert.deepEqual(Erreurs(`reprises_onglet_${nom}`), [], nom);
        await page.context().close();
    }
});

test('a save whose queue check or read-back fails says so, keeps the entry, and the next «Valider» saves it with its weeks', async () => {
    // Name, the call that fails, how, which of the save's calls of that function (the availability is read before
    // the entry is sent and after), the window's text: once the entry has left the page, every failure says that
    // it is not confirmed.
    const cas = [
        ['traitement_perdu', 'TraitementEnCours', 'perte', 0, INTERROMPUE],
        ['traitement_refuse', 'TraitementEnCours', 'refus', 0, INTERROMPUE],
        ['lecture_perdue', 'FonctionDisponibilite', 'perte', 0, COUPURE],
        ['traitement_relais', 'TraitementEnCours', 'relais', 0, INTERROMPUE],
        ['envoi_relais', 'SaisieIndisponibilites', 'relais', 0, INTERROMPUE],
    ];
    for (const [nom, fonction, panne, rang, texte] of cas) {
        const { page, changee } = await SaisieModifiee(`reprises_${nom}`);
        await Echouer(page, fonction, panne, rang);
        await Valider(page);
        await page.locator('.Fenetre').waitFor();
        await Capture(page, `reprises_${nom}`);
        await Fermer(page, texte);
        assert.match(await changee.getAttribute('class'), /Etat-indisponible/, `${nom}: the entry is kept`);
        assert.equal(await page.evaluate(() => document.activeElement?.textContent), 'Valider', `${nom}: the keyboard back on «Valider»`);
        await Enregistrer(page, ENREGISTREE);
        assert.deepEqual(Erreurs(`reprises_${nom}`), [], nom);
        await page.context().close();
    }
    // The read-back lost once the server said the database server took the entry: saved, nothing left to save.
    const { page, changee } = await SaisieModifiee('reprises_relecture_perdue');
    await Echouer(page, 'FonctionDisponibilite', 'perte', 1);
    await Enregistrer(page, ENREGISTREE);
    assert.match(await changee.getAttribute('class'), /Etat-indisponible/, 'the grid as sent');
    await Valider(page);
    await Fermer(page, AUCUNE_MODIFICATION);
    assert.deepEqual(Erreurs('reprises_relecture_perdue'), []);
    await page.context().close();
});

// Fills "Mon compte" (current, new and its confirmation) and asks for the change.
async function ChangerMotDePasse(page, actuel, nouveau) {
    const champs = page.locator('.PanneauCompte input[type=password]');
    await champs.nth(0).fill(actuel);
    for (const i of [1, 2]) await champs.nth(i).fill(nouveau);
    await page.locator('.PanneauCompte').getByRole('button', { name: 'Modifier' }).click();
}

test('a password change whose call fails once it left the page: said not confirmed with the password to use, either one then current', async () => {
    // Each failure comes once the server has the call: the database server takes the change, and the page does not
    // know it. The call that fails, how.
    const cas = [
        ['FonctionChangerMotDePasse', 'perte'],
        ['TraitementEnCours', 'perte'],
        ['FonctionVerifierMotDePasse', 'perte'],
        ['FonctionChangerMotDePasse', 'relais'],
        ['TraitementEnCours', 'relais'],
    ];
    const page = await NouvellePage('reprises_compte');
    await page.goto(publication.url + 'enseignant');
    await SeConnecter(page);
    await Ouvert(page);
    await page.locator('.Onglet', { hasText: 'compte' }).click();
    for (const [fonction, panne] of cas) {
        const nom = `${fonction} ${panne}`;
        await Echouer(page, fonction, panne);
        await ChangerMotDePasse(page, 'martin2024', 'martin2025');
        const texte = await TexteFenetre(page);
        await Capture(page, `reprises_compte_${fonction}_${panne}`);
        assert.equal(texte, COMPTE_INTERROMPUE, nom);
        await Fermer(page, texte);
        await page.unroute('**/appelfonction');
        // The password in force, the new one, is taken as the current one; the change back is made.
        await ChangerMotDePasse(page, 'martin2025', 'martin2024');
        assert.equal(await TexteFenetre(page), 'Mot de passe modifié.', nom);
        await Fermer(page, 'Mot de passe modifié.');
    }
    assert.deepEqual(Erreurs('reprises_compte'), []);
    await page.context().close();
});

test('the loader counts its announced seconds down', async () => {
    const page = await NouvellePage('reprises_decompte');
    // The space's script refused, the server asking to come back in 40 s (a longer wait is said in minutes:
    // chargement.e2e.mjs).
    await page.route('**/Etudiant-50298.js', (route) =>
        route.fulfill({ status: 503, headers: { 'Retry-After': '40' }, body: 'Serveur occupé' }));
    await page.goto(publication.url + 'etudiant', { waitUntil: 'commit' });
    const avis = page.locator('#chargement', { hasText: /\(serveur occupé\)\. Nouvel essai automatique dans \d+ s\./ });
    const secondes = async () => Number(/dans (\d+) s/.exec(await avis.innerText())[1]);
    await avis.waitFor();
    const annoncees = await secondes();
    // As announced, and up to half more.
    assert.ok(annoncees >= 40 && annoncees <= 60, `${annoncees} s`);
    await Capture(page, 'reprises_decompte');
    await page.waitForFunction((n) => {
        const m = /dans (\d+) s/.exec(document.getElementById('chargement')?.textContent ?? '');
        return m && Number(m[1]) < n;
    }, annoncees);
    assert.ok((await secondes()) < annoncees);
    await page.context().close();
});

test('a script that never answers: the loader gives up at its deadline, says so, and the page comes up at the retry', async () => {
    const page = await NouvellePage('reprises_script_muet');
    const fetchs = SuivreFetchs(page);
    await page.clock.install();
    // The first request of the space's script is never answered; the page holds its reading on that script. The
    // loader's probe of it is answered, read whole, and leaves the tag a second more.
    await page.route('**/Etudiant-50298.js', () => new Promise(() => {}), { times: 1 });
    await page.goto(publication.url + 'etudiant', { waitUntil: 'commit' });
    await page.waitForFunction(() => typeof window.Start === 'function');
    // The clock held, then run on by half seconds past the loader's deadline (two minutes without a sign of the
    // page's files) until the message shows; its countdown (a second at least) held while it is looked at. It is
    // held a minute past the page's time: the page's clock runs on between the reading and the hold, and cannot
    // be held behind itself. Each step once the page's fetches under way (the probes) have ended, as the page's
    // time would run on a real link.
    await page.clock.pauseAt(await page.evaluate(() => Date.now()) + ATTENTE);
    // Its message once it gave the page up (before, it says what the page waits for).
    const avis = page.locator('#chargement', { hasText: 'pas de réponse' });
    for (let t = 0; t <= 130000 && (await avis.count()) === 0; t += 500) {
        await fetchs.Finies(`the page's clock at ${t} ms`);
        await page.clock.runFor(500);
    }
    assert.equal(await avis.count(), 1, "no message within 130 s of the page's clock from the hold");
    assert.match(await avis.innerText(), /^La page n’a pas pu être chargée \(pas de réponse\)\. Nouvel essai automatique dans \d+ s\. Réessayer$/);
    await Capture(page, 'reprises_script_muet');
    await page.clock.resume();
    await page.locator('.Onglet').first().waitFor();
    assert.equal(await page.locator('#chargement').count(), 0);
    await page.context().close();
});

test('a «Valider» changes only the half-days the teacher changed: a change the office made meanwhile stays', async () => {
    // The teacher has changed a half-day of the week shown; the office then makes a free half-day of that week
    // unavailable, after the tab read the grid.
    const { page, changee } = await SaisieModifiee('reprises_bureau');
    const [bureau] = await DemiJourneesLibres(page);
    assert.ok(bureau, 'a free half-day');
    await IndisponibleParLeBureau('reprises_bureau', bureau, await SemaineChoisie(page));
    const caseBureau = page.locator(`.TableIndispos [data-case="${bureau}"]`);
    assert.match(await caseBureau.getAttribute('class'), /Etat-disponible/, 'the page shows the grid it read');
    await Enregistrer(page, ENREGISTREE);
    await Capture(page, 'reprises_bureau');
    // The grid read back after the save: the teacher's change and the office's.
    assert.match(await changee.getAttribute('class'), /Etat-indisponible/);
    assert.match(await caseBureau.getAttribute('class'), /Etat-indisponible/, 'the office\'s change undone by the save');
    assert.deepEqual(Erreurs('reprises_bureau', 'reprises_bureau_temoin'), []);
    await page.context().close();
});

// Another page of the same teacher (nom_autre), opened after, makes the half-day ("day-index") unavailable in the
// week and saves it.
async function IndisponibleParUneAutrePage(nom, demiJour, semaine) {
    const autre = await SaisieOuverte(`${nom}_autre`);
    await AllerSemaine(autre, semaine);
    const cellule = autre.locator(`.TableIndispos [data-case="${demiJour}"]`);
    await cellule.click();
    await autre.locator(`.TableIndispos [data-case="${demiJour}"].Etat-indisponible`).waitFor();
    await Valider(autre);
    VerifierConfirmation(await TexteFenetre(autre), ENREGISTREE);
    await Fermer(autre, await TexteFenetre(autre));
    await autre.context().close();
}

test('a half-day clicked twice is no change: a «Valider» keeps what the office or another page changed it to meanwhile', async () => {
    // Name, and how the half-day ("day-index") is made unavailable in the week while the page shows it as it read it.
    const cas = [
        ['bureau', IndisponibleParLeBureau],
        ['autre_page', IndisponibleParUneAutrePage],
    ];
    for (const [quoi, RendreIndisponible] of cas) {
        const nom = `reprises_remise_${quoi}`;
        const page = await SaisieOuverte(nom);
        const [remise, autre] = await DemiJourneesLibres(page);
        assert.ok(autre, `${quoi}: two free half-days`);
        const caseRemise = page.locator(`.TableIndispos [data-case="${remise}"]`);
        // Clicked twice: unavailable, then available again, as read.
        await caseRemise.click();
        await page.locator(`.TableIndispos [data-case="${remise}"].Etat-indisponible`).waitFor();
        await caseRemise.click();
        await page.locator(`.TableIndispos [data-case="${remise}"].Etat-disponible`).waitFor();
        await RendreIndisponible(nom, remise, await SemaineChoisie(page));
        // The teacher's own change, then the save.
        const changee = page.locator(`.TableIndispos [data-case="${autre}"]`);
        await changee.click();
        await page.locator(`.TableIndispos [data-case="${autre}"].Etat-indisponible`).waitFor();
        await Enregistrer(page, ENREGISTREE);
        await Capture(page, nom);
        // The grid read back after the save: the teacher's change, and the one made meanwhile.
        assert.match(await changee.getAttribute('class'), /Etat-indisponible/, quoi);
        assert.match(await caseRemise.getAttribute('class'), /Etat-indisponible/, `${quoi}: the change made meanwhile undone by the save`);
        assert.deepEqual(Erreurs(nom, `${nom}_temoin`, `${nom}_autre`), [], quoi);
        await page.context().close();
    }
});

test('a save the database server refused is settled: a half-day then clicked back keeps what the office or another page made of it', async () => {
    const cas = [
        ['bureau', IndisponibleParLeBureau],
        ['autre_page', IndisponibleParUneAutrePage],
    ];
    for (const [quoi, RendreIndisponible] of cas) {
        const nom = `reprises_refus_remise_${quoi}`;
        const page = await SaisieOuverte(nom);
        const [gardee, remise] = await DemiJourneesLibres(page);
        assert.ok(remise, `${quoi}: two free half-days`);
        const caseGardee = page.locator(`.TableIndispos [data-case="${gardee}"]`);
        const caseRemise = page.locator(`.TableIndispos [data-case="${remise}"]`);
        for (const d of [gardee, remise]) {
            await page.locator(`.TableIndispos [data-case="${d}"]`).click();
            await page.locator(`.TableIndispos [data-case="${d}"].Etat-indisponible`).waitFor();
        }
        // The database server refuses the entry.
        assert.equal(await publication.Commande('requete 0x80370000 0'), 'ok');
        try {
            await Enregistrer(page, NON_ENREGISTREE);
        } finally {
            assert.equal(await publication.Commande('requete 0x80370000 1'), 'ok');
        }
        // One half-day clicked back (available, as read), which is then made unavailable elsewhere; the save.
        await caseRemise.click();
        await page.locator(`.TableIndispos [data-case="${remise}"].Etat-disponible`).waitFor();
        await RendreIndisponible(nom, remise, await SemaineChoisie(page));
        await Enregistrer(page, ENREGISTREE);
        await Capture(page, nom);
        assert.match(await caseGardee.getAttribute('class'), /Etat-indisponible/, quoi);
        assert.match(await caseRemise.getAttribute('class'), /Etat-indisponible/, `${quoi}: the change made meanwhile undone by the save`);
        assert.deepEqual(Erreurs(nom, `${nom}_temoin`, `${nom}_autre`), [], quoi);
        await page.context().close();
    }
});

test('an entry the database server took is said saved, though the office changed the half-day before the page read it back', async () => {
    const nom = 'reprises_relecture_bureau';
    const { page, changee } = await SaisieModifiee(nom);
    const demiJour = await changee.getAttribute('data-case');
    const semaine = await SemaineChoisie(page);
    // The save's second read (the read-back) waits until the database server has the entry (another page of the
    // teacher, opened beforehand, reads it) and the office has made the half-day available again (that page reads it
    // so), well within the call's minute.
    const temoin = await PageTemoin(`${nom}_temoin`);
    let lectures = 0;
    await page.route('**/appelfonction', async (route) => {
        if (/(^|&)nomdefonction=FonctionDisponibilite(&|$)/.test(route.request().postData() ?? '') && ++lectures === 2) {
            await LuParLeTemoin(temoin, demiJour, semaine, 'indisponible');
            assert.equal(await publication.Commande(CommandeBureau(demiJour, semaine, false)), 'ok');
            await LuParLeTemoin(temoin, demiJour, semaine, 'disponible');
        }
        return route.continue();
    });
    await Enregistrer(page, ENREGISTREE_RELUE_DIFFERENTE);
    await page.unroute('**/appelfonction');
    await Capture(page, nom);
    assert.match(await changee.getAttribute('class'), /Etat-disponible/, 'the grid read back');
    // Nothing left to save: validating again cannot undo the office's change.
    await Valider(page);
    await Fermer(page, AUCUNE_MODIFICATION);
    assert.deepEqual(Erreurs(nom, `${nom}_temoin`), []);
    await temoin.context().close();
    await page.context().close();
});

test('a half-day partly unavailable clicked through its states comes back to what was read', async () => {
    // Name, and the half-day ("day-index") the page shows partly unavailable.
    const cas = [
        // The sample's Friday afternoon: partly unavailable in every week.
        ['une_semaine', async (page) => page.locator('.TableIndispos .CaseIndispo.Etat-partiel:not(.Travaillee)').first().getAttribute('data-case')],
        // A half-day free in two weeks, made unavailable in the first by the office, both weeks shown.
        ['deux_semaines', async (page, nom) => {
            const semaine = await SemaineChoisie(page);
            const libres = await DemiJourneesLibres(page);
            await AllerSemaine(page, semaine + 1);
            const demiJour = (await DemiJourneesLibres(page)).find((d) => libres.includes(d));
            assert.ok(demiJour, 'a half-day free in two weeks');
            await IndisponibleParLeBureau(nom, demiJour, semaine);
            await page.locator('.Onglet', { hasText: 'Mon emploi du temps' }).click();
            await page.locator('.VueEdt').first().waitFor();
            await page.locator('.Onglet', { hasText: 'indisponibilit' }).click();
            await page.locator('.TableIndispos .CaseIndispo:not(.Vide)').first().waitFor();
            await AllerSemaine(page, semaine);
            await page.locator('.BarreSemaines .Semaine').nth(semaine).click();
            await page.locator('.BarreSemaines .Semaine[aria-selected="true"]').nth(1).waitFor();
            return demiJour;
        }],
    ];
    for (const [quoi, Choisir] of cas) {
        const nom = `reprises_partiel_${quoi}`;
        const page = await SaisieOuverte(nom);
        const demiJour = await Choisir(page, nom);
        assert.ok(demiJour, `${quoi}: a half-day partly unavailable`);
        const cellule = page.locator(`.TableIndispos [data-case="${demiJour}"]`);
        assert.match(await cellule.getAttribute('class'), /Etat-partiel/, quoi);
        for (const etat of ['indisponible', 'disponible', 'partiel']) {
            await cellule.click();
            await page.locator(`.TableIndispos [data-case="${demiJour}"].Etat-${etat}`).waitFor({ timeout: ATTENTE });
        }
        await Capture(page, nom);
        // Back as read: nothing to save.
        await Valider(page);
        await Fermer(page, AUCUNE_MODIFICATION);
        assert.deepEqual(Erreurs(nom, `${nom}_temoin`), [], quoi);
        await page.context().close();
    }
});

// A partly unavailable half-day sent unavailable in an entry whose outcome the page did not learn: the database may
// hold it wholly unavailable, and no entry can mark it partly unavailable again.
const PARTIEL_NON_RETABLI = 'Cette demi-journée était partiellement indisponible. Une saisie envoyée dont l’enregistrement ' +
    'n’est pas confirmé a pu la changer sur le serveur, et cette page ne peut pas y remettre une indisponibilité partielle : ' +
    'elle passe à « Indisponible ». Rechargez la page pour voir ce que le serveur a enregistré ; une indisponibilité ' +
    'partielle se fait auprès du service des emplois du temps.';

test('a partly unavailable half-day sent in an entry not confirmed is never shown put back: the page says why, and what is left to do', async () => {
    // Name, the call that fails once the server has it (the entry reaches the database server), how, the week
    // after the one the cases before used (each case takes the sample's Friday afternoon of a week of its own).
    const cas = [
        ['envoi_perdu', 'SaisieIndisponibilites', 'perte', 2],
        ['traitement_relais', 'TraitementEnCours', 'relais', 3],
    ];
    for (const [quoi, fonction, panne, plus] of cas) {
        const nom = `reprises_partiel_suspens_${quoi}`;
        const page = await SaisieOuverte(nom);
        await AllerSemaine(page, (await SemaineChoisie(page)) + plus);
        const demiJour = await page.locator('.TableIndispos .CaseIndispo.Etat-partiel:not(.Travaillee)').first().getAttribute('data-case');
        const cellule = page.locator(`.TableIndispos [data-case="${demiJour}"]`);
        await cellule.click();
        await page.locator(`.TableIndispos [data-case="${demiJour}"].Etat-indisponible`).waitFor();
        await Echouer(page, fonction, panne);
        await Valider(page);
        await Fermer(page, INTERROMPUE);
        await cellule.click();
        await page.locator(`.TableIndispos [data-case="${demiJour}"].Etat-disponible`).waitFor();
        // The click that would put the partial mark back: said why not, the half-day then shown unavailable.
        await cellule.click();
        await page.locator('.Fenetre').or(page.locator(`.TableIndispos [data-case="${demiJour}"].Etat-partiel`)).first().waitFor();
        assert.equal(await page.locator('.Fenetre').count(), 1, `${quoi}: shown put back, unsaid (${await cellule.getAttribute('class')})`);
        await Capture(page, nom);
        await Fermer(page, PARTIEL_NON_RETABLI);
        assert.match(await cellule.getAttribute('class'), /Etat-indisponible/, quoi);
        // What the page shows is what «Valider» saves.
        await Enregistrer(page, ENREGISTREE);
        assert.match(await cellule.getAttribute('class'), /Etat-indisponible/, quoi);
        assert.deepEqual(Erreurs(nom), [], quoi);
        await page.context().close();
    }
});

test('the session lost during a save (the server restarted): one counsel, the entry kept through the reload and the new login', async () => {
    const nom = 'reprises_session_perdue';
    const { page, changee } = await SaisieModifiee(nom);
    const demiJour = await changee.getAttribute('data-case');
    const semaine = await SemaineChoisie(page);
    // Once the entry has left the page, the server answers as it does after a restart: it knows no such session.
    await SessionPerdueApresEnvoi(page);
    await Valider(page);
    assert.equal(await TexteFenetre(page), SESSION_PERDUE);
    assert.equal(await page.locator('.Fenetre').count(), 1, 'one window');
    await Capture(page, nom);
    await page.unroute('**/appelfonction');
    // «Oui» reloads the page at once, without asking whether to leave it.
    await Promise.all([page.waitForEvent('load', { timeout: ATTENTE }),
        page.locator('.Fenetre .BoutonsFenetre button', { hasText: 'Oui' }).click()]);
    await SeConnecter(page);
    await Ouvert(page);
    await page.locator('.Onglet', { hasText: 'indisponibilit' }).click();
    VerifierConfirmation(await TexteFenetre(page), RETABLIE);
    await Fermer(page, await TexteFenetre(page));
    await AllerSemaine(page, semaine);
    const cellule = page.locator(`.TableIndispos [data-case="${demiJour}"]`);
    assert.match(await cellule.getAttribute('class'), /Etat-indisponible/, 'the entry kept');
    await Enregistrer(page, ENREGISTREE);
    assert.match(await cellule.getAttribute('class'), /Etat-indisponible/);
    // Kept once: the tab opened again reads the grid.
    await page.locator('.Onglet', { hasText: 'Mon emploi du temps' }).click();
    await page.locator('.VueEdt').first().waitFor();
    await page.locator('.Onglet', { hasText: 'indisponibilit' }).click();
    await page.locator('.TableIndispos .CaseIndispo:not(.Vide)').first().waitFor();
    assert.equal(await page.locator('.Fenetre').count(), 0);

    // A password change: the same one counsel. The database server refuses it, so that the password stays.
    await page.locator('.Onglet', { hasText: 'compte' }).click();
    await page.locator('.PanneauCompte').waitFor();
    await SessionPerdueApresEnvoi(page);
    const transcription = publication.JournalTranscription().length;
    assert.equal(await publication.Commande('requete 0x80370000 0'), 'ok');
    try {
        await ChangerMotDePasse(page, 'martin2024', 'martin2025');
        assert.equal(await TexteFenetre(page), COMPTE_SESSION_PERDUE);
        for (const fin = Date.now() + ATTENTE; !publication.JournalTranscription().slice(transcription).includes('"requete":"0x80370000"');) {
            assert.ok(Date.now() < fin, 'the password change never reached the test peer');
            await new Promise((r) => setTimeout(r, 100));
        }
    } finally {
        assert.equal(await publication.Commande('requete 0x80370000 1'), 'ok');
    }
    await Capture(page, `${nom}_compte`);
    await page.locator('.Fenetre .BoutonsFenetre button', { hasText: 'Non' }).click();
    await page.locator('.Fenetre').waitFor({ state: 'detached' });
    assert.deepEqual(Erreurs(nom), []);
    await page.context().close();
});

// From now on, the page's queue checks go to a session the server has not given, as after its restart.
function SessionPerdueApresEnvoi(page) {
    return page.route('**/appelfonction', (route) => {
        const corps = route.request().postData() ?? '';
        if (!/(^|&)nomdefonction=TraitementEnCours(&|$)/.test(corps)) return route.continue();
        return route.continue({ postData: corps.replace(/(^|&)session=\d+/, `$1session=${SESSION_INCONNUE}`) });
    });
}

test('the kept entry survives a click on its own tab', async () => {
    const { page, changee } = await SaisieModifiee('reprises_meme_onglet');
    await page.locator('.Onglet', { hasText: 'indisponibilit' }).click();
    // Leaving for another tab then asks about the entry, still there; «Oui» saves it.
    await page.locator('.Onglet', { hasText: 'compte' }).click();
    await page.locator('.Fenetre', { hasText: 'Souhaitez-vous valider votre saisie ?' }).waitFor();
    assert.match(await changee.getAttribute('class'), /Etat-indisponible/, 'the entry kept through a click on its tab');
    await page.locator('.Fenetre .BoutonsFenetre button', { hasText: 'Oui' }).click();
    VerifierConfirmation(await TexteFenetre(page), ENREGISTREE);
    await Fermer(page, await TexteFenetre(page));
    await page.locator('.PanneauCompte').waitFor();
    assert.deepEqual(Erreurs('reprises_meme_onglet'), []);
    await page.context().close();
});

// «Se déconnecter» with an entry not validated: the page asks whether to validate it; once the teacher answered
// «Non», the page leaves without the browser asking the same again.
test('«Se déconnecter» with an entry asks once: «Non» to the page leaves without the browser asking again', async () => {
    const { page } = await SaisieModifiee('reprises_deconnexion');
    const dialogues = [];
    page.on('dialog', (d) => { dialogues.push(d.type()); void d.accept(); });
    await page.locator('button.Commande', { hasText: 'connecter' }).click();
    await page.locator('.Fenetre', { hasText: 'Souhaitez-vous valider votre saisie ?' }).waitFor();
    await page.locator('.Fenetre .BoutonsFenetre button', { hasText: 'Non' }).click();
    await page.locator('.PanneauIdentification').waitFor();
    assert.deepEqual(dialogues, [], "the browser's question after the page's");
    assert.deepEqual(Erreurs('reprises_deconnexion'), []);
    await page.context().close();
});

// The question about an entry not validated, at «Se déconnecter» and at another tab, closed without an answer (its
// cross, Escape): nothing happens, the teacher stays on the entry's tab with the entry; asked again, «Oui» saves it
// and the page goes on where it was asked to.
test('the question about an entry closed by its cross or by Escape keeps the teacher, the tab and the entry', async () => {
    const questions = [
        ['another tab', (page) => page.locator('.Onglet', { hasText: 'compte' }).click(), '.PanneauCompte'],
        ['«Se déconnecter»', (page) => page.locator('button.Commande', { hasText: 'connecter' }).click(), '.PanneauIdentification'],
    ];
    const fermetures = [
        ['its cross', (page) => page.locator('.Fenetre .TitreFenetre button').click()],
        ['Escape', (page) => page.keyboard.press('Escape')],
    ];
    const ouverture = await SaisieModifiee('reprises_question_fermee');
    const page = ouverture.page;
    let changee = ouverture.changee;
    const dialogues = [];
    page.on('dialog', (d) => { dialogues.push(d.type()); void d.dismiss(); });
    const question = page.locator('.Fenetre', { hasText: 'Souhaitez-vous valider votre saisie ?' });
    for (const [quand, demander, ensuite] of questions) {
        for (const [comment, fermer] of fermetures) {
            const cas = `${quand}, closed by ${comment}`;
            await demander(page);
            await question.waitFor();
            await fermer(page);
            await question.waitFor({ state: 'detached' });
            assert.equal(await page.locator('.PanneauIdentification').count(), 0, `${cas}: logged out`);
            assert.match(await page.locator('.Onglet.OngletSelectionne').innerText(), /indisponibilit/, `${cas}: the tab left`);
            assert.match(await changee.getAttribute('class'), /Etat-indisponible/, `${cas}: the entry lost`);
        }
        // Asked again, the entry still there: «Oui» saves it, then the page does what was asked.
        await demander(page);
        await question.locator('.BoutonsFenetre button', { hasText: 'Oui' }).click();
        VerifierConfirmation(await TexteFenetre(page), ENREGISTREE);
        await Fermer(page, await TexteFenetre(page));
        await page.locator(ensuite).waitFor();
        if (quand === 'another tab') {
            // Back on the entry's tab, with a free half-day changed, for the next question.
            await page.locator('.Onglet', { hasText: 'indisponibilit' }).click();
            await page.locator('.TableIndispos .CaseIndispo:not(.Vide)').first().waitFor();
            for (let n = 0; (await page.locator(LIBRE).count()) === 0; n++) {
                assert.ok(n < 52, 'no week with a free half-day');
                await page.locator('.SaisieIndispos').getByRole('button', { name: 'Semaine suivante' }).click();
            }
            changee = await Basculer(page);
        }
    }
    assert.deepEqual(dialogues, [], "the browser's question");
    assert.deepEqual(Erreurs('reprises_question_fermee'), []);
    await page.context().close();
});

test('a half-day clicked back to what the page read leaves nothing to validate: leaving the tab asks nothing', async () => {
    const page = await SaisieOuverte('reprises_rien_a_valider');
    const [libre] = await DemiJourneesLibres(page);
    await page.locator(`.TableIndispos [data-case="${libre}"]`).click();
    await page.locator(`.TableIndispos [data-case="${libre}"].Etat-indisponible`).waitFor();
    await page.locator(`.TableIndispos [data-case="${libre}"]`).click();
    await page.locator(`.TableIndispos [data-case="${libre}"].Etat-disponible`).waitFor();
    // «Valider» says that there is nothing to save.
    await Valider(page);
    await Fermer(page, AUCUNE_MODIFICATION);
    await page.locator('.Onglet', { hasText: 'compte' }).click();
    await page.locator('.PanneauCompte').or(page.locator('.Fenetre')).first().waitFor();
    assert.deepEqual(await page.locator('.Fenetre').allInnerTexts(), [], 'a question on leaving the tab');
    assert.deepEqual(Erreurs('reprises_rien_a_valider'), []);
    await page.context().close();
});

// How many times the program has said that it publishes, and that it stopped publishing: its journal's lines
// "Publication démarrée" or "reprise", and "Publication arrêtée", one for each, never folded (the server's own
// "publication en cours" and "publication arrêtée" lines are: a second one within a minute is only counted in
// the line said a minute after the first).
const compter = (motif) => () => (publication.journal.texte.match(motif) ?? []).length;
const publications = compter(/Journal : Publication (d\u00e9marr\u00e9e|reprise)/g);
const arrets = compter(/Journal : Publication arr\u00eat\u00e9e/g);

// Waits until compte() is above avant, the program's journal in the failure's message.
async function AttendreJournal(compte, avant, quoi, delai = ATTENTE) {
    for (const fin = Date.now() + delai; compte() <= avant;) {
        assert.ok(Date.now() < fin, `${quoi}:\n${publication.FinJournal()}`);
        await new Promise((r) => setTimeout(r, 100));
    }
}

/**
 * The link to the database server lost while it holds the web write that envoyer() makes unanswered: the test
 * peer, silent, takes it (its transcript names the web write's request), then closes the link. It stays silent,
 * so that the program, which stops publishing while its link is down, cannot publish again; the page's checks of
 * the queue wait until the program has stopped publishing, and the next one finds the server out of reach.
 * Answers the text of the window the page then shows. Republier() ends the silence.
 */
async function CouperPendantEcriture(page, envoyer) {
    const avant = arrets();
    const transcription = publication.JournalTranscription().length;
    let arretee = null;
    const arret = new Promise((r) => { arretee = r; });
    await page.route('**/appelfonction', async (route) => {
        if (/(^|&)nomdefonction=TraitementEnCours(&|$)/.test(route.request().postData() ?? '')) await arret;
        return route.continue();
    });
    assert.equal(await publication.Commande('silence 1'), 'ok');
    await envoyer();
    await page.locator('#bloquer', { hasText: 'Traitement en cours...' }).waitFor();
    for (const fin = Date.now() + ATTENTE; !publication.JournalTranscription().slice(transcription).includes('"requete":"0x80370000"');) {
        assert.ok(Date.now() < fin, 'the web write never reached the test peer');
        await new Promise((r) => setTimeout(r, 100));
    }
    assert.equal(await publication.Commande('fermer'), 'ok');
    await AttendreJournal(arrets, avant, 'the program did not stop publishing after the lost link');
    arretee();
    const texte = await TexteFenetre(page);
    await page.unroute('**/appelfonction');
    return texte;
}

// The test peer speaks again and closes the link the program made meanwhile, which it left unanswered; the program
// connects again by itself and publishes the base anew.
async function Republier() {
    const avant = publications();
    assert.equal(await publication.Commande('silence 0'), 'ok');
    assert.equal(await publication.Commande('fermer'), 'ok');
    await AttendreJournal(publications, avant, 'the program did not publish again after the lost link', 3 * ATTENTE);
}

// Nobody knows whether the database server took what it held when the link was lost, nor does the page learn it
// from the server, out of reach until it publishes again: the page says that it is not confirmed, which password
// to use, and keeps the entry, and takes either password as the current one.
test('the link lost while the database server holds a password change or an entry: said not confirmed, the entry kept', async () => {
    const page = await NouvellePage('reprises_coupure_compte');
    await page.goto(publication.url + 'enseignant');
    await SeConnecter(page);
    await Ouvert(page);
    await page.locator('.Onglet', { hasText: 'compte' }).click();
    const texte = await CouperPendantEcriture(page, () => ChangerMotDePasse(page, 'martin2024', 'martin2025'));
    await Capture(page, 'reprises_coupure_compte');
    assert.equal(texte, COMPTE_INTERROMPUE);
    await Fermer(page, texte);
    await Republier();
    // The test peer took the change: the new password opens the space.
    const autre = await NouvellePage('reprises_coupure_compte_nouveau');
    await autre.goto(publication.url + 'enseignant');
    await SeConnecter(autre, 'martin2025');
    await Ouvert(autre);
    await autre.context().close();
    // The page takes it as the current one; the old password back, for the tests that follow.
    await ChangerMotDePasse(page, 'martin2025', 'martin2024');
    await Fermer(page, 'Mot de passe modifié.');
    assert.deepEqual(Erreurs('reprises_coupure_compte', 'reprises_coupure_compte_nouveau'), []);
    await page.context().close();

    const { page: saisie, changee } = await SaisieModifiee('reprises_coupure_saisie');
    const texteSaisie = await CouperPendantEcriture(saisie, () => Valider(saisie));
    await Capture(saisie, 'reprises_coupure_saisie');
    assert.equal(texteSaisie, INTERROMPUE);
    await Fermer(saisie, texteSaisie);
    assert.match(await changee.getAttribute('class'), /Etat-indisponible/, 'the entry is kept');
    await Republier();
    await Valider(saisie);
    VerifierConfirmation(await TexteFenetre(saisie), ENREGISTREE);
    await Fermer(saisie, await TexteFenetre(saisie));
    assert.deepEqual(Erreurs('reprises_coupure_saisie'), []);
    await saisie.context().close();
});

// Whether the keyboard reaches anything of the page under the wait overlay: Tab pressed a few times from the
// control focused, each time the focus is nowhere (the body) or in the overlay.
async function ClavierSousLeVoile(page) {
    const atteints = [];
    for (let i = 0; i < 6; i++) {
        await page.keyboard.press('Tab');
        const ou = await page.evaluate(() => {
            const a = document.activeElement;
            return !a || a === document.body || a.closest('#bloquer') ? '' : `${a.tagName}.${a.className} ${a.textContent?.slice(0, 40)}`;
        });
        if (ou) atteints.push(ou);
    }
    return atteints;
}

// The overlay's text box: whether its background is opaque, and whether it is within the viewport.
function FondTexteVoile(page) {
    return page.evaluate(() => {
        const td = document.querySelector('#bloquer td');
        const boite = td?.firstElementChild ?? td;
        const r = boite.getBoundingClientRect();
        const fond = getComputedStyle(boite).backgroundColor;
        const alpha = /rgba\(.*,\s*([\d.]+)\)/.exec(fond);
        return { opaque: !alpha || Number(alpha[1]) === 1, fond, visible: r.left >= 0 && r.right <= innerWidth && r.width > 0 };
    });
}

// Last: the program's write to the silent database server does not end.
test('the database server silent: the page is covered while the entry is saved, then says it is not yet saved', async () => {
    const { page, changee } = await SaisieModifiee('reprises_silence', (p) => p.clock.install());
    const autre = page.locator('.TableIndispos .CaseIndispo.Etat-disponible:not(.Travaillee)').first();
    const cellule = page.locator(`.TableIndispos [data-case="${await autre.getAttribute('data-case')}"]`);
    const classe = await cellule.getAttribute('class');
    assert.equal(await publication.Commande('silence 1'), 'ok');
    await Valider(page);
    await page.locator('#bloquer', { hasText: 'Traitement en cours...' }).waitFor();
    // The half-days are under the overlay; the keyboard changes none either.
    const couverte = await cellule.evaluate((c) => {
        const r = c.getBoundingClientRect();
        return document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2)?.closest('#bloquer') !== null;
    });
    assert.ok(couverte, 'the grid is covered while the entry is being saved');
    await cellule.focus();
    await page.keyboard.press('Enter');
    await Capture(page, 'reprises_silence_traitement');
    assert.equal(await cellule.getAttribute('class'), classe, 'a half-day changed during the save');
    // Nor the tabs, nor any other control of the page; the overlay's text stands on its own background.
    assert.deepEqual(await ClavierSousLeVoile(page), [], 'controls reached by the keyboard during the save');
    assert.equal(await page.locator('.Fenetre').count(), 0, 'a window during the save');
    // At the desktop's size and at a phone's, where the text comes over the grid.
    for (const [taille, largeur, hauteur] of [['bureau', 1280, 900], ['telephone', 390, 844]]) {
        await page.setViewportSize({ width: largeur, height: hauteur });
        const texteVoile = await FondTexteVoile(page);
        assert.ok(texteVoile.opaque && texteVoile.visible, `${taille}: ${JSON.stringify(texteVoile)}`);
        await Capture(page, `reprises_silence_traitement_${taille}`);
    }
    await page.setViewportSize({ width: 1280, height: 900 });
    // The page's minute of queue checks ends with the entry still waiting for the database server.
    await page.clock.setSystemTime(await page.evaluate(() => Date.now() + 61000));
    const texte = await TexteFenetre(page);
    await Capture(page, 'reprises_silence_non_confirmee');
    VerifierConfirmation(texte, NON_CONFIRMEE);
    await Fermer(page, texte);
    assert.match(await changee.getAttribute('class'), /Etat-indisponible/, 'the entry is kept');
    assert.equal(await cellule.getAttribute('class'), classe);
    assert.deepEqual(Erreurs('reprises_silence'), []);
    await page.context().close();
});

// After the save above, the database server still silent: a password change is queued behind its entry.
// The page takes either password as the current one until it knows, on "Mon compte" left and opened again too.
test('the database server silent: a password change is said not yet confirmed, with the password to use meanwhile', async () => {
    const page = await NouvellePage('reprises_silence_compte', { viewport: { width: 390, height: 844 } });
    await page.clock.install();
    await page.goto(publication.url + 'enseignant');
    await SeConnecter(page);
    await Ouvert(page);
    await page.locator('.Onglet', { hasText: 'compte' }).click();
    const champs = page.locator('.PanneauCompte input[type=password]');
    await champs.nth(0).fill('martin2024');
    for (const i of [1, 2]) await champs.nth(i).fill('martin2025');
    assert.equal(await publication.Commande('silence 1'), 'ok');
    await page.locator('.PanneauCompte').getByRole('button', { name: 'Modifier' }).click();
    await page.locator('#bloquer', { hasText: 'Traitement en cours...' }).waitFor();
    assert.deepEqual(await ClavierSousLeVoile(page), [], 'controls reached by the keyboard during the change');
    const texteVoile = await FondTexteVoile(page);
    assert.ok(texteVoile.opaque && texteVoile.visible, JSON.stringify(texteVoile));
    await Capture(page, 'reprises_silence_compte_traitement');
    await page.clock.setSystemTime(await page.evaluate(() => Date.now() + 61000));
    const texte = await TexteFenetre(page);
    await Capture(page, 'reprises_silence_compte');
    assert.equal(texte, COMPTE_NON_CONFIRMEE);
    await Fermer(page, texte);
    await page.locator('.Onglet', { hasText: 'Mon emploi du temps' }).click();
    await page.locator('.VueEdt').first().waitFor();
    await page.locator('.Onglet', { hasText: 'compte' }).click();
    await ChangerMotDePasse(page, 'martin2025', 'martin2024');
    await page.locator('#bloquer', { hasText: 'Traitement en cours...' }).or(page.locator('.Fenetre')).first().waitFor();
    await page.clock.setSystemTime(await page.evaluate(() => Date.now() + 61000));
    assert.equal(await TexteFenetre(page), COMPTE_NON_CONFIRMEE, 'the new password taken as the current one');
    await Fermer(page, COMPTE_NON_CONFIRMEE);
    assert.deepEqual(Erreurs('reprises_silence_compte'), []);
    await page.context().close();
});
