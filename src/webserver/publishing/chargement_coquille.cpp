#include "webserver/publishing/chargement_coquille.h"

#include "webserver/http/http_server.h"
#include "webserver/publishing/gestion_fichier_js.h"

namespace {

// The notice (AvisChargement): afficher() draws texte (null: nothing) at the top of the page once its body
// has begun, with "Reessayer" when bouton (a reload from the first try: the tab's count of automatic reloads,
// under CLE with the path, cleared); its text changes without the button being drawn again, so that the
// button keeps the keyboard. attente(noms): the words of a page that waits for what noms name. Until the
// loader has come (chargeur), from AVIS ms of the page's clock on (counted from the request of the page) and
// each second after, the page says that it waits for itself (page: PAGE).
constexpr const char* kAvis = R"(<script>(function () {
var avis = window.AvisChargement = { texte: null, bouton: false, chargeur: false, page: 'PAGE' };
var zone = null, ligne = null, bouton = null;
avis.attente = function (noms) {
  return 'Chargement en cours, en attente de : ' + noms.join(', ') + '. L\u2019attente continue.';
};
avis.afficher = function () {
  var corps = document.body, texte;
  if (!corps) return;
  if (avis.texte === null) {
    if (zone) zone.remove();
    zone = null;
    return;
  }
  if (!zone || !zone.isConnected) {
    zone = document.createElement('div');
    zone.id = 'chargement';
    zone.setAttribute('role', 'status');
    zone.style.cssText = 'font:14px Verdana,Arial,sans-serif;margin:16px';
    zone.appendChild(ligne = document.createTextNode(''));
    corps.insertBefore(zone, corps.firstChild);
    bouton = null;
  }
  texte = avis.texte + (avis.bouton && !/ $/.test(avis.texte) ? ' ' : '');
  if (ligne.data !== texte) ligne.data = texte;
  if (avis.bouton && !bouton) {
    bouton = zone.appendChild(document.createElement('button'));
    bouton.type = 'button';
    bouton.textContent = 'R\u00e9essayer';
    bouton.style.cssText = 'font:inherit;min-height:44px';
    bouton.onclick = function () {
      try { sessionStorage.removeItem('CLE' + location.pathname + location.search); } catch (e) {}
      location.reload();
    };
  } else if (!avis.bouton && bouton) {
    bouton.remove();
    bouton = null;
  }
};
(function attendre() {
  if (avis.chargeur) return;
  var reste = AVIS - performance.now();
  if (reste > 0) return void setTimeout(attendre, reste);
  avis.texte = avis.attente([avis.page]);
  avis.bouton = true;
  avis.afficher();
  setTimeout(attendre, 1000);
})();
})();</script>)";

