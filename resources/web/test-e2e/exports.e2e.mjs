// The direct exports as a browser and as a program get them, against the program publishing the sample base
// (serveur.mjs): Debian's Chromium headless, with its own User-Agent and with a Firefox one, opens each
// export as an HTML page made on the server (the browser runs no XSLT, so it shows no deprecation warning),
// the data as text only and no unpublished row; a program gets the XML document with an XML media type, which
// the browser's XML parser reads. Screenshots go to TV_SORTIE_E2E. Run by CTest (client_web_e2e_exports).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { ATTENTE, navigateur, Preparer, publication, sortie } from './serveur.mjs';

const FIREFOX = 'Mozilla/5.0 (X11; Linux x86_64; rv:128.0) Gecko/20100101 Firefox/128.0';

const EXPORT = 'emploidutemps?nomdefonction=FonctionExportListeDeRessourcePourRequeteDirecteEmploiDuTemps&RequeteDirectePourEmploiDuTempsXSLT=';
// Each export: its address, a published row it shows, the unpublished rows of the sample it never shows.
const EXPORTS = [
    { nom: 'diplomes', url: `${EXPORT}0`, publie: 'L1 Informatique', nonPublies: ['L2 Chimie', 'Groupe 3'] },
    { nom: 'etudiants', url: `${EXPORT}1`, publie: 'BERNARD', nonPublies: ['LAMBERT'] },
    { nom: 'enseignants', url: `${EXPORT}2`, publie: 'MARTIN', nonPublies: ['LEROY'] },
    { nom: 'salles', url: `${EXPORT}3`, publie: '<b>Salle</b><i>X</i>', nonPublies: ['Salle C301'] },
    { nom: 'listes', url: `${EXPORT}4`, publie: 'L1 Informatique', nonPublies: ['L2 Chimie'] },
    { nom: 'etudiants_L1INFO', url: 'krn?genre=LISTEETUDIANT&identifiant=L1INFO', publie: 'BERNARD', nonPublies: ['LAMBERT'] },
];

Preparer();

for (const [agent, userAgent] of [['chromium', undefined], ['firefox', FIREFOX]]) {
    test(`every export opens as a page (${agent}): made on the server, the data as text, no unpublished row`, async () => {
        const contexte = await navigateur.newContext({ userAgent, viewport: { width: 1280, height: 900 } });
        const page = await contexte.newPage();
        const console = [];
        page.on('console', (m) => console.push(m.text()));
        for (const e of EXPORTS) {
            const reponse = await page.goto(publication.url + e.url);
            assert.match(reponse.headers()['content-type'], /^text\/html; charset=ISO-8859-1$/i, e.nom);
            // An HTML document: the browser ran no stylesheet of its own, and nothing warns about one.
            assert.equal(await page.evaluate(() => document.contentType), 'text/html', e.nom);
            assert.equal(await page.evaluate(() => document.compatMode), 'CSS1Compat', e.nom);
            assert.equal(await page.evaluate(() => document.documentElement.lang), 'fr', e.nom);
            await page.locator('table').first().waitFor({ timeout: ATTENTE });
            const texte = await page.locator('body').innerText();
            assert.ok(!/XSLT/i.test(texte), `${e.nom}: ${texte}`);
            assert.ok(texte.includes(e.publie), `${e.nom}: ${e.publie} in ${texte}`);
            for (const n of e.nonPublies) assert.ok(!texte.includes(n), `${e.nom}: ${n} in ${texte}`);
            // The data's markup is text: no element of the page comes from it.
            assert.equal(await page.locator('td b, td i').count(), 0, e.nom);
            await page.screenshot({ path: path.join(sortie, `export_page_${e.nom}_${agent}.png`), fullPage: true });
        }
        assert.deepEqual(console.filter((t) => /XSLT|XSL/i.test(t)), []);
        // A row's link opens its direct page.
        await page.goto(publication.url + `${EXPORT}2`);
        await page.locator('tr', { hasText: 'MARTIN' }).locator('a').click();
        await page.waitForURL(/krn\?genre=ENSEIGNANT&identifiant=MARTIN$/);
        await contexte.close();
    });
}

test('a program gets the XML documents, valid for an XML parser', async () => {
    const page = await navigateur.newPage();
    for (const e of EXPORTS) {
        for (const [accept, url] of [['*/*', e.url], ['text/html', `${e.url}&format=xml`]]) {
            const reponse = await fetch(publication.url + url, { headers: { Accept: accept } });
            assert.equal(reponse.headers.get('content-type'), 'application/xml; charset=ISO-8859-1', `${e.nom} ${accept}`);
            const xml = Buffer.from(await reponse.arrayBuffer()).toString('latin1');
            assert.match(xml, /^<\?xml version="1.0" encoding="ISO-8859-1"\?>\r\n<\?xml-stylesheet href="xsl\/\w+\.xsl" type="text\/xsl"\?>\r\n<!DOCTYPE LISTE \[/, e.nom);
            fs.writeFileSync(path.join(sortie, `export_xml_${e.nom}.xml`), xml, 'latin1');
            const lu = await page.evaluate((texte) => {
                const d = new DOMParser().parseFromString(texte, 'application/xml');
                return d.querySelector('parsererror') ? null : [...d.documentElement.children].map((r) => r.textContent);
            }, xml);
            assert.ok(lu, `${e.nom}: parsed`);
            assert.ok(lu.some((r) => r.includes(e.publie)), `${e.nom}: ${e.publie}`);
            for (const n of e.nonPublies) assert.ok(!lu.some((r) => r.includes(n)), `${e.nom}: ${n}`);
        }
    }
    await page.close();
});

test('the index of the exports and the direct pages of unpublished rows', async () => {
    const page = await navigateur.newPage();
    await page.goto(publication.url + 'emploidutemps');
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'fr');
    assert.equal(await page.evaluate(() => document.compatMode), 'CSS1Compat');
    assert.equal(await page.title(), 'Acc\u00e8s direct aux emplois du temps');
    assert.deepEqual(await page.locator('li a').allInnerTexts(),
        ['Dipl\u00f4mes', '\u00c9tudiants', 'Enseignants', 'Salles', '\u00c9tudiants par dipl\u00f4me']);
    await page.screenshot({ path: path.join(sortie, 'export_index.png') });
    await page.locator('li a', { hasText: 'Salles' }).click();
    await page.locator('td', { hasText: '<b>Salle</b><i>X</i>' }).waitFor({ timeout: ATTENTE });
    // The teachers' direct pages are on in this run: MARTIN has his, the unpublished LEROY none.
    for (const [nom, disponible] of [['MARTIN', true], ['LEROY', false]]) {
        const reponse = await fetch(`${publication.url}krn?genre=ENSEIGNANT&identifiant=${nom}`);
        const texte = await reponse.text();
        assert.equal(texte.includes("Impossible d'afficher la page"), !disponible, nom);
    }
    await page.close();
});
