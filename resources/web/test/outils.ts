// Shared helpers of the client's tests: a fixed random source and the XML parser of node.
import { DOMParser } from '@xmldom/xmldom';
import { DefinirAnalyseurXml } from '../src/protocole/xml';

/** Random bytes 0, 1, 2, ...: the filler of a payload is then "ABCDEF...". */
export const aleatoireFixe = (n: number) => Uint8Array.from({ length: n }, (_, i) => i);

// Malformed answers are part of the tests: the parser's own error reports are silenced (a fatal error
// still throws, which the reader turns into "no answer").
DefinirAnalyseurXml(
    (texte) => new DOMParser({ onError: () => undefined }).parseFromString(texte, 'text/xml') as unknown as Document,
);
