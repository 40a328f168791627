// The spaces as a newcomer tries them: the protected tab's password box from the keyboard, the search by code,
// the page's title, a teacher's own course with the rows the web does not publish, and what the default zoom,
// the login form and the search lists look like. Chromium headless (playwright-core) against the program publishing the sample
// base from the test peer (serveur.mjs); screenshots of the teachers' space at desktop and phone sizes go to
// TV_SORTIE_E2E. Run by CTest (client_web_e2e_premiers_pas) with node's test runner.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { ATTENTE, Capture, erreursConsole, navigateur, NouvellePage, Preparer, publication } from './serveur.mjs';

const TELEPHONE = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
const BUREAU = { viewport: { width: 1280, height: 900 } };

let userAgent = '';
Preparer(() => {
    userAgent = `Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/${navigateur.version()} Safari/537.36`;
});

function Page(nom, options = BUREAU) {
    return NouvellePage(nom, { userAgent, ...options });
}

// The page as the server sends it to the browser, before its script runs: its title.
async function TitreServi(espace) {
    const reponse = await fetch(publication.url + espace, { headers: { 'User-Agent': userAgent } });
    return /<title>([^<]*)<\/title>/.exec(Buffer.from(await reponse.arrayBuffer()).toString('latin1'))?.[1];
}

async function Identifier(page, nom, motDePasse) {
    await page.goto(publication.url + 'enseignant');
    const liste = page.locator('.PanneauIdentification select');
    await liste.locator('option', { hasText: nom }).first().waitFor({ state: 'attached', timeout: ATTENTE });
    await liste.selectOption({ label: await liste.locator('option', { hasText: nom }).first().textContent() });
    await page.locator('.PanneauIdentification input[type=password]').fill(motDePasse);
    await page.locator('.PanneauIdentification input[type=password]').press('Enter');
    await page.locator('.Onglet').first().waitFor({ timeout: ATTENTE });
}

async function Semaine(page, calendaire) {
    await page.locator('.BarreSemaines .Semaine', { hasText: new RegExp(`^${calendaire}$`) }).click();
    await page.waitForFunction((n) => document.querySelector('.BarreSemaines .SemaineSelectionnee')?.textContent === String(n),
        calendaire, { timeout: ATTENTE });
}

// The blocks of the grid whose content overflows them: a line cut, or past the block's lower edge.
function BlocsCoupes(page) {
    return page.evaluate(() => [...document.querySelectorAll('.GrilleEdt .Cours')].filter((e) => e.offsetParent !== null)
        .flatMap((e) => {
            const bas = e.getBoundingClientRect().bottom - parseFloat(getComputedStyle(e).borderBottomWidth);
            const coupees = [...e.children].filter((l) => l.getBoundingClientRect().bottom > bas + 0.5);
            return coupees.length ? [`${e.textContent} (${coupees.map((l) => l.textContent).join(', ')})`] : [];
        }));
}

for (const [nom, options] of [['bureau', BUREAU], ['telephone', TELEPHONE]]) {
    test(`teachers' space (${nom}): Enter in the protected tab's password box opens the tab`, async () => {
        const page = await Page(`onglet_entree_${nom}`, options);
        await Identifier(page, 'MARTIN', 'martin2024');
        await page.locator('.Onglet', { hasText: 'Salles' }).click();
        const champ = page.locator('.Fenetre input[type=password]');
        await champ.fill('salles');
        await Capture(page, `premiers_pas_mot_de_passe_${nom}`);
        await champ.press('Enter');
        await page.locator('.Onglet.OngletSelectionne', { hasText: 'Salles' }).waitFor({ timeout: ATTENTE });
        await page.locator('.OngletRecherche').waitFor({ timeout: ATTENTE });
        await page.locator('.Fenetre').waitFor({ state: 'detached', timeout: ATTENTE });
        await Capture(page, `premiers_pas_onglet_ouvert_${nom}`);
        await page.context().close();
    });
}

