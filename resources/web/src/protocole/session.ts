// The client side of a numbered session with the server.
//
// Every call is a POST of "appelfonction" with the form fields espace, utilisateur, nomdefonction,
// parametre (the coded request), session (0 for the first call), numeroordrecommunication and cryptage.
// The answer is framed as: session number, "##", the coded order number, "&&", the coded answer.
// Before secure authentication requests and answers travel in integrity envelopes without key (mode 2);
// the server's order numbers are enciphered without key, and ours, from the second call on, with the
// second challenge ("ChallengeBis" of the parameters, which only the opener of the session received), so
// that nobody else can drive the session. After it, both use the session key (key 1), requests in mode 2
// (word "Controle") or enciphered (word "AES", used for the password change), order numbers are
// enciphered with it. The server checks our order numbers: it takes the nine numbers above its count, each
// answer telling the count. A call that failed on the way may or may not have been counted (appelerMaintenant).
// Calls run one at a time, in the order they were made; each has a deadline (DELAI_APPEL_MS).
import { ChiffrerChargeSession, DechiffrerChargeSession, SourceAleatoire, aleatoireNavigateur, VersTexteOctets } from './codage';

export const CRYPTAGE_AES = 'AES';
export const CRYPTAGE_CONTROLE = 'Controle';

export interface ReponseTramee {
    session: number;
    ordre: string;
    charge: string;
}

/** Cuts a framed answer; null when it is not one. */
export function DecouperReponse(texte: string): ReponseTramee | null {
    const diese = texte.indexOf('##');
    if (diese < 0) return null;
    const numero = texte.slice(0, diese);
    if (!/^[0-9]+$/.test(numero)) return null;
    const reste = texte.slice(diese + 2);
    const et = reste.indexOf('&&');
    if (et < 0) return null;
    return { session: parseInt(numero, 10), ordre: reste.slice(0, et), charge: reste.slice(et + 2) };
}

/**
 * Why a call got no answer: the server refused it because it is busy (503), an answer with another HTTP
 * error, the connection lost on the way while the server still answers, the server out of reach, or no
 * answer within the deadline (late from the server, the network or the browser itself: the page cannot tell).
 */
export type RaisonTransport = 'saturation' | 'http' | 'coupure' | 'injoignable' | 'delai';

export class ErreurTransport extends Error {
    constructor(
        message: string,
        readonly raison: RaisonTransport,
    ) {
        super(message);
    }
}

/** Sends one form and answers the body text; rejects on a transport failure (an ErreurTransport). */
export type Transport = (champs: Record<string, string>) => Promise<string>;

/**
 * How long a call may take, its whole answer read, before the person is told and may try again: a minute.
 * The largest answers (a week in the detailed list, the list of every student of a large establishment) are
 * some hundreds of kilobytes of hexadecimal text, which the server deflates: seconds, some tens on a poor mobile
 * link. The exports, the largest downloads, are pages of their own and have no such deadline.
 */
export const DELAI_APPEL_MS = 60000;

/** How long the check of whether the server answers at all may take once a call lost its connection. */
export const DELAI_SONDE_MS = 10000;

/**
 * Whether the server answers at all, once a call lost its connection: a small shipped file asked without
 * cache. Any answer tells the connection was lost on the way ('coupure'), a 503 that the server is busy; none
 * within its own deadline that the server is out of reach.
 */
async function Sonder(): Promise<RaisonTransport> {
    const abandon = new AbortController();
    const minuterie = setTimeout(() => abandon.abort(), DELAI_SONDE_MS);
    try {
        const reponse = await fetch('robots.txt', { cache: 'no-store', credentials: 'same-origin', signal: abandon.signal });
        return reponse.status === 503 ? 'saturation' : 'coupure';
    } catch {
        return 'injoignable';
    } finally {
        clearTimeout(minuterie);
    }
}

export const transportNavigateur: Transport = async (champs) => {
    const abandon = new AbortController();
    const minuterie = setTimeout(() => abandon.abort(), DELAI_APPEL_MS);
    try {
        const reponse = await fetch('appelfonction', {
            method: 'POST',
            headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
            body: new URLSearchParams(champs).toString(),
            credentials: 'same-origin',
            cache: 'no-store',
            signal: abandon.signal,
        });
        if (!reponse.ok)
            throw new ErreurTransport(`HTTP ${reponse.status}`, reponse.status === 503 ? 'saturation' : 'http');
        // The server's texts are ISO-8859-1 bytes; only hexadecimal digits travel in coded answers.
        const octets = new Uint8Array(await reponse.arrayBuffer());
        let texte = '';
        for (const o of octets) texte += String.fromCharCode(o);
        return texte;
    } catch (e) {
        if (e instanceof ErreurTransport) throw e;
        if (abandon.signal.aborted) throw new ErreurTransport('pas de réponse dans le délai', 'delai');
        throw new ErreurTransport(String(e), await Sonder());
    } finally {
        clearTimeout(minuterie);
    }
};

