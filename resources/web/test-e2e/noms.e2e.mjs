// The spaces published under page names of their own (parametreNet.txt): the home page named "accueil", where the
// root answers 404, and the students' space under a name of the characters a browser sends as written ("(", "~",
// "'"). Chromium goes from the home page's button to the space, as written and percent-encoded, and back through
// the space's "Page d'accueil". Run by CTest (client_web_e2e_noms) with node's test runner.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { chromium } from 'playwright-core';
import { ATTENTE, Capture, LancerChromium, NoterErreurs, Publication, sortie, SurveillerNavigateur } from './serveur.mjs';

const ACCUEIL = 'accueil';
const ETUDIANTS = "eleves(2026)~l'iut";

let publication;
let navigateur;
const erreurs = [];

before(async () => {
    fs.mkdirSync(sortie, { recursive: true });
    const p = new Publication({
        // The harness's settings, with the names.
        avantProgramme: (port) => fs.writeFileSync(path.join(p.dossier, 'bin', 'parametreNet.txt'),
            `version1.0;STRING:Port:${port};STRING:NomPageAccueil:${ACCUEIL};STRING:NomPageEtudiants:${ETUDIANTS};\r\n`),
    });
    publication = p;
    await publication.Demarrer();
    navigateur = SurveillerNavigateur(await LancerChromium(chromium), publication);
});

after(async () => {
    await navigateur?.close();
    await publication?.Arreter();
});

test("a named home page: the root answers 404, a space's button leads to it and its \"Page d'accueil\" back", async () => {
    assert.equal((await fetch(publication.url)).status, 404);
    assert.equal((await fetch(publication.url + ACCUEIL)).status, 200);
    const page = await navigateur.newPage();
    NoterErreurs(page, 'noms', erreurs);
    await page.goto(publication.url + ACCUEIL);
    const bouton = page.locator(`a.BoutonAccesEspace[href="${ETUDIANTS}"]`);
    await bouton.waitFor({ timeout: ATTENTE });
    await bouton.click();
    await page.locator('.Onglet').first().waitFor({ timeout: ATTENTE });
    assert.equal(decodeURIComponent(new URL(page.url()).pathname), `/${ETUDIANTS}`);
    const lien = page.locator('a.LienAccueil');
    await lien.waitFor({ timeout: ATTENTE });
    assert.equal(await lien.getAttribute('href'), `./${ACCUEIL}`);
    await Capture(page, 'noms_espace');
    await lien.click();
    await page.locator('.BoutonAccesEspace').first().waitFor({ timeout: ATTENTE });
    assert.equal(new URL(page.url()).pathname, `/${ACCUEIL}`);
    // The space's address percent-encoded, as a browser or a mail may spell it: the same space, the same way back.
    const encode = [...ETUDIANTS].map((c) => `%${c.charCodeAt(0).toString(16).toUpperCase().padStart(2, '0')}`).join('');
    await page.goto(publication.url + encode);
    await page.locator('.Onglet').first().waitFor({ timeout: ATTENTE });
    await page.locator('a.LienAccueil').click();
    await page.locator('.BoutonAccesEspace').first().waitFor({ timeout: ATTENTE });
    assert.equal(new URL(page.url()).pathname, `/${ACCUEIL}`);
    assert.deepEqual(erreurs, []);
    await page.context().close();
});