// Chooses the search by code of the open tab and searches with the filter; the labels listed. Each search of
// the tab fills its list when answered: the tab's own on opening, choosing a kind (with the box's text) and
// Enter. They run here one at a time, so that the list read is the answer of this search alone (on busy cores
// an answer of the search before could come after the list was cleared for this one).
async function ChercherParCode(page, filtre) {
    const repondue = () => page.waitForFunction(() => document.querySelector('.OngletRecherche select.ListeRessources option') !== null ||
        (document.querySelector('.OngletRecherche .MessageRecherche')?.textContent ?? '') !== '', null, { timeout: ATTENTE });
    // The search before answered: the tab's first, or the last one here.
    await repondue();
    const saisie = page.locator('.OngletRecherche .Saisie');
    await saisie.fill(filtre);
    await page.evaluate(() => {
        document.querySelectorAll('.OngletRecherche select.ListeRessources option').forEach((o) => o.remove());
        document.querySelector('.OngletRecherche .MessageRecherche').textContent = '';
    });
    const parCode = page.locator('.OngletRecherche .ChoixRecherche label', { hasText: /code/i }).locator('input');
    if (await parCode.isChecked()) await saisie.press('Enter');
    else await parCode.check();
    await repondue();
    return page.locator('.OngletRecherche select.ListeRessources').first().locator('option').allTextContents();
}

test("the search by code finds students by their code and, with '*', every teacher", async () => {
    const page = await Page('recherche_code');
    await page.goto(publication.url + 'etudiant');
    await page.locator('.Onglet', { hasText: 'Étudiants' }).click();
    await page.locator('.OngletRecherche .ChoixRecherche').waitFor({ timeout: ATTENTE });
    assert.deepEqual(await ChercherParCode(page, 'E001'), ['E001']);
    const tous = await ChercherParCode(page, '*');
    // The published students, in code order (E005 is not published).
    assert.deepEqual(tous.filter((t) => /^E\d+$/.test(t)), ['E001', 'E002', 'E003', 'E004']);
    await Capture(page, 'premiers_pas_recherche_code_etudiants');
    // Choosing one opens that student's timetable.
    const liste = page.locator('.OngletRecherche select.ListeRessources').first();
    await liste.selectOption(await liste.locator('option', { hasText: 'E001' }).getAttribute('value'));
    await page.waitForFunction(() => /BERNARD/.test(document.querySelector('.VueEdt .TitreEdt')?.textContent ?? ''), null, { timeout: ATTENTE });
    await page.context().close();

    // The teachers of the sample have no code: '*' lists them by name, a code prefix none of them.
    const enseignants = await Page('recherche_code_enseignants');
    await enseignants.goto(publication.url + 'etudiant');
    await enseignants.locator('.Onglet', { hasText: 'Enseignants' }).click();
    await enseignants.locator('.OngletRecherche .ChoixRecherche').waitFor({ timeout: ATTENTE });
    const noms = await ChercherParCode(enseignants, '*');
    for (const n of ['MARTIN', 'DURAND', 'PETIT']) assert.ok(noms.some((t) => t.startsWith(n)), `${n} among ${noms}`);
    assert.ok(!noms.some((t) => t.startsWith('LEROY')), 'the unpublished teacher is not listed');
    await Capture(enseignants, 'premiers_pas_recherche_code_enseignants');
    assert.deepEqual(await ChercherParCode(enseignants, 'MAR'), []);
    await enseignants.context().close();
});

test("the space page's title names the establishment its header shows", async () => {
    for (const espace of ['enseignant', 'etudiant', 'invite', '']) {
        const titre = await TitreServi(espace);
        assert.ok(titre, `a title for '${espace}'`);
        assert.doesNotMatch(titre, /^\s*-/, `the title of '${espace}' begins with a name: ${titre}`);
        assert.match(titre, / - Plateforme TORVENDALIQUE\.net$/, `no separator after the last name: ${titre}`);
    }
    const page = await Page('titre');
    await page.goto(publication.url + 'etudiant');
    const nom = (await page.locator('.Entete .NomEtablissement').innerText()).trim();
    assert.ok(nom.length > 0, 'the header names the establishment');
    const titre = await TitreServi('etudiant');
    assert.ok(titre.startsWith(`${nom} - `), `${titre} begins with ${nom}`);
    await page.context().close();
});

