// The loader of a space page's shell: a small script written inline in the shell's head, before the tags
// of its web files, so that a page whose files do not come never stays blank.
//
// - The space's script (a <script src> that fails: a refusal such as the server's busy answer, or a
//   connection cut): the page says, in French, that it could not be loaded and why, and fetches the script
//   again by itself until it comes, then runs it. The fetch reads the answer's Retry-After (in seconds or as
//   a date), which a <script> tag cannot: the next try waits that long (at most ten minutes); without it,
//   1, 2, 4 ... s, at most a minute. Every wait gets up to half more at random, so that the browsers behind
//   one address do not come back together, and one try runs at a time; the seconds left are counted down
//   each second. A fetch that has not answered within kDelaiChargementMs is given up ("pas de reponse") and
//   tried again the same way. Scripts are run in the order they failed in.
// - A page still being read while none of its files has loaded or failed for kDelaiPageMuetteMs (a script or
//   style sheet of its head that never answers holds the browser's reading of the page, which shows nothing
//   meanwhile): the loader gives up on it, replaces the blank page by its message ("pas de reponse") and
//   reloads the page once the countdown ends. A crowd's slow answers (tens of seconds each on busy cores, a
//   page of 30 opened at once from one address once without a sign for over a minute) keep the page going.
// - The body's onload calls Start before the script is there: `Start` is first a stand-in that keeps the
//   call; once the script has defined the real one, the kept call is made.
// - A style sheet or an image that fails is asked again on the same backoff (a tag cannot see headers), a
//   style sheet until it comes, an image at most kEssaisImageMax times (a missing image stays missing).
//
// The script holds ASCII only (the shell is ISO-8859-1); texts enter the page as text, never as markup.
#pragma once

#include <string>

inline constexpr int kEssaisImageMax = 8;
// Far above an honest wait for one of the page's files (the calls' own deadline: a minute).
inline constexpr int kDelaiChargementMs = 60000;
// Twice that for the page's reading as a whole: giving it up reloads the page, which cuts its files on the way.
inline constexpr int kDelaiPageMuetteMs = 120000;

// The <script> element, written in the shell's head before the tags of its web files.
const std::string& ScriptChargementCoquille();
