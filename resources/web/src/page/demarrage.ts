// `Start` (space, page kind, resource), called by the page shell's onload: opens the session and draws
// the space's page in the shell's division "div".
import { Contexte } from './contexte';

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
        // An error is already shown by the wait overlay's window.
        page(new Contexte(espace, genrePage, ressource)).catch(() => undefined);
    };
    (globalThis as unknown as { Start: typeof Start }).Start = Start;
}
