// Starts the database-server test peer with the sample base and the program headless against it, each on
// free loopback ports in a temporary folder, for the browser tests. Every wait is bounded; Arreter() kills
// both. Paths come from the environment CTest sets: TV_PROGRAMME, TV_DBPEER, TV_ECHANTILLON, TV_WWWROOT,
// TV_MODULE_FR, TV_CONFIG_LNG.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

export function Requis(nom) {
    const v = process.env[nom];
    if (!v) throw new Error(`${nom} is not set (the test runs from CTest)`);
    return v;
}

function PortLibre() {
    return new Promise((resolve, reject) => {
        const s = net.createServer();
        s.once('error', reject);
        s.listen(0, '127.0.0.1', () => {
            const { port } = s.address();
            s.close(() => resolve(port));
        });
    });
}

/** The ceiling of the tests' waits for a page's element or state, generous: the tests run on two busy cores, or
 * beside every other suite on more. */
export const ATTENTE = 30000;

// Resolves once the text read so far satisfies test(), rejects after the delay (ms).
function AttendreSortie(lecteur, test, delai, quoi) {
    return new Promise((resolve, reject) => {
        const fin = setTimeout(() => reject(new Error(`${quoi} not seen within ${delai} ms:\n${lecteur.texte.slice(-4000)}`)), delai);
        const voir = () => {
            const r = test(lecteur.texte);
            if (r) {
                clearTimeout(fin);
                lecteur.abonnes.delete(voir);
                resolve(r);
            }
        };
        lecteur.abonnes.add(voir);
        voir();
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

/** One line command on the test peer's control port; its answer line. */
export function Commande(port, ligne) {
    return new Promise((resolve, reject) => {
        const s = net.connect(port, '127.0.0.1');
        let r = '';
        const fin = setTimeout(() => { s.destroy(); reject(new Error(`no answer to ${ligne}`)); }, 30000);
        s.on('connect', () => s.write(`${ligne}\n`));
        s.setEncoding('utf8');
        s.on('data', (d) => {
            r += d;
            if (r.includes('\n')) { clearTimeout(fin); s.end(); resolve(r.split('\n')[0]); }
        });
        s.on('error', (e) => { clearTimeout(fin); reject(e); });
    });
}

export class Publication {
    async Demarrer() {
        this.dossier = fs.mkdtempSync(path.join(os.tmpdir(), 'tv-e2e-'));
        for (const d of ['bin', 'run', 'machine', 'utilisateur']) fs.mkdirSync(path.join(this.dossier, d), { mode: 0o700 });
        const bin = path.join(this.dossier, 'bin');
        fs.copyFileSync(Requis('TV_MODULE_FR'), path.join(bin, 'Traduction-fr.rcc'));
        fs.copyFileSync(Requis('TV_CONFIG_LNG'), path.join(bin, 'Config.lng'));
        fs.symlinkSync(Requis('TV_WWWROOT'), path.join(bin, 'wwwroot'));
        this.portHttp = await PortLibre();
        fs.writeFileSync(path.join(bin, 'parametreNet.txt'),
            `version1.0;STRING:Port:${this.portHttp};BOOLEAN:IntegrerLesKRNPourLesEnseignants:1;\r\n`);

        const echantillon = Requis('TV_ECHANTILLON');
        this.transcription = path.join(this.dossier, 'dbpeer.jsonl');
        this.pair = spawn(Requis('TV_DBPEER'), ['--port', '0', '--base', path.join(echantillon, 'DEMO.flux'),
            '--users', path.join(echantillon, 'DEMO.scenario.json'), '--transcript', this.transcription], { stdio: ['ignore', 'pipe', 'pipe'] });
        this.sortiePair = Lire(this.pair.stdout);
        this.journalPair = Lire(this.pair.stderr);
        const ligne = await AttendreSortie(this.sortiePair, (t) => /LISTENING port=(\d+) control=(\d+)/.exec(t), 30000, 'the test peer');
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
            TV_DOSSIER_PROGRAMME: bin, LC_ALL: 'fr_FR.UTF-8' };
        delete env.INVOCATION_ID;
        delete env.CREDENTIALS_DIRECTORY;
        this.serveur = spawn(Requis('TV_PROGRAMME'), [], { env, stdio: ['ignore', 'pipe', 'pipe'] });
        this.journal = Lire(this.serveur.stderr);
        Lire(this.serveur.stdout);
        await AttendreSortie(this.journal, (t) => t.includes('de BaseChargee \u00e0 EnEdition'), 120000, 'the publication');
        this.url = `http://127.0.0.1:${this.portHttp}/`;
    }

    Commande(ligne) { return Commande(this.portControle, ligne); }

    /** The last lines the program wrote to its journal (standard error), for a failure's message. */
    FinJournal(lignes = 40) {
        return (this.journal?.texte ?? '').split('\n').slice(-lignes).join('\n');
    }

    /** The peer's transcript so far: one JSON line per order each way. */
    JournalTranscription() {
        try { return fs.readFileSync(this.transcription, 'utf8'); } catch { return ''; }
    }

    async Arreter() {
        for (const p of [this.serveur, this.pair]) {
            if (!p || p.exitCode !== null) continue;
            const fini = new Promise((r) => p.once('exit', r));
            p.kill('SIGKILL');
            await fini;
        }
        if (this.dossier) fs.rmSync(this.dossier, { recursive: true, force: true });
    }
}

/** Debian's Chromium, headless, without the background traffic this machine's closed network refuses. */
export function LancerChromium(chromium) {
    return chromium.launch({
        executablePath: process.env.TV_CHROMIUM || '/usr/bin/chromium',
        args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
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
