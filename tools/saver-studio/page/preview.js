// The preview: the canvas shows the frames that the engine's core plays in the studio,
// sent over the WebSocket /api/preview as the areas that changed (their layout is
// described in preview.h); the page only puts them on the canvas, keeps the show time
// and plays the show's tracks where the studio says they play.

const canvas = document.getElementById('preview');
const context = canvas.getContext('2d', { alpha: false });
const stage = document.getElementById('preview-stage');
const slider = document.getElementById('show-time');
const timeText = document.getElementById('show-time-text');
const status = document.getElementById('preview-status');
const timeline = document.getElementById('timeline');
const sizeChoice = document.getElementById('preview-size');

// What the page has seen, for whoever measures it.
export const stats = { frames: 0, presents: 0, pixels: 0, bytes: 0, areaBytes: 0 };
window.previewStats = stats;

let socket = null;
let playing = false;
let time = 0;          // the show time of the last state
let timeAt = 0;        // performance.now() when it came
let seekSent = null;   // the seek on its way, answered by the next state
let seekWanted = null; // the one to send after it
const sounds = new Map(); // player -> { url, audio }

const seconds = (ms) => `${(ms / 1000).toFixed(1)} s`;

function send(message) {
  if (socket?.readyState === WebSocket.OPEN) socket.send(JSON.stringify(message));
}

function showTime(ms) {
  if (seekSent === null && seekWanted === null) slider.value = String(ms);
  timeText.value = `${Math.round(ms)} ms`;
  slider.setAttribute('aria-valuetext', `${Math.round(ms)} milliseconds`);
}

// While playing, the time goes on with the clock; frames come only when something changes.
function tick() {
  if (!playing) return;
  showTime(time + (performance.now() - timeAt));
  requestAnimationFrame(tick);
}

function drawFrame(buffer) {
  const head = new Uint32Array(buffer, 0, 6);
  const [, presents, pixels, width, height, count] = head;
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  const rects = new Uint32Array(buffer, 24, count * 4);
  let offset = 24 + count * 16;
  for (let i = 0; i < count; i += 1) {
    const [left, top, w, h] = rects.subarray(i * 4, i * 4 + 4);
    const bytes = w * h * 4;
    context.putImageData(new ImageData(new Uint8ClampedArray(buffer, offset, bytes), w, h), left, top);
    offset += bytes;
    stats.areaBytes += bytes;
  }
  stats.frames += 1;
  stats.presents += presents;
  stats.pixels += pixels;
  stats.bytes += buffer.byteLength;
}

function showState(state) {
  playing = state.playing;
  time = state.time;
  timeAt = performance.now();
  if (seekSent !== null) {
    seekSent = null;
    if (seekWanted !== null) {
      seekSent = seekWanted;
      seekWanted = null;
      send({ seek: seekSent });
    }
  }
  showTime(time);
  canvas.dataset.time = String(time);
  canvas.dataset.playing = String(playing);
  if (state.problem) {
    status.textContent = state.problem;
    context.fillStyle = '#000';
    context.fillRect(0, 0, canvas.width, canvas.height);
  } else if (state.errors?.length) {
    status.textContent = state.errors.join('\n');
  } else {
    status.textContent = playing ? 'Playing' : `Paused at ${time} ms`;
  }
  if (playing) requestAnimationFrame(tick);
  else for (const { audio } of sounds.values()) audio.pause();
}

