// The web side under attack, end to end: Debian's Chromium headless (playwright-core) against the program
// publishing the sample base from the test peer (serveur.mjs). Hostile values in every field of requests reach
// the day's event journal, whose page then runs no script of theirs; a session the server refuses, files it
// refuses for want of room and a first call that fails show a message, never a blank page. Run by CTest
// (client_web_e2e_securite) with node's test runner.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { test } from 'node:test';
import { ATTENTE, Capture, Etape, navigateur, Plafond, PLAFOND, Preparer, publication, RequetesDesPages } from './serveur.mjs';

const FIREFOX = 'Mozilla/5.0 (X11; Linux x86_64; rv:128.0) Gecko/20100101 Firefox/128.0';
// The crowd's browsers: each of its steps (opening the pages, loading them, their first tab), within
// what is left of the file's budget (Plafond).
const ATTENTE_FOULE = 300000;

Preparer();

/** Sends raw request bytes on a new connection; resolves with the answer bytes once the server closes. */
function Brut(octets) {
    return new Promise((resolve, reject) => {
        const s = net.connect(publication.portHttp, '127.0.0.1');
        const morceaux = [];
        const fin = setTimeout(() => {
            s.destroy();
            reject(new Error(`the server did not close within ${ATTENTE} ms: ${Buffer.concat(morceaux).toString('latin1')}`));
        }, ATTENTE);
        s.on('connect', () => s.write(Buffer.from(octets, 'latin1')));
        s.on('data', (d) => morceaux.push(d));
        s.on('end', () => { clearTimeout(fin); resolve(Buffer.concat(morceaux).toString('latin1')); });
        s.on('error', (e) => { clearTimeout(fin); reject(e); });
    });
}

function Formulaire(champs) {
    return new URLSearchParams(champs).toString();
}

/** The day's event journal of the program (the newest file of journaux/evenements), or ''. */
function JournalDuJour() {
    const dossier = path.join(publication.dossier, 'bin', 'journaux', 'evenements');
    try {
        const fichiers = fs.readdirSync(dossier).filter((f) => f.endsWith('.log')).sort();
        return fichiers.length ? fs.readFileSync(path.join(dossier, fichiers.at(-1)), 'latin1') : '';
    } catch {
        return '';
    }
}

test('hostile values in every field of requests run no script in the event-journal page', async () => {
    const marque = (nom) => `document.body.setAttribute('data-${nom}','1')`;
    // The function name of a call (the data module's message), its other form fields, the User-Agent, the
    // path, the query and the method each carry markup and script-string breakers.
    const corps = Formulaire({
        espace: `0"><img src=x onerror="${marque('espace')}">`,
        utilisateur: `</script><script>${marque('utilisateur')}</script>`,
        nomdefonction: `<img src=x onerror="${marque('fonction')}">`,
        parametre: `"+${marque('parametre')}+"`,
        session: `<svg onload="${marque('session')}">`,
        numeroordrecommunication: `\\");${marque('ordre')};//`,
        cryptage: `<b onmouseover="${marque('cryptage')}">x</b>`,
    });
    const ua = `bot");${marque('ua')};//</script><script>${marque('ua2')}</script><img src=x onerror="${marque('ua3')}">`;
    const reponses = [
        await Brut(`POST /appelfonction HTTP/1.1\r\nHost: h\r\nUser-Agent: ${ua}\r\nContent-Type: application/x-www-form-urlencoded\r\n` +
            `Content-Length: ${Buffer.byteLength(corps, 'latin1')}\r\nConnection: close\r\n\r\n${corps}`),
        await Brut(`GET /<img%20src=x%20onerror=${marque('chemin')}>?<svg/onload=${marque('requete')}> HTTP/1.1\r\nHost: h\r\n` +
            `User-Agent: ${ua}\r\nConnection: close\r\n\r\n`),
        await Brut(`GET /etudiant?x=</script><script>${marque('etudiant')}</script> HTTP/1.1\r\nHost: h\r\nUser-Agent: ${ua}\r\n` +
            'Connection: close\r\n\r\n'),
        await Brut(`P<SVG/ONLOAD=${marque('methode')}> / HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n`),
    ];
    assert.match(reponses[0], /^HTTP\/1\.1 200 /);
    // The lines reach the file within the journals' writing delay.
    const limite = Date.now() + ATTENTE;
    while (Date.now() < limite && !(JournalDuJour().includes('\\\\appelfonction') && JournalDuJour().includes('\\\\etudiant')))
        await new Promise((r) => setTimeout(r, 100));
    const journal = JournalDuJour();
    assert.ok(journal.includes('\\\\appelfonction'), 'the call is in the journal');
    const page = path.join(publication.dossier, 'journal.html');
    fs.writeFileSync(page, journal, 'latin1');

    const contexte = await navigateur.newContext({ userAgent: FIREFOX });
    const onglet = await contexte.newPage();
    const dialogues = [];
    onglet.on('dialog', (d) => { dialogues.push(d.message()); void d.dismiss(); });
    const requetes = [];
    onglet.on('request', (r) => { if (!r.url().startsWith('file:')) requetes.push(r.url()); });
    await onglet.goto(`file://${page}`);
    await onglet.locator('#Page table').first().waitFor({ timeout: ATTENTE });
    const attributs = await onglet.evaluate(() => [...document.body.attributes].map((a) => a.name));
    assert.deepEqual(attributs.filter((a) => a.startsWith('data-')), []);
    assert.equal(await onglet.locator('#Page img, #Page svg, #Page b, #Page script').count(), 0);
    assert.deepEqual(dialogues, []);
    assert.deepEqual(requetes, []);
    // The function name shows as text in the message cell of its line.
    const messages = await onglet.locator('#Page td.contenubordgauche').allInnerTexts();
    assert.ok(messages.some((m) => m.includes(`<img src=x onerror="${marque('fonction')}">`)), messages.join('\n'));
    await contexte.close();
});

