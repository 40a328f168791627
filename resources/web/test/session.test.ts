// The session protocol against a small stand-in of the server's session slot: framing, coding before and
// after authentication, order numbers and their window, refused and error answers.
import { mock, test } from 'node:test';
import assert from 'node:assert/strict';
import { ChiffrerChargeSession, DechiffrerChargeSession } from '../src/protocole/codage';
import {
    DELAI_APPEL_MS,
    DELAI_SONDE_MS,
    DecouperReponse,
    ErreurSession,
    ErreurTransport,
    RaisonTransport,
    SessionClient,
    transportNavigateur,
} from '../src/protocole/session';

const CLE1 = 'Ab3dEf6hIj9lMn0p';
const CLE3 = 'Qr5tUv8xYz1bCd4f';

/** One slot of the server: number 2, its order count, key 3 after the opening call and, once authenticated,
 * key 1. */
class Serveur {
    dernier = 0;
    cle: string | null = null;
    cleBis: string | null = null;
    recus: Record<string, string>[] = [];
    requetes: string[] = [];
    perdre = false;
    /** Every call fails on the way: before it reaches the slot, or once the slot has answered it. */
    panne: 'aucune' | 'avant' | 'apres' = 'aucune';
    appel = async (champs: Record<string, string>): Promise<string> => {
        if (this.panne === 'avant') throw new ErreurTransport('injoignable', 'injoignable');
        const texte = await this.repondre(champs);
        if (this.panne === 'apres') throw new Error('connexion perdue');
        return texte;
    };
    private repondre = async (champs: Record<string, string>): Promise<string> => {
        this.recus.push(champs);
        const cleOrdre = this.cle ?? (this.recus.length > 1 ? this.cleBis : null);
        if (cleOrdre !== null) {
            const n = parseInt(DechiffrerChargeSession(champs.numeroordrecommunication, cleOrdre, 1) || '0', 10);
            if (!(n > this.dernier && n < this.dernier + 10)) return '';
            this.dernier = n;
        }
        const cle = this.cle ?? '';
        const mode = this.cle !== null && champs.cryptage === 'AES' ? 1 : 2;
        const requete = DechiffrerChargeSession(champs.parametre, cle, mode);
        if (requete === '') return '0##0&&' + ChiffrerChargeSession('<ErreurReponse/>', '', 2);
        this.requetes.push(requete);
        this.dernier++;
        const reponse =
            '2##' +
            ChiffrerChargeSession(String(this.dernier), cle, 1) +
            '&&' +
            ChiffrerChargeSession(`<${champs.nomdefonction}Reponse/>`, cle, 2);
        if (this.perdre) {
            this.perdre = false;
            throw new Error('connexion perdue');
        }
        return reponse;
    };
}

test('framing of answers', () => {
    assert.deepEqual(DecouperReponse('12##ABC&&DEF&&G'), { session: 12, ordre: 'ABC', charge: 'DEF&&G' });
    for (const faux of ['', '12ABC&&DEF', 'x##A&&B', '12##ABC']) assert.equal(DecouperReponse(faux), null, faux);
});

test('a session before and after secure authentication', async () => {
    const serveur = new Serveur();
    serveur.cleBis = CLE3;
    const session = new SessionClient(0, serveur.appel);
    assert.equal(await session.Appeler('FonctionParametres', '<R/>'), '<FonctionParametresReponse/>');
    session.Lier(CLE3);
    assert.equal(serveur.recus[0].session, '0');
    assert.equal(serveur.recus[0].espace, '0');
    assert.equal(serveur.recus[0].nomdefonction, 'FonctionParametres');
    assert.equal(serveur.requetes[0], '<R/>');
    assert.equal(session.numero, 2);
    assert.equal(session.dernierOrdre, 1);

    // before authentication the order number proves key 3, which only the opener received
    await session.Appeler('FonctionIdentificationSecurise', '<R/>');
    assert.equal(serveur.recus[1].session, '2');
    assert.equal(DechiffrerChargeSession(serveur.recus[1].numeroordrecommunication, CLE3, 1), '2');
    assert.equal(DechiffrerChargeSession(serveur.recus[1].numeroordrecommunication, '', 1), '');
    assert.equal(session.dernierOrdre, 3);

    // authenticated from here on: the server checks the numbers and codes with key 1
    serveur.cle = CLE1;
    session.Authentifier(CLE1);
    await session.Appeler('FonctionDisponibilite', '<R>é</R>');
    assert.equal(DechiffrerChargeSession(serveur.recus[2].numeroordrecommunication, CLE1, 1), '4');
    assert.equal(serveur.requetes[2], '<R>é</R>');
    assert.equal(session.dernierOrdre, 5);

    // the password change travels enciphered
    await session.Appeler('FonctionChangerMotDePasse', '<R><MotDePasseNouveau T="3">x</MotDePasseNouveau></R>', 'AES');
    assert.equal(serveur.recus[3].cryptage, 'AES');
    assert.equal(DechiffrerChargeSession(serveur.recus[3].parametre, CLE1, 2), '', 'not readable as mode 2');
    assert.equal(DechiffrerChargeSession(serveur.recus[3].parametre, CLE1, 1), '<R><MotDePasseNouveau T="3">x</MotDePasseNouveau></R>');
});

