// The spaces as their readers meet them: on a phone (390x844, touch) and on a desktop (1280x900), from the
// keyboard alone, and the texts they read. Chromium headless (playwright-core) against the program publishing
// the sample base from the test peer (serveur.mjs); screenshots go to TV_SORTIE_E2E. Run by CTest
// (client_web_e2e_lecture) with node's test runner.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { ATTENTE, Capture, erreursConsole, navigateur, NouvellePage, Preparer, publication } from './serveur.mjs';

const TELEPHONE = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
const BUREAU = { viewport: { width: 1280, height: 900 } };
const ANCIEN = 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/49.0.2623.112 Safari/537.36';

let userAgent = '';
Preparer(() => {
    // A current Chromium as the desktop and the phone browsers announce it.
    userAgent = `Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/${navigateur.version()} Mobile Safari/537.36`;
});

function Page(nom, options = BUREAU) {
    return NouvellePage(nom, { userAgent, ...options });
}

// Chooses a resource in a search tab (the list of "*"), then waits for its week bar.
async function Choisir(page, onglet, nom) {
    await page.locator('.Onglet', { hasText: onglet }).click();
    const liste = page.locator('.OngletRecherche select.ListeRessources').first();
    await liste.locator('option', { hasText: nom }).first().waitFor({ state: 'attached', timeout: ATTENTE });
    await liste.selectOption(await liste.locator('option', { hasText: nom }).first().getAttribute('value'));
    await page.locator('.BarreSemaines .Semaine').first().waitFor({ timeout: ATTENTE });
}

async function Semaine(page, calendaire) {
    await page.locator('.BarreSemaines .Semaine', { hasText: new RegExp(`^${calendaire}$`) }).click();
    await page.waitForFunction((n) => document.querySelector('.BarreSemaines .SemaineSelectionnee')?.textContent === String(n),
        calendaire, { timeout: ATTENTE });
    await page.locator('.VueEdt .CadreEdt').first().waitFor({ timeout: ATTENTE });
}

// What lies past the right edge of the screen, outside the scroll areas that are meant to scroll (the grid's
// frame and the week bar).
function Debordements(page) {
    return page.evaluate(() => {
        const largeur = document.documentElement.clientWidth;
        const dehors = [];
        for (const e of document.body.querySelectorAll('*')) {
            if (e.closest('.CadreEdt, .BarreSemaines, #impression, .NePasImprimer[style*="display: none"]')) continue;
            const r = e.getBoundingClientRect();
            if (r.width === 0 || r.height === 0) continue;
            if (r.right > largeur + 1 || r.left < -1) dehors.push(`${e.tagName}.${e.className} ${Math.round(r.left)}..${Math.round(r.right)}`);
        }
        return { largeurDocument: document.documentElement.scrollWidth, largeur, dehors: dehors.slice(0, 10) };
    });
}

// The smallest font size of the visible texts under the selector.
function PlusPetitTexte(page, selecteur) {
    return page.evaluate((s) => {
        let min = Infinity;
        let ou = '';
        for (const racine of document.querySelectorAll(s))
            for (const e of racine.querySelectorAll('*')) {
                if (![...e.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim())) continue;
                if (e.getClientRects().length === 0) continue;
                const t = parseFloat(getComputedStyle(e).fontSize);
                if (t < min) [min, ou] = [t, `${e.tagName}.${e.className} "${e.textContent.trim().slice(0, 20)}"`];
            }
        return { min, ou };
    }, selecteur);
}

// Every visible text of the page against the background it is drawn on: the texts below a ratio of 4.5.
function TextesPeuLisibles(page) {
    return page.evaluate(() => {
        const rgb = (c) => (c.match(/[\d.]+/g) || []).map(Number);
        const lum = ([r, g, b]) => [r, g, b].map((v) => v / 255).map((s) => (s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4))
            .reduce((a, v, i) => a + v * [0.2126, 0.7152, 0.0722][i], 0);
        const fond = (e) => {
            for (let x = e; x; x = x.parentElement) {
                const s = getComputedStyle(x);
                if (s.backgroundImage !== 'none' && !x.matches('.CaseFeriee, .ZoneIndisponible')) return null;
                const c = rgb(s.backgroundColor);
                if (c.length >= 3 && (c.length < 4 || c[3] > 0.9)) return c;
            }
            return [255, 255, 255];
        };
        const faibles = [];
        for (const e of document.body.querySelectorAll('*')) {
            if (![...e.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim())) continue;
            if (e.getClientRects().length === 0 || e.closest('#impression')) continue;
            const f = fond(e);
            if (!f) continue;
            const [a, b] = [lum(rgb(getComputedStyle(e).color)), lum(f)];
            const ratio = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
            if (ratio < 4.5) faibles.push(`${e.tagName}.${e.className} "${e.textContent.trim().slice(0, 20)}" ${ratio.toFixed(2)}`);
        }
        return faibles;
    });
}

function EnVue(page, selecteur) {
    return page.locator(selecteur).first().evaluate((e) => {
        const r = e.getBoundingClientRect();
        return r.left >= 0 && r.top >= 0 && r.right <= window.innerWidth && r.bottom <= window.innerHeight;
    });
}

test('every page is a French standards-mode document laid out for the device', async () => {
    const page = await Page('documents');
    const adresses = ['', 'etudiant', 'enseignant', 'invite', 'krn?genre=ENSEIGNANT&identifiant=MARTIN', 'krn?genre=SALLE&identifiant=AUCUNE'];
    for (const a of adresses) {
        await page.goto(publication.url + a);
        const d = await page.evaluate(() => ({ doctype: document.doctype?.name, mode: document.compatMode, lang: document.documentElement.lang,
            viewport: document.querySelector('meta[name="viewport"]')?.getAttribute('content') }));
        assert.deepEqual(d, { doctype: 'html', mode: 'CSS1Compat', lang: 'fr', viewport: 'width=device-width, initial-scale=1' }, a);
    }
    await page.context().close();
    const ancien = await navigateur.newContext({ userAgent: ANCIEN, ...BUREAU });
    const p = await ancien.newPage();
    const reponse = await p.goto(publication.url);
    const source = await reponse.text();
    assert.equal(await p.evaluate(() => `${document.compatMode} ${document.documentElement.lang}`), 'CSS1Compat fr');
    // Current browsers recommended, no empty style value.
    assert.doesNotMatch(source, /:\s*;/);
    assert.doesNotMatch(source, /Iceweasel|Mozilla<\/A> version 1|Netscape|Internet Explorer/);
    assert.match(await p.innerText('body'), /Chromium version \d+ et suivantes[\s\S]*Firefox version \d+ et suivantes/);
    await Capture(p, 'lecture_navigateur_non_supporte');
    await ancien.close();
});

