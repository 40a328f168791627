// The home page: the establishment's header (name, logo), the introduction and one button per published
// space ("AccesEspace" folders of "PageAccueil"), each leading to the keyword the server gives in "Url".
import { Chemin, Noeud, SousTous, ValeurBooleen, ValeurCouleur, ValeurEntier, ValeurTexte } from '../protocole/reponses';
import { Contexte, Principale } from './contexte';
import { Lignes, el } from './dom';

const NOMS_ESPACES = ['Espace enseignants', 'Espace étudiants', 'Espace invités'];

const borne = (v: number, min: number, max: number) => Math.min(max, Math.max(min, v));

/**
 * A keyword of the server as a relative link; anything else is refused. A page name is made of the characters a
 * browser sends unchanged in a path segment, without ":" (parametreNet.txt's rule), so it never reads as a scheme.
 */
export function LienEspace(url: string): string | null {
    return /^[A-Za-z0-9_.~!$&'()*+,=@[\]-]+$/.test(url) ? url : null;
}

/** A logo address: an absolute http(s) address or a relative path, nothing else. */
export function AdresseLogo(texte: string): string | null {
    const t = texte.trim();
    if (/^https?:\/\/[^\s"'<>]+$/i.test(t) && !/^https?:\/\/$/i.test(t)) return t;
    return /^[A-Za-z0-9_./-]+\.(png|gif|jpe?g)$/i.test(t) ? t : null;
}

export async function DemarrerAccueil(ctx: Contexte): Promise<void> {
    ctx.parametres = await ctx.Attendre(() => ctx.appels.Parametres(3));
    const accueil = Chemin(ctx.arbre, ['PageAccueil', 0]);
    const nom = ValeurTexte(Chemin(ctx.arbre, ['Divers', 0]), 'NomEtablissement');
    if (nom) document.title = nom;
    const fondCorps = ValeurCouleur(accueil, 'Corps.CouleurFond');
    if (fondCorps) document.body.style.backgroundColor = fondCorps;

    const hauteur = ValeurBooleen(accueil, 'AvecEnteteHauteurFixe')
        ? `${borne(ValeurEntier(accueil, 'EnteteHauteurFixe', 150), 20, 600)}px`
        : `${borne(ValeurEntier(accueil, 'EnteteHauteurPourcentage', 10), 1, 90)}vh`;
    const logo = AdresseLogo(ValeurTexte(accueil, 'AdresseLogoEtablissement'));
    const image = logo ? el('img', { classe: 'LogoEtablissement', attributs: { alt: '' } }) : null;
    if (image && logo) image.src = logo;
    const entete = el(
        'div',
        { classe: 'EnteteAccueil', style: { 'background-color': ValeurCouleur(accueil, 'Entete.CouleurFond') || undefined, height: hauteur } },
        image,
        el('span', {
            classe: 'NomEtablissementAccueil',
            style: {
                color: ValeurCouleur(accueil, 'NomEtablissementCouleurTexte') || undefined,
                'font-size': `${borne(ValeurEntier(accueil, 'NomEtablissementTailleTexte', 26), 8, 80)}px`,
            },
        }, nom),
    );

    const urls = ctx.parametres.general.urls;
    const acces = SousTous(accueil, 'AccesEspace').sort((a, b) => a.index - b.index);
    const boutons = el('div', { classe: 'AccesEspaces' });
    acces.forEach((a: Noeud, rang) => {
        const genre = ValeurEntier(a, 'NumeroGenreEspace', a.index);
        // "Url" is given for the published spaces only, in space order; an Url carrying its space (G) wins.
        const url = urls.find((u) => u.genre === genre)?.url ?? (urls.length === acces.length ? urls[rang]?.url : undefined);
        const lien = url ? LienEspace(url) : null;
        if (!lien) return;
        const bouton = el(
            'a',
            {
                classe: 'BoutonAccesEspace',
                attributs: { href: lien },
                style: {
                    width: `${borne(ValeurEntier(a, 'BoutonAccesEspaceLongueur', 250), 50, 800)}px`,
                    height: `${borne(ValeurEntier(a, 'BoutonAccesEspaceHauteur', 100), 20, 600)}px`,
                    'background-color': ValeurCouleur(a, 'CouleurFond') || undefined,
                    color: ValeurCouleur(a, 'CouleurTexte') || undefined,
                },
            },
            el('span', { classe: 'NomAccesEspace', style: { 'font-size': `${borne(ValeurEntier(a, 'NomEspaceTailleTexte', 14), 8, 60)}px` } },
                ValeurTexte(a, 'NomEspace')),
            el('span', { classe: 'TexteInformatif' }, Lignes(ValeurTexte(a, 'TexteInformatif'))),
        );
        boutons.appendChild(bouton);
    });

    // Published spaces without a button folder still get a plain link.
    if (acces.length === 0)
        for (const u of urls) {
            const lien = LienEspace(u.url);
            if (lien) boutons.appendChild(el('a', { classe: 'BoutonAccesEspace', attributs: { href: lien } },
                el('span', { classe: 'NomAccesEspace' }, NOMS_ESPACES[u.genre] ?? lien)));
        }

    Principale().append(
        entete,
        el('div', { classe: 'TexteIntroductif' }, Lignes(ValeurTexte(accueil, 'TexteIntroductif'))),
        boutons,
    );
}
