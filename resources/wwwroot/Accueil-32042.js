// Client of the web space (placeholder until the bundled client is built).
function Start(espace, genrePage, ressource) {
    var div = document.getElementById('div');
    if (div) div.textContent = 'Chargement...';
}