// delai(n, apres): the wait in milliseconds after n tries that failed, apres the Retry-After of the last
// answer (null when there is none to read: a tag, a connection cut). A countdown shows the time left, each
// second, in seconds up to a minute and in minutes past it (duree). DELAI is the silence after which the
// first fetch of a script is given up, doubled at each of its next three tries; patience that of a page not
// started since its files last gave a sign (dernierSigne: signe, the time of the last file's load or failure
// or of a node added by the reading of the page, and the probes' chunks): DELAI_PAGE at each try. The wait
// before the reload that follows, counted down on the page given up, grows with the automatic reloads of the
// page that came before (rechargements, kept for the tab under CLE with the path, and by the server's busy
// page too), reset once the space has started or by a person's "Reessayer". coquille is the body's onload
// (Start (space, kind, resource)), taken from the body once the document is read so that the space starts
// as soon as its scripts and the sheets that apply to the screen are there (demarrer), without waiting for
// the print sheet or images. Its words are drawn by the notice (avis), which it takes over: message, with
// "Reessayer" when reessayer, and from AVIS on while the page is not started.
constexpr const char* kScript = R"(<script>(function () {
var avis = window.AvisChargement, message = avis.texte, reessayer = avis.bouton, annonce = message !== null;
var enAttente = [], essais = {}, compte = null, abandon = false;
var signe = Date.now(), coquille = null, demarre = false, cle = 'CLE' + location.pathname + location.search;
var rechargements = 0, relances = 0, sondes = {}, venus = new WeakSet(), lecture = null;
var debut = Date.now(), titrePage = document.title;
avis.chargeur = true;
try { rechargements = +sessionStorage.getItem(cle) || 0; } catch (e) {}
var patience = DELAI_PAGE;
function noter(n) {
  try { if (n) sessionStorage.setItem(cle, n); else sessionStorage.removeItem(cle); } catch (e) {}
}
var attente = function () {};
window.Start = attente;
// The page's own reading is a sign too: the nodes its parser adds and the text it adds to them as its text comes
// (but the loader's own changes: its message, the page's title it sets).
function propre(r) {
  var t = r.target, zone = document.getElementById('chargement');
  function estZone(n) { return !!n && n.id === 'chargement'; }
  return !!zone && zone.contains(t) || estZone(r.addedNodes[0]) || estZone(r.removedNodes[0]) ||
      t.nodeName === 'TITLE' || !!t.parentNode && t.parentNode.nodeName === 'TITLE';
}
if (window.MutationObserver) {
  lecture = new MutationObserver(function (m) {
    for (var i = 0; i < m.length; i++) if (!propre(m[i])) return void (signe = Date.now());
  });
  lecture.observe(document, { childList: true, subtree: true, characterData: true });
}
function delai(n, apres) {
  var s = !apres ? NaN : /^\s*\d+\s*$/.test(apres) ? +apres : (Date.parse(apres) - Date.now()) / 1000;
  s = s >= 0 ? Math.min(600, s) : Math.min(60, Math.pow(2, n));
  return Math.max(1, s) * (1 + Math.random() / 2) * 1000;
}
function duree(ms) {
  var s = Math.ceil(ms / 1000);
  return s <= 60 ? s + ' s' : Math.round(s / 60) + ' min';
}
function afficher() {
  avis.texte = message;
  avis.bouton = reessayer || !demarre && performance.now() >= AVIS;
  avis.afficher();
}
function dire(texte, bouton) { message = texte; reessayer = !!bouton; annonce = false; afficher(); }
var echec = 'La page n\u2019a pas pu \u00eatre charg\u00e9e';
function plusTard(ms, pourquoi, ensuite) {
  var fin = Date.now() + ms, texte = echec + (pourquoi ? ' (' + pourquoi + ')' : '') +
      '. Nouvel essai automatique dans ';
  clearTimeout(compte);
  (function compter() {
    var reste = fin - Date.now();
    if (reste <= 0) return (ensuite || essayer)();
    dire(texte + duree(reste) + '.');
    compte = setTimeout(compter, reste % 1000 || 1000);
  })();
}
function demarrer() {
  if (demarre || abandon || !coquille || window.Start === attente || enAttente.length) return;
  var feuilles = document.querySelectorAll('link[rel~="stylesheet"]'), i, l;
  for (i = 0; i < feuilles.length; i++) {
    l = feuilles[i];
    if (!l.sheet && !essais[l.href] && matchMedia(l.media || 'all').matches) return;
  }
  demarre = true;
  if (annonce) dire(null);
  else afficher();
  document.title = titrePage;
  arreterSondes();
  if (lecture) lecture.disconnect();
  noter(0);
  coquille.call(window, new Event('load'));
}
// The body of an answer, read chunk by chunk: chaque(), at each chunk that comes, tells that the file is still
// arriving (a slow link sends a script for minutes). Answers the text, decoded as r.text() does.
function lire(r, chaque) {
  if (!r.body || !window.TextDecoder) return r.text();
  var lecteur = r.body.getReader(), decodeur = new TextDecoder(), texte = '';
  return (function suite() {
    return lecteur.read().then(function (m) {
      if (m.done) return texte + decodeur.decode();
      chaque();
      texte += decodeur.decode(m.value, { stream: true });
      return suite();
    });
  })();
}
function essayer() {
  if (abandon) return;
  var url = enAttente[0], n = essais[url] = (essais[url] || 0) + 1, arret = new AbortController(), limite;
  // The fetch is given up after this long without a byte (silence, not its whole time).
  var silence = DELAI * Math.pow(2, Math.min(n - 1, 3)), trop = false;
  function armer() {
    clearTimeout(limite);
    limite = setTimeout(function () { arret.abort(); }, silence);
  }
  // However it keeps coming, the fetch is given up at DUREE_MAX: the page too then (tropLong).
  var borne = setTimeout(function () { trop = true; arret.abort(); }, DUREE_MAX);
  function desarmer() { clearTimeout(limite); clearTimeout(borne); }
  armer();
  dire(echec + '. Nouvel essai en cours\u2026');
  fetch(url, { signal: arret.signal }).then(function (r) {
    armer();
    if (!r.ok) {
      desarmer();
      return plusTard(delai(n, r.headers.get('Retry-After')),
                      r.status === 503 ? 'serveur occup\u00e9' : 'erreur ' + r.status);
    }
    return lire(r, armer).then(function (texte) {
      desarmer();
      if (abandon) return;
      var s = document.createElement('script');
      s.text = texte;
      document.head.appendChild(s);
      enAttente.shift();
      signe = Date.now();
      if (enAttente.length) return essayer();
      dire(null);
      demarrer();
    });
  }).catch(function () {
    desarmer();
    if (trop && !abandon) return tropLong();
    if (!abandon) plusTard(delai(n, null), arret.signal.aborted ? 'pas de r\u00e9ponse' : 'connexion interrompue');
  });
}
// The files of the page that hold it and that the loader does not fetch itself: a script tag not yet run nor
// failed, a sheet for the screen not yet there nor failed. Their tags show no progress: sonder(url) asks for
// the same file, read chunk by chunk; each chunk is a sign of it (the browser hands a request for a file that
// it is still receiving the same bytes from its cache as they come, or else sends it again). A probe read
// whole leaves its tag a second more to come; one that fails says nothing. A probe ends when its tag has come,
// when the space starts or when the page is given up.
function tenus() {
  var els = document.querySelectorAll('script[src],link[rel~="stylesheet"]'), l = [], i, el;
  for (i = 0; i < els.length; i++) {
    el = els[i];
    if (el.tagName === 'SCRIPT') {
      if (!venus.has(el) && !essais[el.src] && enAttente.indexOf(el.src) < 0) l.push({ url: el.src, script: true });
    } else if (!el.sheet && !essais[el.href] && matchMedia(el.media || 'all').matches) {
      l.push({ url: el.href, script: false });
    }
  }
  return l;
}
function sonder(url) {
  var s = sondes[url] = { arret: new AbortController(), dernier: 0, fini: false };
  fetch(url, { signal: s.arret.signal }).then(function (r) {
    if (!r.ok) return;
    return lire(r, function () { s.dernier = Date.now(); }).then(function () {
      // Read whole: its tag, which got the same bytes, has a second more to come; a tag still held then is stuck.
      s.fini = true;
      s.dernier = Date.now() - patience + 1000;
    });
  }).catch(function () {}).then(function () { if (!s.fini) s.dernier = 0; });
}
function arreterSondes(url) {
  for (var u in sondes) if (!url || u === url) sondes[u].arret.abort();
}
// The last sign of the page's files: a load or failure, a chunk of a probe.
function dernierSigne() {
  var t = signe, u;
  for (u in sondes) t = Math.max(t, sondes[u].dernier);
  return t;
}
// What the page waits for, said from AVIS ms of its clock on and each second after while it is not started (unless
// the loader says something else, drawn again then with "Reessayer" once AVIS is past), as a person names it: the
// files that hold it (tenus: its scripts, its style sheets), or the page itself while its own text still comes;
// and that the wait goes on. In its message, and in its title.
function annoncer() {
  if (demarre || abandon) return;
  setTimeout(annoncer, 1000);
  if (enAttente.length || (message !== null && !annonce)) return afficher();
  var l = tenus(), n = { script: 0, feuille: 0 }, genres = [], noms, i, g;
  for (i = 0; i < l.length; i++) {
    g = l[i].script ? 'script' : 'feuille';
    if (!n[g]++) genres.push(g);
  }
  noms = genres.map(function (g) {
    return g === 'script' ? (n[g] > 1 ? 'les scripts de la page' : 'le script de la page')
                          : (n[g] > 1 ? 'les feuilles de style' : 'la feuille de style');
  });
  if (!noms.length && document.readyState === 'loading') noms = [avis.page];
  if (!noms.length) {
    if (annonce) dire(null);
    document.title = titrePage;
    return;
  }
  dire(avis.attente(noms));
  annonce = true;
  document.title = 'Chargement\u2026 ' + noms.join(', ') + ' \u2013 ' + titrePage;
}
setTimeout(annoncer, Math.max(0, AVIS - performance.now()));
// The page given up: its files are cut and the blank page replaced by the loader's message alone.
function remplacer() {
  abandon = true;
  clearTimeout(compte);
  arreterSondes();
  if (lecture) lecture.disconnect();
  document.open();
  document.write('<!DOCTYPE html><html lang="fr"><head><title></title></head><body></body></html>');
  document.close();
  document.title = titrePage;
}
// A page not started whose files still come after DUREE_MAX (a link slower than any the page's files are meant
// for, or a relay that never ends a file): given up, said so, with "Reessayer" (a reload would take as long).
function tropLong() {
  remplacer();
  dire(echec + ' (chargement trop long : ses fichiers arrivaient encore apr\u00e8s ' + duree(DUREE_MAX) + '). ', true);
}
document.addEventListener('DOMContentLoaded', function () {
  afficher();
  coquille = window.onload;
  window.onload = null;
  demarrer();
});
document.addEventListener('load', function (e) {
  signe = Date.now();
  venus.add(e.target);
  if (e.target.src || e.target.href) arreterSondes(e.target.src || e.target.href);
  demarrer();
}, true);
window.addEventListener('load', demarrer);
window.addEventListener('error', function (e) {
  var el = e.target, src, n;
  signe = Date.now();
  if (abandon || !(el instanceof Element)) return;
  if (el.src || el.href) arreterSondes(el.src || el.href);
  if (el.tagName === 'SCRIPT' && el.src) {
    if (enAttente.indexOf(el.src) >= 0) return;
    enAttente.push(el.src);
    if (enAttente.length === 1) plusTard(delai(0, null), null);
  } else if (el.tagName === 'LINK' && /\bstylesheet\b/i.test(el.rel)) {
    n = essais[el.href] = (essais[el.href] || 0) + 1;
    setTimeout(function () { if (el.parentNode) el.parentNode.replaceChild(el.cloneNode(false), el); }, delai(n - 1, null));
    demarrer();
  } else if (el.tagName === 'IMG' && el.src) {
    src = el.src;
    n = essais[src] = (essais[src] || 0) + 1;
    if (n <= ESSAIS_IMAGE) setTimeout(function () { if (el.src === src) el.src = src; }, delai(n - 1, null));
  }
}, true);
setTimeout(function veiller() {
  var reste = dernierSigne() + patience - Date.now(), feuilles, i, l, c, adresse, relance, pause;
  var borne = debut + DUREE_MAX - Date.now();
  if (abandon) return;
  // Half the patience without a sign: the files that hold the page are probed (once each).
  if (!demarre && !enAttente.length && reste <= patience / 2)
    tenus().forEach(function (t) { if (!sondes[t.url]) sonder(t.url); });
  // Its files still coming at the bound (a sign within the patience): too long.
  if (!demarre && !enAttente.length && reste > 0 && borne <= 0) return tropLong();
  if (reste > 0) {
    reste = reste > patience / 2 ? reste - patience / 2 : reste;
    return setTimeout(veiller, demarre || borne <= 0 ? reste : Math.min(reste, borne));
  }
  // The scripts being fetched again have their own deadline and say what they wait for.
  if (enAttente.length) return setTimeout(veiller, patience);
  if (demarre) {
    // Started: a style sheet still not there (the print sheet) is asked again under another address (the
    // browser would wait on the request it holds), less and less often.
    feuilles = document.querySelectorAll('link[rel~="stylesheet"]');
    for (i = 0, relance = false; i < feuilles.length; i++) {
      l = feuilles[i];
      if (l.sheet || essais[l.href]) continue;
      c = l.cloneNode(false);
      adresse = l.href.replace(/[?&]essai=\d+$/, '');
      c.href = adresse + (adresse.indexOf('?') < 0 ? '?' : '&') + 'essai=' + (++relances);
      l.parentNode.replaceChild(c, l);
      relance = true;
    }
    if (!relance) return;
    patience *= 2;
    signe = Date.now();
    return setTimeout(veiller, patience);
  }
  remplacer();
  if (rechargements >= RECHARGEMENTS_MAX)
    return dire(echec + ' (pas de r\u00e9ponse) apr\u00e8s ' + (rechargements + 1) + ' essais. ', true);
  // The wait before the reload, shown: a second or so after the first try, then DELAI_PAGE, doubling.
  pause = rechargements ? DELAI_PAGE * Math.pow(2, rechargements - 1) * (1 + Math.random() / 2) : delai(0, null);
  plusTard(pause, 'pas de r\u00e9ponse', function () {
    noter(rechargements + 1);
    location.reload();
  });
}, patience / 2);
})();</script>)";