test('the home page names the program and its version', async () => {
    for (const [nom, options] of [['lecture_accueil', BUREAU], ['telephone_accueil', TELEPHONE]]) {
        const page = await Page(nom, options);
        await page.goto(publication.url);
        await page.locator('.BoutonAccesEspace').first().waitFor({ timeout: ATTENTE });
        assert.match(await page.locator('.PiedPage').innerText(), /TORVENDALIQUE.*Version : \d+\.\d+\.\d+\.\d+/);
        assert.deepEqual((await Debordements(page)).dehors, [], nom);
        await Capture(page, nom);
        await page.context().close();
    }
});

test("on a phone: the students' space reflows, its timetable readable and nothing past the screen's edge", async () => {
    const page = await Page('telephone', TELEPHONE);
    await page.goto(publication.url + 'etudiant');
    await page.locator('.Onglet').first().waitFor({ timeout: ATTENTE });
    assert.equal(await page.evaluate(() => window.innerWidth), 390, 'laid out at the width of the phone');
    await Choisir(page, 'Diplômes', 'L1 Informatique');
    await page.locator('.BoutonAffichage', { hasText: 'planning' }).click();
    await Semaine(page, 43);
    await page.locator('.VueEdt .GrilleEdt .Cours').first().waitFor({ timeout: ATTENTE });
    // The selection lists above the timetable.
    const [recherche, vue] = await Promise.all(['.PanneauRecherche', '.VueEdt'].map((s) => page.locator(s).first().boundingBox()));
    assert.ok(recherche.y + recherche.height <= vue.y + 1, 'the search above the timetable');
    // The search field's focus outline leaves room under the text of the last search choice ("Recherche par
    // code") above it.
    await page.locator('.PanneauRecherche .Saisie').focus();
    const choix = await page.evaluate(() => {
        const saisie = document.querySelector('.PanneauRecherche .Saisie');
        const s = getComputedStyle(saisie);
        const contour = saisie.getBoundingClientRect().top - parseFloat(s.outlineWidth) - parseFloat(s.outlineOffset);
        const texte = document.createRange();
        texte.selectNode([...document.querySelectorAll('.PanneauRecherche .ChoixRecherche label')].at(-1).lastChild);
        return { contour: s.outlineStyle !== 'none', texte: texte.toString(), ecart: contour - texte.getBoundingClientRect().bottom };
    });
    assert.equal(choix.contour, true, 'the field in focus outlined');
    assert.equal(choix.texte, 'Recherche par code');
    assert.ok(choix.ecart >= 2, `the outline ${choix.ecart.toFixed(1)} px under the label's text`);
    await Capture(page, 'telephone_recherche');
    const petit = await PlusPetitTexte(page, '.VueEdt');
    assert.ok(petit.min >= 12, `the timetable's text is at least 12 px: ${petit.min} (${petit.ou})`);
    const d = await Debordements(page);
    assert.ok(d.largeurDocument <= d.largeur, `the page is no wider than the screen: ${d.largeurDocument}`);
    assert.deepEqual(d.dehors, []);
    // The week bar scrolls by itself and keeps the chosen week in view.
    const barre = await page.locator('.BarreSemaines').evaluate((e) => ({ defile: e.scrollWidth > e.clientWidth, style: getComputedStyle(e).overflowX }));
    assert.deepEqual(barre, { defile: true, style: 'auto' });
    assert.ok(await EnVue(page, '.BarreSemaines .SemaineSelectionnee'), 'the chosen week in view');
    await Capture(page, 'telephone_etudiant');
    // A course card: its window within the screen.
    await page.locator('.VueEdt .GrilleEdt .Cours').first().click();
    await page.locator('.Fenetre .FicheCours').waitFor({ timeout: ATTENTE });
    assert.ok(await EnVue(page, '.Fenetre'), 'the card within the screen');
    await Capture(page, 'telephone_fiche');
    await page.locator('.Fenetre .BoutonsFenetre button').first().click();
    // The list form too.
    await page.locator('.BoutonAffichage', { hasText: 'liste' }).click();
    await page.locator('.VueEdt .ListeEdt .LigneListe').first().waitFor({ timeout: ATTENTE });
    assert.ok((await PlusPetitTexte(page, '.VueEdt')).min >= 12);
    assert.deepEqual((await Debordements(page)).dehors, []);
    await Capture(page, 'telephone_liste');
    await page.context().close();
});

test("on a phone: the teachers' identification and the unavailability entry fit the screen", async () => {
    const page = await Page('telephone_enseignant', TELEPHONE);
    await page.goto(publication.url + 'enseignant');
    const liste = page.locator('.PanneauIdentification select');
    await liste.locator('option', { hasText: 'MARTIN' }).first().waitFor({ state: 'attached', timeout: ATTENTE });
    assert.deepEqual((await Debordements(page)).dehors, []);
    await Capture(page, 'telephone_identification');
    await liste.selectOption({ label: await liste.locator('option', { hasText: 'MARTIN' }).first().textContent() });
    await page.locator('.PanneauIdentification input[type=password]').fill('martin2024');
    await page.locator('.PanneauIdentification button').click();
    await page.locator('.Onglet', { hasText: 'indisponibilit' }).click();
    await page.locator('.TableIndispos .CaseIndispo:not(.Vide)').first().waitFor({ timeout: ATTENTE });
    assert.deepEqual((await Debordements(page)).dehors, []);
    await Capture(page, 'telephone_indisponibilites');
    await page.context().close();
});

// The image buttons of the timetable (zoom, refresh, print, previous and next week) and of the search (its
// help): at least this many CSS px each way on a phone (touch) and on a desktop (mouse), their images at their
// own size.
const CIBLES = [['telephone', TELEPHONE, 44], ['bureau', BUREAU, 24]];