// A direct page's title names its resource first; the client, once it has drawn the timetable, leaves it as
// served, so that the tabs and bookmarks of several direct pages tell them apart.
test("a direct page keeps its resource's title once the client has drawn it", async () => {
    const decoder = (t) => t.replace(/&#(\d+);/g, (_, n) => String.fromCharCode(Number(n)))
        .replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"').replace(/&amp;/g, '&');
    for (const [adresse, nom] of [['krn?genre=ENSEIGNANT&identifiant=MARTIN', 'MARTIN'],
        ['krn?genre=ENSEIGNANT&identifiant=DURAND', 'DURAND']]) {
        const servi = await TitreServi(adresse);
        assert.ok(servi?.startsWith(`${nom} - `), `the served title of ${adresse} begins with ${nom}: ${servi}`);
        const page = await Page('titre_direct');
        await page.goto(publication.url + adresse);
        await page.waitForFunction((n) => (document.querySelector('.VueEdt .TitreEdt')?.textContent ?? '').includes(n),
            nom, { timeout: ATTENTE });
        assert.equal(await page.title(), decoder(servi), `the title of ${adresse} after the client has run`);
        await page.context().close();
    }
});

// PETIT teaches the chemistry course (Thursday, week 1 of the base: calendar week 36) with a room, a diploma and
// a group that are not published on the web.
const NON_PUBLIES = ['Salle C301', 'L2 Chimie', 'L2 tous'];

test("an authenticated teacher sees every resource of his own course; nobody else sees the unpublished ones", async () => {
    const page = await Page('propre_cours');
    await Identifier(page, 'PETIT', 'petit');
    await page.locator('.BoutonAffichage', { hasText: 'planning' }).click();
    await Semaine(page, 36);
    const chimie = page.locator('.VueEdt .GrilleEdt .Cours', { hasText: 'Salle C301' });
    await chimie.first().waitFor({ timeout: ATTENTE });
    const texte = await chimie.first().innerText();
    for (const n of ['Salle C301', 'L2 Chimie', 'Salle B201']) assert.ok(texte.includes(n), `${n} in ${texte}`);
    await Capture(page, 'premiers_pas_propre_cours');
    await chimie.first().click();
    const fiche = page.locator('.Fenetre .FicheCours');
    await fiche.waitFor({ timeout: ATTENTE });
    const lignes = await fiche.innerText();
    for (const n of NON_PUBLIES) assert.ok(lignes.includes(n), `${n} on the card: ${lignes}`);
    await Capture(page, 'premiers_pas_propre_fiche');
    await page.context().close();

    // The same course in room B201's timetable, for a guest: the unpublished rows stay hidden.
    const invite = await Page('cours_invite');
    await invite.goto(publication.url + 'invite');
    await invite.locator('.Onglet', { hasText: 'Salles' }).click();
    const liste = invite.locator('.OngletRecherche select.ListeRessources').first();
    await liste.locator('option', { hasText: 'Salle B201' }).first().waitFor({ state: 'attached', timeout: ATTENTE });
    await liste.selectOption(await liste.locator('option', { hasText: 'Salle B201' }).first().getAttribute('value'));
    await invite.locator('.BarreSemaines .Semaine').first().waitFor({ timeout: ATTENTE });
    await invite.locator('.BoutonAffichage', { hasText: 'planning' }).click();
    await Semaine(invite, 36);
    const blocs = invite.locator('.VueEdt .GrilleEdt .Cours', { hasText: 'PETIT' });
    await blocs.first().waitFor({ timeout: ATTENTE });
    const vus = (await blocs.allInnerTexts()).join('\n');
    for (const n of NON_PUBLIES) assert.ok(!vus.includes(n), `${n} hidden from the guest: ${vus}`);
    await invite.context().close();
});

test("at the default zoom every line of a course block shows whole; the login form's fields line up", async () => {
    // Every fault of both sizes, told together.
    const fautes = [];
    for (const [nom, options] of [['bureau', BUREAU], ['telephone', TELEPHONE]]) {
        const page = await Page(`mise_en_page_${nom}`, options);
        await page.goto(publication.url + 'enseignant');
        const liste = page.locator('.PanneauIdentification select');
        await liste.locator('option', { hasText: 'MARTIN' }).first().waitFor({ state: 'attached', timeout: ATTENTE });
        const champs = await page.evaluate(() => [...document.querySelectorAll('.PanneauIdentification label')].map((l) => {
            const texte = l.querySelector('span').getBoundingClientRect();
            const champ = l.querySelector('select, input').getBoundingClientRect();
            return { texte: { droite: texte.right, bas: texte.bottom }, champ: { gauche: champ.left, droite: champ.right, haut: champ.top } };
        }));
        await Capture(page, `premiers_pas_identification_${nom}`);
        assert.equal(champs.length, 2);
        const [noms, motDePasse] = champs;
        if (Math.abs(noms.champ.gauche - motDePasse.champ.gauche) > 1 || Math.abs(noms.champ.droite - motDePasse.champ.droite) > 1)
            fautes.push(`${nom}: the list and the password field differ in their edges: ${JSON.stringify(champs)}`);
        for (const c of champs) {
            // Side by side: a gap between a label and its field; stacked: the field below its label.
            if (c.champ.haut < c.texte.bas && c.champ.gauche - c.texte.droite < 6)
                fautes.push(`${nom}: a label touches its field: ${JSON.stringify(c)}`);
        }
        await page.locator('.PanneauIdentification input[type=password]').fill('martin2024');
        await liste.selectOption({ label: await liste.locator('option', { hasText: 'MARTIN' }).first().textContent() });
        await page.locator('.PanneauIdentification input[type=password]').press('Enter');
        await page.locator('.BoutonAffichage', { hasText: 'planning' }).click();
        await Semaine(page, 36);
        await page.locator('.VueEdt .GrilleEdt .Cours').first().waitFor({ timeout: ATTENTE });
        await Capture(page, `premiers_pas_semaine_${nom}`);
        for (const b of await BlocsCoupes(page)) fautes.push(`${nom}: a line cut in ${b}`);
        await page.context().close();
    }
    assert.deepEqual(fautes, []);
});

test("at the default zoom the grid is as wide as its frame; a name longer than its search list ends in an ellipsis, whole in its tooltip", async () => {
    const page = await Page('cadre_et_listes');
    await Identifier(page, 'MARTIN', 'martin2024');
    await page.locator('.BoutonAffichage', { hasText: 'planning' }).click();
    await Semaine(page, 36);
    await page.locator('.VueEdt .GrilleEdt .Cours').first().waitFor({ timeout: ATTENTE });
    // A frame that scrolls sideways draws a bar on a desktop with classic scroll bars.
    const cadre = await page.evaluate(() => {
        const c = document.querySelector('.VueEdt .CadreEdt');
        return { client: c.clientWidth, defilement: c.scrollWidth, grille: c.querySelector('.GrilleEdt').getBoundingClientRect().width };
    });
    assert.ok(cadre.defilement <= cadre.client, `the frame scrolls sideways: ${JSON.stringify(cadre)}`);
    assert.ok(Math.abs(cadre.grille - cadre.client) < 1, `the grid as wide as its frame: ${JSON.stringify(cadre)}`);
    await page.context().close();

    const etudiants = await Page('liste_noms_longs');
    await etudiants.goto(publication.url + 'etudiant');
    await etudiants.locator('.Onglet', { hasText: 'Enseignants' }).click();
    const options = etudiants.locator('.OngletRecherche select.ListeRessources').first().locator('option');
    await options.first().waitFor({ state: 'attached', timeout: ATTENTE });
    const lignes = await options.evaluateAll((os) => os.map((o) => ({ texte: o.textContent, titre: o.title })));
    for (const l of lignes) assert.equal(l.titre, l.texte, 'each name is its line\'s tooltip');
    // The sample's names are short: a long one, as the list shows it.
    const long = 'LEFÈVRE-DELACROIX-MONTMORENCY Anne-Sophie';
    const coupe = await options.first().evaluate((o, nom) => {
        o.textContent = nom;
        const s = getComputedStyle(o);
        return { depasse: o.scrollWidth > o.clientWidth, points: s.textOverflow, ligne: s.whiteSpace };
    }, long);
    await Capture(etudiants, 'premiers_pas_liste_nom_long');
    assert.deepEqual(coupe, { depasse: true, points: 'ellipsis', ligne: 'nowrap' });
    await etudiants.context().close();
});

test('no console error on any page', () => {
    assert.deepEqual(erreursConsole, []);
});