// Every mark of the script s replaced by its value.
void Remplacer(std::string& s, const std::string& Marque, const std::string& Valeur) {
    for (auto i = s.find(Marque); i != std::string::npos; i = s.find(Marque, i + Valeur.size()))
        s.replace(i, Marque.size(), Valeur);
}

// The space's page as a person names it (a JavaScript text of ASCII only).
const char* NomPage(int Espace) {
    switch (Espace) {
        case kEspaceEnseignants:
            return "la page des enseignants";
        case kEspaceEtudiants:
            return "la page des \\u00e9tudiants";
        case kEspaceInvites:
            return "la page des invit\\u00e9s";
        case kEspaceAccueil:
            return "la page d\\u2019accueil";
        case kEspaceKRN:
            return "la page de l\\u2019emploi du temps";
        default:
            return "la page";
    }
}

}  // namespace

std::string ScriptAvisChargement(int Espace) {
    std::string s = kAvis;
    Remplacer(s, "AVIS", std::to_string(kDelaiAvisChargementMs));
    Remplacer(s, "CLE", THttpServer::kCleRechargements);
    Remplacer(s, "PAGE", NomPage(Espace));
    return s;
}

const std::string& ScriptChargementCoquille() {
    static const std::string script = [] {
        std::string s = kScript;
        const auto remplacer = [&s](const std::string& Marque, const std::string& Valeur) {
            Remplacer(s, Marque, Valeur);
        };
        remplacer("ESSAIS_IMAGE", std::to_string(kEssaisImageMax));
        remplacer("DUREE_MAX", std::to_string(kDureeChargementMaxMs));
        remplacer("AVIS", std::to_string(kDelaiAvisChargementMs));
        remplacer("RECHARGEMENTS_MAX", std::to_string(THttpServer::kRechargementsMax));
        remplacer("CLE", THttpServer::kCleRechargements);
        // DELAI_PAGE first: DELAI is its beginning.
        remplacer("DELAI_PAGE", std::to_string(kDelaiPageMuetteMs));
        remplacer("DELAI", std::to_string(kDelaiChargementMs));
        return s;
    }();
    return script;
}