test('a struck-through week says why on a tap, a click or Enter; the tools are targets for a finger or a mouse', async () => {
    for (const [taille, options, cote] of CIBLES) {
        const page = await Page(`semaine_hors_${taille}`, options);
        await page.goto(publication.url + 'etudiant');
        await page.locator('.Onglet').first().waitFor({ timeout: ATTENTE });
        await Choisir(page, 'Diplômes', 'L1 Informatique');
        await page.locator('.VueEdt > .ZoneEdt > .CadreEdt').waitFor({ timeout: ATTENTE });
        const outils = await page.locator('.BoutonImage').evaluateAll((boutons) => boutons.map((b) => {
            const [r, i] = [b, b.querySelector('img')].map((e) => e.getBoundingClientRect());
            return { nom: b.querySelector('img').alt, cible: [r.width, r.height], image: [i.width, i.height] };
        }));
        assert.deepEqual(outils.map((o) => o.nom).sort(), ['Actualiser', 'Aide à la recherche', 'Imprimer',
            'Semaine précédente', 'Semaine suivante', 'Zoom +', 'Zoom -'], taille);
        for (const o of outils) {
            assert.ok(Math.min(...o.cible) >= cote, `${taille}: "${o.nom}" is a target of ${o.cible.join('x')} px`);
            assert.deepEqual(o.image, [16, 16], `${taille}: the image of "${o.nom}"`);
        }
        const avis = page.locator('.VueEdt .AvisSemaines[role=status]');
        const Avis = () => avis.textContent();
        const Choisie = () => page.locator('.BarreSemaines .SemaineSelectionnee').textContent();
        // Enter on a struck-through week under focus (a click focuses it too).
        const hors = page.locator('.BarreSemaines .SemaineHorsDomaine');
        await hors.first().focus();
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => document.querySelector('.AvisSemaines').textContent !== '', null, { timeout: ATTENTE });
        assert.match(await Avis(), /^Semaine \d+ du \d\d\/\d\d au \d\d\/\d\d - .*consult/);
        assert.equal(await Avis(), await hors.first().getAttribute('title'), 'the text of its title');
        // Choosing a week clears it; a tap (a click) on another struck-through week tells its own, in view.
        const autre = await page.locator('.BarreSemaines .SemaineOfferte:not(.SemaineSelectionnee)').first().textContent();
        await Redessiner(page, () => Semaine(page, autre));
        assert.equal(await Avis(), '');
        const derniere = hors.last();
        await (options.hasTouch ? derniere.tap({ force: true }) : derniere.click({ force: true }));
        await page.waitForFunction(() => document.querySelector('.AvisSemaines').textContent !== '', null, { timeout: ATTENTE });
        assert.equal(await Avis(), await derniere.getAttribute('title'));
        assert.ok(await EnVue(page, '.AvisSemaines'), `${taille}: the reason in view`);
        assert.equal(await Choisie(), autre, 'the week chosen stays');
        await Capture(page, `semaine_hors_${taille}`);
        await page.context().close();
    }
});

// "Mon compte": each field within the panel's content box, its padding clear between the field and the border.
test('"Mon compte": its fields clear of the panel\'s border on a phone and on a desktop', async () => {
    for (const [taille, options] of [['telephone', TELEPHONE], ['bureau', BUREAU]]) {
        const page = await Page(`compte_${taille}`, options);
        await IdentifierEnseignant(page, 'MARTIN', 'martin2024');
        await page.locator('.Onglet', { hasText: 'compte' }).click();
        await page.locator('.PanneauCompte input').first().waitFor({ timeout: ATTENTE });
        const mesure = await page.locator('.PanneauCompte').evaluate((panneau) => {
            const s = getComputedStyle(panneau);
            const p = panneau.getBoundingClientRect();
            const [gauche, droite] = [p.left + parseFloat(s.borderLeftWidth), p.right - parseFloat(s.borderRightWidth)];
            return {
                marge: Math.min(parseFloat(s.paddingLeft), parseFloat(s.paddingRight)),
                champs: [...panneau.querySelectorAll('input')].map((c) => {
                    const r = c.getBoundingClientRect();
                    return { id: c.id, ecart: [r.left - gauche, droite - r.right] };
                }),
            };
        });
        assert.ok(mesure.marge >= 8, `${taille}: a padding of ${mesure.marge} px`);
        assert.equal(mesure.champs.length, 3);
        for (const c of mesure.champs)
            assert.ok(Math.min(...c.ecart) >= mesure.marge - 0.5,
                `${taille}: ${c.id} ${c.ecart.map((e) => e.toFixed(1)).join(' and ')} px from the border, padding ${mesure.marge}`);
        await Capture(page, `compte_${taille}`);
        await page.context().close();
    }
});

// Presses Tab until the element under focus matches the selector; answers whether it did.
async function TabJusqua(page, selecteur, fois = 40) {
    for (let i = 0; i < fois; i++) {
        await page.keyboard.press('Tab');
        if (await page.evaluate((s) => document.activeElement?.matches(s) ?? false, selecteur)) return true;
    }
    return false;
}

// Runs an action that redraws the timetable and waits for its new drawing. The drawing shown before is marked
// first, so that it cannot pass for the new one; no other drawing may be on its way then (the calls are
// answered in their order, so a drawing asked earlier would come first and pass).
async function Redessiner(page, action) {
    await page.evaluate(() => document.querySelector('.VueEdt > .ZoneEdt > .CadreEdt')?.setAttribute('data-avant', ''));
    await action();
    await page.locator('.VueEdt > .ZoneEdt > .CadreEdt:not([data-avant])').waitFor({ timeout: ATTENTE });
}

const FocusVisible = (page) => page.evaluate(() => {
    const s = getComputedStyle(document.activeElement);
    return s.outlineStyle !== 'none' && parseFloat(s.outlineWidth) >= 2;
});

