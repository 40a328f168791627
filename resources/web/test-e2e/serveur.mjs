// Starts the database-server test peer with the sample base and the program headless against it, each on
// free ports in a temporary folder, for the browser tests. Every wait is bounded; Arreter() kills
// both. Paths come from the environment CTest sets: TV_PROGRAMME, TV_DBPEER, TV_ECHANTILLON, TV_WWWROOT,
// TV_MODULE_FR, TV_CONFIG_LNG.
//
// The HTTP port is the harness's own from its choice until the program has stopped (ReserverPort): no other
// test's choice of a port and no outgoing connection takes it. A program that binds it by its number may still
// hold it (the harness's test does); the program then ends (exit code 1, "Le port HTTP N est utilisé par une
// autre application."), and Demarrer starts it again on another port, a few times, saying so on the error
// output. A page whose connection is refused fails naming the program's exit (or that it runs) and the end of
// its journal. A test of a file set up by Preparer that fails writes what its pages showed (Constater).
//
// A test file's time is CTest's limit for it (TV_LIMITE_CTEST, in seconds: the test's TIMEOUT), counted from
// the start of node's test runner that runs the file (DebutDuFichier). Its cases share it in their order: Plafond(ms) cuts a wait to what is left of the file's budget (the limit less
// a tenth, at most 90 s, kept for the reports and the stops), so that a wait the budget cuts fails with its
// case's report (Constater) instead of running into CTest's stop. A case names its steps (Etape), and should
// the file still run when CTest's limit is a third of that margin away (a wait that is no wait of the
// harness's, such as a browser that does not answer), the file writes where its case stood (the case, its
// step, each open page's pending and refused requests, the program's state and the test peer's, and the kernel
// state of each process the file started, the browser among them: a process stopped by a signal is said
// stopped, not running) on the error
// output, kills the program and the test peer, and ends with exit code 1 (Chromium, a child of playwright's,
// goes with the process): never a bare "Timeout" of CTest.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { after, afterEach, before, beforeEach } from 'node:test';
import { chromium } from 'playwright-core';

export function Requis(nom) {
    const v = process.env[nom];
    if (!v) throw new Error(`${nom} is not set (the test runs from CTest)`);
    return v;
}

// A port of the harness's own for the program, until Liberer(): the near end of a connection of the harness to
// itself, bound (libuv binds with SO_REUSEADDR) to a port the system chooses among those nothing is bound to
// on any address. While that end is open the system hands the port to nothing else (another test's choice,
// an outgoing connection), and a bind of it without SO_REUSEADDR is refused; the program binds it beside
// that end, which does not listen (Qt's listeners set SO_REUSEADDR too), and its listener then holds it. Node
// binds a TCP socket only to listen, which would keep the program out, or to connect: hence the connection.
async function ReserverPort() {
    const cible = net.createServer();
    const loin = new Promise((resolve) => cible.once('connection', resolve));
    await new Promise((resolve, reject) => {
        cible.once('error', reject);
        cible.listen(0, '127.0.0.1', resolve);
    });
    const pres = net.connect({ host: '127.0.0.1', port: cible.address().port, localAddress: '0.0.0.0' });
    let bout;
    try {
        await new Promise((resolve, reject) => {
            pres.once('error', reject);
            pres.once('connect', resolve);
        });
        // Accepted before the listener closes (closed first, it would reset a connection not yet accepted).
        bout = await loin;
    } finally {
        cible.close();
    }
    for (const s of [pres, bout]) s.on('error', () => {});
    return { port: pres.localPort, Liberer: () => { pres.destroy(); bout.destroy(); } };
}

/** The ceiling of the tests' waits for a page's element or state, a navigation, the program's or the peer's
 * output: a minute, far above any honest delay, since the tests run on two busy cores, or beside every other
 * suite on more. Every page of the browser has it as its default (SurveillerNavigateur). */
export const ATTENTE = 60000;
// The program's cap on connections at once from one address, in every browser test (TV_HTTP_CONNEXIONS_PAR_ADRESSE
// in the test's environment, else the setting's default, 256).
export const PLAFOND = process.env.TV_HTTP_CONNEXIONS_PAR_ADRESSE === undefined ? 256 : Number(process.env.TV_HTTP_CONNEXIONS_PAR_ADRESSE);

