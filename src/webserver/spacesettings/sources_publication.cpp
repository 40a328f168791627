/*
 * One process-wide set of publication sources, built on first use.
 */
#include "webserver/spacesettings/sources_publication.h"

TSourcesPublication& SourcesPublication() {
    static TSourcesPublication sources;
    return sources;
}
