#!/bin/sh
# Applies each XSL sheet of the exports to sample exports written as the server writes them (valid against
# their inline DTD) and checks the pages' doctype and language, the tables, the links, that texts stay texts
# and that only relative "krn?" links become links.
#   xsl.sh <xsltproc> <folder of the sheets> <folder of the samples>
set -u
xsltproc="$1"
sheets="$2"
samples="$3"
failures=0
passes=0
out="${TMPDIR:-/tmp}/xsl_test_$$.html"
trap 'rm -f "$out"' EXIT

check() { # sheet sample then expected strings; a string starting with "!" must not occur
    sheet="$1"; sample="$2"; shift 2
    if ! "$xsltproc" "$sheets/$sheet" "$samples/$sample" >"$out" 2>/dev/null; then
        echo "FAIL $sheet on $sample: xsltproc failed"; failures=$((failures + 1)); return
    fi
    for s in "$@"; do
        case "$s" in
            !*) if grep -aqF -- "${s#!}" "$out"; then echo "FAIL $sheet on $sample: found ${s#!}"; failures=$((failures + 1)); continue; fi ;;
            *) if ! grep -aqF -- "$s" "$out"; then echo "FAIL $sheet on $sample: missing $s"; failures=$((failures + 1)); continue; fi ;;
        esac
        passes=$((passes + 1))
    done
}

check enseignant.xsl enseignant.xml '<!DOCTYPE html' '<html lang="fr">' '<h1>Enseignants (3)</h1>' '<td>DUPONT</td>' \
    '<a href="krn?genre=ENSEIGNANT&amp;identifiant=DUPONT">Emploi du temps</a>' \
    '<td>&lt;b&gt;X&lt;/b&gt;</td>' '&lt;script&gt;alert(1)&lt;/script&gt;' '!<script>' '!<b>' \
    '<td>javascript:alert(1)</td>' '!href="javascript'
check diplome.xsl diplome.xml '<h1>Dipl' '<td>Licence 1 Informatique</td>' '<td>Master 2 &amp; &lt;Recherche&gt;</td>' \
    '<a href="krn?genre=DIPLOME&amp;identifiant=M2">Emploi du temps</a>'
check diplome.xsl diplome_etudiants.xml '<a href="krn?genre=LISTEETUDIANT&amp;identifiant=L1INF">Liste des '
check salle.xsl salle.xml '<h1>Salles (1)</h1>' '<td>Amphi A</td>' \
    '<a href="krn?genre=SALLE&amp;identifiant=A101">Emploi du temps</a>'
check etudiant.xsl etudiant.xml 'tudiants (2)</h1>' '<td>03/04/2005</td>' '<td>BERNARD</td>' \
    '<a href="krn?genre=ETUDIANT&amp;identifiant=MARTIN%20Louise">Emploi du temps</a>'

# The sheets never write unescaped text.
for s in "$sheets"/*.xsl; do
    if grep -qi 'disable-output-escaping' "$s"; then echo "FAIL $s disables output escaping"; failures=$((failures + 1)); else passes=$((passes + 1)); fi
done

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