test('a lost answer moves the order count on; a refused number is tried once more', async () => {
    const serveur = new Serveur();
    const session = new SessionClient(0, serveur.appel);
    await session.Appeler('FonctionParametres', '<R/>');
    serveur.cle = CLE1;
    session.Authentifier(CLE1);
    serveur.perdre = true; // the server accepted 2 and answered 3, but the answer is lost
    await assert.rejects(session.Appeler('A', '<R/>'), (e: unknown) => e instanceof ErreurSession && e.genre === 'transport');
    // the next call sends 3 (refused: not above 3), then 4 (accepted, answered 5)
    assert.equal(await session.Appeler('B', '<R/>'), '<BReponse/>');
    assert.equal(serveur.recus.length, 4);
    assert.equal(session.dernierOrdre, 5);
});

test('error answers and answers that do not decode', async () => {
    // the opening call refused (no place left on the server), then a session the server no longer knows
    const erreur = '0##0&&' + ChiffrerChargeSession('<ErreurReponse/>', '', 2);
    const session = new SessionClient(1, async () => erreur);
    await assert.rejects(session.Appeler('FonctionParametres', '<R/>'), (e: unknown) => e instanceof ErreurSession && e.genre === 'refusee');
    const serveur = new Serveur();
    let perdue = false;
    const ouverte = new SessionClient(1, async (champs) => (perdue ? erreur : serveur.appel(champs)));
    await ouverte.Appeler('FonctionParametres', '<R/>');
    perdue = true;
    await assert.rejects(ouverte.Appeler('F', '<R/>'), (e: unknown) => e instanceof ErreurSession && e.genre === 'session');
    const autreCle = new SessionClient(1, async () => '5##' + ChiffrerChargeSession('1', 'x', 1) + '&&' + ChiffrerChargeSession('<R/>', '', 2));
    await assert.rejects(autreCle.Appeler('F', '<R/>'), ErreurSession);
    const vide = new SessionClient(1, async () => '');
    await assert.rejects(vide.Appeler('F', '<R/>'), (e: unknown) => e instanceof ErreurSession && e.genre === 'refus');
});

test('calls run one at a time, in order', async () => {
    const ordre: string[] = [];
    const serveur = new Serveur();
    const session = new SessionClient(2, async (champs) => {
        ordre.push('debut ' + champs.nomdefonction);
        await new Promise((r) => setImmediate(r));
        ordre.push('fin ' + champs.nomdefonction);
        return serveur.appel(champs);
    });
    await Promise.all([session.Appeler('A', '<R/>'), session.Appeler('B', '<R/>')]);
    assert.deepEqual(ordre, ['debut A', 'fin A', 'debut B', 'fin B']);
});

test('after calls that failed on the way, however many, the next call is answered and the count stays in step', async () => {
    const A = 'avant'; // the call never reached the server
    const P = 'apres'; // the server answered it, the answer was lost
    const cas: [string, ('avant' | 'apres')[]][] = [
        ['the server out of reach for twelve calls', Array(12).fill(A)],
        ['twelve answers lost', Array(12).fill(P)],
        ['nine calls lost, then an answer lost', [...Array(9).fill(A), P]],
        ['lost answers and calls that never arrived, mixed', [P, A, P, A, A, P, P, A, A, A, A, A, A, P, A]],
    ];
    for (const authentifiee of [false, true])
        for (const [nom, pannes] of cas) {
            const serveur = new Serveur();
            serveur.cleBis = CLE3;
            const session = new SessionClient(0, serveur.appel);
            await session.Appeler('FonctionParametres', '<R/>');
            session.Lier(CLE3);
            if (authentifiee) {
                serveur.cle = CLE1;
                session.Authentifier(CLE1);
            }
            for (const panne of pannes) {
                serveur.panne = panne;
                await assert.rejects(session.Appeler('A', '<R/>'), (e: unknown) => e instanceof ErreurSession && e.genre === 'transport');
            }
            serveur.panne = 'aucune';
            for (const f of ['B', 'C'])
                assert.equal(await session.Appeler(f, '<R/>'), `<${f}Reponse/>`, `${nom}${authentifiee ? ', authenticated' : ''}: ${f}`);
            assert.equal(session.dernierOrdre, serveur.dernier, nom);
        }
});

