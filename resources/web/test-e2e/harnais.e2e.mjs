// The browser tests' harness (serveur.mjs) when the program does not publish as planned: the HTTP port it was
// given taken by another program before it binds it, at one start or at every one; the program ending for
// another reason; a page refused once the program has ended; what a failed test writes, and a capture that
// cannot be taken. Run by CTest (client_web_e2e_harnais) with node's test runner.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { chromium } from 'playwright-core';
import { ATTENTE, Capture, Constater, LancerChromium, Publication, Requis, sortie, SurveillerNavigateur } from './serveur.mjs';

// Another program holding port: a listener on every address, as the program listens. A port that something
// else took already (the machine's own traffic) is as taken.
function Occuper(port, occupants) {
    return new Promise((resolve, reject) => {
        const s = net.createServer();
        s.once('error', (e) => (e.code === 'EADDRINUSE' ? resolve() : reject(e)));
        s.listen(port, () => {
            occupants.push(s);
            resolve();
        });
    });
}

async function Liberer(publication, occupants) {
    await publication.Arreter();
    await Promise.all(occupants.map((s) => new Promise((r) => s.close(r))));
}

test('a port taken before the program binds it: the program starts again on another free port, and says so', async () => {
    const occupants = [];
    const ports = [];
    const publication = new Publication({
        avantProgramme: async (port) => {
            if (ports.length === 0) await Occuper(port, occupants);
            ports.push(port);
        },
    });
    try {
        await publication.Demarrer();
        // A port that something else took meanwhile would be one more start: the last is the one published.
        assert.ok(ports.length >= 2, JSON.stringify(ports));
        assert.equal(publication.portHttp, ports.at(-1));
        assert.notEqual(publication.portHttp, ports[0]);
        assert.match(publication.annonces[0] ?? '',
            new RegExp(`^the HTTP port ${ports[0]} was taken by another program .*\\(exit code 1\\).*start 2 of at most 4`));
        // The program answers there (another listener would not serve its files).
        const reponse = await fetch(`${publication.url}robots.txt`);
        assert.equal(reponse.status, 200);
        assert.equal(await reponse.text(), fs.readFileSync(path.join(Requis('TV_WWWROOT'), 'robots.txt'), 'utf8'));
    } finally {
        await Liberer(publication, occupants);
    }
});

test('the port taken at every start: the start fails with the exit code and the end of the journal', async () => {
    const occupants = [];
    const ports = [];
    const publication = new Publication({
        essais: 2,
        avantProgramme: (port) => {
            ports.push(port);
            return Occuper(port, occupants);
        },
    });
    try {
        await assert.rejects(publication.Demarrer(), (e) => {
            const port = ports.at(-1);
            assert.match(e.message, new RegExp(`ended before publishing on port ${port} \\(exit code 1, start 2 of at most 2\\)`));
            assert.ok(e.message.includes(`Le port HTTP ${port} est utilis\u00e9 par une autre application.`), e.message);
            return true;
        });
        assert.equal(ports.length, 2);
        assert.equal(publication.annonces.length, 1);
    } finally {
        await Liberer(publication, occupants);
    }
});

test('a program that ends for another reason is not started again: the start fails with its exit code', async () => {
    let starts = 0;
    const publication = new Publication({
        // The test peer refuses the program's login for good: the program ends without publishing.
        avantProgramme: async () => {
            ++starts;
            assert.match(await publication.Commande('login HWK 3 6'), /^ok/);
        },
    });
    try {
        await assert.rejects(publication.Demarrer(), (e) => {
            assert.match(e.message, /ended before publishing on port \d+ \(exit code [1-9]\d*, start 1 of at most 4\); the end of its journal:\n/);
            assert.ok(!e.message.includes('publication en cours'), e.message);
            return true;
        });
        assert.equal(starts, 1);
        assert.deepEqual(publication.annonces, []);
    } finally {
        await publication.Arreter();
    }
});