test("the keyboard alone: tabs, search list, view buttons, weeks, a course card and back", async () => {
    const page = await Page('clavier');
    await page.goto(publication.url + 'etudiant');
    await page.locator('.Onglet').first().waitFor({ timeout: ATTENTE });
    assert.equal(await page.locator('[role=tablist] [role=tab]').count(), 4);
    // Tab reaches the tab list, on its selected tab.
    assert.ok(await TabJusqua(page, '[role=tab]'), 'Tab reaches the tabs');
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-selected')), 'true');
    assert.ok(await FocusVisible(page), 'the focus is visible');
    // The arrows move to "Diplômes", Enter opens it.
    while (!(await page.evaluate(() => /Dipl/.test(document.activeElement.textContent)))) await page.keyboard.press('ArrowRight');
    await page.keyboard.press('Enter');
    await page.locator('.Onglet[aria-selected=true]', { hasText: 'Diplômes' }).waitFor({ timeout: ATTENTE });
    // The list of diplomas: the arrows choose one.
    await page.locator('.OngletRecherche select.ListeRessources option').first().waitFor({ state: 'attached', timeout: ATTENTE });
    assert.ok(await TabJusqua(page, 'select.ListeRessources'), 'Tab reaches the list');
    await page.keyboard.press('ArrowDown');
    await page.locator('.BarreSemaines .Semaine').first().waitFor({ timeout: ATTENTE });
    // The diploma's first week drawn: no drawing is on its way after it.
    await page.locator('.VueEdt > .ZoneEdt > .CadreEdt').waitFor({ timeout: ATTENTE });
    // A second list (the diploma's parts) may follow the first: the view buttons come after them.
    assert.ok(await TabJusqua(page, '.BoutonAffichage'), 'Tab reaches the view buttons');
    while (!(await page.evaluate(() => /grille/.test(document.activeElement.textContent)))) await page.keyboard.press('Tab');
    await Redessiner(page, () => page.keyboard.press('Enter'));
    assert.equal(await page.locator('.BoutonAffichage', { hasText: 'grille' }).getAttribute('aria-pressed'), 'true');
    // The week bar: one stop, the arrows move, Enter chooses.
    assert.ok(await TabJusqua(page, '.BarreSemaines [role=option]'), 'Tab reaches the week bar');
    assert.ok(await FocusVisible(page), 'the focused week is visible');
    const avant = await page.locator('.BarreSemaines .SemaineSelectionnee').textContent();
    await page.keyboard.press('ArrowRight');
    // The courses of the week chosen: those of the week before, still shown until its answer comes, would
    // be redrawn under the card opened below, and the focus would have no course to come back to.
    await Redessiner(page, () => page.keyboard.press('Enter'));
    await page.waitForFunction((a) => document.querySelector('.BarreSemaines .SemaineSelectionnee')?.textContent !== a, avant, { timeout: ATTENTE });
    assert.equal(await page.locator('.BarreSemaines [aria-selected=true]').count(), 1);
    await page.locator('.VueEdt .GrilleEdt .Cours').first().waitFor({ timeout: ATTENTE });
    await Capture(page, 'clavier_semaine');
    // A course: Enter opens its card in a dialog that holds the focus; Escape closes it and the focus comes back.
    assert.ok(await TabJusqua(page, '.VueEdt .GrilleEdt .Cours'), 'Tab reaches the courses');
    const cours = await page.evaluate(() => document.activeElement.getAttribute('aria-label'));
    await page.keyboard.press('Enter');
    await page.locator('.Fenetre[role=dialog][aria-modal=true] .FicheCours').waitFor({ timeout: ATTENTE });
    assert.ok(await page.evaluate(() => document.querySelector('.Fenetre').contains(document.activeElement)), 'the focus in the dialog');
    for (let i = 0; i < 6; i++) await page.keyboard.press('Tab');
    assert.ok(await page.evaluate(() => document.querySelector('.Fenetre').contains(document.activeElement)), 'Tab stays in the dialog');
    assert.ok(await FocusVisible(page));
    await Capture(page, 'clavier_fiche');
    await page.keyboard.press('Escape');
    await page.locator('.Fenetre').waitFor({ state: 'detached', timeout: ATTENTE });
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), cours, 'the focus back on the course');
    await page.context().close();
});

// The planning grid against its time axis, as the page lays it out: the height of a place read from each hour
// label (its height over the places it spans), each course block's margin box against its places times that
// height, and each block's text: it ends within the block, on a whole line (a clamped text is as tall as the
// lines it shows). Waits two frames first: the lines that fit are counted once the drawing is laid out.
function AxeDuTemps(page) {
    return page.evaluate(async () => {
        await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
        const places = (e) => Number(/span (\d+)/.exec(e.style.gridRow)?.[1] ?? 1);
        const heures = [...document.querySelectorAll('.VueEdt .GrilleEdt .HeureGrille')]
            .map((e) => e.getBoundingClientRect().height / places(e));
        const place = heures[0];
        const fautes = [];
        const blocs = [];
        for (const e of document.querySelectorAll('.VueEdt .GrilleEdt .Cours')) {
            const s = getComputedStyle(e);
            const r = e.getBoundingClientRect();
            const hauteur = r.height + parseFloat(s.marginTop) + parseFloat(s.marginBottom);
            const nom = `${e.style.gridColumn} ${e.style.gridRow} "${e.textContent.slice(0, 30)}"`;
            blocs.push({ colonne: e.style.gridColumn, ligne: e.style.gridRow, hauteur, places: places(e), texte: e.textContent });
            if (Math.abs(hauteur - places(e) * place) > 1.5)
                fautes.push(`${nom}: ${hauteur.toFixed(1)} px for ${places(e)} places of ${place.toFixed(1)}`);
            const texte = e.querySelector('.TexteCours');
            if (!texte || getComputedStyle(texte).display === 'none') continue;
            const t = texte.getBoundingClientRect();
            const bas = r.bottom - parseFloat(s.borderBottomWidth) - parseFloat(s.paddingBottom);
            if (t.bottom > bas + 0.5) fautes.push(`${nom}: its text ends ${(t.bottom - bas).toFixed(1)} px past its edge`);
            const lignes = t.height / parseFloat(getComputedStyle(texte).lineHeight);
            if (lignes < 0.9 || Math.abs(lignes - Math.round(lignes)) > 0.1) fautes.push(`${nom}: ${lignes.toFixed(2)} lines shown`);
        }
        // The grid's box holds every day (its white under each).
        const grille = document.querySelector('.VueEdt .GrilleEdt').getBoundingClientRect();
        const jours = [...document.querySelectorAll('.VueEdt .GrilleEdt .EnteteGrille')].map((e) => e.getBoundingClientRect().right);
        if (Math.max(...jours) > grille.right + 1)
            fautes.push(`the grid ends at ${grille.right.toFixed(0)} px, its last day at ${Math.max(...jours).toFixed(0)}`);
        const tronques = [...document.querySelectorAll('.VueEdt .GrilleEdt .CoursTronque')].length;
        // The grid's height and the size of a block's text.
        const police = parseFloat(getComputedStyle(document.querySelector('.VueEdt .GrilleEdt .TexteCours')).fontSize);
        return { heures, place, blocs, fautes, tronques, grille: grille.height, police };
    });
}