function showTimeline(line) {
  const end = line.end > 0 ? line.end : 60000;
  slider.max = String(end);
  const items = [];
  const span = (kind, start, length, label) => {
    const item = document.createElement('li');
    item.className = kind;
    item.style.left = `${(100 * start) / end}%`;
    item.style.width = `${(100 * Math.max(length, 0)) / end}%`;
    item.textContent = label;
    item.title = label;
    items.push(item);
    return item;
  };
  if (line.startup > 0) span('startup', 0, line.startup, `Start-up: until ${seconds(line.startup)}`);
  for (const p of line.pictures) {
    const hold = p.hold ?? Math.max(end - p.start - p.transition, 0);
    const length = p.transition + hold;
    const held = p.hold === null ? (line.complete ? 'held from then on' : 'held') : `held ${seconds(p.hold)}`;
    const item = span('picture', p.start, length,
      `Picture ${p.picture + 1}: from ${seconds(p.start)}, transition ${seconds(p.transition)}, ${held}`);
    const part = document.createElement('span');
    part.className = 'transition';
    part.style.width = length > 0 ? `${(100 * p.transition) / length}%` : '0';
    part.setAttribute('aria-hidden', 'true');
    item.prepend(part);
  }
  timeline.replaceChildren(...items);
  timeline.dataset.complete = String(line.complete);
  timeline.dataset.line = JSON.stringify(line);
}

function followSounds({ time: at, playing: list }) {
  const now = new Set(list.map((s) => s.player));
  for (const [player, sound] of sounds) {
    if (!now.has(player)) {
      sound.audio.pause();
      sounds.delete(player);
    }
  }
  for (const s of list) {
    let sound = sounds.get(s.player);
    if (!sound || sound.url !== s.url) {
      sound?.audio.pause();
      sound = { url: s.url, audio: new Audio(s.url) };
      sounds.set(s.player, sound);
    }
    sound.audio.currentTime = Math.max(0, (at - s.since) / 1000);
    if (playing) sound.audio.play().catch(() => {});
    else sound.audio.pause();
  }
}

function connect() {
  socket = new WebSocket(`ws://${location.host}/api/preview`);
  socket.binaryType = 'arraybuffer';
  socket.addEventListener('open', () => {
    if (sizeChoice.value) send({ size: sizeChoice.value.split('x').map(Number) });
  });
  socket.addEventListener('message', (event) => {
    if (typeof event.data !== 'string') {
      drawFrame(event.data);
      return;
    }
    const message = JSON.parse(event.data);
    if (message.state) showState(message.state);
    else if (message.timeline) showTimeline(message.timeline);
    else if (message.sounds) followSounds(message.sounds);
    else if (message.error) status.textContent = message.error;
  });
  socket.addEventListener('close', () => {
    playing = false;
    status.textContent = 'The preview has ended.';
  });
}

document.getElementById('play').addEventListener('click', () => send({ play: true }));
document.getElementById('pause').addEventListener('click', () => send({ pause: true }));
// One seek on its way at a time; the latest wanted goes when it is answered.
function seekTo(ms) {
  timeText.value = `${ms} ms`;
  if (seekSent === null) {
    seekSent = ms;
    send({ seek: ms });
  } else {
    seekWanted = ms;
  }
}
slider.addEventListener('input', () => seekTo(Number(slider.value)));
// The slider moves by the millisecond for exact times; the keys move it by steps one sees.
const keySteps = { ArrowRight: 100, ArrowUp: 100, ArrowLeft: -100, ArrowDown: -100, PageUp: 1000, PageDown: -1000 };
slider.addEventListener('keydown', (event) => {
  const max = Number(slider.max);
  let ms = null;
  if (event.key in keySteps) ms = Number(slider.value) + keySteps[event.key] * (event.shiftKey ? 10 : 1);
  else if (event.key === 'Home') ms = 0;
  else if (event.key === 'End') ms = max;
  if (ms === null) return;
  event.preventDefault();
  ms = Math.min(Math.max(Math.round(ms), 0), max);
  slider.value = String(ms);
  seekTo(ms);
});
sizeChoice.addEventListener('change', () => {
  send({ size: sizeChoice.value ? sizeChoice.value.split('x').map(Number) : null });
});
document.getElementById('full-screen').addEventListener('click', () => {
  stage.requestFullscreen?.().catch((error) => { status.textContent = `No full screen: ${error.message}`; });
});

connect();