test("a page refused once the program has ended: the failure names the program's exit code and its journal's end", async () => {
    const publication = new Publication();
    let navigateur;
    try {
        await publication.Demarrer();
        navigateur = SurveillerNavigateur(await LancerChromium(chromium), publication);
        // A page of the browser's own context, and one of a context made apart (the crowd test's way).
        const pages = [await navigateur.newPage(), await (await navigateur.newContext()).newPage()];
        for (const page of pages) await page.goto(publication.url);
        // Without a window SIGTERM ends the program's loop: it stops as asked and exits.
        publication.serveur.kill('SIGTERM');
        const issue = await publication.lance.fin;
        assert.equal(issue.signal, null, JSON.stringify(issue));
        const fin = publication.FinJournal(5).trim().split('\n').at(-1);
        assert.ok(fin, 'the program wrote a journal');
        for (const page of pages) {
            await assert.rejects(page.goto(`${publication.url}etudiant`), (e) => {
                assert.match(e.message, /net::ERR_CONNECTION_REFUSED/);
                assert.ok(e.message.includes(`the program ended (exit code ${issue.code}); the end of its journal:\n`), e.message);
                assert.ok(e.message.trimEnd().endsWith(fin), e.message);
                return true;
            });
        }
    } finally {
        await navigateur?.close();
        await publication.Arreter();
    }
});