async function IdentifierEnseignant(page, nom, motDePasse) {
    await page.goto(publication.url + 'enseignant');
    const liste = page.locator('.PanneauIdentification select');
    await liste.locator('option', { hasText: nom }).first().waitFor({ state: 'attached', timeout: ATTENTE });
    await liste.selectOption({ label: await liste.locator('option', { hasText: nom }).first().textContent() });
    await page.locator('.PanneauIdentification input[type=password]').fill(motDePasse);
    await page.locator('.PanneauIdentification button').click();
    // The first week offered drawn: no drawing is on its way after it.
    await page.locator('.VueEdt > .ZoneEdt > .CadreEdt').waitFor({ timeout: ATTENTE });
}

// The zoom's steps (a factor 1.25 each) from the default: four "+" to the last step (2.44), six "-" to the
// first (0.64), two "+" back to the default.
const [CRAN_MIN, CRAN_MAX] = [-2, 4];
const APPUIS = [...Array(4).fill(1), ...Array(6).fill(-1), ...Array(2).fill(1)];

// The state of the zoom's buttons ("+" first): disabled or not, as Playwright reads it (aria-disabled
// included), and the image each shows.
function BoutonsZoom(page) {
    const boutons = page.locator('.OutilsEdt .BoutonImage');
    return Promise.all([0, 1].map(async (i) => ({
        inactif: await boutons.nth(i).isDisabled(),
        image: (await boutons.nth(i).locator('img').getAttribute('src')).split('/').pop(),
    })));
}

test("the zoom: each press scales the planning and its text, the places keep one height, the ends disabled", async (t) => {
    // Every fault of every page, told together; the pages whose ellipsised block opened its card.
    const fautes = [];
    const cartes = [];
    for (const [taille, options] of [['bureau', BUREAU], ['telephone', TELEPHONE]]) {
        // MARTIN's week 37 (week 2 of the base) is dense, PETIT's light: his chemistry on Thursday 14h-15h, his
        // physics on Friday 9h-11h.
        for (const [nom, motDePasse] of [['MARTIN', 'martin2024'], ['PETIT', 'petit']]) {
            const page = await Page(`axe_${nom}_${taille}`, options);
            await IdentifierEnseignant(page, nom, motDePasse);
            assert.equal(await page.locator('.BoutonAffichage', { hasText: 'planning' }).getAttribute('aria-pressed'), 'true');
            await Redessiner(page, () => page.locator('.BarreSemaines .Semaine', { hasText: /^37$/ }).click());
            if (taille === 'bureau') {
                // A narrower window wraps the lines anew: those that fit are counted again.
                await page.setViewportSize({ width: 760, height: 900 });
                fautes.push(...(await AxeDuTemps(page)).fautes.map((f) => `${nom}, 760 px: ${f}`));
                await page.setViewportSize(BUREAU.viewport);
            }
            let cran = 0;
            // The drawing at the current step: one height for every place, a block as tall as its places, the
            // buttons disabled at their ends only.
            const Relever = async () => {
                const axe = await AxeDuTemps(page);
                const ou = `${nom}, ${taille}, step ${cran}`;
                assert.ok(axe.blocs.length >= 2, `${ou}: the week's courses drawn`);
                if (Math.max(...axe.heures) - Math.min(...axe.heures) > 1)
                    fautes.push(`${ou}: places of ${axe.heures.map((h) => h.toFixed(1)).join(', ')} px`);
                fautes.push(...axe.fautes.map((f) => `${ou}: ${f}`));
                if (nom === 'PETIT') {
                    const chimie = axe.blocs.find((b) => b.ligne === '14 / span 2');
                    const physique = axe.blocs.find((b) => b.ligne === '4 / span 4');
                    assert.ok(chimie && physique, `${ou}: ${JSON.stringify(axe.blocs)}`);
                    if (Math.abs(2 * chimie.hauteur - physique.hauteur) > 2)
                        fautes.push(`${ou}: 1 h drawn ${chimie.hauteur.toFixed(1)} px, 2 h ${physique.hauteur.toFixed(1)} px`);
                }
                const attendus = [
                    [cran === CRAN_MAX, 'ZoomActif.png', 'ZoomInactif.png'],
                    [cran === CRAN_MIN, 'ZoomMoinsActif.png', 'ZoomMoinsInactif.png'],
                ].map(([inactif, actif, image]) => ({ inactif, image: inactif ? image : actif }));
                const boutons = await BoutonsZoom(page);
                if (JSON.stringify(boutons) !== JSON.stringify(attendus))
                    fautes.push(`${ou}: the buttons ${JSON.stringify(boutons)}, not ${JSON.stringify(attendus)}`);
                await Capture(page, `axe_${nom}_${taille}_${cran}`);
                return axe;
            };
            const premier = await Relever();
            const grilles = [premier.grille.toFixed(0)];
            const tronques = [premier.tronques];
            let avant = premier;
            for (const sens of APPUIS) {
                await Redessiner(page, () => page.locator('.OutilsEdt .BoutonImage').nth(sens > 0 ? 0 : 1).click());
                cran += sens;
                const axe = await Relever();
                grilles.push(axe.grille.toFixed(0));
                tronques.push(axe.tronques);
                const ou = `${nom}, ${taille}, "${sens > 0 ? '+' : '-'}" to step ${cran}`;
                if (!(sens * (axe.grille - avant.grille) >= 1))
                    fautes.push(`${ou}: the grid ${avant.grille.toFixed(1)} -> ${axe.grille.toFixed(1)} px`);
                if (!(sens * (axe.police - avant.police) > 0))
                    fautes.push(`${ou}: the text ${avant.police} -> ${axe.police} px`);
                if (axe.tronques > 0 && !cartes.includes(`${nom} ${taille}`)) {
                    // A block ellipsised: a click opens its card, which holds the whole course.
                    cartes.push(`${nom} ${taille}`);
                    await page.locator('.VueEdt .GrilleEdt .CoursTronque').first().click();
                    await page.locator('.Fenetre .FicheCours').waitFor({ timeout: ATTENTE });
                    await Capture(page, `axe_${nom}_${taille}_fiche`);
                    await page.locator('.Fenetre .BoutonsFenetre button').first().click();
                    await page.locator('.Fenetre').waitFor({ state: 'detached', timeout: ATTENTE });
                }
                avant = axe;
            }
            // Back at the default: the drawing of the default, to the fraction of a pixel.
            const dessin = ({ heures, blocs, grille, police, tronques }) => ({ heures, blocs, grille, police, tronques });
            assert.deepEqual(dessin(avant), dessin(premier), `${nom}, ${taille}: back at the default`);
            t.diagnostic(`${nom}, ${taille}: grid of ${grilles.join(' ')} px, ellipsised blocks ${tronques.join(' ')}`);
            await page.context().close();
        }
    }
    assert.deepEqual(fautes, []);
    assert.ok(cartes.length > 0, 'a block ellipsised on some page');
});

