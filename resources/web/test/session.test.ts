// The session protocol against a small stand-in of the server's session slot: framing, coding before and
// after authentication, order numbers and their window, refused and error answers.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { ChiffrerChargeSession, DechiffrerChargeSession } from '../src/protocole/codage';
import { DecouperReponse, ErreurSession, SessionClient } from '../src/protocole/session';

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
    appel = async (champs: Record<string, string>): Promise<string> => {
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