test("a failed test's report: each open page's text, the requests it got refused and a capture; a capture not taken fails nothing", async () => {
    const publication = new Publication();
    let navigateur;
    const ecrit = [];
    const ecrire = process.stderr.write;
    try {
        await publication.Demarrer();
        navigateur = SurveillerNavigateur(await LancerChromium(chromium), publication);
        fs.mkdirSync(sortie, { recursive: true });
        const page = await navigateur.newPage();
        await page.goto(`${publication.url}nulle-part`);
        const texte = await page.locator('body').innerText();
        const fermee = await navigateur.newPage();
        await fermee.close();
        process.stderr.write = (t) => { ecrit.push(String(t)); return true; };
        await Constater('essai du rapport', publication);
        await Capture(fermee, 'harnais_capture_fermee');
        process.stderr.write = ecrire;
        const rapport = ecrit.join('');
        assert.match(rapport, /^##### what the pages showed when "essai du rapport" failed\n/);
        const debut = rapport.indexOf(`: ${publication.url}nulle-part ===\n`);
        assert.ok(debut > 0, rapport);
        const section = rapport.slice(debut, rapport.indexOf('\n===', debut + 1));
        assert.ok(section.includes(texte), section);
        assert.ok(section.includes(`\n  404 GET ${publication.url}nulle-part`), section);
        const capture = /\nits capture: (.*\.png)/.exec(section)?.[1];
        assert.ok(capture && fs.statSync(capture).size > 1000, section);
        assert.match(rapport, new RegExp(`=== the program runs \\(state [RSD][^)]*\\) \\(process ${publication.serveur.pid}, HTTP port ${publication.portHttp}\\)`));
        assert.match(rapport, /\nserveur\.mjs: the capture harnais_capture_fermee\.png was not taken: /);
        assert.equal(fs.existsSync(path.join(sortie, 'harnais_capture_fermee.png')), false);
    } finally {
        process.stderr.write = ecrire;
        await navigateur?.close();
        await publication.Arreter();
    }
});

test("a failed test's report on a page whose parser waits for a script that never comes: its document's state and markup so far, the request not finished, no capture waited for, and how the test peer ended", async () => {
    const publication = new Publication();
    let navigateur;
    const ecrit = [];
    const ecrire = process.stderr.write;
    try {
        await publication.Demarrer();
        navigateur = SurveillerNavigateur(await LancerChromium(chromium), publication);
        const page = await navigateur.newPage();
        await page.route(`${publication.url}bloquee`, (r) => r.fulfill({ contentType: 'text/html; charset=utf-8',
            body: '<!DOCTYPE html><html><head><title>Bloqu\u00e9e</title><script src="lente.js"></script></head><body>Jamais lu</body></html>' }));
        await page.route('**/lente.js', () => new Promise(() => {}));
        const demandee = page.waitForRequest('**/lente.js');
        await page.goto(`${publication.url}bloquee`, { waitUntil: 'commit' });
        await demandee;
        publication.pair.kill('SIGKILL');
        await publication.lancePair.fin;
        process.stderr.write = (t) => { ecrit.push(String(t)); return true; };
        await Constater('essai du rapport bloque', publication);
        process.stderr.write = ecrire;
        const rapport = ecrit.join('');
        const debut = rapport.indexOf(`: ${publication.url}bloquee ===\n`);
        assert.ok(debut > 0, rapport);
        const section = rapport.slice(debut, rapport.indexOf('\n===', debut + 1));
        assert.ok(section.includes('\n(no body yet: the document is loading; its markup so far:)\n<html><head><title>Bloqu\u00e9e</title><script src="lente.js">'), section);
        assert.ok(section.includes(`\nthe requests not finished yet: \n  GET ${publication.url}lente.js`), section);
        assert.ok(section.endsWith('\n(no capture: the page has drawn nothing without a body)'), section);
        assert.ok(rapport.includes('\n=== the test peer ended (signal SIGKILL)\n'), rapport);
    } finally {
        process.stderr.write = ecrire;
        await navigateur?.close();
        await publication.Arreter();
    }
});

test("CTest's limit near: the file says where its case stood and ends before it, its waits cut to the budget", async () => {
    // A file of its own told a limit of 20 s (far above the time its runner takes to start it and import the
    // harness: seconds, more on busy cores), whose case names its step and then waits for nothing.
    const dossier = fs.mkdtempSync(path.join(os.tmpdir(), 'tv-e2e-limite-'));
    const fichier = path.join(dossier, 'limite.e2e.mjs');
    const harnais = new URL('./serveur.mjs', import.meta.url).href;
    fs.writeFileSync(fichier, [
        "import { spawn } from 'node:child_process';",
        "import { test } from 'node:test';",
        `import { ATTENTE, Etape, Plafond } from ${JSON.stringify(harnais)};`,
        "test('un cas qui attend', async () => {",
        // A process of the file's own stopped by a signal, as a hung browser may be: said stopped, not running.
        "    const arrete = spawn('sleep', ['600'], { stdio: 'ignore' });",
        "    process.kill(arrete.pid, 'SIGSTOP');",
        '    Etape(`rien, son attente coupee a ${Plafond(10 * ATTENTE)} ms`);',
        '    setInterval(() => {}, 1000);',
        '    await new Promise(() => {});',
        '});', ''].join('\n'));
    // A run of its own (the test runner skips a run it takes for one nested in this file's).
    const env = { ...process.env, TV_LIMITE_CTEST: '20' };
    delete env.NODE_TEST_CONTEXT;
    const lance = spawn(process.execPath, ['--test', fichier], { env, stdio: ['ignore', 'pipe', 'pipe'] });
    let sortieFichier = '';
    for (const flux of [lance.stdout, lance.stderr]) flux.on('data', (d) => { sortieFichier += d; });
    let minuterie;
    try {
        // Its end, a minute past its limit at most (a file that overran it is killed then).
        const fin = await Promise.race([new Promise((r) => lance.once('close', (code) => r({ code }))),
            new Promise((r) => { minuterie = setTimeout(() => r(null), 20000 + ATTENTE); })]);
        assert.ok(fin, `the file did not end:\n${sortieFichier}`);
        assert.notEqual(fin.code, 0, sortieFichier);
        // (The test runner writes the file's error output as comments, its # escaped.)
        assert.match(sortieFichier, /CTest's limit for this file is \d+ s away: the file stops here, the case "un cas qui attend", at the step "rien, son attente coupee a (\d+) ms" for \d+ s; \d+ s of the file's 20 s \(CTest's limit\), its waits cut 2 s before it/);
        const coupee = Number(/son attente coupee a (\d+) ms/.exec(sortieFichier)[1]);
        assert.ok(coupee <= 18000, sortieFichier);
        assert.match(sortieFichier, /\(no page open\)/);
        assert.match(sortieFichier, /=== the program was not started/);
        assert.match(sortieFichier, /=== the processes of this file \(the browser among them\):\n(# )? {2}process \d+ \(sleep\) is stopped \(state T: stopped by a signal\)/);
    } finally {
        clearTimeout(minuterie);
        // The stopped process outlives the file: killed here.
        for (const m of sortieFichier.matchAll(/process (\d+) \(sleep\)/g)) {
            try { process.kill(Number(m[1]), 'SIGKILL'); } catch { /* gone */ }
        }
        lance.kill('SIGKILL');
        fs.rmSync(dossier, { recursive: true, force: true });
    }
});
