// What the application's map pages share: the settings the application fills in before
// it shows a page (the element "harita-ayarlari"), the callbacks into the application
// and the map itself on the installation's tiles.
'use strict';

var haritaAyarlari = (function () {
  try {
    var a = JSON.parse(document.getElementById('harita-ayarlari').textContent);
    return a && typeof a === 'object' ? a : {};
  } catch (e) {
    return {};
  }
})();

var karoKatmani = null; // the tile layer; none without a tile address

function geriCagir(ad, mesaj) {
  var kanal = window[ad];
  if (kanal && typeof kanal.postMessage === 'function')
    kanal.postMessage(mesaj === undefined ? '' : mesaj);
}

function metin(deger) {
  return deger === undefined || deger === null ? '' : String(deger);
}

// The map in the element `kimlik`, over Turkey, with the tiles of the settings when they
// name an address (a grey background without them).
function haritaKur(kimlik) {
  var h = L.map(kimlik, { worldCopyJump: true, attributionControl: true }).setView([39.0, 35.0], 6);
  h.attributionControl.setPrefix(false);
  var adres = metin(haritaAyarlari.karoAdresi).trim();
  if (adres) {
    var atif = document.createElement('span');
    atif.textContent = metin(haritaAyarlari.karoAtfi);
    karoKatmani = L.tileLayer(adres, { maxZoom: 19, attribution: atif.innerHTML }).addTo(h);
  }
  return h;
}