// What the reader sees of the timetable drawn, as laid out at the current size (after two frames: the lines
// that fit are counted then). Each word of a planning block or of a list cell is measured against the boxes
// that clip it (its ancestors up to the block whose overflow is not visible): a word past their side edge is
// cut mid-letter, a word on two lines is broken, a word across their lower edge is cut through its height, a
// word wholly below it is hidden, which only an ellipsised block may do (its card holds the whole course).
// Also: the page no wider than the screen, a drawing wider than its frame only in a frame that scrolls. Per
// planning block (its column and rows), the content lines it shows whole: the line that holds the ellipsis
// does not count.
function Lisibilite(page) {
    return page.evaluate(async () => {
        await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
        const fautes = [];
        const racine = document.documentElement;
        if (racine.scrollWidth > racine.clientWidth)
            fautes.push(`the page scrolls sideways: ${racine.scrollWidth} px for ${racine.clientWidth}`);
        const cadre = document.querySelector('.VueEdt > .ZoneEdt > .CadreEdt');
        const dessin = cadre.firstElementChild.getBoundingClientRect();
        const boite = cadre.getBoundingClientRect();
        const defile = dessin.width > cadre.clientWidth + 1;
        if (defile && !['auto', 'scroll'].includes(getComputedStyle(cadre).overflowX))
            fautes.push(`the drawing ${dessin.width.toFixed(0)} px wide in a frame of ${cadre.clientWidth} that does not scroll`);
        // The list wraps its lines within the frame: it never scrolls sideways.
        if (defile && cadre.firstElementChild.matches('.ListeEdt'))
            fautes.push(`the list ${dessin.width.toFixed(0)} px wide in a frame of ${cadre.clientWidth}`);
        if (boite.right > racine.clientWidth + 1) fautes.push(`the frame ends at ${boite.right.toFixed(0)} px`);
        const coupe = (e, fin) => {
            const c = { left: -Infinity, top: -Infinity, right: Infinity, bottom: Infinity };
            for (let x = e; x; x = x === fin ? null : x.parentElement) {
                const s = getComputedStyle(x);
                if (s.overflowX === 'visible' && s.overflowY === 'visible') continue;
                const r = x.getBoundingClientRect();
                const [g, h] = [r.left + x.clientLeft, r.top + x.clientTop];
                Object.assign(c, { left: Math.max(c.left, g), top: Math.max(c.top, h),
                    right: Math.min(c.right, g + x.clientWidth), bottom: Math.min(c.bottom, h + x.clientHeight) });
            }
            return c;
        };
        const lignes = {};
        for (const bloc of cadre.querySelectorAll('.GrilleEdt .Cours, .ListeEdt td')) {
            const cours = bloc.matches('.Cours');
            const nom = cours ? `${bloc.style.gridColumn} ${bloc.style.gridRow}` : 'list';
            let caches = 0;
            // Per content line: whether all its words show, and the lowest word shown (the ellipsis's line).
            const entieres = new Map();
            let derniere = null;
            let bas = -Infinity;
            const textes = document.createTreeWalker(bloc, NodeFilter.SHOW_TEXT);
            for (let n = textes.nextNode(); n; n = textes.nextNode()) {
                const c = coupe(n.parentElement, bloc);
                const ligne = n.parentElement.closest('.LigneCours') ?? n.parentElement;
                if (!entieres.has(ligne)) entieres.set(ligne, true);
                for (const m of n.textContent.matchAll(/\S+/g)) {
                    const plage = document.createRange();
                    plage.setStart(n, m.index);
                    plage.setEnd(n, m.index + m[0].length);
                    const rects = [...plage.getClientRects()].filter((r) => r.width > 0);
                    const mot = `${nom} "${m[0]}"`;
                    if (rects.length === 0) {
                        caches++;
                        entieres.set(ligne, false);
                        continue;
                    }
                    if (new Set(rects.map((r) => Math.round(r.top))).size > 1) fautes.push(`${mot} broken across lines`);
                    const u = { left: Math.min(...rects.map((r) => r.left)), right: Math.max(...rects.map((r) => r.right)),
                        top: Math.min(...rects.map((r) => r.top)), bottom: Math.max(...rects.map((r) => r.bottom)) };
                    if (u.top >= c.bottom - 0.5) {
                        caches++;
                        entieres.set(ligne, false);
                    } else if (u.bottom > c.bottom + 0.5) fautes.push(`${mot} cut through its height`);
                    else if (u.right > c.right + 0.5 || u.left < c.left - 0.5)
                        fautes.push(`${mot} cut at the side: ${u.left.toFixed(1)}..${u.right.toFixed(1)} in ${c.left.toFixed(1)}..${c.right.toFixed(1)}`);
                    else if (u.bottom > bas) [bas, derniere] = [u.bottom, ligne];
                }
            }
            const ellipsise = bloc.matches('.CoursTronque, .CoursSansTexte');
            if (caches > 0 && !ellipsise) fautes.push(`${nom}: ${caches} words hidden without an ellipsis`);
            if (cours) {
                if (bloc.matches('.CoursTronque') && derniere) entieres.set(derniere, false);
                lignes[nom] = [...entieres.values()].filter((v) => v).length;
            }
        }
        return { fautes, lignes, defile };
    });
}

