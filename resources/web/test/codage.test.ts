// Payload coding against known answers computed with OpenSSL's command line (md5, aes-128-ecb -nopad,
// key = MD5 of the key text).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
    CalculerMD5,
    CalculerMD5Minuscules,
    ChiffrerChargeSession,
    CoderEnveloppeAES,
    CoderEnveloppeControle,
    DechiffrerChargeSession,
    DecoderEnveloppeAES,
    DecoderEnveloppeControle,
    GenererCleAleatoire,
    VersOctets,
    VersTexteOctets,
    ALPHABET_CLE,
} from '../src/protocole/codage';
import { aleatoireFixe } from './outils';

const CAFE = 'caf\u00e9 cr\u00e8me br\u00fbl\u00e9e';

test('MD5 digests', () => {
    assert.equal(CalculerMD5(''), 'D41D8CD98F00B204E9800998ECF8427E');
    assert.equal(CalculerMD5('abc'), '900150983CD24FB0D6963F7D28E17F72');
    assert.equal(CalculerMD5Minuscules('abc'), '900150983cd24fb0d6963f7d28e17f72');
});

test('envelopes: known answers', () => {
    const cas: [string, string, boolean, string][] = [
        // mode 2 of "abc" with the empty key: digest, length, "abc" and thirteen "0" in hexadecimal
        ['abc', '', false, '900150983CD24FB0D6963F7D28E17F720000000003' + '616263' + '30'.repeat(13)],
        ['Bonjour', 'cle', true, '1FC22B210FC1F74FE8004F36B73216400000000007' + '5D15E063661A60CA780C351C466CE17B'],
        [
            CAFE,
            'Secret',
            true,
            'CDB52499B59374C7D3294C91C4F3CB920000000017' +
                '18FF9E88D4CF15CBC3DBE41F95E653747D470E4306FF46052CE50273E9D4759D',
        ],
    ];
    for (const [texte, cle, chiffre, attendu] of cas) {
        const code = chiffre ? CoderEnveloppeAES(texte, cle) : CoderEnveloppeControle(texte, cle);
        assert.equal(code, attendu, texte);
        const decode = chiffre ? DecoderEnveloppeAES : DecoderEnveloppeControle;
        assert.equal(decode(attendu, cle), texte);
        assert.equal(decode(attendu.toLowerCase(), cle), texte, 'lower-case digits');
    }
});

test('envelopes: refused inputs give the empty text', () => {
    const bon = CoderEnveloppeAES('Bonjour', 'cle');
    assert.equal(DecoderEnveloppeAES(bon, 'autre'), '', 'other key');
    assert.equal(DecoderEnveloppeAES(bon.slice(0, -1), 'cle'), '', 'length not 42 + 32n');
    assert.equal(DecoderEnveloppeControle(CoderEnveloppeControle('', ''), ''), '', 'empty text: 42 characters');
    assert.equal(DecoderEnveloppeAES(bon.slice(0, 32) + '00000000x7' + bon.slice(42), 'cle'), '', 'length field');
    assert.equal(DecoderEnveloppeAES(bon.slice(0, 32) + '0000000000' + bon.slice(42), 'cle'), '', 'zero length');
    assert.equal(DecoderEnveloppeControle(bon.slice(0, 42) + 'ZZ' + bon.slice(44), 'cle'), '', 'not hexadecimal');
    const altere = CoderEnveloppeControle('abc', '');
    assert.equal(DecoderEnveloppeControle(altere.slice(0, 42) + '62' + altere.slice(44), ''), '', 'digest');
});

test('payloads: known answers and both directions', () => {
    // "1##" + 13 filler characters, mode 1 without key (an order number as the server sends it)
    const ordre = '10EA04F75F4CF3D5BE6C6F398BBA00A40000000016AC5B6A91A69937C0BAC97337F1B2DFC8';
    assert.equal(ChiffrerChargeSession('1', '', 1, (n) => aleatoireFixe(n)), CoderEnveloppeAES('1##ABCDEFGHIJKLM', ''));
    assert.equal(CoderEnveloppeAES('1##ABCDEFGHIJKLM', ''), ordre);
    assert.equal(DechiffrerChargeSession(ordre, '', 1), '1');
    const ordreCle = '30C979FCB92F1E3CA8279B8F272A0D600000000016CE1AFBC748F6A227BC724517613F612A';
    assert.equal(DechiffrerChargeSession(ordreCle, 'cleSession123456', 1), '7');
    assert.equal(DechiffrerChargeSession(ordreCle, '', 1), '');
    // a request document, mode 2, with and without key
    const doc = '<R><A T="1">5</A></R>';
    const blocs = '3C523E3C4120543D2231223E353C2F413E3C2F523E2323414243444546474849';
    assert.equal(ChiffrerChargeSession(doc, '', 2, aleatoireFixe), '6C6D6D63222B705621140AFA60B5C63B0000000032' + blocs);
    assert.equal(
        ChiffrerChargeSession(doc, 'cleSession123456', 2, aleatoireFixe),
        '47096AFF282473B03C235C0984E2DB090000000032' + blocs,
    );
    assert.equal(DechiffrerChargeSession('47096AFF282473B03C235C0984E2DB090000000032' + blocs, 'cleSession123456', 2), doc);
});

test('payloads: lengths, filler and the "##" cut', () => {
    for (let n = 0; n < 40; n++) {
        const texte = 'x'.repeat(n);
        const code = ChiffrerChargeSession(texte, 'k', 1);
        assert.equal((code.length - 42) % 32, 0);
        assert.ok(code.length >= 42 + 32);
        assert.equal(DechiffrerChargeSession(code, 'k', 1), texte);
        assert.equal(DechiffrerChargeSession(code, 'k2', 1), '');
    }
    // a text that itself holds "##" comes back whole (the cut is at the last "##")
    assert.equal(DechiffrerChargeSession(ChiffrerChargeSession('a##b', '', 2), '', 2), 'a##b');
    assert.equal(ChiffrerChargeSession('abc', '', 0, aleatoireFixe), 'abc##ABCDEFGHIJK');
    assert.equal(DechiffrerChargeSession('abc##', '', 0), '', 'mode 0 too needs 42 + 32n');
});

test('random keys use the 62-character alphabet', () => {
    const cle = GenererCleAleatoire(1000);
    assert.equal(cle.length, 1000);
    assert.ok([...cle].every((c) => ALPHABET_CLE.includes(c)));
    // bytes of the biased tail (248..255) are drawn again, not folded onto the first letters
    const biais = (n: number) => Uint8Array.from({ length: n }, (_, i) => (i % 2 ? 255 : 61));
    assert.equal(GenererCleAleatoire(3, biais), '999');
});

test('texts outside ISO-8859-1', () => {
    assert.equal(VersTexteOctets('a\u20acb\u{1F600}'), 'a?b?');
    assert.throws(() => VersOctets('\u20ac'));
});