test('a call that failed on the way says why', async () => {
    const cas: [string, () => never, RaisonTransport][] = [
        ['busy', () => { throw new ErreurTransport('HTTP 503', 'saturation'); }, 'saturation'],
        ['no answer in time', () => { throw new ErreurTransport('délai', 'delai'); }, 'delai'],
        ['a transport of its own', () => { throw new Error('coupée'); }, 'coupure'],
    ];
    for (const [nom, transport, raison] of cas) {
        const session = new SessionClient(0, async () => transport());
        await assert.rejects(session.Appeler('F', '<R/>'), (e: unknown) => e instanceof ErreurSession && e.genre === 'transport' && e.raison === raison, nom);
    }
});

// The browser's transport against a stand-in of fetch: the call ("appelfonction") and the check of whether the
// server answers at all ("robots.txt"); "jamais" is an answer that never comes (only the deadline ends it).
type Issue = number | 'rompue' | 'jamais';
function FetchDe(appel: Issue, sonde: Issue): { fetch: typeof fetch; urls: string[] } {
    const urls: string[] = [];
    const repondre = (issue: Issue, signal?: AbortSignal | null) =>
        new Promise<Response>((resolve, reject) => {
            if (issue === 'rompue') return reject(new TypeError('Failed to fetch'));
            if (issue !== 'jamais') return resolve(new Response(issue === 200 ? '2##A&&B' : 'Server overloaded.', { status: issue }));
            signal?.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError')));
        });
    const f = (async (url: string, init?: RequestInit) => {
        urls.push(url);
        return repondre(url === 'appelfonction' ? appel : sonde, init?.signal);
    }) as unknown as typeof fetch;
    return { fetch: f, urls };
}

test("the browser's transport: a refusal, a lost connection, a server out of reach, and a deadline for each call", async (t) => {
    const cas: [string, Issue, Issue, RaisonTransport | string, string[]][] = [
        ['answered', 200, 200, '2##A&&B', ['appelfonction']],
        ['refused, the server busy', 503, 200, 'saturation', ['appelfonction']],
        ['another HTTP error', 500, 200, 'http', ['appelfonction']],
        ['connection lost, the server answers', 'rompue', 200, 'coupure', ['appelfonction', 'robots.txt']],
        ['connection lost, the server busy', 'rompue', 503, 'saturation', ['appelfonction', 'robots.txt']],
        ['server out of reach', 'rompue', 'rompue', 'injoignable', ['appelfonction', 'robots.txt']],
        ['server out of reach, the check unanswered', 'rompue', 'jamais', 'injoignable', ['appelfonction', 'robots.txt']],
        ['no answer', 'jamais', 200, 'delai', ['appelfonction']],
    ];
    const fetchAvant = globalThis.fetch;
    t.after(() => {
        globalThis.fetch = fetchAvant;
    });
    for (const [nom, appel, sonde, attendu, urls] of cas) {
        mock.timers.enable({ apis: ['setTimeout'] });
        try {
            const stand = FetchDe(appel, sonde);
            globalThis.fetch = stand.fetch;
            const issue = transportNavigateur({ a: '1' }).then((texte) => texte, (e: unknown) => (e instanceof ErreurTransport ? e.raison : String(e)));
            // The deadlines pass only for what never answers: the call's, then the check's.
            for (const delai of [DELAI_APPEL_MS, DELAI_SONDE_MS]) {
                for (let i = 0; i < 10; i++) await Promise.resolve();
                mock.timers.tick(delai);
            }
            assert.equal(await issue, attendu, nom);
            assert.deepEqual(stand.urls, urls, nom);
        } finally {
            mock.timers.reset();
        }
    }
});