// The print copy as the print sheet lays it out: the size of its text, the height of each hour and the
// width of each day of its grid (or of its list).
function CopieImprimee(page) {
    return page.evaluate(() => {
        const copie = document.querySelector('#impression .CadreEdt');
        const taille = (s) => [...copie.querySelectorAll(s)].map((e) => Math.round(e.getBoundingClientRect()[s === '.HeureGrille' ? 'height' : 'width']));
        const texte = copie.querySelector('.TexteCours, .ContenuListe');
        return { police: texte ? getComputedStyle(texte).fontSize : '', heures: taille('.HeureGrille'), jours: taille('.EnteteGrille'),
            largeur: Math.round(copie.firstElementChild.getBoundingClientRect().width) };
    });
}

// The sizes the zoom is tried at: a desktop window (at last 760 px, a tablet held upright) and a touch phone held
// sideways then upright, each kind in a browser context of its own whose viewport takes each size in turn.
const ECRANS = [
    ['bureau', {}, [[1366, 900], [1280, 900], [1024, 768], [760, 1024]]],
    ['tactile', { isMobile: true, hasTouch: true, deviceScaleFactor: 2 }, [[844, 390], [390, 844]]],
];
// The spaces that show a planning, each opened on a timetable whose week 37 (week 2 of the base) is dense.
const ESPACES = [
    ['enseignant', (page) => IdentifierEnseignant(page, 'MARTIN', 'martin2024')],
    ['etudiant', (page) => OuvrirRessource(page, 'etudiant', 'Diplômes', 'L1 Informatique')],
    ['invite', (page) => OuvrirRessource(page, 'invite', 'Salles', 'Amphi A')],
];
// The order the steps are visited in: the default, down to the first step, up to the last (the steps passed
// again on the way are not measured again), then the list form down from there.
const CRANS = [0, -1, -2, 1, 2, 3, 4];

async function OuvrirRessource(page, adresse, onglet, nom) {
    await page.goto(publication.url + adresse);
    await page.locator('.Onglet').first().waitFor({ timeout: ATTENTE });
    await Choisir(page, onglet, nom);
    await page.locator('.VueEdt > .ZoneEdt > .CadreEdt').waitFor({ timeout: ATTENTE });
}

test('the zoom at every width and step: no word cut, the page never wider than the screen, no line lost, print at the default', async (t) => {
    const fautes = [];
    const defilements = [];
    for (const [espace, ouvrir] of ESPACES)
        for (const [ecran, options, tailles] of ECRANS) {
            const page = await Page(`zoom_${espace}_${ecran}`, { viewport: { width: tailles[0][0], height: tailles[0][1] }, ...options });
            await ouvrir(page);
            await Redessiner(page, () => page.locator('.BarreSemaines .Semaine', { hasText: /^37$/ }).click());
            let cran = 0;
            const Aller = async (voulu) => {
                while (cran !== voulu) {
                    const sens = Math.sign(voulu - cran);
                    await Redessiner(page, () => page.locator('.OutilsEdt .BoutonImage').nth(sens > 0 ? 0 : 1).click());
                    cran += sens;
                }
            };
            const zero = {};
            for (const forme of ['planning', 'liste']) {
                const imprimees = {};
                if (forme === 'liste') await Redessiner(page, () => page.locator('.BoutonAffichage', { hasText: 'liste' }).click());
                for (const voulu of forme === 'planning' ? CRANS : [...CRANS].reverse()) {
                    await Aller(voulu);
                    for (const [largeur, hauteur] of tailles) {
                        await page.setViewportSize({ width: largeur, height: hauteur });
                        const ou = `${espace}, ${forme}, ${largeur}x${hauteur}, step ${cran}`;
                        const vu = await Lisibilite(page);
                        fautes.push(...vu.fautes.map((f) => `${ou}: ${f}`));
                        if (vu.defile) defilements.push(`${espace} ${forme} ${largeur} ${cran}`);
                        if (forme === 'planning' && cran === 0) zero[largeur] = vu.lignes;
                        if (forme === 'planning' && cran > 0)
                            for (const [bloc, n] of Object.entries(vu.lignes))
                                if (n < zero[largeur][bloc]) fautes.push(`${ou}: ${bloc} shows ${n} whole lines, ${zero[largeur][bloc]} at step 0`);
                        if ([760, 390].includes(largeur) && (cran === 4 || cran === 0)) await Capture(page, `zoom_${espace}_${forme}_${largeur}_${cran}`);
                    }
                    if (ecran === 'bureau') {
                        await page.emulateMedia({ media: 'print' });
                        imprimees[cran] = JSON.stringify(await CopieImprimee(page));
                        if (cran === CRAN_MAX) await Capture(page, `zoom_${espace}_${forme}_impression_${cran}`);
                        await page.emulateMedia({ media: 'screen' });
                    }
                }
                // The print copy is the same at every step: the default's.
                for (const [c, copie] of Object.entries(imprimees))
                    if (copie !== imprimees[0]) fautes.push(`${espace}, ${forme}, step ${c}: printed ${copie}, at step 0 ${imprimees[0]}`);
            }
            await page.context().close();
        }
    t.diagnostic(`frames scrolled: ${defilements.length} (${defilements.filter((d) => / planning /.test(d)).length} planning)`);
    assert.equal(fautes.length, 0, `${fautes.length} faults, the first:\n${fautes.slice(0, 40).join('\n')}`);
    // The grid's frame scrolls where the days need more than the screen: at the last step on a tablet, say.
    assert.ok(defilements.includes('enseignant planning 760 4'), defilements.join(', '));
});