test('a session the server refuses shows a message, never a blank page', async () => {
    // The server's own answer to a call it cannot give a session (no slot named by that number).
    const refus = await (await fetch(`${publication.url}appelfonction`, {
        method: 'POST', headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
        body: Formulaire({ espace: '1', utilisateur: '', nomdefonction: 'FonctionParametres', parametre: '', session: '99999',
            numeroordrecommunication: '', cryptage: 'Controle' }),
    })).text();
    assert.match(refus, /^0##0&&/);
    const contexte = await navigateur.newContext({ userAgent: FIREFOX });
    const onglet = await contexte.newPage();
    const erreurs = [];
    onglet.on('pageerror', (e) => erreurs.push(e.message));
    await onglet.route('**/appelfonction', (route) => route.fulfill({ status: 200, contentType: 'text/html', body: refus }));
    await onglet.goto(`${publication.url}etudiant`);
    const fenetre = onglet.locator('.Fenetre[role="dialog"]');
    await fenetre.waitFor({ timeout: ATTENTE });
    assert.match(await fenetre.innerText(), /Le serveur ne peut pas ouvrir de session pour le moment/);
    assert.match(await fenetre.innerText(), /Serveur occupé/);
    assert.deepEqual(erreurs, []);
    await contexte.close();
});

// The students' crowd behind one address (a school's NAT), simulated as their browsers behave (Etudiant), at the
// program's cap for that address (PLAFOND, 256): each student holds three kept-alive connections until the
// program closes them. TV_FOULE students arrive evenly over TV_FOULE / 10 seconds, TV_PAGES browser pages among
// them: by default 300 students and 15 pages; the full sizes by hand (600 and 30, 1,000 and 40; README). How
// many connections the crowd holds at once depends on the machine's speed; the test's own connections hold the
// address at its cap meanwhile (TenirPlafond), whatever that speed.
const FOULE = Number(process.env.TV_FOULE) || 300;
const PAGES = Number(process.env.TV_PAGES) || 15;
const DUREE_FOULE = FOULE * 100;
// The program closes a kept-alive connection that sends nothing for this long after its answer (DelaiInactiviteMs,
// limites_http.h; the header of a next request has as long from there): a connection it closes sooner after the
// test sent its last answered request was closed to make room at the address's cap.
const DELAI_INACTIVITE = 10000;

/**
 * A kept-alive HTTP/1.1 connection to the program, as a browser's: Demander(chemin) sends a GET and resolves with
 * the answer's status once its body has come whole, or rejects, with sansReponse true, when the connection
 * ends before the first byte of the answer. Closed by the program sooner than DELAI_INACTIVITE after the test
 * sent the last request answered on it, that answer not saying "Connection: close" (a request written since,
 * which the program had not read, changes nothing: it closes only a connection that waits for a request, or at
 * a deadline counted from that answer), it was closed to make room at the address's cap: auPlafond. Its close
 * calls fermeture(this).
 */
class Connexion {
    constructor(fermeture = () => {}) {
        this.s = net.connect(publication.portHttp, '127.0.0.1');
        this.servie = false;
        this.fermee = false;
        this.auPlafond = false;
        this.recu = Buffer.alloc(0);
        this.attente = null;
        this.envoi = 0;
        this.envoiServi = null;
        this.s.on('error', () => {});
        this.s.on('data', (d) => { this.recu = Buffer.concat([this.recu, d]); this.Lire(); });
        this.s.on('close', () => {
            this.fermee = true;
            this.auPlafond = !this.detruite && !this.fermetureAnnoncee && this.envoiServi !== null &&
                performance.now() - this.envoiServi < DELAI_INACTIVITE;
            const a = this.attente;
            this.attente = null;
            if (a) a.reject(Object.assign(new Error('connection closed before the answer was whole'), { sansReponse: this.recu.length === 0 }));
            fermeture(this);
        });
    }

    Demander(chemin) {
        return new Promise((resolve, reject) => {
            this.attente = { resolve, reject };
            this.envoi = performance.now();
            this.s.write(`GET ${chemin} HTTP/1.1\r\nHost: 127.0.0.1:${publication.portHttp}\r\nUser-Agent: ${FIREFOX}\r\n\r\n`);
        });
    }

    Lire() {
        const fin = this.recu.indexOf('\r\n\r\n');
        if (fin < 0 || !this.attente) return;
        const entete = this.recu.subarray(0, fin).toString('latin1');
        const longueur = Number(/\r\ncontent-length: *(\d+)/i.exec(entete)?.[1] ?? 0);
        if (this.recu.length < fin + 4 + longueur) return;
        this.recu = this.recu.subarray(fin + 4 + longueur);
        this.servie = true;
        this.envoiServi = this.envoi;
        this.fermetureAnnoncee = /\r\nconnection: *close/i.test(entete);
        const a = this.attente;
        this.attente = null;
        a.resolve(Number(entete.split(' ')[1]));
    }

    Fermer() {
        this.detruite = true;
        this.s.destroy();
    }
}

/**
 * The address held at the program's cap by the test itself: PLAFOND kept-alive connections, each asking chemin
 * and asking again RELANCE ms after each answer, so that its idle deadline never passes however slow the
 * machine. One the program closes at the cap (Connexion.auPlafond) gave its place to a newcomer of the address,
 * which stays at its cap: it is not replaced (a replacement would itself close another); one closed otherwise
 * (its deadline passed on a starved machine, a refusal) is replaced, so that the test's connections and the
 * newcomers that took their places keep the address at its cap. Servies(quoi) resolves once PLAFOND of them have
 * been answered (each then waits for its next request: a newcomer finds room). Each connection of the test closed
 * at the cap, these and those given to Fermeture (the students'), counts in fermeturesAuPlafond;
 * FermetureAuPlafond(quoi) resolves at the first one from its call on. Both reject after ATTENTE (or what is
 * left of the file's budget), naming quoi. Liberer() ends the asks and closes the test's connections.
 */
const RELANCE = 4000;
function TenirPlafond(chemin) {
    const tenue = { fermeturesAuPlafond: 0, servies: 0, ouvertes: new Set(), abonnes: new Set(), fin: false };
    const signaler = () => { for (const a of [...tenue.abonnes]) a(); };
    tenue.Fermeture = (c) => {
        if (!c.auPlafond) return;
        ++tenue.fermeturesAuPlafond;
        signaler();
    };
    const ouvrir = () => {
        const c = new Connexion((f) => {
            tenue.ouvertes.delete(f);
            clearTimeout(f.relance);
            tenue.Fermeture(f);
            if (!f.auPlafond && !tenue.fin) ouvrir();
        });
        tenue.ouvertes.add(c);
        const demander = () => {
            if (tenue.fin || c.fermee) return;
            c.Demander(chemin).then(() => {
                if (!c.comptee) {
                    c.comptee = true;
                    ++tenue.servies;
                    signaler();
                }
                c.relance = setTimeout(demander, RELANCE);
            }, () => {});
        };
        demander();
    };
    for (let i = 0; i < PLAFOND; ++i) ouvrir();
    const attendre = (condition, quoi) => new Promise((resolve, reject) => {
        const voir = () => {
            if (!condition()) return;
            clearTimeout(limite);
            tenue.abonnes.delete(voir);
            resolve();
        };
        const limite = setTimeout(() => {
            tenue.abonnes.delete(voir);
            reject(new Error(`${quoi}: not within ${Plafond(ATTENTE)} ms (the test's own connections: ${tenue.ouvertes.size} open, ` +
                `${tenue.servies} answered; ${tenue.fermeturesAuPlafond} of the test's connections closed at the cap of ${PLAFOND})`));
        }, Plafond(ATTENTE));
        tenue.abonnes.add(voir);
        voir();
    });
    tenue.Servies = (quoi) => attendre(() => tenue.servies >= PLAFOND, quoi);
    tenue.FermetureAuPlafond = (quoi) => {
        const depuis = tenue.fermeturesAuPlafond;
        return attendre(() => tenue.fermeturesAuPlafond > depuis, quoi);
    };
    tenue.Liberer = () => {
        tenue.fin = true;
        for (const c of tenue.ouvertes) {
            clearTimeout(c.relance);
            c.Fermer();
        }
    };
    return tenue;
}

/**
 * One student's browser: the space's shell on a first connection, then the shell's files on three connections
 * (the first one reused), each kept alive afterwards. As a browser does, a request written on a reused
 * connection that closes without an answer is sent again on a new connection; any other failure, or an answer
 * other than 200, is a loss, noted in bilan.pertes. Its connections go into bilan.connexions, and each one's
 * close to bilan.fermeture.
 */
async function Etudiant(fichiers, bilan) {
    const places = [null, null, null];
    const demander = async (place, chemin) => {
        for (let essai = 1; ; ++essai) {
            let c = places[place];
            const reutilisee = c !== null && !c.fermee;
            if (!reutilisee) {
                c = places[place] = new Connexion((f) => bilan.fermeture(f));
                bilan.connexions.push(c);
            }
            try {
                const statut = await c.Demander(chemin);
                if (statut !== 200) bilan.pertes.push(`${statut} ${chemin}`);
                return;
            } catch (e) {
                if (reutilisee && e.sansReponse && essai < 3) {
                    ++bilan.reprises;
                    places[place] = null;
                    continue;
                }
                bilan.pertes.push(`${e.message}: ${chemin} (on a ${reutilisee ? 'reused' : 'new'} connection, try ${essai})`);
                return;
            }
        }
    };
    await demander(0, '/etudiant');
    await Promise.all(places.map((_, place) => (async () => {
        for (let i = place; i < fichiers.length; i += places.length) await demander(place, fichiers[i]);
    })()));
}

test(`${PAGES} student pages opened at once among a crowd of students behind one address all come up whole`, async (t) => {
    // The files of the students' shell, as each student's browser asks them.
    const coquille = await (await fetch(`${publication.url}etudiant`, { headers: { 'User-Agent': FIREFOX } })).text();
    const fichiers = [...coquille.matchAll(/<(?:link[^>]*\shref|script[^>]*\ssrc)="([^"]+)"/gi)].map((m) => new URL(m[1], publication.url).pathname);
    assert.ok(fichiers.some((f) => f.endsWith('.js')) && fichiers.some((f) => f.endsWith('.css')), coquille);
    const bilan = { pertes: [], reprises: 0, connexions: [], fermeture: () => {} };
    const etudiants = [];
    let arrivees = null;
    let tenue = null;
    // PAGES browsers (contexts of one browser) among them, while the address is at its cap: each page, style
    // sheet, script and call is answered at the first load, none refused as an overload, none lost on a
    // connection the browser opened ahead and used late.
    const contextes = [];
    try {
        Etape(`${PAGES} browser contexts made`);
        contextes.push(...await Promise.all(Array.from({ length: PAGES }, () => navigateur.newContext({ userAgent: FIREFOX }))));
        Etape('a page made in each context');
        const onglets = await Promise.all(contextes.map((c) => c.newPage()));
        for (const o of onglets) o.setDefaultTimeout(Plafond(ATTENTE_FOULE));
        const refus = [];
        // The page's loader probes a file its tag still waits for after a long silence (a starved machine) and
        // gives the probe up once the tag has it: such a probe, a fetch given up for a file its page got through
        // its tag, is no loss. Any other fetch given up is (the tag's own failure is noted as it comes).
        const sondes = [];
        for (const o of onglets) {
            const venus = new Set();
            o.on('response', (r) => { if (r.status() >= 400 && !r.url().endsWith('/favicon.ico')) refus.push(`${r.status()} ${r.url()}`); });
            o.on('requestfinished', async (r) => {
                if (r.resourceType() !== 'fetch' && (await r.response())?.status() === 200) venus.add(r.url());
            });
            o.on('requestfailed', (r) => {
                const texte = `${r.failure()?.errorText} ${r.url()}`;
                if (r.resourceType() === 'fetch' && r.method() === 'GET' && r.failure()?.errorText === 'net::ERR_ABORTED')
                    sondes.push({ texte, venu: () => venus.has(r.url()) });
                else
                    refus.push(texte);
            });
            o.on('pageerror', (e) => refus.push(`page error ${e.message}`));
        }
        // A step that does not end names itself, the requests refused or lost so far and those of each page not
        // finished yet, and shows the program's journal since the case began (a connection it dropped on an error
        // says so there); the pages are closed before the case's report.
        const etape = async (nom, promesse) => {
            Etape(nom);
            try {
                await promesse();
            } catch (e) {
                throw new Error(`${nom}: ${e.message}\nrefused or lost: ${JSON.stringify(refus)}\n${RequetesDesPages()}\n` +
                    `the program's journal since the case began, its end:\n${publication.JournalDuCas()}`);
            }
        };
        // The address at its cap from now until the pages are up and the whole crowd has come, whatever the
        // machine's speed: the test's own connections hold it, each waiting for its next request once answered.
        tenue = TenirPlafond(fichiers.find((f) => f.endsWith('.css')));
        bilan.fermeture = tenue.Fermeture;
        await etape(`the test's ${PLAFOND} connections answered`, () => tenue.Servies('the test\'s connections answered'));
        Etape(`the crowd of ${FOULE} students arriving over ${DUREE_FOULE / 1000} s`);
        arrivees = setInterval(() => {
            etudiants.push(Etudiant(fichiers, bilan));
            if (etudiants.length >= FOULE) clearInterval(arrivees);
        }, DUREE_FOULE / FOULE);
        // The program's sign that the address is at its cap: a connection of the test closed to make room for a
        // newcomer of the address, sooner than its idle deadline.
        await etape('a connection of the test closed at the cap', () => tenue.FermetureAuPlafond('a connection closed at the cap'));
        const avantLesPages = tenue.fermeturesAuPlafond;
        await etape(`the ${PAGES} pages loaded`, () => Promise.all(onglets.map((o) => o.goto(`${publication.url}etudiant`, { timeout: Plafond(ATTENTE_FOULE) }))));
        await etape('the first tab of each page shown',
            () => Promise.all(onglets.map((o) => o.locator('.Onglet').first().waitFor({ timeout: Plafond(ATTENTE_FOULE) }))));
        const pendantLesPages = tenue.fermeturesAuPlafond - avantLesPages;
        refus.push(...sondes.filter((s) => !s.venu()).map((s) => s.texte));
        assert.deepEqual(refus, [], `the pages' requests refused or lost; the program's journal since the case began:\n${publication.JournalDuCas()}`);
        // The pages came while the program was closing connections at the address's cap.
        assert.ok(pendantLesPages > 0, `no connection of the test closed at the cap while the pages loaded (${tenue.fermeturesAuPlafond} in all)`);
        Etape('every student of the crowd arrived');
        await new Promise((r) => {
            const voir = setInterval(() => { if (etudiants.length >= FOULE) { clearInterval(voir); r(); } }, 100);
        });
        tenue.Liberer();
        Etape('every student of the crowd served');
        await Promise.all(etudiants);
        assert.deepEqual(bilan.pertes, [], `the students' losses (${bilan.reprises} requests sent again on a new connection)`);
        t.diagnostic(`${FOULE} students, ${PAGES} pages, ${bilan.connexions.length} connections of the students, ` +
            `${bilan.reprises} requests sent again, ${tenue.fermeturesAuPlafond} connections of the test closed at the cap ` +
            `(${pendantLesPages} while the pages loaded), ` +
            `${sondes.length} probe(s) of the pages' loader given up once their file came; ` +
            publication.JournalDuCas(1e6).split('\n').filter((l) => l.includes('au plafond par adresse')).join('; '));
    } finally {
        clearInterval(arrivees);
        tenue?.Liberer();
        Etape(`the ${PAGES} contexts closed, the crowd gone`);
        await Promise.all(contextes.map((c) => c.close()));
        for (const c of bilan.connexions) c.Fermer();
    }
});

/**
 * Holds every place the server gives this address: connections that each post a body that keeps coming, a
 * byte a second, opened together until the server refuses one. Resolves once one is closed with what it
 * received (the busy answer) and Liberer(), which closes the others.
 */
function TenirPlaces() {
    // The connections opened, and those whose request has gone (the body trickles on those only: a byte sent
    // before the request would make it one the program refuses as malformed, on busy processors).
    const tenues = new Set();
    const envoyees = new Set();
    let goutte = null;
    return new Promise((resolve, reject) => {
        const Liberer = () => {
            clearInterval(goutte);
            for (const t of tenues) t.destroy();
        };
        const fin = setTimeout(() => { Liberer(); reject(new Error(`no connection refused within ${ATTENTE} ms`)); }, ATTENTE);
        // The program's cap per address (PLAFOND) and a few more.
        for (let i = 0; i < PLAFOND + 8; ++i) {
            const s = net.connect(publication.portHttp, '127.0.0.1');
            let recu = '';
            tenues.add(s);
            s.setEncoding('latin1');
            s.on('connect', () => {
                s.write('POST /appelfonction HTTP/1.1\r\nHost: h\r\n' +
                    'Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 16000\r\n\r\n');
                envoyees.add(s);
            });
            s.on('data', (d) => { recu += d; });
            s.on('error', () => {});
            s.on('close', () => {
                tenues.delete(s);
                envoyees.delete(s);
                clearTimeout(fin);
                resolve({ refus: recu, Liberer });
            });
        }
        // A body that stops arriving is dropped after a while (DelaiInactiviteMs); one that trickles is not.
        goutte = setInterval(() => { for (const t of envoyees) t.write('a'); }, 1000);
    });
}

test('a page whose files are refused says so in French and comes up by itself once there is room', async () => {
    const contexte = await navigateur.newContext({ userAgent: FIREFOX });
    const onglet = await contexte.newPage();
    const erreurs = [];
    onglet.on('pageerror', (e) => erreurs.push(e.message));
    const refuses = [];
    onglet.on('response', (r) => { if (r.status() === 503) refuses.push(r.url()); });
    onglet.on('requestfailed', (r) => refuses.push(`${r.failure()?.errorText} ${r.url()}`));
    // The shell comes from the program; then every place of the address is taken, before the page opens any
    // connection: one the browser opened ahead would keep its place (a new connection that has sent nothing is
    // never closed to make room) and carry the page's first request past the refusal. Opened during the hold,
    // that connection is refused and holds the refusal unread, which the browser would take for the answer to
    // the first request it sends on it: every request of the page goes to the program on new connections of the
    // test's own, refused (503) or cut as the browser's would be, and the browser's connections carry none.
    const coquille = await contexte.request.get(`${publication.url}etudiant`);
    let navigation = true;
    await onglet.route('**/*', async (route) => {
        if (navigation && route.request().isNavigationRequest()) {
            navigation = false;
            await route.fulfill({ response: coquille });
            return;
        }
        let reponse;
        try {
            reponse = await route.fetch();
        } catch {
            await route.abort('connectionreset');
            return;
        }
        await route.fulfill({ response: reponse });
    });
    let places = null;
    try {
        places = await TenirPlaces();
        await onglet.goto(`${publication.url}etudiant`);
        // The busy answer: a short page in French, which says when to come back.
        const [entete, corps] = places.refus.split('\r\n\r\n');
        assert.match(entete, /\r\nRetry-After: 10\r\n/);
        assert.match(entete, /\r\nContent-Type: text\/html; charset=utf-8\r\n/);
        assert.equal(Buffer.from(corps, 'latin1').toString('utf8').match(/<title>(.*)<\/title>/)?.[1], 'Serveur occupé');
        assert.match(corps, /<html lang="fr">/);
        // The page does not stay blank: it says why and when it tries again, having read the server's answer
        // (Retry-After: 10, and up to half more so that the browsers of one address do not come back together).
        const avis = onglet.locator('#chargement', { hasText: /La page n’a pas pu être chargée \(serveur occupé\)\. Nouvel essai automatique dans \d+ s\./ });
        await avis.waitFor();
        const secondes = Number(/dans (\d+) s/.exec(await avis.innerText())[1]);
        assert.ok(secondes >= 10 && secondes <= 15, `${secondes} s`);
        await Capture(onglet, 'securite-fichiers-refuses');
        assert.ok(refuses.includes(`${publication.url}Etudiant-50298.js`), JSON.stringify(refuses));
    } finally {
        places?.Liberer();
    }
    // Once there is room, it comes up by itself, its style sheets asked again as well.
    await onglet.locator('.Onglet').first().waitFor();
    assert.equal(await onglet.locator('#chargement').count(), 0);
    await onglet.waitForFunction(() => [...document.querySelectorAll('link[rel=stylesheet]')].every((l) => l.sheet !== null));
    assert.deepEqual(erreurs, []);
    await contexte.close();
});

test('a script or an image cut on its way is asked again until it comes', async () => {
    const contexte = await navigateur.newContext({ userAgent: FIREFOX });
    const onglet = await contexte.newPage();
    const erreurs = [];
    onglet.on('pageerror', (e) => erreurs.push(e.message));
    // The connections of the script's first two tries are cut, and that of each image's first.
    await onglet.route('**/Etudiant-50298.js', (route) => route.abort('connectionreset'), { times: 2 });
    const images = new Set();
    await onglet.route('**/images/**', (route) => {
        if (images.has(route.request().url())) return route.continue();
        images.add(route.request().url());
        return route.abort('connectionreset');
    });
    await onglet.goto(`${publication.url}etudiant`);
    await onglet.locator('#chargement', { hasText: /La page n’a pas pu être chargée \(connexion interrompue\)\. Nouvel essai automatique dans \d+ s\./ })
        .waitFor();
    await onglet.locator('.Onglet').first().waitFor();
    await onglet.waitForFunction(() => [...document.images].every((i) => i.complete && i.naturalWidth > 0));
    assert.ok(images.size > 0);
    assert.deepEqual(erreurs, []);
    await contexte.close();
});

test('a page whose first call fails offers to start again once its error window is closed', async () => {
    const contexte = await navigateur.newContext({ userAgent: FIREFOX });
    const onglet = await contexte.newPage();
    await onglet.route('**/appelfonction', (route) => route.abort('connectionreset'), { times: 1 });
    await onglet.goto(`${publication.url}etudiant`);
    const fenetre = onglet.locator('.Fenetre[role="dialog"]');
    await fenetre.waitFor();
    await fenetre.getByRole('button', { name: 'Fermer' }).last().click();
    await onglet.locator('#div', { hasText: 'La page n’a pas pu être chargée.' }).waitFor();
    await Capture(onglet, 'securite-premier-appel-echoue');
    await onglet.getByRole('button', { name: 'Réessayer' }).click();
    await onglet.locator('.Onglet').first().waitFor();
    assert.equal(await onglet.getByRole('button', { name: 'Réessayer' }).count(), 0);
    await contexte.close();
});