export class ErreurSession extends Error {
    constructor(
        message: string,
        // 'refusee': the server could not open a session (all its places taken).
        readonly genre: 'transport' | 'refus' | 'session' | 'refusee',
        /** Why a 'transport' failure got no answer. */
        readonly raison: RaisonTransport | null = null,
    ) {
        super(message);
    }
}

export class SessionClient {
    numero = 0;
    private cle: string | null = null;
    private cleBis: string | null = null;
    /** The server's order count as its last answer told it. */
    private ordre = 0;
    /** The highest number sent since that answer: a call that got no answer may have been counted. */
    private envoye = 0;
    private file: Promise<unknown> = Promise.resolve();

    constructor(
        readonly espace: number,
        private readonly transport: Transport = transportNavigateur,
        private readonly aleatoire: SourceAleatoire = aleatoireNavigateur,
    ) {}

    get authentifiee(): boolean {
        return this.cle !== null;
    }

    /** From now on payloads and order numbers are coded with the session key. */
    Authentifier(cleSession: string): void {
        this.cle = cleSession;
    }

    /** The second challenge of the session's parameters: our order numbers prove it until authentication. */
    Lier(challengeBis: string): void {
        this.cleBis = challengeBis || null;
    }

    /** Forgets the session: the next call opens a new one. */
    Oublier(): void {
        this.numero = 0;
        this.cle = null;
        this.cleBis = null;
        this.ordre = 0;
        this.envoye = 0;
    }

    get dernierOrdre(): number {
        return this.ordre;
    }

    /** Calls a function with a request document; answers the decoded answer text ("" for an empty root). */
    Appeler(fonction: string, requete: string, cryptage: string = CRYPTAGE_CONTROLE): Promise<string> {
        const appel = this.file.then(() => this.appelerMaintenant(fonction, requete, cryptage));
        this.file = appel.catch(() => undefined);
        return appel;
    }

    /** The form fields of one call (exposed for the tests). */
    Champs(fonction: string, requete: string, cryptage: string, ordre: number): Record<string, string> {
        const cle = this.cle ?? '';
        const texte = VersTexteOctets(requete);
        const parametre =
            this.cle !== null && cryptage === CRYPTAGE_AES
                ? ChiffrerChargeSession(texte, cle, 1, this.aleatoire)
                : ChiffrerChargeSession(texte, cle, 2, this.aleatoire);
        return {
            espace: String(this.espace),
            utilisateur: '',
            nomdefonction: fonction,
            parametre,
            session: String(this.numero),
            numeroordrecommunication: ChiffrerChargeSession(String(ordre), this.cle ?? this.cleBis ?? '', 1, this.aleatoire),
            cryptage: this.cle !== null ? cryptage : CRYPTAGE_CONTROLE,
        };
    }

    /** Reads a framed answer and updates the session; answers the decoded text. */
    Lire(texte: string): string {
        const trame = DecouperReponse(texte);
        if (trame === null) throw new ErreurSession('réponse vide ou refusée', 'refus');
        if (trame.session === 0)
            throw new ErreurSession('session refusée par le serveur', this.numero === 0 ? 'refusee' : 'session');
        if (this.numero !== 0 && trame.session !== this.numero)
            throw new ErreurSession('réponse d’une autre session', 'session');
        const cle = this.cle ?? '';
        const ordre = DechiffrerChargeSession(trame.ordre, cle, 1);
        if (!/^[0-9]+$/.test(ordre)) throw new ErreurSession('numéro d’ordre illisible', 'session');
        const charge = DechiffrerChargeSession(trame.charge, cle, 2);
        if (charge === '') throw new ErreurSession('réponse illisible', 'session');
        this.numero = trame.session;
        this.ordre = Math.max(this.ordre, parseInt(ordre, 10));
        this.envoye = this.ordre;
        return charge;
    }

    /**
     * The server counts a number it accepts and its answer: its count is the last answer's (ordre), or one
     * more than a number sent since, when the call that carried it reached it and only its answer was lost.
     * The call tries one more than the highest number sent, but never past the top of the window above the
     * last answer's count (ordre + 9), so that calls that failed on the way, however many, never leave
     * that window; a refused number (an empty answer) is tried again with the next one, up to one more than
     * the highest count the server may have reached (envoye + 1). A number the server refuses changes
     * nothing on its side.
     */
    private async appelerMaintenant(fonction: string, requete: string, cryptage: string): Promise<string> {
        const controle = this.cle !== null || this.cleBis !== null;
        const dernier = this.envoye + 2;
        for (let ordre = Math.min(this.envoye, this.ordre + 8) + 1; ; ordre++) {
            this.envoye = Math.max(this.envoye, ordre);
            let texte: string;
            try {
                texte = await this.transport(this.Champs(fonction, requete, cryptage, ordre));
            } catch (e) {
                throw new ErreurSession(String(e), 'transport', e instanceof ErreurTransport ? e.raison : 'coupure');
            }
            if (texte === '' && controle && ordre < dernier) continue;
            return this.Lire(texte);
        }
    }
}
