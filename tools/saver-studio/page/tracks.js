// The sound tracks in play order, each with the pause after it.
import { button, el, fileControl, numberControl, redraw } from './controls.js';
import { commit, nameOf, onDocument, warningOf } from './edit.js';

const root = document.getElementById('sound-settings');
const list = el('ol', { id: 'tracks', 'aria-label': 'Sound tracks in play order' });
const empty = el('p', { class: 'hint' }, 'No sound: the show plays in silence.');
let controls = [];

const add = fileControl({
  id: 'track-add', label: 'Add sound track', kind: 'track', multiple: true,
  accept: '.wav,.mid,.rmi,.ogg,.oga,.opus,.mp3,.flac,.m4a,.aac,audio/*',
  hint: 'WAV or MIDI; Ogg, Opus, MP3, FLAC and M4A are made WAV files in the saver',
  use: (m, file) => { (m.audio ??= []).push({ file, TimeBetweenTracks: 2 }); },
});
root.append(el('h2', { id: 'sound-settings-heading' }, 'Sound'), add.element, empty, list);

// Moves track i by step places (-1 up, 1 down).
function move(i, step) {
  return (m) => {
    const [track] = m.audio.splice(i, 1);
    m.audio.splice(i + step, 0, track);
  };
}

function trackItem(i, track, count) {
  const name = nameOf(track.file);
  const id = `track-${i}`;
  const pause = numberControl({
    id: `${id}-pause`, label: 'Pause after it', holder: (m) => m.audio?.[i] ?? null, key: 'TimeBetweenTracks',
    min: 0, hint: 'seconds before the next track',
  });
  controls.push(pause);
  const up = button(`${id}-up`, 'Move up', () => commit(move(i, -1), `${id}-pause`), `Move up ${name}`);
  const down = button(`${id}-down`, 'Move down', () => commit(move(i, 1), `${id}-pause`), `Move down ${name}`);
  const remove = button(`${id}-remove`, 'Remove', () => commit((m) => {
    m.audio.splice(i, 1);
    if (m.audio.length === 0) delete m.audio;
  }, `${id}-pause`), `Remove ${name}`);
  up.disabled = i === 0;
  down.disabled = i === count - 1;
  const warning = warningOf(track.file);
  return el('li', { 'aria-label': name }, el('span', { class: 'track-name' }, name),
    ...(warning ? [el('p', { class: 'warning' }, warning)] : []), pause.element,
    el('div', { class: 'group' }, up, down, remove));
}

onDocument((doc) => {
  const tracks = doc.manifest.audio ?? [];
  redraw(list, JSON.stringify(tracks.map((t) => t.file)), () => {
    controls = [];
    list.replaceChildren(...tracks.map((t, i) => trackItem(i, t, tracks.length)));
  });
  empty.hidden = tracks.length > 0;
  for (const control of controls) control.update(doc.manifest);
});
