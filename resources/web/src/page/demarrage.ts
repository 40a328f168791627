// `Start` (space, page kind, resource), called by the page shell's onload: opens the session and draws
// the space's page in the shell's division "div".
import { Contexte } from './contexte';
import { Bouton, Vider, el } from './dom';

export type Page = (ctx: Contexte) => Promise<void>;

/** Makes `Start` a global of the page, as the shell's onload attribute names it. */
export function ExposerStart(page: Page): void {
    const Start = (espace: number, genrePage: number, ressource: number): void => {
        // The shell names no icon: an empty one spares the browser a request the server does not serve.
        if (!document.querySelector('link[rel~="icon"]')) {
            const icone = document.createElement('link');
            icone.rel = 'icon';
            icone.href = 'data:,';
            document.head.appendChild(icone);
        }
        const lancer = (): void => {
            // An error is already shown by the wait overlay's window. A page that drew nothing (its first call
            // failed) does not stay blank once that window is closed: it says so and offers to start again.
            page(new Contexte(espace, genrePage, ressource)).catch(() => {
                const div = document.getElementById('div');
                if (!div || div.childNodes.length > 0) return;
                div.append(
                    el('div', { classe: 'MessageVide', attributs: { role: 'status' } }, 'La page n’a pas pu être chargée. ',
                        Bouton('Réessayer', () => {
                            Vider(div);
                            lancer();
                        })),
                );
            });
        };
        lancer();
    };
    (globalThis as unknown as { Start: typeof Start }).Start = Start;
}