// The file's budget (see above): Infinity without TV_LIMITE_CTEST (a file run by hand).
const LIMITE_CTEST = Number(process.env.TV_LIMITE_CTEST) * 1000 || Infinity;
const MARGE = Math.min(90000, LIMITE_CTEST / 10);
// The file's start: that of node's test runner that started this file's process (its parent, whose command
// line holds --test), which CTest's start of the test precedes by the start of `cmake -E env` only; else this
// process's. From both processes' start times since the boot, in the kernel's ticks of a hundredth of a second.
function DebutDuFichier() {
    try {
        const debut = (pid) => Number(fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ').at(-1).split(' ')[19]);
        if (fs.readFileSync(`/proc/${process.ppid}/cmdline`, 'utf8').split('\0').includes('--test')) {
            const ecart = (debut('self') - debut(process.ppid)) * 10;
            if (ecart >= 0) return performance.timeOrigin - ecart;
        }
    } catch {
        // No /proc: this process's start.
    }
    return performance.timeOrigin;
}
const DEBUT_FICHIER = DebutDuFichier();
/** When the file's waits end at the latest (ms since the epoch). */
export const ECHEANCE = DEBUT_FICHIER + LIMITE_CTEST - MARGE;
/** When the file stops by itself, having said where its case stood: a third of the margin before CTest's limit. */
const FIN_FICHIER = DEBUT_FICHIER + LIMITE_CTEST - MARGE / 3;

/** ms, or what is left of the file's budget when that is less (at least 1 ms: an ended budget fails at once). */
export function Plafond(ms) {
    return Math.max(1, Math.min(ms, Math.floor(ECHEANCE - Date.now())));
}

// The running case and its step, for the reports.
let casEnCours = null;
let etapeEnCours = null;
let etapeDepuis = 0;

/** Names the running case's step (what it waits for now) in the reports of a failure or of CTest's limit. */
export function Etape(texte) {
    etapeEnCours = texte;
    etapeDepuis = Date.now();
}

// The case and its step, in words.
function OuEnEtaitLeCas() {
    const cas = casEnCours === null ? 'no case running' : `the case "${casEnCours}"`;
    const etape = etapeEnCours === null ? 'no step named'
        : `at the step "${etapeEnCours}" for ${Math.round((Date.now() - etapeDepuis) / 1000)} s`;
    const budget = LIMITE_CTEST === Infinity ? 'no CTest limit'
        : `${Math.round((Date.now() - DEBUT_FICHIER) / 1000)} s of the file's ${LIMITE_CTEST / 1000} s (CTest's limit), ` +
          `its waits cut ${MARGE / 1000} s before it`;
    return `${cas}, ${etape}; ${budget}`;
}

// How long a capture for people to look at may take: a few seconds at most on two busy cores.
const ATTENTE_CAPTURE = 30000;

// Resolves with what test() returns once the text read so far satisfies it, rejects after the delay (ms).
// With lance (a program of Lancer), resolves with null once that program has ended without it.
function AttendreSortie(lecteur, test, delai, quoi, lance = null) {
    return new Promise((resolve, reject) => {
        const finir = (r) => {
            clearTimeout(fin);
            lecteur.abonnes.delete(voir);
            resolve(r);
        };
        const fin = setTimeout(() => {
            lecteur.abonnes.delete(voir);
            reject(new Error(`${quoi} not seen within ${delai} ms:\n${lecteur.texte.slice(-4000)}`));
        }, delai);
        const voir = () => {
            const r = test(lecteur.texte);
            if (r) finir(r);
        };
        lecteur.abonnes.add(voir);
        voir();
        // Its whole output is read by then: a last look before giving up.
        lance?.fin.then(() => finir(test(lecteur.texte) || null));
    });
}

function Lire(flux) {
    const lecteur = { texte: '', abonnes: new Set() };
    flux.setEncoding('utf8');
    flux.on('data', (d) => {
        lecteur.texte += d;
        for (const a of [...lecteur.abonnes]) a();
    });
    return lecteur;
}

// A started program: its standard output and error as read so far, and `fin`, resolved with its end
// ({ code, signal }, also kept as `issue`) once it has ended and its output is all read.
function Lancer(programme, args, options = {}) {
    const processus = spawn(programme, args, { ...options, stdio: ['ignore', 'pipe', 'pipe'] });
    const lance = { processus, sortie: Lire(processus.stdout), journal: Lire(processus.stderr), issue: null };
    lance.fin = new Promise((resolve) => {
        const finir = (code, signal, erreur) => {
            lance.issue ??= { code, signal, erreur };
            resolve(lance.issue);
        };
        processus.once('close', (code, signal) => finir(code, signal));
        // Not started at all (no such file): no 'close' may follow.
        processus.once('error', (e) => { if (processus.pid === undefined) finir(null, null, e); });
    });
    return lance;
}

// The kernel's state of the running process pid, in words ("runs", "is stopped (state T: ...)"), from its
// /proc/<pid>/stat; "runs" when it cannot be read. A process stopped by a signal is not running.
const ETATS = {
    R: 'runs (state R)', S: 'runs (state S: asleep, waiting for an event)', D: 'runs (state D: in an uninterruptible kernel wait)',
    T: 'is stopped (state T: stopped by a signal)', t: 'is stopped (state t: held by a tracer)',
    Z: 'has ended, not yet reaped by its parent (state Z)', X: 'has ended (state X)', I: 'runs (state I: idle)',
};
export function EtatDuProcessus(pid) {
    try {
        const lettre = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ').at(-1)[0];
        return ETATS[lettre] ?? `runs (state ${lettre})`;
    } catch {
        return 'runs';
    }
}

// The processes this one started (Chromium among them), each with its kernel state, one line each.
function ProcessusEnfants() {
    const lignes = [];
    try {
        for (const pid of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
            try {
                const champs = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ').at(-1).split(' ');
                if (Number(champs[1]) !== process.pid) continue;
                const commande = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0')[0];
                lignes.push(`  process ${pid} (${commande}) ${EtatDuProcessus(pid)}`);
            } catch {
                // Gone meanwhile.
            }
        }
    } catch {
        // No /proc.
    }
    return lignes.length ? lignes.join('\n') : '  none';
}

// How a program of Lancer ended, in words.
function DecrireIssue(issue) {
    if (issue.erreur) return `not started: ${issue.erreur.message}`;
    return issue.signal ? `signal ${issue.signal}` : `exit code ${issue.code}`;
}

// Whether e is a connection that nothing accepted: a page's "net::ERR_CONNECTION_REFUSED", node's ECONNREFUSED.
function Refus(e) {
    return /ERR_CONNECTION_REFUSED|ECONNREFUSED/.test(`${e?.message} ${e?.code ?? ''} ${e?.cause?.code ?? ''}`);
}

/** One line command on the test peer's control port; its answer line. */
export function Commande(port, ligne) {
    return new Promise((resolve, reject) => {
        const s = net.connect(port, '127.0.0.1');
        let r = '';
        const fin = setTimeout(() => { s.destroy(); reject(new Error(`no answer to ${ligne}`)); }, Plafond(ATTENTE));
        s.on('connect', () => s.write(`${ligne}\n`));
        s.setEncoding('utf8');
        s.on('data', (d) => {
            r += d;
            if (r.includes('\n')) { clearTimeout(fin); s.end(); resolve(r.split('\n')[0]); }
        });
        s.on('error', (e) => { clearTimeout(fin); reject(e); });
    });
}

// How long the program may take from its start to publishing: the sample base received, loaded and its port
// bound (on two busy cores beside the other suites).
const DELAI_PUBLICATION = 120000;

export class Publication {
    /**
     * avantProgramme(port): called before each start of the program with the HTTP port it is about to be given
     * (a test of the harness takes that port there). essais: how many ports Demarrer tries when the program
     * ends because another program took its port.
     */
    constructor({ avantProgramme = null, essais = 4 } = {}) {
        this.avantProgramme = avantProgramme;
        this.essais = essais;
        /** What the harness said on the error output about the program's starts (a port taken, tried again). */
        this.annonces = [];
        publicationsEnCours.add(this);
    }

    async Demarrer() {
        this.dossier = fs.mkdtempSync(path.join(os.tmpdir(), 'tv-e2e-'));
        for (const d of ['bin', 'run', 'machine', 'utilisateur']) fs.mkdirSync(path.join(this.dossier, d), { mode: 0o700 });
        const bin = path.join(this.dossier, 'bin');
        fs.copyFileSync(Requis('TV_MODULE_FR'), path.join(bin, 'Traduction-fr.rcc'));
        fs.copyFileSync(Requis('TV_CONFIG_LNG'), path.join(bin, 'Config.lng'));
        fs.symlinkSync(Requis('TV_WWWROOT'), path.join(bin, 'wwwroot'));

        const echantillon = Requis('TV_ECHANTILLON');
        this.transcription = path.join(this.dossier, 'dbpeer.jsonl');
        this.lancePair = Lancer(Requis('TV_DBPEER'), ['--port', '0', '--base', path.join(echantillon, 'DEMO.flux'),
            '--users', path.join(echantillon, 'DEMO.scenario.json'), '--transcript', this.transcription]);
        this.pair = this.lancePair.processus;
        this.sortiePair = this.lancePair.sortie;
        this.journalPair = this.lancePair.journal;
        const ligne = await AttendreSortie(this.sortiePair, (t) => /LISTENING port=(\d+) control=(\d+)/.exec(t), Plafond(ATTENTE),
            'the test peer', this.lancePair);
        if (!ligne) throw new Error(`the test peer ended (${DecrireIssue(this.lancePair.issue)}):\n${this.journalPair.texte.slice(-4000)}`);
        this.portPair = Number(ligne[1]);
        this.portControle = Number(ligne[2]);

        const reglage = 'Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\';
        fs.writeFileSync(path.join(this.dossier, 'machine', 'Reglages.ini'), [
            '[Software]',
            `${reglage}Adresse%20IP%20du%20Serveur=127.0.0.1`,
            `${reglage}Port%20TCP%20du%20Serveur=${this.portPair}`,
            `${reglage}Delai%20Reconnexion=1`,
            `${reglage}Derniere%20Sauvegarde=01/01/2030 00:00:00`, ''].join('\n'));
        const env = { ...process.env, XDG_RUNTIME_DIR: path.join(this.dossier, 'run'),
            TV_REGLAGES_MACHINE: path.join(this.dossier, 'machine'), TV_REGLAGES_UTILISATEUR: path.join(this.dossier, 'utilisateur'),
            TV_DOSSIER_PROGRAMME: bin, LC_ALL: 'fr_FR.UTF-8',
            // The program's cap per address grows with its descriptors (the machine's limit); the tests that fill
            // it count on the setting's own 256 (PLAFOND), unless the test's environment names another.
            TV_HTTP_CONNEXIONS_PAR_ADRESSE: process.env.TV_HTTP_CONNEXIONS_PAR_ADRESSE ?? String(PLAFOND) };
        delete env.INVOCATION_ID;
        delete env.CREDENTIALS_DIRECTORY;
        for (let essai = 1; ; ++essai) {
            this.reserve?.Liberer();
            this.reserve = await ReserverPort();
            this.portHttp = this.reserve.port;
            fs.writeFileSync(path.join(bin, 'parametreNet.txt'),
                `version1.0;STRING:Port:${this.portHttp};BOOLEAN:IntegrerLesKRNPourLesEnseignants:1;\r\n`);
            await this.avantProgramme?.(this.portHttp);
            this.lance = Lancer(Requis('TV_PROGRAMME'), [], { env });
            this.serveur = this.lance.processus;
            this.journal = this.lance.journal;
            // Without a window the program writes "publication en cours" once its port is bound: the state
            // EnEdition comes before, and a port it cannot bind then ends it.
            const publie = await AttendreSortie(this.journal,
                (t) => t.includes('de BaseChargee \u00e0 EnEdition') && t.includes('publication en cours'),
                Plafond(DELAI_PUBLICATION), 'the publication', this.lance);
            if (publie) break;
            const pris = this.lance.issue.code === 1 &&
                this.journal.texte.includes(`Le port HTTP ${this.portHttp} est utilis\u00e9 par une autre application.`);
            if (!pris || essai >= this.essais)
                throw new Error(`the program ended before publishing on port ${this.portHttp} (${DecrireIssue(this.lance.issue)}, ` +
                    `start ${essai} of at most ${this.essais}); the end of its journal:\n${this.FinJournal()}`);
            this.Annoncer(`the HTTP port ${this.portHttp} was taken by another program before the program bound it ` +
                `(exit code 1): the program starts again on another free port (start ${essai + 1} of at most ${this.essais})`);
        }
        this.url = `http://127.0.0.1:${this.portHttp}/`;
    }

    Annoncer(texte) {
        this.annonces.push(texte);
        process.stderr.write(`serveur.mjs: ${texte}\n`);
    }

    Commande(ligne) { return Commande(this.portControle, ligne); }

    /** The last lines the program wrote to its journal (standard error), for a failure's message. */
    FinJournal(lignes = 40) {
        return (this.journal?.texte ?? '').split('\n').slice(-lignes).join('\n');
    }

    /**
     * FinJournal, with a line marking where the running case began when that falls within it: a report then tells
     * the case's lines from an earlier case's (refusals at the cap, written a minute after they were counted).
     */
    FinJournalMarque(lignes = 40) {
        const texte = this.journal?.texte ?? '';
        if (this.debutDuCas === undefined) return this.FinJournal(lignes);
        const debut = Math.min(this.debutDuCas, texte.length);
        const pendant = texte.slice(debut).replace(/\n$/, '');
        const apres = pendant === '' ? [] : pendant.split('\n');
        if (apres.length >= lignes) return apres.slice(-lignes).join('\n');
        const avant = texte.slice(0, debut).replace(/\n$/, '');
        const reste = lignes - apres.length - 1;
        return [...(avant === '' || reste <= 0 ? [] : avant.split('\n').slice(-reste)),
            '----- (the running case began here: the lines above come from before it)', ...apres].join('\n');
    }

    /**
     * The last lines the program wrote to its journal since the running case began (none of an earlier case's),
     * for a failure's message that gives them as its cause.
     */
    JournalDuCas(lignes = 40) {
        const texte = (this.journal?.texte ?? '').slice(this.debutDuCas ?? 0);
        return texte ? texte.split('\n').slice(-lignes).join('\n') : '(nothing since the case began)';
    }

    /** The program's state for a failure's message: how it ended (its exit code) or that it runs, and the end of its journal. */
    Etat() {
        const etat = !this.lance ? 'the program was not started'
            : this.lance.issue ? `the program ended (${DecrireIssue(this.lance.issue)})`
                : `the program ${EtatDuProcessus(this.serveur.pid)} (process ${this.serveur.pid}, HTTP port ${this.portHttp})`;
        return `${etat}; the end of its journal:\n${this.FinJournalMarque()}`;
    }

    /** The test peer's state for a failure's report: how it ended (its exit code or signal) or that it runs. */
    EtatPair() {
        return !this.lancePair ? 'the test peer was not started'
            : this.lancePair.issue ? `the test peer ended (${DecrireIssue(this.lancePair.issue)})`
                : `the test peer ${EtatDuProcessus(this.pair.pid)} (process ${this.pair.pid})`;
    }

    /**
     * e, or when e is a connection refused, an error with e's message followed by the program's state (Etat). A
     * program that is ending is waited for a moment, so that its exit code is known.
     */
    async Expliquer(e) {
        if (!Refus(e)) return e;
        if (this.lance && !this.lance.issue) {
            let minuterie;
            await Promise.race([this.lance.fin, new Promise((r) => { minuterie = setTimeout(r, 5000); })]);
            clearTimeout(minuterie);
        }
        return new Error(`${e.message}\n${this.Etat()}`, { cause: e });
    }

    /** The peer's transcript so far: one JSON line per order each way. */
    JournalTranscription() {
        try { return fs.readFileSync(this.transcription, 'utf8'); } catch { return ''; }
    }

    async Arreter() {
        for (const l of [this.lance, this.lancePair]) {
            if (!l || l.issue) continue;
            l.processus.kill('SIGKILL');
            await l.fin;
        }
        this.reserve?.Liberer();
        this.reserve = null;
        if (this.dossier) fs.rmSync(this.dossier, { recursive: true, force: true });
        publicationsEnCours.delete(this);
    }
}

// The publications not stopped yet (Arreter), for the report of CTest's limit.
const publicationsEnCours = new Set();

/** Debian's Chromium, headless, without the background traffic this machine's closed network refuses. */
export function LancerChromium(chromium) {
    return chromium.launch({
        executablePath: process.env.TV_CHROMIUM || '/usr/bin/chromium',
        args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
}

const SURVEILLEE = Symbol('navigations surveillées');
const REFUSEES = Symbol('requêtes refusées');
const EN_COURS = Symbol('requêtes en cours');
// The pages of the watched browsers not closed yet, for a failure's report (Constater).
const pagesOuvertes = new Set();

// Makes page's navigations fail, when the connection is refused, with the program's state (Expliquer), and
// notes the requests it gets refused (an answer of 400 or more) or that fail, and those not finished yet, for a
// failure's report.
function SurveillerPage(page, publication) {
    if (page[SURVEILLEE]) return page;
    page[SURVEILLEE] = true;
    page[REFUSEES] = [];
    page[EN_COURS] = new Set();
    pagesOuvertes.add(page);
    page.on('close', () => pagesOuvertes.delete(page));
    page.on('request', (r) => page[EN_COURS].add(r));
    page.on('requestfinished', (r) => page[EN_COURS].delete(r));
    page.on('response', (r) => { if (r.status() >= 400) page[REFUSEES].push(`${r.status()} ${r.request().method()} ${r.url()}`); });
    page.on('requestfailed', (r) => {
        page[EN_COURS].delete(r);
        page[REFUSEES].push(`${r.failure()?.errorText} ${r.method()} ${r.url()}`);
    });
    for (const nom of ['goto', 'reload', 'goBack', 'goForward']) {
        const naviguer = page[nom].bind(page);
        page[nom] = async (...args) => {
            try {
                return await naviguer(...args);
            } catch (e) {
                throw await publication.Expliquer(e);
            }
        };
    }
    return page;
}

// What promesse gives, or a rejection after ms milliseconds naming quoi (a page that does not answer).
function Borner(promesse, ms, quoi) {
    let minuterie;
    const delai = new Promise((_, reject) => {
        minuterie = setTimeout(() => reject(new Error(`${quoi}: no answer within ${ms} ms`)), ms);
    });
    return Promise.race([promesse, delai]).finally(() => clearTimeout(minuterie));
}

/**
 * What the pages still open showed when a test failed, on the error output: for each its address, its text,
 * the requests it got refused or that failed and those not finished yet, and a capture of its viewport
 * (echec_<test>_<n>.png in sortie); then the program's state and the end of its journal (Publication.Etat), and
 * the test peer's (EtatPair). A page whose parser still waits for a file (a script in its head that does not
 * come) has no body and draws nothing: its document's state and its markup so far are written instead of its
 * text, and no capture is waited for. Each step is bounded, and one that cannot be done (a page that does not
 * answer) is said and passed.
 */
export async function Constater(nom, publication) {
    const lignes = [`##### what the pages showed when "${nom}" failed`, `(${OuEnEtaitLeCas()})`];
    let n = 0;
    for (const page of [...pagesOuvertes]) {
        ++n;
        lignes.push(`=== page ${n}: ${page.url()} ===`);
        let corps = true;
        try {
            // Read at once: a locator would wait for a body such a page does not make.
            const lu = await Borner(page.evaluate(() => (document.body ? { texte: document.body.innerText }
                : { etat: document.readyState, source: document.documentElement?.outerHTML ?? '' })),
            10000, 'page.evaluate');
            corps = lu.texte !== undefined;
            lignes.push(corps ? lu.texte.slice(0, 4000)
                : `(no body yet: the document is ${lu.etat}; its markup so far:)\n${lu.source.slice(0, 4000)}`);
        } catch (e) {
            lignes.push(`(its text could not be read: ${e.message.split('\n')[0]})`);
        }
        lignes.push(`the requests refused or failed: ${page[REFUSEES].length ? `\n  ${page[REFUSEES].join('\n  ')}` : 'none'}`);
        const enCours = [...page[EN_COURS]].map((r) => `${r.method()} ${r.url()}`);
        lignes.push(`the requests not finished yet: ${enCours.length ? `\n  ${enCours.join('\n  ')}` : 'none'}`);
        if (!corps) {
            lignes.push('(no capture: the page has drawn nothing without a body)');
            continue;
        }
        const fichier = path.join(sortie, `echec_${nom.replace(/[^\p{L}\p{N}]+/gu, '_').slice(0, 60)}_${n}.png`);
        try {
            await page.screenshot({ path: fichier, timeout: ATTENTE_CAPTURE });
            lignes.push(`its capture: ${fichier}`);
        } catch (e) {
            lignes.push(`(no capture: ${e.message.split('\n')[0]})`);
        }
    }
    if (n === 0) lignes.push('(no page open)');
    lignes.push(`=== ${publication?.Etat() ?? 'the program was not started'}`);
    if (publication) lignes.push(`=== ${publication.EtatPair()}`);
    process.stderr.write(`${lignes.join('\n')}\n`);
}

/**
 * For each page still open, from what is known at once (no page is asked anything): its address, the requests it
 * got refused or that failed, and those not finished yet.
 */
export function RequetesDesPages() {
    const lignes = [];
    let n = 0;
    for (const page of pagesOuvertes) {
        lignes.push(`=== page ${++n}: ${page.url()} ===`);
        lignes.push(`the requests refused or failed: ${page[REFUSEES].length ? `\n  ${page[REFUSEES].join('\n  ')}` : 'none'}`);
        const enCours = [...page[EN_COURS]].map((r) => `${r.method()} ${r.url()}`);
        lignes.push(`the requests not finished yet: ${enCours.length ? `\n  ${enCours.join('\n  ')}` : 'none'}`);
    }
    if (n === 0) lignes.push('(no page open)');
    return lignes.join('\n');
}

// CTest's limit near (FIN_FICHIER) and the file still running: where its case stood, from what is known at
// once (no page is asked anything: a browser that does not answer is a likely cause), written before anything
// else; then the program and the test peer killed, and the file ended.
function ArreterAvantLaLimite() {
    const lignes = [`##### CTest's limit for this file is ${Math.round((DEBUT_FICHIER + LIMITE_CTEST - Date.now()) / 1000)} s ` +
        `away: the file stops here, ${OuEnEtaitLeCas()}`, RequetesDesPages()];
    if (publicationsEnCours.size === 0) lignes.push('=== the program was not started');
    for (const p of publicationsEnCours) lignes.push(`=== ${p.Etat()}`, `=== ${p.EtatPair()}`);
    lignes.push(`=== the processes of this file (the browser among them):\n${ProcessusEnfants()}`);
    fs.writeSync(2, `${lignes.join('\n')}\n`);
    for (const p of publicationsEnCours)
        for (const l of [p.lance, p.lancePair]) if (l && !l.issue) l.processus.kill('SIGKILL');
    process.exit(1);
}
if (LIMITE_CTEST !== Infinity) setTimeout(ArreterAvantLaLimite, Math.max(0, FIN_FICHIER - Date.now())).unref();

// Every case of a file that imports the harness is named in the reports, and its step until it names one.
beforeEach((t) => {
    casEnCours = t.name;
    Etape('its start (no step named yet)');
    // Where the program's journal stood as the case began (Publication.JournalDuCas).
    for (const p of publicationsEnCours) p.debutDuCas = p.journal?.texte.length ?? 0;
});

/**
 * The browser, its pages made so that a navigation the program's port refuses fails with the program's state:
 * how it ended (its exit code) or that it runs, and the end of its journal (Publication.Expliquer). Every page of
 * every context made from now on, Browser.newPage's included (it makes its context through newContext).
 */
export function SurveillerNavigateur(navigateur, publication) {
    const nouveauContexte = navigateur.newContext.bind(navigateur);
    navigateur.newContext = async (...args) => {
        const contexte = await nouveauContexte(...args);
        // Playwright's own defaults (30 s) would cap the waits that name no timeout.
        contexte.setDefaultTimeout(Plafond(ATTENTE));
        contexte.setDefaultNavigationTimeout(Plafond(ATTENTE));
        const nouvellePage = contexte.newPage.bind(contexte);
        contexte.newPage = async (...a) => SurveillerPage(await nouvellePage(...a), publication);
        // The pages the page opens (a link to a new window).
        contexte.on('page', (p) => SurveillerPage(p, publication));
        return contexte;
    };
    return navigateur;
}

/**
 * Notes a page's errors under its name into `erreurs`: its console errors and uncaught exceptions. Chromium asks
 * for /favicon.ico by itself for a page naming no icon (the server's own pages, such as the unsupported-browser
 * page); the server ships none, and that request is not the page's.
 */
export function NoterErreurs(page, nom, erreurs) {
    page.on('console', (m) => {
        if (m.type() === 'error' && !m.location().url.endsWith('/favicon.ico'))
            erreurs.push(`${nom}: ${m.text()} (${m.location().url})`);
    });
    page.on('pageerror', (e) => erreurs.push(`${nom}: ${e.message}`));
}

/** Where the browser tests write their screenshots and files (TV_SORTIE_E2E). */
export const sortie = process.env.TV_SORTIE_E2E || path.join(process.cwd(), 'e2e');

// The running test file's program and browser (Preparer). Live bindings: an import sees them once set.
/** The program publishing the sample base, started before the file's tests. */
export let publication;
/** Chromium, launched before the file's tests; its pages explain a refused connection (SurveillerNavigateur). */
export let navigateur;
/** The console errors and uncaught exceptions of the pages made by NouvellePage, each under its page's name. */
export const erreursConsole = [];

/**
 * The set-up of a browser test file, called once at its top: before its tests, the program publishing the
 * sample base (publication) and Chromium (navigateur), then ensuite() (the file's own set-up, such as a
 * User-Agent naming Chromium's version: a second `before` of the file may run beside this one, not after it);
 * after each test that failed, what its pages showed (Constater); after them, both stopped. A node test file
 * runs in a process of its own, which holds one of each.
 */
export function Preparer(ensuite = () => {}) {
    if (Preparer.fait) throw new Error('Preparer is called once per test file');
    Preparer.fait = true;
    before(async () => {
        Etape("the file's set-up: the program publishing, Chromium launched");
        fs.mkdirSync(sortie, { recursive: true });
        publication = new Publication();
        await publication.Demarrer();
        navigateur = SurveillerNavigateur(await LancerChromium(chromium), publication);
        await ensuite();
    });
    afterEach(async (t) => {
        if (!t.passed) await Constater(t.name, publication);
    });
    after(async () => {
        casEnCours = null;
        Etape("the file's end: Chromium closed, the program stopped");
        await navigateur?.close();
        await publication?.Arreter();
    });
}

/** A page in a browser context of its own made with options, its errors noted in erreursConsole under nom. */
export async function NouvellePage(nom, options = {}) {
    const contexte = await navigateur.newContext(options);
    const page = await contexte.newPage();
    NoterErreurs(page, nom, erreursConsole);
    return page;
}

/**
 * The page's fetches under way (its loader's own, its probes, its calls), followed from before its first
 * navigation: Finies(quoi) resolves once none is. A test that runs the page's clock on by steps waits for them
 * before each step when the server answers them all (no route of the test holds one): on a real link the page's
 * time runs on only as their bytes come, and a machine slow to serve them must not have the page see them late
 * in its own time (a probe's byte is a sign of its file, and pushes the loader's deadline). Rejects, naming
 * those still under way and quoi, after ATTENTE (or what is left of the file's budget).
 */
export function SuivreFetchs(page) {
    const enCours = new Set();
    const attentes = [];
    const finir = (r) => {
        if (enCours.delete(r) && enCours.size === 0) for (const a of attentes.splice(0)) a();
    };
    page.on('request', (r) => { if (r.resourceType() === 'fetch') enCours.add(r); });
    page.on('requestfinished', finir);
    page.on('requestfailed', finir);
    return {
        Finies(quoi) {
            if (enCours.size === 0) return Promise.resolve();
            return new Promise((resolve, reject) => {
                const limite = setTimeout(() => reject(new Error(`${quoi}: the page's fetches still under way after ` +
                    `${Plafond(ATTENTE)} ms: ${[...enCours].map((r) => `${r.method()} ${r.url()}`).join(', ')}`)), Plafond(ATTENTE));
                attentes.push(() => { clearTimeout(limite); resolve(); });
            });
        },
    };
}

/**
 * A screenshot of the page in sortie, as <nom>.png, for people to look at: its viewport, what a reader of that
 * screen sees. A capture of the whole page has the browser lay the page out again at the page's whole size
 * (touch emulation off meanwhile) and wait for a frame of that size; once, on two cores, such a capture did not
 * end within a minute and the case it illustrated failed. The viewport is taken from the frame shown. A capture
 * never fails nor holds up its case: one not taken within ATTENTE_CAPTURE (a page closed meanwhile, a browser
 * that does not answer) is said on the error output, and the case goes on without it (no older picture is left
 * under its name).
 */
export async function Capture(page, nom) {
    const fichier = path.join(sortie, `${nom}.png`);
    fs.rmSync(fichier, { force: true });
    try {
        await page.screenshot({ path: fichier, timeout: ATTENTE_CAPTURE });
    } catch (e) {
        process.stderr.write(`serveur.mjs: the capture ${nom}.png was not taken: ${e.message.split('\n')[0]}\n`);
    }
}
