// The loader of a space page's shell, in two scripts written inline so that a page whose files do not come
// never stays blank nor silent:
// - the notice (ScriptAvisChargement), in the shell's first bytes (nothing before it in the head can hold
//   the page), which draws the loader's words at the top of the page once the body has begun, and says by
//   itself, from kDelaiAvisChargementMs of the page's clock on and until the loader has come, that the page
//   waits for itself (a shell still arriving), with "Reessayer";
// - the loader (ScriptChargementCoquille), the first element of the shell's body, before the tags of its
//   web files, which the shell writes in its body so that the page is drawn while one of them holds it (a
//   browser draws nothing while a script or a style sheet of the head holds the page: it waits for the
//   body, and a sheet of the head holds the drawing; one of the body holds only what follows it).
//
// - The space's script (a <script src> that fails: a refusal such as the server's busy answer, or a
//   connection cut): the page says, in French, that it could not be loaded and why, and fetches the script
//   again by itself until it comes, then runs it. The fetch reads the answer's Retry-After (in seconds or as
//   a date), which a <script> tag cannot: the next try waits that long (at most ten minutes); without it,
//   1, 2, 4 ... s, at most a minute. Every wait gets up to half more at random, so that the browsers behind
//   one address do not come back together, and one try runs at a time; the time left is counted down
//   each second. The fetch reads the answer chunk by chunk: one that gets no byte for kDelaiChargementMs (no
//   answer, or an answer that stops coming) is given up ("pas de reponse") and tried again the same way, that
//   silence doubling at each of the next three tries; a script still arriving, however slowly (a link of
//   2 kbit/s takes minutes over it), is waited for up to kDureeChargementMaxMs. Scripts are run in the order
//   they failed in.
// - The body's onload (Start (space, kind, resource)) is taken over once the document is read: the space
//   starts as soon as its scripts have run and every style sheet that applies to the screen has loaded (or
//   failed: it is asked again), without waiting for the print sheet or images. `Start` is first a stand-in,
//   so that the space's script is known to have run once it has defined the real one.
// - A page not started (its scripts not being fetched again) that gives no sign for its patience
//   (kDelaiPageMuetteMs; a script or style sheet that never answers holds the browser's reading of the page
//   or the space's start): the loader gives up on it, replaces the page by its message ("pas de reponse") and
//   reloads the page once the countdown ends. The signs: a file's load or failure, a node or text the
//   browser's reading of the page adds, and a chunk of a probe. A tag shows no progress of its file, so after
//   half the patience without a sign the loader asks for each file that holds the page (a script tag not yet
//   run, a screen sheet not yet there) once, and reads that answer chunk by chunk: Chromium gives a request
//   for a file it is still receiving the bytes of the same download as they come (checked: the server sees
//   one request), another browser may fetch it again. A probe read whole leaves its tag a second more to come
//   (a tag still held then is stuck); the probes end when their tags come, at the start or at the give-up. So
//   "pas de reponse" means silence: a file still arriving keeps the page. A crowd's slow answers (tens of
//   seconds each on busy cores, a page of 30 opened at once from one address once without a sign for over a
//   minute) keep the page going. Each try has the same patience; the waits between the tries are the
//   loader's, counted down on the page given up: a second or so after the first try, then kDelaiPageMuetteMs,
//   doubling at each automatic reload of the page in the tab (up to half more at random, as every wait).
//   After THttpServer::kRechargementsMax reloads the page says so and offers "Reessayer" instead, which
//   starts again from the first try. The count is kept in the tab's session storage
//   (THttpServer::kCleRechargements, shared with the server's busy page, which counts its reloads there too)
//   and cleared once the space has started and by "Reessayer".
// - Started, a style sheet still not there at the patience's end (the print sheet) is asked again under
//   another address (an "essai" query), the patience doubling each time.
// - A page not started says, from kDelaiAvisChargementMs of its clock on (counted from the request of the
//   page) and each second after, what it waits for, as a person names it: "le script de la page", "la
//   feuille de style" (plural when several), or the page itself while its own text still comes ("la page
//   des enseignants"), and that the wait goes on; in its message and in its title. From then on, every
//   message of the loader on a page not started offers "Reessayer" (a reload that starts again from the
//   first try).
// - However its files keep coming (each byte a sign), a page not started and the loader's fetch of a
//   script are given up after kDureeChargementMaxMs: the page says that its files were still coming
//   ("chargement trop long") and offers "Reessayer", without an automatic reload (it would take as long).
// - Every countdown says the time left in seconds up to a minute, in minutes past it ("dans 14 min").
// - A style sheet or an image that fails is asked again on the same backoff (a tag cannot see headers), a
//   style sheet until it comes, an image at most kEssaisImageMax times (a missing image stays missing).
//
// The scripts hold ASCII only (the shell is ISO-8859-1); texts enter the page as text, never as markup.
#pragma once

#include <string>

inline constexpr int kEssaisImageMax = 8;
// The silence after which a fetch of a script is given up: far above an honest wait for a byte of one of the
// page's files (the calls' own deadline: a minute).
inline constexpr int kDelaiChargementMs = 60000;
// Twice that without a sign of the page's files: giving it up reloads the page, which cuts its files on the
// way.
inline constexpr int kDelaiPageMuetteMs = 120000;
// However its files keep coming, a page not started (and the loader's fetch of a script) is given up after
// this long, with "Reessayer": the page's files in all (the space's script of 86 kB, the style sheets of 18
// kB and the small demo script, some 105 kB, sharing the link) take 27 minutes at 64 bytes a second; 45
// minutes still lets them come at 39 bytes a second, and ends a file that a relay never finishes.
inline constexpr int kDureeChargementMaxMs = 45 * 60000;
// A page not started says what it waits for this soon after it was asked for (the page's clock).
inline constexpr int kDelaiAvisChargementMs = 3000;

// The notice's <script> element, written first in the shell's head, for the space (0 teachers, 1 students, 2
// guests, 3 the home page, 4 a direct page), whose page it names.
std::string ScriptAvisChargement(int Espace);
// The loader's <script> element, written first in the shell's body, before the tags of its web files.
const std::string& ScriptChargementCoquille();
