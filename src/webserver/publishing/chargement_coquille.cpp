#include "webserver/publishing/chargement_coquille.h"

namespace {

// delai(n, apres): the wait in milliseconds after n tries that failed, apres the Retry-After of the last
// answer (null when there is none to read: a tag, a connection cut).
constexpr const char* kScript = R"(<script>(function () {
var enAttente = [], essais = {}, appel = null, message = null, zone = null;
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
function plusTard(n, pourquoi, apres) {
  var ms = delai(n, apres);
  dire(echec + (pourquoi ? ' (' + pourquoi + ')' : '') + '. Nouvel essai automatique dans ' +
       Math.ceil(ms / 1000) + ' s.');
  setTimeout(essayer, ms);
}
function essayer() {
  var url = enAttente[0], n = essais[url] = (essais[url] || 0) + 1;
  dire(echec + '. Nouvel essai en cours\u2026');
  fetch(url).then(function (r) {
    if (!r.ok)
      return plusTard(n, r.status === 503 ? 'serveur occup\u00e9' : 'erreur ' + r.status, r.headers.get('Retry-After'));
    return r.text().then(function (texte) {
      var s = document.createElement('script');
      s.text = texte;
      document.head.appendChild(s);
      enAttente.shift();
      if (enAttente.length) return essayer();
      dire(null);
      if (appel && window.Start !== attente) setTimeout(function () { window.Start.apply(window, appel); });
    });
  }).catch(function () { plusTard(n, 'connexion interrompue', null); });
}
window.addEventListener('error', function (e) {
  var el = e.target, src, n;
  if (!(el instanceof Element)) return;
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
})();</script>)";

}  // namespace

const std::string& ScriptChargementCoquille() {
    static const std::string script = [] {
        std::string s = kScript;
        const std::string marque = "ESSAIS_IMAGE";
        s.replace(s.find(marque), marque.size(), std::to_string(kEssaisImageMax));
        return s;
    }();
    return script;
}
