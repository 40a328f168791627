#include "webserver/publishing/chargement_coquille.h"

namespace {

// delai(n, apres): the wait in milliseconds after n tries that failed, apres the Retry-After of the last
// answer (null when there is none to read: a tag, a connection cut). A countdown shows the seconds left,
// each second. DELAI is the deadline of each fetch of a script, DELAI_PAGE that of a page still being read since
// its files last gave a sign (ms): signe, the time of the last file's load or failure.
constexpr const char* kScript = R"(<script>(function () {
var enAttente = [], essais = {}, appel = null, message = null, zone = null, compte = null, abandon = false;
var signe = Date.now();
var attente = function () { appel = arguments; };
window.Start = attente;
function delai(n, apres) {
  var s = !apres ? NaN : /^\s*\d+\s*$/.test(apres) ? +apres : (Date.parse(apres) - Date.now()) / 1000;
  s = s >= 0 ? Math.min(600, s) : Math.min(60, Math.pow(2, n));
  return Math.max(1, s) * (1 + Math.random() / 2) * 1000;
}
function afficher() {
  if (!document.body) return;
  if (message === null) {
    if (zone) zone.remove();
    zone = null;
    return;
  }
  if (!zone) {
    zone = document.createElement('div');
    zone.id = 'chargement';
    zone.setAttribute('role', 'status');
    zone.style.cssText = 'font:14px Verdana,Arial,sans-serif;margin:16px';
    document.body.insertBefore(zone, document.body.firstChild);
  }
  zone.textContent = message;
}
document.addEventListener('DOMContentLoaded', afficher);
function dire(texte) { message = texte; afficher(); }
var echec = 'La page n\u2019a pas pu \u00eatre charg\u00e9e';
function plusTard(n, pourquoi, apres, ensuite) {
  var fin = Date.now() + delai(n, apres), texte = echec + (pourquoi ? ' (' + pourquoi + ')' : '') +
      '. Nouvel essai automatique dans ';
  clearTimeout(compte);
  (function compter() {
    var reste = fin - Date.now();
    if (reste <= 0) return (ensuite || essayer)();
    dire(texte + Math.ceil(reste / 1000) + ' s.');
    compte = setTimeout(compter, reste % 1000 || 1000);
  })();
}
function essayer() {
  if (abandon) return;
  var url = enAttente[0], n = essais[url] = (essais[url] || 0) + 1, arret = new AbortController();
  var limite = setTimeout(function () { arret.abort(); }, DELAI);
  dire(echec + '. Nouvel essai en cours\u2026');
  fetch(url, { signal: arret.signal }).then(function (r) {
    if (!r.ok) {
      clearTimeout(limite);
      return plusTard(n, r.status === 503 ? 'serveur occup\u00e9' : 'erreur ' + r.status, r.headers.get('Retry-After'));
    }
    return r.text().then(function (texte) {
      clearTimeout(limite);
      if (abandon) return;
      var s = document.createElement('script');
      s.text = texte;
      document.head.appendChild(s);
      enAttente.shift();
      if (enAttente.length) return essayer();
      dire(null);
      if (appel && window.Start !== attente) setTimeout(function () { window.Start.apply(window, appel); });
    });
  }).catch(function () {
    clearTimeout(limite);
    if (!abandon) plusTard(n, arret.signal.aborted ? 'pas de r\u00e9ponse' : 'connexion interrompue', null);
  });
}
window.addEventListener('load', function () { signe = Date.now(); }, true);
window.addEventListener('error', function (e) {
  var el = e.target, src, n;
  signe = Date.now();
  if (abandon || !(el instanceof Element)) return;
  if (el.tagName === 'SCRIPT' && el.src) {
    if (enAttente.indexOf(el.src) >= 0) return;
    enAttente.push(el.src);
    if (enAttente.length === 1) plusTard(0, null, null);
  } else if (el.tagName === 'LINK' && /\bstylesheet\b/i.test(el.rel)) {
    n = essais[el.href] = (essais[el.href] || 0) + 1;
    setTimeout(function () { if (el.parentNode) el.parentNode.replaceChild(el.cloneNode(false), el); }, delai(n - 1, null));
  } else if (el.tagName === 'IMG' && el.src) {
    src = el.src;
    n = essais[src] = (essais[src] || 0) + 1;
    if (n <= ESSAIS_IMAGE) setTimeout(function () { if (el.src === src) el.src = src; }, delai(n - 1, null));
  }
}, true);
setTimeout(function veiller() {
  var reste = signe + DELAI_PAGE - Date.now();
  if (document.readyState !== 'loading') return;
  if (reste > 0) return setTimeout(veiller, reste);
  var titre = document.title;
  abandon = true;
  document.open();
  document.write('<!DOCTYPE html><html lang="fr"><head><title></title></head><body></body></html>');
  document.close();
  document.title = titre;
  zone = null;
  plusTard(0, 'pas de r\u00e9ponse', null, function () { location.reload(); });
}, DELAI_PAGE);
})();</script>)";

}  // namespace

const std::string& ScriptChargementCoquille() {
    static const std::string script = [] {
        std::string s = kScript;
        const auto remplacer = [&s](const std::string& Marque, const std::string& Valeur) {
            for (auto i = s.find(Marque); i != std::string::npos; i = s.find(Marque, i + Valeur.size()))
                s.replace(i, Marque.size(), Valeur);
        };
        remplacer("ESSAIS_IMAGE", std::to_string(kEssaisImageMax));
        // DELAI_PAGE first: DELAI is its beginning.
        remplacer("DELAI_PAGE", std::to_string(kDelaiPageMuetteMs));
        remplacer("DELAI", std::to_string(kDelaiChargementMs));
        return s;
    }();
    return script;
}