test('texts are legible on their backgrounds in every space', async () => {
    const pages = [['etudiant', 'Diplômes', 'L1 Informatique'], ['invite', 'Salles', 'Amphi A'], ['krn?genre=ENSEIGNANT&identifiant=MARTIN', null, null]];
    for (const [adresse, onglet, nom] of pages) {
        const page = await Page(`contraste_${adresse}`);
        await page.goto(publication.url + adresse);
        await page.locator('.Onglet').first().waitFor({ timeout: ATTENTE });
        if (onglet) await Choisir(page, onglet, nom);
        await page.locator('.BarreSemaines .Semaine').first().waitFor({ timeout: ATTENTE });
        await page.locator('.VueEdt .CadreEdt, .VueEdt .MessageVide').first().waitFor({ timeout: ATTENTE });
        assert.deepEqual(await TextesPeuLisibles(page), [], adresse);
        await page.context().close();
    }
});

test('the lines of the list and of the card: labelled, nothing empty, the hours once', async () => {
    const page = await Page('lignes');
    await page.goto(publication.url + 'etudiant');
    await page.locator('.Onglet').first().waitFor({ timeout: ATTENTE });
    await Choisir(page, 'Diplômes', 'L1 Informatique');
    await page.locator('.BoutonAffichage', { hasText: 'liste' }).click();
    await Semaine(page, 43);
    await page.locator('.VueEdt .ListeEdt .LigneListe').first().waitFor({ timeout: ATTENTE });
    const lignes = await page.locator('.VueEdt .ListeEdt .ContenuListe .LigneCours').allInnerTexts();
    assert.ok(lignes.length > 0);
    for (const l of lignes) assert.doesNotMatch(l, /^(-?\s*0H00|Aucune?)$|^N°\d+$|^de \d\dh\d\d/, l);
    assert.ok(lignes.some((l) => /^Salle : /.test(l)), 'the rooms line labelled');
    await Capture(page, 'lecture_liste');
    // The card: the subject first, with its label.
    await page.locator('.VueEdt .ListeEdt .LigneListe').first().click();
    await page.locator('.Fenetre .FicheCours').waitFor({ timeout: ATTENTE });
    const fiche = await page.locator('.Fenetre .FicheCours tr').allInnerTexts();
    assert.match(fiche[0], /^Mati.re\s+\S/);
    for (const l of fiche) assert.doesNotMatch(l, /\t\s*$|\t(Aucune?|-?\s*0H00)$/, l);
    await Capture(page, 'lecture_fiche');
    await page.context().close();
});

test('a course on a public holiday: the day labelled, the course marked', async () => {
    const page = await Page('ferie');
    await page.goto(publication.url + 'etudiant');
    await page.locator('.Onglet').first().waitFor({ timeout: ATTENTE });
    await Choisir(page, 'Diplômes', 'L1 Informatique');
    await page.locator('.BoutonAffichage', { hasText: 'planning' }).click();
    // Week 9 of the base (calendar week 44): Friday 1 November is a holiday, the project is placed on it.
    await Semaine(page, 44);
    const entete = page.locator('.VueEdt .GrilleEdt .EnteteFeriee');
    await entete.waitFor({ timeout: ATTENTE });
    assert.match(await entete.innerText(), /01\/11[\s\S]*Férié/);
    const cours = page.locator('.VueEdt .GrilleEdt .Cours.CoursFerie');
    await cours.first().waitFor({ timeout: ATTENTE });
    assert.match(await cours.first().innerText(), /Férié[\s\S]*Informatique/);
    await Capture(page, 'lecture_ferie');
    await page.context().close();
});

test("the students' space: students named with their first names, a way back to the home page", async () => {
    const page = await Page('retour');
    await page.goto(publication.url + 'etudiant');
    await page.locator('.Onglet').first().waitFor({ timeout: ATTENTE });
    await Choisir(page, 'Étudiants', 'BERNARD Alice');
    await page.waitForFunction(() => /Tous les cours de BERNARD Alice/.test(document.querySelector('.VueEdt .TitreEdt')?.textContent ?? ''),
        null, { timeout: ATTENTE });
    await Capture(page, 'lecture_etudiante');
    const lien = page.locator('a.LienAccueil');
    await lien.waitFor({ timeout: ATTENTE });
    await lien.click();
    await page.locator('.BoutonAccesEspace').first().waitFor({ timeout: ATTENTE });
    await page.context().close();
});

test("teachers' space: one message for a wrong password, a confirmation once an unavailability is saved", async () => {
    const page = await Page('messages');
    await page.goto(publication.url + 'enseignant');
    const liste = page.locator('.PanneauIdentification select');
    await liste.locator('option', { hasText: 'MARTIN' }).first().waitFor({ state: 'attached', timeout: ATTENTE });
    const martin = await liste.locator('option', { hasText: 'MARTIN' }).first().textContent();
    await liste.selectOption({ label: martin });
    await page.locator('.PanneauIdentification input[type=password]').fill('faux');
    await page.locator('.PanneauIdentification button').click();
    await page.locator('.Fenetre').waitFor({ timeout: ATTENTE });
    assert.equal(await page.locator('body').evaluate((b) => (b.innerText.match(/incorrect/gi) || []).length), 1, 'said once');
    await page.locator('.Fenetre .BoutonsFenetre button').first().click();
    await page.locator('.PanneauIdentification input[type=password]').fill('martin2024');
    await page.locator('.PanneauIdentification button').click();
    await page.locator('.Onglet', { hasText: 'indisponibilit' }).click();
    await page.locator('.TableIndispos .CaseIndispo.Etat-disponible:not(.Travaillee)').first().waitFor({ timeout: ATTENTE });
    await page.locator('.TableIndispos .CaseIndispo.Etat-disponible:not(.Travaillee)').first().click();
    await page.locator('.CommandesSaisie button').first().click();
    const confirmation = page.locator('.Fenetre', { hasText: 'enregistrées' });
    await confirmation.waitFor({ timeout: 3 * ATTENTE });
    assert.match(await confirmation.innerText(), /Semaine \d+ du \d\d\/\d\d au \d\d\/\d\d/);
    await Capture(page, 'lecture_confirmation');
    await page.context().close();
});

test('no console error on any page', () => {
    assert.deepEqual(erreursConsole, []);
});
